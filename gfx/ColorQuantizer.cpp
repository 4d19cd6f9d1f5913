/*
 * Counts colours in a histogram, derives a palette from it and turns pixels into palette indices.
 * One array serves two purposes: AddImage fills histogram_ with counts, BuildPalette cuts boxes
 * from them and then overwrites the counts with palette indices, and RemapImage looks those up.
 * The calls must therefore come in that order, and BuildHistogram is needed before counting
 * afresh. The shared-palette class runs two such quantizers on full-size copies of one picture,
 * split by a mask, then joins their palettes and index maps.
 */
#include "gfx/ColorQuantizer.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "gfx/PixelFormat.h"

namespace {
int BytesPerPixel(int bits) { return bits <= 8 ? 1 : bits <= 16 ? 2 : 3; }
}  // namespace

// Yields pixel k as blue, green, red bytes at any depth. An indexed pixel without a palette is
// taken as a grey of the index's value.
void CColorQuantizer::PixelBytes(const uint8_t* pixels, size_t k, const uint8_t* palette8, uint8_t bgr[3]) const {
  const int bits = info_.bits & 0xFF;
  if (bits <= 8) {
    const uint8_t idx = pixels[k];
    if (palette8) {
      std::memcpy(bgr, palette8 + 3 * idx, 3);
    } else {
      bgr[0] = bgr[1] = bgr[2] = idx;
    }
  } else if (bits <= 16) {
    // Joined from two bytes, low byte first, so the buffer needs no 16-bit alignment.
    const uint16_t p = uint16_t(pixels[2 * k] | pixels[2 * k + 1] << 8);
    bgr[0] = uint8_t(Color_GetBlue(p));
    bgr[1] = uint8_t(Color_GetGreen(p));
    bgr[2] = uint8_t(Color_GetRed(p));
  } else {
    std::memcpy(bgr, pixels + 3 * k, 3);
  }
}

// Adds to counts already present, so several pictures can share one histogram. It records the info
// but not the pixel pointer; RemapImage needs that from SetSource or BuildPalette.
void CColorQuantizer::AddImage(const uint8_t* pixels, const WskFrameInfo& info, const uint8_t* palette) {
  info_ = info;
  if (!histogram_) histogram_ = std::make_unique<uint16_t[]>(65536);
  if (!pixels) return;
  const size_t count = size_t(std::max(info.width, 0)) * size_t(std::max(info.height, 0));
  for (size_t k = 0; k < count; ++k) {
    uint8_t c[3];
    PixelBytes(pixels, k, palette, c);
    // Red 200, green 100, blue 50 fall into cells 25, 25, 6, which is index 52006.
    uint16_t& cell = histogram_[Index(c[2] >> 3, c[1] >> 2, c[0] >> 3)];
    // Stops at the 16-bit limit; wrapping to 0 would make a very frequent colour look absent.
    if (cell != 65535) ++cell;
  }
}

void CColorQuantizer::BuildHistogram(const uint8_t* palette) {
  histogram_.reset();
  AddImage(source_, info_, palette);
}

void CColorQuantizer::Moments(Box& box) const {
  box.sum[0] = box.sum[1] = box.sum[2] = box.count = box.squares = 0;
  for (int r = box.lo[0]; r <= box.hi[0]; ++r)
    for (int g = box.lo[1]; g <= box.hi[1]; ++g)
      for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
        const double n = histogram_[Index(r, g, b)];
        if (n == 0) continue;
        box.sum[0] += r * n;
        box.sum[1] += g * n;
        box.sum[2] += b * n;
        box.count += n;
        box.squares += (r * r + g * g + b * b) * n;
      }
  // Sum of squared distances from the mean. Two pixels at red cells 0 and 4, otherwise zero, give
  // squares 16, sum 4 and 16 - 16 / 2 = 8. An empty box gets 0, avoiding a division by zero.
  box.spread = box.count > 0
                   ? int64_t(box.squares -
                             (box.sum[0] * box.sum[0] + box.sum[1] * box.sum[1] + box.sum[2] * box.sum[2]) / box.count)
                   : 0;
}

namespace {
int64_t Spread(const double sum[3], double count, double squares) {
  if (count <= 0) return 0;
  return int64_t(squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / count);
}
}  // namespace

// Tries each plane on each axis and keeps the one with the least combined spread. The box must
// already have its sums from Moments, because the upper side is found by subtracting the lower
// side from them.
void CColorQuantizer::Cut(Box& box, Box& upper) {
  int bestAxis = -1, bestAt = 0;
  uint64_t bestCost = 0;
  for (int axis = 0; axis < 3; ++axis) {
    double lowSum[3] = {0, 0, 0}, lowCount = 0, lowSquares = 0;
    // Stops short of hi so that the upper part keeps at least one layer: cutting 0 to 31 at 11
    // gives 0 to 11 and 12 to 31.
    for (int i = box.lo[axis]; i < box.hi[axis]; ++i) {
      Box slice = box;
      slice.lo[axis] = slice.hi[axis] = i;
      Moments(slice);
      for (int c = 0; c < 3; ++c) lowSum[c] += slice.sum[c];
      lowCount += slice.count;
      lowSquares += slice.squares;
      double upSum[3];
      for (int c = 0; c < 3; ++c) upSum[c] = box.sum[c] - lowSum[c];
      const uint64_t cost = uint64_t(Spread(lowSum, lowCount, lowSquares)) +
                            uint64_t(Spread(upSum, box.count - lowCount, box.squares - lowSquares));
      // The strict comparison keeps the first plane on a tie, so red goes before green and green
      // before blue.
      if (bestAxis < 0 || cost < bestCost) {
        bestAxis = axis;
        bestAt = i;
        bestCost = cost;
      }
    }
  }
  upper = box;
  if (bestAxis < 0) return;  // a single cell cannot be cut
  box.hi[bestAxis] = bestAt;
  upper.lo[bestAxis] = bestAt + 1;
  Moments(box);
  Moments(upper);
}

void CColorQuantizer::BuildPalette(int n, const uint8_t* pixels) {
  if (pixels) source_ = pixels;
  if (!histogram_) histogram_ = std::make_unique<uint16_t[]>(65536);
  // Leaves room for the copy appended below, so indices stay within 0 to 255. It also catches the
  // -1 that BuildPalettes passes when both its sizes are equal.
  n = std::clamp(n, 0, 255);
  std::deque<Box> list;
  Box all;
  Moments(all);
  list.push_back(all);
  int count = 1;
  // Boxes are cut by age, not by size of spread: the front one is taken and both halves go to the
  // back.
  while (count < n) {
    Box box = list.front();
    list.pop_front();
    Box upper;
    Cut(box, upper);
    list.push_back(upper);
    list.push_back(box);
    ++count;
    if (list.front().spread == 0) break;  // even when boxes further back still have spread
  }
  // The extra entry repeats the colour of entry 0. The search below keeps the first of equal
  // distances, so it never picks this copy.
  Box copy = list.front();
  Moments(copy);
  list.push_back(copy);
  boxes_.assign(list.begin(), list.end());
  colourCount_ = int(boxes_.size());

  std::memset(palette_, 0, sizeof palette_);
  for (int k = 0; k < colourCount_ && k < 256; ++k) {
    const Box& b = boxes_[k];
    if (b.count <= 0) continue;
    const uint64_t c = uint64_t(b.count);
    // The mean cell is scaled back to a byte: a red sum of 51 over 2 pixels gives 25, then 200.
    // The low bits stay zero, so the brightest red is 248.
    palette_[3 * k + 2] = uint8_t((uint64_t(b.sum[0]) / c) << 3);
    palette_[3 * k + 1] = uint8_t((uint64_t(b.sum[1]) / c) << 2);
    palette_[3 * k + 0] = uint8_t((uint64_t(b.sum[2]) / c) << 3);
  }
  // Inverse map: counted cells take the index of their nearest entry.
  const int entries = std::min(colourCount_, 256);
  for (int r = 0; r < 32; ++r)
    for (int g = 0; g < 64; ++g)
      for (int b = 0; b < 32; ++b) {
        uint16_t& cell = histogram_[Index(r, g, b)];
        // Uncounted cells keep 0 and therefore read as entry 0 when a pixel is looked up.
        if (cell == 0) continue;
        int best = 0, bestD = -1;
        for (int l = 0; l < entries; ++l) {
          const int dr = (palette_[3 * l + 2] >> 3) - r, dg = (palette_[3 * l + 1] >> 2) - g,
                    db = (palette_[3 * l] >> 3) - b;
          const int d = dr * dr + dg * dg + db * db;
          if (bestD < 0 || d < bestD) {
            bestD = d;
            best = l;
          }
        }
        cell = uint16_t(best);
      }
}

const uint8_t* CColorQuantizer::GetPalette() { return palette_; }

// Returns all zeros if the source or histogram is not set. The pointer leads into result_, so it
// lasts only until the next remap or TakeResult.
const uint8_t* CColorQuantizer::RemapImage(const uint8_t* palette8, int diffuse) {
  const int w = std::max(info_.width, 0), h = std::max(info_.height, 0);
  result_.assign(size_t(w) * h, 0);
  if (!source_ || !histogram_) return result_.data();
  const int bits = info_.bits & 0xFF;
  if (!diffuse || BytesPerPixel(bits) != 3) {
    for (size_t k = 0; k < result_.size(); ++k) {
      uint8_t c[3];
      PixelBytes(source_, k, palette8, c);
      result_[k] = uint8_t(histogram_[Index(c[2] >> 3, c[1] >> 2, c[0] >> 3)]);
    }
    return result_.data();
  }
  // A window of five rows that the error is spread through.
  std::vector<int> window(size_t(5) * w * 3, 0);
  auto loadRow = [&](int slot, int y) {
    for (int x = 0; x < w * 3; ++x) window[size_t(slot) * w * 3 + x] = source_[size_t(y) * w * 3 + x];
  };
  for (int y = 0; y < std::min(5, h); ++y) loadRow(y, y);
  int d = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      int* px = &window[size_t(x) * 3];
      const int idx = histogram_[Index(std::clamp(px[2], 0, 255) >> 3, std::clamp(px[1], 0, 255) >> 2,
                                       std::clamp(px[0], 0, 255) >> 3)] &
                      0xFF;
      result_[size_t(y) * w + x] = uint8_t(idx);
      int err[3];
      for (int c = 0; c < 3; ++c) err[c] = px[c] - palette_[3 * idx + c];
      auto spread = [&](int dx, int dy, int weight) {
        const int nx = x + dx;
        // Error meant for a neighbour outside the picture is dropped.
        if (nx < 0 || nx >= w || dy >= 5 || y + dy >= h) return;
        int* q = &window[(size_t(dy) * w + nx) * 3];
        // An error of 20 with weight 7 adds 140 / 16 = 8, and the sum is held within byte range.
        for (int c = 0; c < 3; ++c) q[c] = std::clamp(q[c] + err[c] * weight / 16, 0, 255);
      };
      if (d == 0) {
        spread(1, 0, 7);
        spread(-1, 1, 3);
        spread(0, 1, 5);
        spread(1, 1, 1);
      } else {
        spread(-1, 0, 7);
        spread(-1, 1, 1);
        spread(0, 1, 5);
        spread(1, 1, 3);
      }
      d ^= 1;
    }
    // Moves the rows up by one with the error they have gathered; only the freed last slot is
    // loaded from the source.
    std::move(window.begin() + w * 3, window.end(), window.begin());
    if (y + 5 < h) loadRow(4, y + 5);
  }
  return result_.data();
}

// ---- shared palette ----

CSharedPaletteQuantizer::CSharedPaletteQuantizer(int threshold, int b, int c) : threshold_(threshold) {
  // Keeps c_ - b_ from going negative. With b 16 and c 256, the first part has entries 0 to 239
  // and the second 240 to 255.
  c_ = std::max(c, 1);
  b_ = std::min(b, c_);
}

void CSharedPaletteQuantizer::Prepare(const uint8_t* pixels, const WskFrameInfo& info, const uint8_t* mask,
                                      const WskFrameInfo& maskInfo) {
  info_ = info;
  secondInfo_ = maskInfo;
  secondInfo_.width = info.width;
  secondInfo_.height = info.height;
  const int mw = std::max(maskInfo.width, 0), mh = std::max(maskInfo.height, 0);
  mask_.assign(mask, mask + size_t(mw) * mh);
  firstPicture_.clear();
  secondPicture_.clear();
  const int bits = info.bits & 0xFF;
  // Leaves both pictures empty at other depths, which AddImages and BuildPalettes take as nothing
  // to do.
  if (bits != 8 && bits != 16 && bits < 24) return;
  const int bpp = BytesPerPixel(bits);
  const int w = info.width, h = info.height;
  firstPicture_.assign(pixels, pixels + size_t(w) * h * bpp);
  secondPicture_.assign(firstPicture_.size(), 0);
  // Centres a larger mask: 100 wide over a picture 80 wide gives 10, so mask column 10 meets
  // picture column 0.
  const int offX = int(unsigned(mw - w) / 2), offY = int(unsigned(mh - h) / 2);
  for (int my = 0; my < mh; ++my)
    for (int mx = 0; mx < mw; ++mx) {
      const int px = mx - offX, py = my - offY;
      if (px < 0 || py < 0 || px >= w || py >= h) continue;
      const uint8_t m = mask_[size_t(my) * mw + mx];
      if (m == 0 || (bpp == 3 && int8_t(m) <= threshold_)) continue;
      const size_t at = (size_t(py) * w + px) * bpp;
      std::memset(&firstPicture_[at], 0, size_t(bpp));
      std::memcpy(&secondPicture_[at], pixels + at, size_t(bpp));
    }
  // These store bare pointers, so both picture buffers must stay untouched until RemapBoth is
  // done.
  first_.SetSource(firstPicture_.data(), info_);
  second_.SetSource(secondPicture_.data(), secondInfo_);
}

void CSharedPaletteQuantizer::AddImages(const uint8_t* pixels, const WskFrameInfo& info, const uint8_t* mask,
                                        const WskFrameInfo& maskInfo, const uint8_t* palette8) {
  Prepare(pixels, info, mask, maskInfo);
  if (firstPicture_.empty()) return;
  first_.AddImage(firstPicture_.data(), info_, palette8);
  second_.AddImage(secondPicture_.data(), secondInfo_, palette8);
}

void CSharedPaletteQuantizer::BuildPalettes() {
  if (firstPicture_.empty()) return;
  first_.BuildPalette(c_ - b_ - 1, firstPicture_.data());
  second_.BuildPalette(b_ - 1, secondPicture_.data());
  merged_.assign(first_.GetPalette(), first_.GetPalette() + 768);
  // Puts the second palette in the top b_ places; merged_ has 256 entries, so c_ must not exceed
  // that.
  for (int k = 0; k < b_; ++k) std::memcpy(&merged_[3 * (c_ - b_ + k)], second_.GetPalette() + 3 * k, 3);
}

const uint8_t* CSharedPaletteQuantizer::GetPalette() {
  if (merged_.empty()) return nullptr;
  for (int k = c_ - b_; k < c_ && k < 256; ++k) {
    uint8_t* e = &merged_[3 * k];
    // The weights add up to 256, so an entry already grey keeps its value and repeated calls
    // change nothing. Blue 100, green 50, red 200 give 25750 >> 8 = 100.
    const uint8_t g = uint8_t((19 * e[0] + 157 * e[1] + 80 * e[2]) >> 8);
    e[0] = e[1] = e[2] = g;
  }
  return merged_.data();
}

std::vector<uint8_t> CSharedPaletteQuantizer::RemapBoth(int diffuse) {
  first_.RemapImage(nullptr, diffuse);
  second_.RemapImage(nullptr, diffuse);
  std::vector<uint8_t> r1 = first_.TakeResult();
  const std::vector<uint8_t>& r2 = second_.Result();
  // Pixels blanked in the second picture map to this index, so a match keeps the first picture's
  // result.
  const uint8_t black = uint8_t(second_.Cell(0, 0, 0));
  for (size_t k = 0; k < r1.size() && k < r2.size() && k < mask_.size(); ++k)
    if (int8_t(mask_[k]) > threshold_ && r2[k] != black) r1[k] = uint8_t(r2[k] + (c_ - b_));
  // Without another Prepare, a further call would return the first picture's indices alone.
  mask_.clear();
  return r1;
}
