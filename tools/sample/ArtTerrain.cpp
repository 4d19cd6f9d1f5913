#include "tools/sample/ArtTerrain.h"

#include <algorithm>
#include <cmath>

namespace sample::art {

namespace {

const TransitionSet kSets[kTransitionSets] = {
    {1, 2, "WSKLM"}, {1, 3, "WSKLS"}, {3, 5, "WSKSC"}, {4, 7, "WSKNG"}, {5, 6, "WSKCP"}, {7, 6, "WSKGP"},
};

// Base colours of the ground types 1..7 by season.
Rgb GroundColour(int ground, int season) {
  static const Rgb summer[8] = {{0, 0, 0},       {122, 104, 74}, {76, 98, 58},  {206, 186, 128},
                                {236, 240, 246}, {64, 128, 156}, {28, 60, 108}, {178, 210, 232}};
  static const Rgb winter[8] = {{0, 0, 0},       {158, 154, 150}, {104, 114, 104}, {190, 186, 170},
                                {246, 248, 252}, {72, 114, 140},  {26, 48, 86},    {206, 228, 244}};
  ground = std::clamp(ground, 0, 7);
  return season ? winter[ground] : summer[ground];
}

bool IsWater(int ground) { return ground == 5 || ground == 6; }

// Texture: a few shade steps from value noise, with strokes on water and
// tufts on heath and marsh.
Rgb GroundPixel(int ground, int season, int x, int y, uint32_t seed, int zoom) {
  const Rgb base = GroundColour(ground, season);
  const int scale = 1 << zoom;
  int n = Noise(x * scale, y * scale, seed + uint32_t(ground) * 131);
  if (IsWater(ground)) n = (n + Noise(x * scale / 3, y * scale * 2, seed + 7)) / 2;
  const int step = n * 5 / 256;  // 0..4
  Rgb c = Scale(base, 90 + 5 * step);
  if ((ground == 1 || ground == 2) && zoom == 0 && Noise(x * 7, y * 11, seed + 99) > 200) c = Scale(base, 78);
  if (IsWater(ground) && zoom < 2 && ((y * scale + (n >> 5)) % 6) == 0 && n > 150) c = Scale(base, 118);
  return c;
}

}  // namespace

const TransitionSet& GetTransitionSet(int set) { return kSets[std::clamp(set, 0, kTransitionSets - 1)]; }

bool IsClassifiedFrame(int set, int frame) {
  // As the world's frame layout: plain deep sea comes from the coastal-sea
  // set only (the ice set has no picture the drawing can show). The sample
  // step checks that both agree.
  return !(set == 5 && frame >= 8 && frame < 16);
}

int DiamondWidth(int zoom) { return 96 >> zoom; }
int DiamondHeight(int zoom) { return 48 >> zoom; }
int TileDiamondWidth(int zoom) { return 192 >> zoom; }
int TileDiamondHeight(int zoom) { return 96 >> zoom; }

bool DiamondUv(int px, int py, int w, int h, double* u, double* v) {
  const double a = 2.0 * (px + 0.5) / w, b = (2.0 * (py + 0.5) - h) / h;
  *u = (a - b) / 2;
  *v = (a + b) / 2;
  return *u >= 0 && *u < 1 && *v >= 0 && *v < 1;
}

std::array<int, 4> TerrainFrameCorners(int set, int frame) {
  const TransitionSet& s = GetTransitionSet(set);
  if (frame < 8) return {s.first, s.first, s.first, s.first};
  if (frame < 16) return {s.second, s.second, s.second, s.second};
  const int mask = (frame - 16) / 4 + 1;
  std::array<int, 4> c{};
  for (int k = 0; k < 4; ++k) c[k] = (mask >> k) & 1 ? s.second : s.first;
  return c;
}

Canvas DrawTerrainFrame(int set, int frame, int season, int zoom) {
  const int w = DiamondWidth(zoom), h = DiamondHeight(zoom);
  Canvas canvas(w, h);
  const std::array<int, 4> corners = TerrainFrameCorners(set, frame);
  const int variant = frame < 16 ? frame % 8 : (frame - 16) % 4;
  const uint32_t seed = uint32_t(set * 1000 + frame * 17 + variant);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double u = 0, v = 0;
      if (!DiamondUv(x, y, w, h, &u, &v)) continue;
      // Corner weights: 0 low x low y (left), 1 high x low y (top), 2 high x
      // high y (right), 3 low x high y (bottom).
      const double wts[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
      const TransitionSet& ts = GetTransitionSet(set);
      double second = 0;
      for (int k = 0; k < 4; ++k) second += corners[k] == ts.second ? wts[k] : 0.0;
      if (ts.first == ts.second) second = 0;
      const double wobble = (Noise(x << zoom, y << zoom, seed * 3 + 5) - 128) / 600.0;
      const int ground = second + wobble > 0.5 ? ts.second : ts.first;
      Rgb c = GroundPixel(ground, season, x, y, seed, zoom);
      // A faint darker line on the quarter's low-x and low-y edges marks the cells.
      if (std::min(u, v) < 1.5 / w * (zoom == 2 ? 2 : 1)) c = Scale(c, 90);
      const double border = std::fabs(second + wobble - 0.5);
      if (IsWater(ts.first) != IsWater(ts.second) && frame >= 16 && border < 0.06) c = Mix(c, Rgb{240, 244, 240}, 160);
      canvas.Put(x, y, c);
    }
  return canvas;
}

WskFileData MakeTerrainImage(int set, int season, int zoom) {
  std::vector<FramePicture> frames;
  for (int f = 0; f < kTerrainFramesPerSet; ++f) {
    // Anchored at the quarter's left corner (its low-x, low-y map point).
    frames.push_back({DrawTerrainFrame(set, f, season, zoom), 0, -DiamondHeight(zoom) / 2});
  }
  return BuildPalettedFile(frames, false, false);
}

WskFileData MakeFogImage(int zoom) {
  const int w = TileDiamondWidth(zoom), h = TileDiamondHeight(zoom);
  static constexpr double kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  std::vector<FramePicture> frames;
  for (int f = 0; f < 31; ++f) {
    const bool grey = f >= 16;
    const int code = grey ? f - 16 : f;
    Canvas canvas(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double u = 0, v = 0;
        if (!DiamondUv(x, y, w, h, &u, &v)) continue;
        // Each edge-code bit clears the fog around one corner of the tile,
        // where the ground is seen.
        double fade = 1.0;
        for (int k = 0; k < 4; ++k)
          if (code & (1 << k))
            fade =
                std::min(fade, std::clamp((std::hypot(u - kCorner[k][0], v - kCorner[k][1]) - 0.35) / 0.5, 0.0, 1.0));
        const int full = grey ? 16 : 31;
        const int level = std::clamp(int(std::lround(full * fade)), 0, 31);
        if (level > 0) canvas.Put(x, y, Rgb{0, 0, 0}, level);
      }
    frames.push_back({std::move(canvas), 0, -h / 2});
  }
  return BuildPalettedFile(frames, false, false);
}

WskFileData MakeTileFrameImage(int count, bool access, int season, int zoom) {
  const int w = TileDiamondWidth(zoom), h = TileDiamondHeight(zoom);
  std::vector<FramePicture> frames;
  for (int f = 1; f <= count; ++f) {
    Canvas canvas(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        double u = 0, v = 0;
        if (!DiamondUv(x, y, w, h, &u, &v)) continue;
        // Border (slope) tiles: earth falling away toward one side chosen by
        // the frame; access (ramp) tiles: a path of planks across the tile.
        Rgb c = GroundPixel(1, season, x, y, uint32_t(f * 13), zoom);
        if (access) {
          const bool alongU = f % 2 == 1;
          const double across = alongU ? v : u;
          if (std::fabs(across - 0.5) < 0.18) {
            const double along = alongU ? u : v;
            c = int(along * 12) % 2 ? Rgb{150, 112, 70} : Rgb{128, 94, 58};
          }
        } else {
          const double side[4] = {u, 1 - v, 1 - u, v};
          const double t = side[(f - 1) % 4];
          if (t < 0.35 + 0.1 * ((f - 1) / 4)) c = Scale(Rgb{120, 92, 60}, 70 + int(t * 80));
        }
        canvas.Put(x, y, c);
      }
    frames.push_back({std::move(canvas), 0, -h / 2});
  }
  return BuildPalettedFile(frames, false, false);
}

std::vector<uint8_t> MakeCornerFile(int set) {
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
  };
  put32(kTerrainFramesPerSet);
  for (int f = 0; f < kTerrainFramesPerSet; ++f) {
    const auto c = TerrainFrameCorners(set, f);
    if (!IsClassifiedFrame(set, f)) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    out.insert(out.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[3]), uint8_t(c[2])});
  }
  return out;
}

}  // namespace sample::art
