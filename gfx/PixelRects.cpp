// Rectangle and colour-array routines.
#include <cstddef>
#include <cstring>

#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"

namespace {
// The shift pushes the lowest bit of red and green into the channel below; the mask removes it.
// White in 5-6-5, 0xFFFF, becomes 0x7BEF. The masks must have been derived from the format first.
inline uint16_t Halve(uint16_t p) { return uint16_t((p >> 1) & g_ShiftMask16[0]); }
}  // namespace

// Widths of the buffers are in pixels and nothing is clipped, so the rectangle must lie inside
// both. Rows are copied with memcpy and must not overlap; Gfx_MoveRect16 is the one for that.
void Gfx_CopyRect16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                    int targetWidth, uint16_t* target) {
  if (!source || !target || width <= 0 || height <= 0) return;
  const uint16_t* s = source + ptrdiff_t(sy) * sourceWidth + sx;
  uint16_t* t = target + ptrdiff_t(ty) * targetWidth + tx;
  for (int row = 0; row < height; ++row) {
    std::memcpy(t, s, size_t(width) * 2);
    s += sourceWidth;
    t += targetWidth;
  }
}

void Gfx_MoveRect16(int sx, int sy, int tx, int ty, int width, int height, int sourceWidth, const uint16_t* source,
                    int targetWidth, uint16_t* target, int mode) {
  if (!source || !target || width <= 0 || height <= 0) return;
  // The mode picks the order for overlapping moves in one buffer: 2 and 3 start at the bottom row,
  // for moving down, 1 and 3 at the right pixel, for moving right. Going left to right on a shift
  // by +1 would smear the first pixel along the row.
  const bool fromBottom = mode == 2 || mode == 3;
  const bool rightToLeft = mode == 1 || mode == 3;
  for (int k = 0; k < height; ++k) {
    const int row = fromBottom ? height - 1 - k : k;
    const uint16_t* s = source + ptrdiff_t(sy + row) * sourceWidth + sx;
    uint16_t* t = target + ptrdiff_t(ty + row) * targetWidth + tx;
    if (rightToLeft) {
      for (int i = width - 1; i >= 0; --i) t[i] = s[i];
    } else {
      for (int i = 0; i < width; ++i) t[i] = s[i];
    }
  }
}

void Gfx_FillRect16(int x, int y, int width, int height, int targetWidth, uint16_t* target, uint16_t colour,
                    int blend) {
  if (!target || width <= 0 || height <= 0) return;
  const uint16_t halfColour = Halve(colour);
  for (int row = 0; row < height; ++row) {
    uint16_t* t = target + ptrdiff_t(y + row) * targetWidth + x;
    if (blend) {
      // Two halves cannot carry into the next channel, as 15 + 15 fits in 5 bits. The dropped low
      // bits are lost: white on white gives 0xF7DE.
      for (int i = 0; i < width; ++i) t[i] = uint16_t(Halve(t[i]) + halfColour);
    } else {
      for (int i = 0; i < width; ++i) t[i] = colour;
    }
  }
}

void Gfx_BlendRow16(uint16_t* target, int count, uint16_t colour) {
  if (!target) return;
  const uint16_t halfColour = Halve(colour);
  for (int i = 0; i < count; ++i) target[i] = uint16_t(Halve(target[i]) + halfColour);
}

void Gfx_HalveColours16(uint16_t* target, const uint16_t* source, int /*level*/, int count) {
  if (!target || !source) return;
  for (int i = 0; i < count; ++i) target[i] = Halve(source[i]);
}

void Gfx_LightColours16(uint16_t* target, const uint16_t* source, int level, int count) {
  if (!target || !source) return;
  // Levels outside 0 to 31 are clamped by Gfx_LightTable, and 31 leaves the colours unchanged.
  const ChannelTables& t = Gfx_LightTable(level);
  for (int i = 0; i < count; ++i) target[i] = Gfx_ApplyLight(t, source[i]);
}

void Gfx_RepackPixels16(uint16_t* target, const uint16_t* source, uint16_t /*key*/, int count) {
  if (!target || !source) return;
  for (int i = 0; i < count; ++i) {
    const uint16_t p = source[i];
    target[i] =
        uint16_t((p & 31) + (((p >> 5) & g_PixelFormat.greenMask) << 5) + ((p >> 11) << g_PixelFormat.redShift));
  }
}
