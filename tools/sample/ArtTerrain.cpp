#include "tools/sample/ArtTerrain.h"

#include <algorithm>
#include <cmath>

#include "world/TileFrameLayout.h"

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

int DiamondWidth(int zoom) { return 48 >> zoom; }
int DiamondHeight(int zoom) { return 24 >> zoom; }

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
      const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
      const double edge = std::fabs(dx) + std::fabs(dy);
      if (edge > 1.0) continue;
      // Square coordinates: corner 0 top, 1 right, 2 bottom, 3 left.
      const double u = (dx + dy + 1) / 2, v = (dy - dx + 1) / 2;
      const double wts[4] = {(1 - u) * (1 - v), u * (1 - v), u * v, (1 - u) * v};
      const TransitionSet& ts = GetTransitionSet(set);
      double second = 0;
      for (int k = 0; k < 4; ++k) second += corners[k] == ts.second ? wts[k] : 0.0;
      if (ts.first == ts.second) second = 0;
      const double wobble = (Noise(x << zoom, y << zoom, seed * 3 + 5) - 128) / 600.0;
      const int ground = second + wobble > 0.5 ? ts.second : ts.first;
      Rgb c = GroundPixel(ground, season, x, y, seed, zoom);
      // A darker rim marks the diamond's edge; shores get a light foam line.
      if (edge > 1.0 - 2.2 / w * (zoom == 2 ? 1 : 2)) c = Scale(c, 82);
      const double border = std::fabs(second + wobble - 0.5);
      if (IsWater(ts.first) != IsWater(ts.second) && frame >= 16 && border < 0.06) c = Mix(c, Rgb{240, 244, 240}, 160);
      canvas.Put(x, y, c);
    }
  return canvas;
}

WskFileData MakeTerrainImage(int set, int season, int zoom) {
  std::vector<FramePicture> frames;
  for (int f = 0; f < kTerrainFramesPerSet; ++f) {
    // Tiles are placed by their top-left corner.
    frames.push_back({DrawTerrainFrame(set, f, season, zoom), 0, 0});
  }
  return BuildPalettedFile(frames, false);
}

WskFileData MakeFogImage(int zoom) {
  const int w = DiamondWidth(zoom), h = DiamondHeight(zoom);
  std::vector<FramePicture> frames;
  for (int f = 0; f < 31; ++f) {
    const bool grey = f >= 16;
    const int code = grey ? f - 16 : f;
    Canvas canvas(w, h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double dx = (x + 0.5 - w / 2.0) / (w / 2.0), dy = (y + 0.5 - h / 2.0) / (h / 2.0);
        if (std::fabs(dx) + std::fabs(dy) > 1.0) continue;
        // Each edge-code bit fades the fog out towards one side (top-left,
        // top-right, bottom-right, bottom-left), where the ground is seen.
        double fade = 1.0;
        const double towards[4] = {(-dx - dy) / 2 + 0.5, (dx - dy) / 2 + 0.5, (dx + dy) / 2 + 0.5,
                                   (-dx + dy) / 2 + 0.5};
        for (int k = 0; k < 4; ++k)
          if (code & (1 << k)) fade = std::min(fade, 1.0 - towards[k]);
        const int full = grey ? 16 : 31;
        const int level = std::clamp(int(std::lround(full * std::clamp(fade * 1.6, 0.0, 1.0))), 0, 31);
        if (level > 0) canvas.Put(x, y, Rgb{0, 0, 0}, level);
      }
    frames.push_back({std::move(canvas), 0, 0});
  }
  return BuildPalettedFile(frames, false);
}

std::vector<uint8_t> MakeCornerFile(int set) {
  std::vector<uint8_t> out;
  auto put32 = [&](uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k)));
  };
  put32(kTerrainFramesPerSet);
  for (int f = 0; f < kTerrainFramesPerSet; ++f) {
    const auto c = TerrainFrameCorners(set, f);
    if (!TileFrame_IsClassified(set, f)) {
      out.insert(out.end(), {0, 0, 0, 0});
      continue;
    }
    out.insert(out.end(), {uint8_t(c[0]), uint8_t(c[1]), uint8_t(c[3]), uint8_t(c[2])});
  }
  return out;
}

}  // namespace sample::art
