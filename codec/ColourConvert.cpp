/*
 * Turns one coded block into pixels. Codec_DecodeBlock reads the coefficients, transforms each
 * component in place, then converts to RGB. The masks set while reading steer both later steps.
 * The pixel format shows up only in the clamp tables, so the arithmetic here is the same for both.
 */
#include <algorithm>
#include <cstring>

#include "codec/TransformBlock.h"

namespace codec {

namespace {

// Valid blocks stay inside the tables; damaged ones saturate at their edges.
inline int DiffIndex(int32_t v) {
  // The last valid value is 511, so v = 600 ends up at index 767.
  return std::clamp<int32_t>(v, CodecTables::kDiffMin, CodecTables::kDiffMin + CodecTables::kDiffCount - 1) -
         CodecTables::kDiffMin;
}
inline int ClampIndex(int32_t k) {
  return std::clamp<int32_t>(k, CodecTables::kClampMin, CodecTables::kClampMin + CodecTables::kClampCount - 1) -
         CodecTables::kClampMin;
}

}  // namespace

namespace {

inline uint16_t Pixel(const CodecTables& t, int32_t Y, int32_t U, int32_t V) {
  // Y >> 4 is at most 2^27 in magnitude, so none of this overflows.
  const int32_t y = (Y >> 4) + 128;
  const int32_t t1 = t.redDiff[DiffIndex(V >> 4)];
  const int32_t t2 = t.greenDiff[DiffIndex(U >> 4)];
  // Y, U and V all zero give y = 128 and 32 for each channel, which the 565 tables turn into
  // 0x8410, a mid grey.
  const int32_t red = (t1 + y) >> 2;
  const int32_t green = (y - (t1 >> 1) - t2) >> 2;
  const int32_t blue = ((U >> 3) + y) >> 2;
  return t.clampRed[ClampIndex(red)] | t.clampGreen[ClampIndex(green)] | t.clampBlue[ClampIndex(blue)];
}

}  // namespace

void Codec_YuvBlockToRgb(const CodecTables& t, const CoeffBlock& block, uint8_t* dst, int rows) {
  // Fewer than 8 rows leaves the lower part of the block unwritten.
  rows = std::min(rows, 8);
  uint16_t line[8];
  // 0x0101 marks row 0 and column 0 alone. Marks are set even for a stored zero, so such a block
  // takes the slower path.
  if (block.mask[kY] == 0x0101 && block.mask[kCb] == 0x0101 && block.mask[kCr] == 0x0101) {
    // Only DC values: the 64 pixels are one colour.
    const uint16_t p = Pixel(t, block.c[kY][0], block.c[kCb][0], block.c[kCr][0]);
    for (uint16_t& v : line) v = p;
    for (int row = 0; row < rows; ++row) std::memcpy(dst + row * kRowBytes, line, sizeof line);
    return;
  }
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < 8; ++col) {
      const int i = row * 8 + col;
      line[col] = Pixel(t, block.c[kY][i], block.c[kCb][i], block.c[kCr][i]);
    }
    std::memcpy(dst + row * kRowBytes, line, sizeof line);
  }
}

bool Codec_DecodeBlock(SymbolReader& in, const Quantiser& quant, const CodecTables& t, CoeffBlock& work, uint8_t* dst,
                       int rows) {
  // On failure dst is untouched, though work may be partly filled.
  if (!Codec_DecodeCoefficients(in, quant, t, work)) return false;
  for (int comp = kY; comp <= kCr; ++comp) Codec_Idct8x8(work.c[comp], work.mask[comp]);
  Codec_YuvBlockToRgb(t, work, dst, rows);
  return true;
}

}  // namespace codec
