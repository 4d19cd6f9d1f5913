#include "tools/vx6/FlatColour.h"

#include <algorithm>
#include <cmath>

namespace vx6 {

int DcMultiplier(int quality, bool chroma) {
  const int q = std::clamp(quality, 1, 100);
  const int scale = q < 50 ? 5000 / q : 200 - 2 * q;
  const int base = chroma ? 17 : 16;  // DC entries of the two example tables
  const int step = std::clamp((scale * base + 50) / 100, 8, 255);
  return (step * 16384) >> 13;  // the DC's transform scale is exactly 1.0
}

namespace {

struct Channels {
  int r, g, b;
};

Channels Split(uint16_t pixel, int pixelFormat) {
  if (pixelFormat == 16) return {pixel >> 11, (pixel >> 5) & 63, pixel & 31};
  return {(pixel >> 10) & 31, (pixel >> 5) & 31, pixel & 31};
}

// Channel indexes on the 0..63 scale, as the colour conversion computes them.
Channels Indexes(DcTriple dc, int quality) {
  const int Y = dc.y * DcMultiplier(quality, false);
  const int U = dc.cb * DcMultiplier(quality, true);
  const int V = dc.cr * DcMultiplier(quality, true);
  const int y = (Y >> 4) + 128;
  const int t1 = (16 * (V >> 4) + 8) / 10;
  const int t2 = (U >> 4) / 3;
  return {(t1 + y) >> 2, (y - (t1 >> 1) - t2) >> 2, ((U >> 3) + y) >> 2};
}

// Blocks that keep to the decoder's table ranges, as valid records must.
bool InRange(DcTriple dc, int quality) {
  const int U = dc.cb * DcMultiplier(quality, true), V = dc.cr * DcMultiplier(quality, true);
  if ((U >> 4) < -256 || (U >> 4) > 511 || (V >> 4) < -256 || (V >> 4) > 511) return false;
  const Channels k = Indexes(dc, quality);
  for (int i : {k.r, k.g, k.b}) {
    if (i < -64 || i > 127) return false;
  }
  return true;
}

int Clamp(int k, int shift, int top) { return k < 0 ? 0 : std::min(k >> shift, top); }

int Error(Channels a, Channels b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

}  // namespace

uint16_t FlatBlockPixel(DcTriple dc, int quality, int pixelFormat) {
  const Channels k = Indexes(dc, quality);
  if (pixelFormat == 16)
    return static_cast<uint16_t>(Clamp(k.r, 1, 31) << 11 | Clamp(k.g, 0, 62) << 5 | Clamp(k.b, 1, 31));
  return static_cast<uint16_t>(Clamp(k.r, 1, 31) << 10 | Clamp(k.g, 1, 30) << 5 | Clamp(k.b, 1, 31));
}

DcTriple FindFlatColour(uint16_t pixel, int quality, int pixelFormat, bool* exact) {
  const Channels want = Split(pixel, pixelFormat);
  // Middle of each channel's bin, on the 0..255 scale of the luminance term.
  const double rr = 8.0 * want.r + 4, bb = 8.0 * want.b + 4;
  const double gg = pixelFormat == 16 ? 4.0 * want.g + 2 : 8.0 * want.g + 4;
  // R = y + 1.6 v, G = y - 0.8 v - u / 3, B = y + 2 u, solved for y, u, v.
  const double y = (gg + 0.5 * rr + bb / 6.0) / (5.0 / 3.0);
  const double u = (bb - y) / 2.0, v = (rr - y) / 1.6;
  const double my = DcMultiplier(quality, false), mc = DcMultiplier(quality, true);
  const DcTriple guess{static_cast<int>(std::lround((y - 128) * 16 / my)), static_cast<int>(std::lround(u * 16 / mc)),
                       static_cast<int>(std::lround(v * 16 / mc))};
  DcTriple best{};  // mid grey, always in range
  int bestError = -1;
  for (int radius : {3, 12}) {
    for (int dy = -radius; dy <= radius; ++dy) {
      for (int du = -radius; du <= radius; ++du) {
        for (int dv = -radius; dv <= radius; ++dv) {
          const DcTriple c{std::clamp(guess.y + dy, -128, 127), std::clamp(guess.cb + du, -128, 127),
                           std::clamp(guess.cr + dv, -128, 127)};
          if (!InRange(c, quality)) continue;
          const int e = Error(Split(FlatBlockPixel(c, quality, pixelFormat), pixelFormat), want);
          if (bestError < 0 || e < bestError) best = c, bestError = e;
        }
      }
    }
    if (bestError == 0) break;
  }
  if (exact) *exact = bestError == 0;
  return best;
}

}  // namespace vx6
