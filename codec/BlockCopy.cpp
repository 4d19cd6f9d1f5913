/*
 * Copies small pixel regions, mirrored or turned on the way. Codec_CopyBlock takes a routine
 * compiled for the shape and orientation when the destination rows and the whole source range fit;
 * otherwise CopyChecked goes pixel by pixel. Both use SourceOf for the mapping and gather into a
 * temporary before writing.
 */
#include "codec/BlockCopy.h"

#include <cstring>

#include "codec/CodecTables.h"

namespace codec {

namespace {

// Source pixel of destination pixel (x, y) of a W x H region.
constexpr void SourceOf(int o, int w, int h, int x, int y, int& sx, int& sy) {
  // In 0 to 3, bit 0 mirrors columns and bit 1 mirrors rows. From 4 on the axes swap, so the
  // source is h wide and w high: for an 8 x 4 region with o = 4, pixel (0, 0) comes from (3, 7).
  switch (o & 7) {
    case 0:
      sx = x, sy = y;
      break;
    case 1:
      sx = w - 1 - x, sy = y;
      break;
    case 2:
      sx = x, sy = h - 1 - y;
      break;
    case 3:
      sx = w - 1 - x, sy = h - 1 - y;
      break;
    case 4:
      sx = h - 1 - y, sy = w - 1 - x;
      break;
    case 5:
      sx = y, sy = w - 1 - x;
      break;
    case 6:
      sx = h - 1 - y, sy = x;
      break;
    default:
      sx = y, sy = x;
      break;
  }
}

template <int W, int H, int O>
void CopyOriented(const uint8_t* src, uint8_t* dst) {
  uint16_t tmp[H][W];
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      int sx = 0, sy = 0;
      SourceOf(O, W, H, x, y, sx, sy);
      std::memcpy(&tmp[y][x], src + sy * kRowBytes + sx * 2, 2);
    }
  }
  // Starts only once tmp is full, since dst may overlap src.
  for (int y = 0; y < H; ++y) std::memcpy(dst + y * kRowBytes, tmp[y], W * 2);
}

using CopyFn = void (*)(const uint8_t*, uint8_t*);

// The position in this row is the orientation, and the rows in kCopy follow the order of Shape.
template <int W, int H>
constexpr CopyFn kRow[8] = {CopyOriented<W, H, 0>, CopyOriented<W, H, 1>, CopyOriented<W, H, 2>, CopyOriented<W, H, 3>,
                            CopyOriented<W, H, 4>, CopyOriented<W, H, 5>, CopyOriented<W, H, 6>, CopyOriented<W, H, 7>};

// 7 shapes x 8 orientations, unrolled by the compiler.
constexpr const CopyFn* kCopy[kShapeCount] = {kRow<8, 8>, kRow<4, 8>, kRow<8, 4>, kRow<4, 4>,
                                              kRow<2, 4>, kRow<4, 2>, kRow<2, 2>};

// Pixel by pixel, for regions that touch the end of a picture.
bool CopyChecked(Shape shape, int o, const Picture& src, int64_t srcIndex, uint8_t* dst, int dstRows, int x,
                 int64_t y) {
  const int w = kShapeSize[shape].w, h = kShapeSize[shape].h;
  // With 480 rows, y = 476 and h = 8, four rows remain. At or past the end the count is zero or
  // less, so nothing is copied and the result is still true.
  const int rows = static_cast<int>(dstRows - y < h ? dstRows - y : h);
  uint16_t tmp[8][8];
  for (int dy = 0; dy < rows; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      int sx = 0, sy = 0;
      SourceOf(o, w, h, dx, dy, sx, sy);
      const int64_t index = srcIndex + int64_t{sy} * kWidth + sx;
      // Leaves before the write loop, so a failed copy changes nothing.
      if (index < 0 || index >= src.Pixels()) return false;
      std::memcpy(&tmp[dy][dx], src.bytes + index * 2, 2);
    }
  }
  for (int dy = 0; dy < rows; ++dy) std::memcpy(dst + ((y + dy) * kWidth + x) * 2, tmp[dy], w * 2);
  return true;
}

}  // namespace

bool Codec_CopyBlock(Shape shape, int orientation, const Picture& src, int64_t srcIndex, uint8_t* dst, int dstRows,
                     int x, int64_t y) {
  if (!src.bytes || !dst) return false;
  const int w = kShapeSize[shape].w, h = kShapeSize[shape].h;
  const bool turned = orientation >= 4;
  const int sw = turned ? h : w, sh = turned ? w : h;
  // Index of the bottom right source pixel. Indexes grow along rows and columns, so testing the
  // first and last covers those between.
  const int64_t last = srcIndex + int64_t{sh - 1} * kWidth + sw - 1;
  if (y + h <= dstRows && srcIndex >= 0 && last < src.Pixels()) {
    kCopy[shape][orientation & 7](src.bytes + srcIndex * 2, dst + (y * kWidth + x) * 2);
    return true;
  }
  return CopyChecked(shape, orientation & 7, src, srcIndex, dst, dstRows, x, y);
}

}  // namespace codec
