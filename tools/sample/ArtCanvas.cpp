/*
 * Paints sample pictures on a canvas and turns sets of such canvases into one palette-based image
 * file. A canvas holds parallel arrays of colour, opacity level and clan shade, one entry per
 * pixel. The shapes end in Put or PutClan, which clip at the border and overwrite without
 * blending, so the last shape drawn wins a pixel. BuildPalettedFile chooses the palette entries
 * and hands indices and levels to the frame maker, and WriteMember stores the finished file.
 */
#include "tools/sample/ArtCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>

#include "gfx/ColorQuantizer.h"
#include "platform/File.h"

namespace sample::art {

// The weight counts in 256ths so that 256 gives exactly b. With 100, 200 and weight 64 the result
// is (100 * 192 + 200 * 64) >> 8 = 125.
Rgb Mix(Rgb a, Rgb b, int w) {
  w = std::clamp(w, 0, 256);
  return Rgb{uint8_t((a.r * (256 - w) + b.r * w) >> 8), uint8_t((a.g * (256 - w) + b.g * w) >> 8),
             uint8_t((a.b * (256 - w) + b.b * w) >> 8)};
}

// Percentages above 100 brighten, and the clamp stops a channel from wrapping: 200 at 130 percent
// would be 260 and becomes 255.
Rgb Scale(Rgb a, int p) {
  auto s = [p](int v) { return uint8_t(std::clamp(v * p / 100, 0, 255)); };
  return Rgb{s(a.r), s(a.g), s(a.b)};
}

Canvas::Canvas(int width, int height)
    : w_(width),
      h_(height),
      rgb_(size_t(width) * height),
      level_(size_t(width) * height, 0),
      clan_(size_t(width) * height, -1) {}

void Canvas::Put(int x, int y, Rgb c, int level) {
  if (!Inside(x, y)) return;
  const size_t k = size_t(y) * w_ + x;
  rgb_[k] = c;
  level_[k] = uint8_t(level);
  // Drops an earlier clan shade; otherwise BuildPalettedFile would still give the pixel a clan
  // entry instead of this colour.
  clan_[k] = -1;
}

// Leaves the pixel's rgb_ entry alone: a shade of 0 or more is what marks it as a clan pixel. The
// clamp matters because ClanEllipse may ask for shades outside 0..15.
void Canvas::PutClan(int x, int y, int shade, int level) {
  if (!Inside(x, y)) return;
  const size_t k = size_t(y) * w_ + x;
  level_[k] = uint8_t(level);
  clan_[k] = int8_t(std::clamp(shade, 0, 15));
}

void Canvas::Rect(int x0, int y0, int x1, int y1, Rgb c, int level) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) Put(x, y, c, level);
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Rgb c, int level) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      // Tests the pixel's centre, hence the 0.5, in units of the radii, so the rim lies at
      // distance 1.
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      if (dx * dx + dy * dy <= 1.0) Put(x, y, c, level);
    }
}

void Canvas::ClanEllipse(double cx, double cy, double rx, double ry, int shade) {
  if (rx <= 0 || ry <= 0) return;
  for (int y = int(std::floor(cy - ry)); y <= int(std::ceil(cy + ry)); ++y)
    for (int x = int(std::floor(cx - rx)); x <= int(std::ceil(cx + rx)); ++x) {
      const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
      // Lit from the upper left: brighter towards it.
      if (dx * dx + dy * dy <= 1.0) PutClan(x, y, shade - int(2 * (dx + dy)));
    }
}

void Canvas::Line(double x0, double y0, double x1, double y1, double t, Rgb c) {
  const double len = std::hypot(x1 - x0, y1 - y0);
  // Stamps discs about half a pixel apart along the line; a length of 10 takes 20 steps. At least
  // one step keeps the division below valid when both ends coincide.
  const int steps = std::max(1, int(len * 2));
  for (int s = 0; s <= steps; ++s) {
    const double f = double(s) / steps;
    Ellipse(x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, t / 2, t / 2, c);
  }
}

// Fills row by row between the leftmost and rightmost edge crossing, which is why the corners must
// form a convex shape: a notch would be filled too. Fewer than three corners draw nothing.
template <typename Fn>
void Canvas::FillPolygon(const std::vector<std::pair<double, double>>& pts, Fn put) {
  if (pts.size() < 3) return;
  double minY = pts[0].second, maxY = pts[0].second;
  for (auto& p : pts) minY = std::min(minY, p.second), maxY = std::max(maxY, p.second);
  for (int y = int(std::floor(minY)); y <= int(std::ceil(maxY)); ++y) {
    const double sy = y + 0.5;
    double lo = 1e9, hi = -1e9;
    for (size_t i = 0; i < pts.size(); ++i) {
      auto a = pts[i], b = pts[(i + 1) % pts.size()];
      // One end counts when it lies on the scan line and the other does not, so a corner on the
      // line is treated alike for both its edges. A horizontal edge never matches, which keeps the
      // division below from dividing by zero.
      if ((a.second <= sy && b.second > sy) || (b.second <= sy && a.second > sy)) {
        const double x = a.first + (sy - a.second) * (b.first - a.first) / (b.second - a.second);
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
    }
    // Takes pixels whose centres lie between lo and hi: 2.3 to 5.4 gives x = 2, 3 and 4. A row
    // without crossings keeps lo above hi and draws nothing.
    for (int x = int(std::ceil(lo - 0.5)); x + 0.5 <= hi; ++x) put(x, y);
  }
}

void Canvas::Polygon(const std::vector<std::pair<double, double>>& pts, Rgb c, int level) {
  FillPolygon(pts, [&](int x, int y) { Put(x, y, c, level); });
}

void Canvas::ClanPolygon(const std::vector<std::pair<double, double>>& pts, int shade) {
  FillPolygon(pts, [&](int x, int y) { PutClan(x, y, shade); });
}

void Canvas::Outline(Rgb c) {
  // The neighbours are looked up in a copy, because outline pixels are themselves level 31 and
  // would otherwise make the outline spread as the scan goes on.
  std::vector<uint8_t> before = level_;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      if (before[size_t(y) * w_ + x] != 0) continue;
      bool edge = false;
      for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
        const int nx = x + dx, ny = y + dy;
        // Only fully opaque neighbours count, so a translucent shadow or water patch gets no
        // outline of its own.
        if (Inside(nx, ny) && before[size_t(ny) * w_ + nx] == 31) edge = true;
      }
      if (edge) Put(x, y, c, 31);
    }
}

// Depends on nothing but its arguments. Expects x and y of 0 or more: negative remainders would
// push the weights outside 0..cell and the result out of range.
int Noise(int x, int y, uint32_t seed) {
  auto hash = [seed](int a, int b) {
    uint32_t h = seed * 0x9E3779B1u ^ uint32_t(a) * 0x85EBCA77u ^ uint32_t(b) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return int(h & 255);
  };
  // Two octaves of smoothed lattice noise.
  auto smooth = [&](int cell) {
    const int gx = x / cell, gy = y / cell, fx = x % cell, fy = y % cell;
    const int a = hash(gx, gy), b = hash(gx + 1, gy), c = hash(gx, gy + 1), d = hash(gx + 1, gy + 1);
    const int top = a * (cell - fx) + b * fx, bottom = c * (cell - fx) + d * fx;
    // The four corner weights add up to cell * cell, so this division brings the blend back to
    // 0..255.
    return (top * (cell - fy) + bottom * fy) / (cell * cell);
  };
  // The coarse lattice counts twice as much as the fine one: 200 and 80 give (400 + 80) / 3 = 160.
  return (smooth(8) * 2 + smooth(3)) / 3;
}

WskFileData BuildPalettedFile(const std::vector<FramePicture>& frames, bool clanColours, bool packLz) {
  WskFileData file;
  file.filePalette = true;
  file.palette.assign(768, 0);
  for (int k = 0; k < 16; ++k)
    file.palette[3 * k] = file.palette[3 * k + 1] = file.palette[3 * k + 2] = uint8_t(k * 17);
  // Palette entries are stored blue, green, red, as the exact colours below show, so offset 2
  // makes this a red ramp from 40 to 250.
  for (int s = 0; s < kClanCount; ++s) file.palette[3 * (kClanFirst + s) + 2] = uint8_t(40 + s * 14);
  if (clanColours) {
    file.clanFirst = kClanFirst;
    file.clanCount = kClanCount;
  }
  // The ordinary colours of every frame go to entries 32..255: as they are
  // when they fit, else through the quantiser.
  std::map<uint32_t, int> exact;
  // Collecting stops once 225 different colours are found. That already proves they do not fit the
  // 224 entries, and the incomplete map is then not used for lookups.
  for (const FramePicture& f : frames)
    for (size_t k = 0; k < f.canvas.Colours().size() && exact.size() <= 224; ++k)
      if (f.canvas.Levels()[k] != 0 && f.canvas.Clan()[k] < 0) {
        const Rgb c = f.canvas.Colours()[k];
        exact.emplace(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b, 0);
      }
  CColorQuantizer q;
  std::vector<std::vector<uint8_t>> bgr(frames.size());
  const bool quantise = exact.size() > 224;
  if (!quantise) {
    int next = 32;
    // The map is sorted by key, so the same set of colours gets the same entries whatever order
    // the frames brought them in.
    for (auto& [key, index] : exact) {
      index = next++;
      file.palette[3 * index] = uint8_t(key);
      file.palette[3 * index + 1] = uint8_t(key >> 8);
      file.palette[3 * index + 2] = uint8_t(key >> 16);
    }
  } else {
    // Every frame must be added before the palette is built, since all frames share it. The
    // buffers stay alive because the remapping pass below reads them again.
    for (size_t f = 0; f < frames.size(); ++f) {
      const Canvas& c = frames[f].canvas;
      bgr[f].resize(size_t(c.Width()) * c.Height() * 3);
      for (size_t k = 0; k < c.Colours().size(); ++k) {
        bgr[f][3 * k] = c.Colours()[k].b;
        bgr[f][3 * k + 1] = c.Colours()[k].g;
        bgr[f][3 * k + 2] = c.Colours()[k].r;
      }
      WskFrameInfo info;
      info.width = c.Width();
      info.height = c.Height();
      info.bits = 24;
      q.AddImage(bgr[f].data(), info, nullptr);
    }
    q.BuildPalette(223, nullptr);
    std::copy_n(q.GetPalette(), 224 * 3, file.palette.begin() + 32 * 3);
  }
  for (size_t f = 0; f < frames.size(); ++f) {
    const Canvas& c = frames[f].canvas;
    const uint8_t* idx = nullptr;
    if (quantise) {
      WskFrameInfo info;
      info.width = c.Width();
      info.height = c.Height();
      info.bits = 24;
      q.SetSource(bgr[f].data(), info);
      idx = q.RemapImage(nullptr, 0);
    }
    std::vector<uint8_t> pixels(size_t(c.Width()) * c.Height());
    for (size_t k = 0; k < pixels.size(); ++k) {
      const Rgb col = c.Colours()[k];
      // The order matters: level 0 takes entry 0 whatever its colour, and a clan shade outranks
      // the colour. The lookup in exact therefore meets only colours gathered by the first pass.
      if (c.Levels()[k] == 0)
        pixels[k] = 0;
      else if (c.Clan()[k] >= 0)
        pixels[k] = uint8_t(kClanFirst + c.Clan()[k]);
      else if (quantise)
        pixels[k] = uint8_t(32 + idx[k]);
      else
        pixels[k] = uint8_t(exact[uint32_t(col.r) << 16 | uint32_t(col.g) << 8 | col.b]);
    }
    file.frames.push_back(
        Wsk_MakeFrame8(c.Width(), c.Height(), pixels, c.Levels(), frames[f].hotX, frames[f].hotY, packLz));
  }
  // Frames that all show one picture are stored once: the shared storage
  // type keeps each frame's hot spot and frame 1's data.
  bool same = file.frames.size() > 1;
  // Hot spots are left out of the comparison, as they may differ between frames that share a
  // picture.
  for (size_t k = 1; same && k < file.frames.size(); ++k) {
    const WskFrameData& a = file.frames[0];
    const WskFrameData& b = file.frames[k];
    same = a.width == b.width && a.height == b.height && a.picture == b.picture && a.planes[0] == b.planes[0] &&
           a.planes[1] == b.planes[1] && a.planes[2] == b.planes[2];
  }
  if (same) {
    file.storageType = 1;
    for (size_t k = 1; k < file.frames.size(); ++k) {
      WskFrameData shown;
      shown.hotX = file.frames[k].hotX;
      shown.hotY = file.frames[k].hotY;
      file.frames[k] = std::move(shown);
    }
  }
  return file;
}

bool WriteMember(const std::string& staging, const std::string& member, const WskFileData& file) {
  std::string why;
  // An empty result means failure, with the reason left in why.
  const std::vector<uint8_t> bytes = Wsk_Write(file, &why);
  if (bytes.empty()) {
    std::fprintf(stderr, "art: %s: %s\n", member.c_str(), why.c_str());
    return false;
  }
  std::string rel = member;
  // Member names use backslashes; with slashes the path splits into folders, so the parent folders
  // can be created.
  std::replace(rel.begin(), rel.end(), '\\', '/');
  const std::filesystem::path path = std::filesystem::path(staging) / rel;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (!platform::WriteWholeFile(path, bytes)) {
    std::fprintf(stderr, "art: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace sample::art
