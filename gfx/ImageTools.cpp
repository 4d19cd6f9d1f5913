// Tools that turn artwork into engine-image frames: opacity pyramid, crop
// and grid fit, centroids, colour reduction, conversions and block means.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "gfx/ColorQuantizer.h"
#include "gfx/Image.h"
#include "gfx/PixelFormat.h"
#include "gfx/RleEncoder.h"

// Prepares artwork for use as engine frames: it crops and positions pictures, builds opacity
// levels, and reduces, converts or averages pixels. CropAndFitToGrid unpacks plane 0, finds its
// visible bounds, cuts the buffers alike, sets the hot spot and ends with BuildOpacityPyramid. The
// frames of a series share static offsets and centres, so the first frame must be handled first,
// with both references at -1. The palette reducers fill the index pixels and palette from 24-bit
// pixels. They compare colours by a squared distance that weighs green 4, red 3 and blue 2, so 0
// means equal.
int CImage::ColourDistance(const uint8_t* a, const uint8_t* b) {
  const int db = a[0] - b[0], dg = a[1] - b[1], dr = a[2] - b[2];
  return 4 * dg * dg + 3 * dr * dr + 2 * db * db;
}

// Fills the three planes with plane 0 at full, half and quarter size, run-length packed. Pixels
// are picked, not averaged: 100 x 50 gives 50 x 25 and 25 x 12, using every second and every
// fourth pixel.
void CImage::BuildOpacityPyramid() {
  const int w = info_.width, h = info_.height;
  if (w <= 0 || h <= 0) return;
  if (!planes_[0]) SetPlaneOwned(0, std::vector<uint8_t>(size_t(w) * h, 31), false);
  // A copy is needed because the first pass replaces plane 0 with packed data, while the smaller
  // levels still sample the full-size bytes.
  const std::vector<uint8_t> full(RawPlane0(), RawPlane0() + size_t(w) * h);
  for (int s = 0; s < 3; ++s) {
    const int step = 1 << s, pw = w / step, ph = h / step;
    if (pw <= 0 || ph <= 0) {
      // A side shorter than the step leaves no pixels: for 3 x 3, the third level would be 0 x 0
      // and gets an empty plane.
      SetPlaneOwned(s, {}, false);
      continue;
    }
    std::vector<uint8_t> grid(size_t(pw) * ph);
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x) grid[size_t(y) * pw + x] = full[size_t(y * step) * w + x * step];
    std::vector<uint8_t> scratch(2 * grid.size());
    CRleEncoder enc;
    auto block = enc.Encode(scratch.data(), grid.data(), grid.size(), size_t(pw));
    // When the encoder gives no block, the plane keeps its former contents.
    if (block) SetPlaneOwned(s, std::vector<uint8_t>(block.get(), block.get() + enc.GetLength()), true);
  }
}

// The bounds are inclusive. If nothing is visible, right and bottom stay at -1, which callers can
// test. A packed plane gives the same answer as a missing one, so unpack it with RawPlane0 first.
void CImage::GetOpaqueBounds(int* left, int* top, int* right, int* bottom) const {
  *left = info_.width;
  *top = info_.height;
  *right = -1;
  *bottom = -1;
  const uint8_t* p = planes_[0];
  if (!p || planePacked_[0]) return;
  for (int y = 0; y < info_.height; ++y)
    for (int x = 0; x < info_.width; ++x)
      if (p[size_t(y) * info_.width + x]) {
        *left = std::min(*left, x);
        *right = std::max(*right, x);
        *top = std::min(*top, y);
        *bottom = std::max(*bottom, y);
      }
}

// Walks left along row y until the picture edge or 100 transparent pixels in a row, so shorter
// gaps are crossed. It only lowers bound and only sets found, so the caller must initialise both.
// The return value is the next column not examined: starting at 200 with a single opaque pixel at
// 150, it stops at 49.
int CImage::ScanOpaqueLeft(int x, int y, int* bound, int* found, int* zeros) const {
  *zeros = 0;
  const uint8_t* p = planes_[0];
  if (!p || planePacked_[0] || y < 0 || y >= info_.height) return x;
  for (; x >= 0 && *zeros < 100; --x) {
    // Columns beyond the right edge are passed over without counting as transparent.
    if (x >= info_.width) continue;
    if (p[size_t(y) * info_.width + x]) {
      *found = 1;
      *bound = std::min(*bound, x);
      *zeros = 0;
    } else {
      ++*zeros;
    }
  }
  return x;
}

// Mirror of ScanOpaqueLeft: bound can only grow, and reaching the edge returns the width. Columns
// left of the picture are not counted.
int CImage::ScanOpaqueRight(int x, int y, int* bound, int* found, int* zeros) const {
  *zeros = 0;
  const uint8_t* p = planes_[0];
  if (!p || planePacked_[0] || y < 0 || y >= info_.height) return x;
  for (; x < info_.width && *zeros < 100; ++x) {
    if (x < 0) continue;
    if (p[size_t(y) * info_.width + x]) {
      *found = 1;
      *bound = std::max(*bound, x);
      *zeros = 0;
    } else {
      ++*zeros;
    }
  }
  return x;
}

// All four corners are inclusive, so left 2 and right 5 give rows of 4 pixels. The rectangle must
// lie inside the buffer. The result is a separate copy owned by the caller, or null when there is
// no buffer or the rectangle is inverted.
std::unique_ptr<uint8_t[]> CImage::CropBuffer(const uint8_t* buffer, int bufferWidth, int left, int top, int right,
                                              int bottom, int bytesPerPixel) {
  if (!buffer || right < left || bottom < top) return nullptr;
  const size_t rowBytes = size_t(right - left + 1) * bytesPerPixel;
  std::unique_ptr<uint8_t[]> out(new uint8_t[rowBytes * size_t(bottom - top + 1)]);
  for (int y = top; y <= bottom; ++y)
    std::memcpy(out.get() + rowBytes * size_t(y - top), buffer + (size_t(y) * bufferWidth + left) * bytesPerPixel,
                rowBytes);
  return out;
}

// Mean position weighted by opacity: equal weights in columns 2 and 4 give 3. A plane that is
// missing, packed or wholly transparent gives the middle of the picture, which also avoids a
// division by zero.
void CImage::GetOpacityCentroid(double* x, double* y) const {
  double sx = 0, sy = 0, total = 0;
  const uint8_t* p = planes_[0];
  if (p && !planePacked_[0])
    for (int j = 0; j < info_.height; ++j)
      for (int i = 0; i < info_.width; ++i) {
        const double v = p[size_t(j) * info_.width + i];
        sx += i * v;
        sy += j * v;
        total += v;
      }
  *x = total > 0 ? sx / total : info_.width / 2.0;
  *y = total > 0 ? sy / total : info_.height / 2.0;
}

void CImage::GetLuminanceCentroid(double* x, double* y) const {
  double sx = 0, sy = 0, total = 0;
  for (int j = 0; j < info_.height && HasPixels(); ++j)
    for (int i = 0; i < info_.width; ++i) {
      const size_t k = size_t(j) * info_.width + i;
      double v = 0;
      if (GetBits() == 8 && indexPixels_) {
        // For indexed pictures the index number itself is the weight; the palette is not
        // consulted.
        v = indexPixels_[k];
      } else if (GetBits() == 16) {
        const uint16_t p = GetPixels16()[k];
        v = 0.263 * Color_GetRed(p) + 0.655 * Color_GetGreen(p) + 0.081 * Color_GetBlue(p);
      } else if (deepPixels_) {
        const uint8_t* c = deepPixels_ + 3 * k;
        // Deep pixels are stored blue, green, red, hence the reversed subscripts.
        v = 0.263 * c[2] + 0.655 * c[1] + 0.081 * c[0];
      }
      sx += i * v;
      sy += j * v;
      total += v;
    }
  *x = total > 0 ? sx / total : info_.width / 2.0;
  *y = total > 0 ? sy / total : info_.height / 2.0;
}

void CImage::SetFrameInfoCentred(int* referenceX, int* referenceY, const WskFrameInfo& values) {
  // Must come before the centroid, which reads size and depth from info_. The values therefore
  // have to describe the pixels already held.
  info_ = values;
  double cx, cy;
  GetLuminanceCentroid(&cx, &cy);
  if (*referenceX == -1 && *referenceY == -1) {
    seriesCentreX_ = cx;
    seriesCentreY_ = cy;
    *referenceX = *referenceY = 0;
    return;
  }
  // Cancels the drift of the bright centre against the first frame. With a first centre at 40 and
  // this one at 43.4, hotX drops by 3.
  info_.hotX -= int(std::lround(cx - seriesCentreX_));
  info_.hotY -= int(std::lround(cy - seriesCentreY_));
}

// Returns 0 without touching the image when there is no opacity plane, else 1. The references act
// only as a flag: both at -1 marks the first frame of a series, and they are then set to 0.
int CImage::CropAndFitToGrid(int* referenceX, int* referenceY, int kind, int zoomLevel, int keep) {
  if (!planes_[0]) return 0;
  int cellW = cellWidth_, cellH = 2 * rowStep_;
  // Level 1 halves the cell and level 2 quarters it: 48 x 24 becomes 24 x 12, then 12 x 6.
  if (zoomLevel != 0) {
    cellW /= 2 * zoomLevel;
    cellH /= 2 * zoomLevel;
  }
  // Called for its effect: the bounds search and the crop below need one byte per pixel in plane
  // 0.
  RawPlane0();
  const int w = info_.width, h = info_.height;
  // The grid ends up with an odd number of columns and an even number of rows, the picture centred
  // in it. A width of 100 with 48-pixel cells gives 2 * 2 + 2 = 6, then 7 columns, and offX = (336
  // - 100) / 2 = 118.
  int columns = (w / cellW) * 2 + 2, rows = (h / cellH) * 2 + 2;
  if (columns % 2 == 0) ++columns;
  if (rows % 2 != 0) ++rows;
  const int offX = (columns * cellW - w) / 2, offY = (rows * cellH - h) / 2;
  int left, top, right, bottom;
  GetOpaqueBounds(&left, &top, &right, &bottom);
  if (right < 0) {  // nothing visible: keep the whole picture
    left = top = 0;
    right = w - 1;
    bottom = h - 1;
  }
  // Leaves a margin of one pixel round the visible part where the picture has room for it.
  left = std::max(left - 1, 0);
  top = std::max(top - 1, 0);
  right = std::min(right + 1, w - 1);
  bottom = std::min(bottom + 1, h - 1);
  const bool first = *referenceX == -1 && *referenceY == -1;
  // Rounds down to a cell boundary on both sides of zero: with 48-pixel cells, 50 gives 48 and -5
  // gives -48, where plain division would give 0.
  auto snap = [](int v, int cell) { return v >= 0 ? v / cell * cell : -((-v + cell - 1) / cell) * cell; };
  // With nothing to cut off, the hot spot comes from the centring alone, whatever the kind or the
  // series offset.
  if (left == 0 && top == 0 && right == w - 1 && bottom == h - 1) {
    info_.hotX = -offX;
    info_.hotY = -offY;
    if (first) {
      seriesOffsetX_ = info_.hotX;
      seriesOffsetY_ = info_.hotY;
      *referenceX = *referenceY = 0;
    }
  } else {
    const int bpp = GetBits() == 16 ? 2 : 3;
    if (deepPixels_) {
      auto cut = CropBuffer(deepPixels_, w, left, top, right, bottom, bpp);
      ReplaceDeep(std::vector<uint8_t>(cut.get(), cut.get() + size_t(right - left + 1) * (bottom - top + 1) * bpp));
    }
    if (indexPixels_) {
      auto cut = CropBuffer(indexPixels_, w, left, top, right, bottom, 1);
      ReplaceIndex(std::vector<uint8_t>(cut.get(), cut.get() + size_t(right - left + 1) * (bottom - top + 1)));
    }
    // The cut is a copy, so replacing the plane cannot disturb its source. The new size is stored
    // only after this, and the local w keeps the old row length for all the cuts.
    auto cut = CropBuffer(planes_[0], w, left, top, right, bottom, 1);
    SetPlaneOwned(0, std::vector<uint8_t>(cut.get(), cut.get() + size_t(right - left + 1) * (bottom - top + 1)), false);
    info_.width = right - left + 1;
    info_.height = bottom - top + 1;
    const int div = zoomLevel == 0 ? 1 : 2 * zoomLevel;
    if (first) {
      if (kind == 1) {
        info_.hotX = left - 296 / div;
        info_.hotY = top - 240 / div;
      } else if (kind == 2) {
        info_.hotX = left - 272 / div;
        info_.hotY = top - 252 / div;
      } else {
        info_.hotX = snap(left - offX, cellW);
        info_.hotY = snap(top - offY, cellH);
      }
      // Stored relative to the crop edge so that later frames can be cropped differently and still
      // line up. With offX 118 and left 30, hotX snaps from -88 to -96 and the offset is -126.
      seriesOffsetX_ = info_.hotX - left;
      seriesOffsetY_ = info_.hotY - top;
      *referenceX = *referenceY = 0;
    } else if (kind != 0) {
      info_.hotX = left + seriesOffsetX_;
      info_.hotY = top + seriesOffsetY_;
    } else {
      const int x = left + seriesOffsetX_, y = top + seriesOffsetY_;
      // With that offset of -126, a later frame with left 35 gets -91 if keep is set, or -96 when
      // snapped to the grid.
      info_.hotX = keep ? x : snap(x, cellW);
      info_.hotY = keep ? y : snap(y, cellH);
    }
  }
  rowStep_ = 12;
  // Comes last because the smaller levels must be sampled from the cropped plane and its new size;
  // it also leaves plane 0 packed.
  BuildOpacityPyramid();
  return 1;
}

// Index pixels already present are kept as they are. The limit of 256 matters because an index is
// one byte.
void CImage::Quantize(int n) {
  if (!indexPixels_) QuantizeMedian(std::min(n, 256));
}

// Groups the colours by repeated averaging: each histogram bin joins its nearest centre, then the
// centres move to the weighted mean of their bins. Only 24-bit pixels are accepted, and n must not
// exceed 256, the capacity of the palette built here.
void CImage::QuantizeMedian(int n) {
  if (!deepPixels_ || GetBits() != 24 || n <= 0) return;
  const int w = info_.width, h = info_.height;
  const size_t count = size_t(w) * h;
  // Histogram by 5-6-5 bins; clusters over the non-empty bins in bin order.
  std::vector<uint32_t> hist(65536, 0);
  // Blue takes the low 5 bits, green the next 6 and red the top 5. The colour (100, 150, 200)
  // falls in bin 12 + 32 * 37 + 2048 * 25 = 52396, which colourOf turns back into the bin's
  // middle, (100, 150, 204).
  auto bin = [](const uint8_t* c) { return c[0] / 8 + 32 * (c[1] / 4) + 2048 * (c[2] / 8); };
  for (size_t k = 0; k < count; ++k) ++hist[bin(deepPixels_ + 3 * k)];
  std::vector<int> bins;
  for (int b = 0; b < 65536; ++b)
    if (hist[b]) bins.push_back(b);
  // With no more clusters than bins, each cluster starts with at least one bin, so the first pass
  // sets every centre.
  n = std::min<int>(n, int(bins.size()));
  if (n == 0) return;
  auto colourOf = [](int b, double* c) {
    c[0] = (b % 32) * 8 + 4;
    c[1] = ((b / 32) % 64) * 4 + 2;
    c[2] = (b / 2048) * 8 + 4;
  };
  std::vector<std::array<double, 3>> centres(static_cast<size_t>(n));
  std::vector<int> owner(bins.size());
  // Splits the ordered bins into nearly equal stretches: 10 bins and 4 clusters give 0 0 0 1 1 2 2
  // 2 3 3.
  for (size_t k = 0; k < bins.size(); ++k) owner[k] = int(k * size_t(n) / bins.size());
  double lastError = -1;
  for (int iteration = 0; iteration < 1000; ++iteration) {
    std::vector<std::array<double, 4>> acc(size_t(n), {0, 0, 0, 0});
    for (size_t k = 0; k < bins.size(); ++k) {
      double c[3];
      colourOf(bins[k], c);
      auto& a = acc[size_t(owner[k])];
      for (int ch = 0; ch < 3; ++ch) a[ch] += c[ch] * hist[bins[k]];
      a[3] += hist[bins[k]];
    }
    // A cluster that has lost all its bins keeps its previous centre instead of dividing by zero.
    for (int m = 0; m < n; ++m)
      if (acc[m][3] > 0)
        for (int ch = 0; ch < 3; ++ch) centres[m][ch] = acc[m][ch] / acc[m][3];
    double error = 0;
    for (size_t k = 0; k < bins.size(); ++k) {
      double c[3];
      colourOf(bins[k], c);
      int best = 0;
      double bestD = -1;
      for (int m = 0; m < n; ++m) {
        const double db = c[0] - centres[m][0], dg = c[1] - centres[m][1], dr = c[2] - centres[m][2];
        const double d = 4 * dg * dg + 3 * dr * dr + 2 * db * db;
        if (bestD < 0 || d < bestD) {
          bestD = d;
          best = m;
        }
      }
      owner[k] = best;
      error += bestD * hist[bins[k]];
    }
    // Stops once the error changes by no more than a millionth. The <= also ends the loop on a
    // perfect fit, where both errors are 0.
    if (lastError >= 0 && std::fabs(lastError - error) <= 1e-6 * error) break;
    lastError = error;
  }
  std::vector<uint8_t> pal(768, 0);
  for (int m = 0; m < n; ++m)
    for (int ch = 0; ch < 3; ++ch) pal[3 * m + ch] = uint8_t(std::clamp(std::lround(centres[m][ch]), 0L, 255L));
  // Map every pixel to its nearest entry, spreading the error.
  std::vector<int> work(deepPixels_, deepPixels_ + 3 * count);
  std::vector<uint8_t> index(count + size_t(w) + 1, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int* px = &work[(size_t(y) * w + x) * 3];
      uint8_t c[3];
      for (int ch = 0; ch < 3; ++ch) c[ch] = uint8_t(std::clamp(px[ch], 0, 255));
      int best = 0, bestD = -1;
      for (int m = 0; m < n; ++m) {
        const int d = ColourDistance(c, &pal[3 * m]);
        if (bestD < 0 || d < bestD) {
          bestD = d;
          best = m;
        }
      }
      index[size_t(y) * w + x] = uint8_t(best);
      // Passes the error on to neighbours not yet visited, in sixteenths: an error of 32 gives 14
      // to the right, then 6, 10 and 2 in the row below. Shares that fall outside the picture are
      // dropped.
      auto spread = [&](int dx, int dy, int weight) {
        const int nx = x + dx, ny = y + dy;
        if (nx < 0 || nx >= w || ny >= h) return;
        int* q = &work[(size_t(ny) * w + nx) * 3];
        for (int ch = 0; ch < 3; ++ch) q[ch] = std::clamp(q[ch] + (c[ch] - pal[3 * best + ch]) * weight / 16, 0, 255);
      };
      spread(1, 0, 7);
      spread(-1, 1, 3);
      spread(0, 1, 5);
      spread(1, 1, 1);
    }
  ReplaceIndex(std::move(index));
  SetPalette(pal.data(), n);
  // The deep pixels stay allocated, but code that goes by GetBits now uses the indices, and a
  // second call returns at once.
  info_.bits = 8;
}

// Keeps the n most frequent colours and maps each pixel to the nearest without spreading errors.
// As in QuantizeMedian, n must not exceed 256.
void CImage::QuantizePopular(int n) {
  if (!deepPixels_ || GetBits() != 24 || n <= 0) return;
  const size_t count = size_t(info_.width) * info_.height;
  std::vector<std::array<uint8_t, 3>> colours;
  std::vector<uint32_t> counts;
  for (size_t k = 0; k < count; ++k) {
    const uint8_t* c = deepPixels_ + 3 * k;
    size_t m = 0;
    // A pixel joins the first listed colour within the limit, not the nearest, so the scan order
    // matters. A green difference of 6 scores 144 and joins; 7 scores 196 and starts a new colour.
    for (; m < colours.size(); ++m)
      if (ColourDistance(c, colours[m].data()) <= 150) break;
    if (m == colours.size()) {
      // Once the list is full, further new colours go uncounted, but their pixels are still mapped
      // in the last loop.
      if (colours.size() >= 65535) continue;
      colours.push_back({c[0], c[1], c[2]});
      counts.push_back(0);
    }
    ++counts[m];
  }
  std::vector<size_t> order(colours.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = k;
  // A stable sort keeps colours of equal count in order of first appearance, so the same picture
  // yields the same palette.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return counts[a] > counts[b]; });
  n = std::min<int>(n, int(order.size()));
  std::vector<uint8_t> pal(768, 0);
  for (int m = 0; m < n; ++m) std::memcpy(&pal[3 * m], colours[order[m]].data(), 3);
  std::vector<uint8_t> index(count + size_t(info_.width) + 1, 0);
  for (size_t k = 0; k < count; ++k) {
    int best = 0, bestD = -1;
    for (int m = 0; m < n; ++m) {
      const int d = ColourDistance(deepPixels_ + 3 * k, &pal[3 * m]);
      if (bestD < 0 || d < bestD) {
        bestD = d;
        best = m;
      }
    }
    index[k] = uint8_t(best);
  }
  ReplaceIndex(std::move(index));
  SetPalette(pal.data(), n);
  info_.bits = 8;
}

void CImage::FromQuantizer(CColorQuantizer& quantizer, bool dropDeep) {
  std::vector<uint8_t> result = quantizer.TakeResult();
  // Brings the buffer to a fixed length with room for every pixel, padding with zeros whatever
  // length came back.
  result.resize(size_t(info_.width + 1) * size_t(info_.height + 1), 0);
  ReplaceIndex(std::move(result));
  SetPalette(quantizer.GetPalette(), std::min(quantizer.GetColourCount(), 256));
  if (dropDeep) {
    // Depth and buffer change together, because To16Bit and others choose the pixels to read by
    // the depth.
    ReplaceDeep({});
    info_.bits = 8;
  }
}

// The current palette has to be handed over before FromQuantizer replaces it with the quantizer's
// own.
void CImage::RemapToQuantizer(CColorQuantizer& quantizer, int dither, bool dropDeep) {
  quantizer.SetSource(GetPixels(), info_);
  quantizer.RemapImage(palette_, dither);
  FromQuantizer(quantizer, dropDeep);
}

std::vector<uint16_t> CImage::Indexed8To16() const {
  const size_t count = size_t(info_.width) * info_.height;
  std::vector<uint16_t> out(count, 0);
  if (!indexPixels_) return out;
  // Starts at zero, so an image with neither colour table nor palette converts to black. A ready
  // colour table takes precedence over converting the palette.
  uint16_t table[256] = {};
  if (colourTable_)
    std::memcpy(table, colourTable_, sizeof table);
  else if (palette_)
    Color_ConvertPalette16(palette_, table, 256);
  for (size_t k = 0; k < count; ++k) out[k] = table[indexPixels_[k]];
  return out;
}

std::vector<uint16_t> CImage::To16BitFrom24() const {
  const size_t count = size_t(info_.width) * info_.height;
  std::vector<uint16_t> out(count, 0);
  if (!deepPixels_) return out;
  for (size_t k = 0; k < count; ++k) {
    const uint8_t* c = deepPixels_ + 3 * k;
    out[k] = Color_MakePixel16(c[2], c[1], c[0]);
  }
  return out;
}

// The result has width x height entries for every depth; missing pixels give zeros.
std::vector<uint16_t> CImage::To16Bit() const {
  if (GetBits() == 8) return Indexed8To16();
  if (GetBits() == 16 && deepPixels_) {
    const uint16_t* p = GetPixels16();
    return std::vector<uint16_t>(p, p + size_t(info_.width) * info_.height);
  }
  return To16BitFrom24();
}

// The start value is also a ceiling: an empty list, or one with only larger numbers, returns
// 100000000.
int CImage::FindSmallest(const int* values, int n) {
  int smallest = 100000000;
  for (int k = 0; k < n; ++k) smallest = std::min(smallest, values[k]);
  return smallest;
}

// Works on the unpacked plane and does not pack it again, so plane 0 is left raw.
void CImage::FixFaintOpacity() {
  uint8_t* plane = RawPlane0();
  if (!plane || !HasPixels()) return;
  const size_t count = size_t(info_.width) * info_.height;
  for (size_t k = 0; k < count; ++k) {
    bool black;
    if (GetBits() == 8 && indexPixels_)
      black = palette_ && palette_[3 * indexPixels_[k]] == 0 && palette_[3 * indexPixels_[k] + 1] == 0 &&
              palette_[3 * indexPixels_[k] + 2] == 0;
    else if (GetBits() == 16)
      black = GetPixels16()[k] == 0;
    else
      black = deepPixels_[3 * k] == 0 && deepPixels_[3 * k + 1] == 0 && deepPixels_[3 * k + 2] == 0;
    // Opacity 0 stays transparent and 18 or more is kept; a black pixel at 12 becomes 255.
    if (black && plane[k] >= 1 && plane[k] <= 17) plane[k] = 255;
  }
}

// Means are rounded down, and columns or rows that do not fill a block are ignored: width 10 with
// block 4 gives 2 output pixels and leaves 2 columns out. The target rows are packed at the
// reduced width.
void CImage::AverageBlocks24(const uint8_t* source, uint8_t* target, int width, int height, int block) {
  if (block <= 0) return;
  const int bw = width / block, bh = height / block;
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx)
      for (int ch = 0; ch < 3; ++ch) {
        int sum = 0;
        for (int y = 0; y < block; ++y)
          for (int x = 0; x < block; ++x) sum += source[(size_t(by * block + y) * width + bx * block + x) * 3 + ch];
        target[(size_t(by) * bw + bx) * 3 + ch] = uint8_t(sum / (block * block));
      }
}

// One-byte form of AverageBlocks24: a 2 x 2 block of 0, 31, 31, 31 gives 93 / 4 = 23.
void CImage::AverageBlocks8(const uint8_t* source, uint8_t* target, int width, int height, int block) {
  if (block <= 0) return;
  const int bw = width / block, bh = height / block;
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      int sum = 0;
      for (int y = 0; y < block; ++y)
        for (int x = 0; x < block; ++x) sum += source[size_t(by * block + y) * width + bx * block + x];
      target[size_t(by) * bw + bx] = uint8_t(sum / (block * block));
    }
}

void CImage::AverageBlocks16(const uint16_t* source, uint16_t* target, int width, int height, int block) {
  if (block <= 0) return;
  const int bw = width / block, bh = height / block;
  for (int by = 0; by < bh; ++by)
    for (int bx = 0; bx < bw; ++bx) {
      // The channels are summed apart, since adding packed words would carry bits from one colour
      // into the next.
      int r = 0, g = 0, b = 0;
      for (int y = 0; y < block; ++y)
        for (int x = 0; x < block; ++x) {
          const uint16_t p = source[size_t(by * block + y) * width + bx * block + x];
          r += Color_GetRed(p);
          g += Color_GetGreen(p);
          b += Color_GetBlue(p);
        }
      const int n = block * block;
      target[size_t(by) * bw + bx] = Color_MakePixel16(r / n, g / n, b / n);
    }
}

// The target must be a separate buffer of (width + 2 * border) * (height + 2 * border) pixels,
// because it is cleared before the source is read. For 4 x 2 pixels of 3 bytes and border 1, rows
// are 18 bytes and the first pixel lands at byte 21.
void CImage::PadWithBorders(const uint8_t* source, int width, int height, int bytesPerPixel, uint8_t* target,
                            int border) {
  const size_t outRow = size_t(width + 2 * border) * bytesPerPixel;
  std::memset(target, 0, outRow * size_t(height + 2 * border));
  for (int y = 0; y < height; ++y)
    std::memcpy(target + outRow * size_t(y + border) + size_t(border) * bytesPerPixel,
                source + size_t(y) * width * bytesPerPixel, size_t(width) * bytesPerPixel);
}
