#include <algorithm>
#include <cstring>

#include "codec/TransformBlock.h"

namespace codec {

namespace {

// Valid blocks stay inside the tables; damaged ones saturate at their edges.
inline int DiffIndex(int32_t v) {
  return std::clamp<int32_t>(v, CodecTables::kDiffMin, CodecTables::kDiffMin + CodecTables::kDiffCount - 1) -
         CodecTables::kDiffMin;
}
inline int ClampIndex(int32_t k) {
  return std::clamp<int32_t>(k, CodecTables::kClampMin, CodecTables::kClampMin + CodecTables::kClampCount - 1) -
         CodecTables::kClampMin;
}

}  // namespace

void Codec_YuvBlockToRgb(const CodecTables& t, const CoeffBlock& block, uint8_t* dst, int rows) {
  rows = std::min(rows, 8);
  for (int row = 0; row < rows; ++row) {
    uint16_t line[8];
    for (int col = 0; col < 8; ++col) {
      const int i = row * 8 + col;
      const int32_t Y = block.c[kY][i], U = block.c[kCb][i], V = block.c[kCr][i];
      // Y >> 4 is at most 2^27 in magnitude, so none of this overflows.
      const int32_t y = (Y >> 4) + 128;
      const int32_t t1 = t.redDiff[DiffIndex(V >> 4)];
      const int32_t t2 = t.greenDiff[DiffIndex(U >> 4)];
      const int32_t red = (t1 + y) >> 2;
      const int32_t green = (y - (t1 >> 1) - t2) >> 2;
      const int32_t blue = ((U >> 3) + y) >> 2;
      line[col] = t.clampRed[ClampIndex(red)] | t.clampGreen[ClampIndex(green)] | t.clampBlue[ClampIndex(blue)];
    }
    std::memcpy(dst + row * kRowBytes, line, sizeof line);
  }
}

bool Codec_DecodeBlock(SymbolReader& in, const Quantiser& quant, const CodecTables& t, CoeffBlock& work, uint8_t* dst,
                       int rows) {
  if (!Codec_DecodeCoefficients(in, quant, t, work)) return false;
  for (int comp = kY; comp <= kCr; ++comp) Codec_Idct8x8(work.c[comp], work.mask[comp]);
  Codec_YuvBlockToRgb(t, work, dst, rows);
  return true;
}

}  // namespace codec
