#pragma once
// Lookup tables of the decoder. Everything a pixel needs that can be worked
// out in advance lives here, so the per-pixel work is table lookups.

#include <cstdint>

namespace codec {

inline constexpr int kWidth = 640;      // pictures are always 640 pixels wide
inline constexpr int kRowBytes = 1280;  // and rows are this far apart

inline constexpr int kFormat565 = 16;
inline constexpr int kFormat555 = 15;

// (x, y) pixel offset of a part inside an 8 x 8 block.
struct SubOffset {
  int x;
  int y;
};

inline constexpr SubOffset kHalf8x4[2] = {{0, 0}, {0, 4}};
inline constexpr SubOffset kHalf4x8[2] = {{0, 0}, {4, 0}};
inline constexpr SubOffset kQuadrant[4] = {{0, 0}, {4, 0}, {0, 4}, {4, 4}};
inline constexpr SubOffset kCell4x2[8] = {{0, 0}, {0, 2}, {4, 0}, {4, 2}, {0, 4}, {0, 6}, {4, 4}, {4, 6}};
inline constexpr SubOffset kCell2x4[8] = {{0, 0}, {2, 0}, {4, 0}, {6, 0}, {0, 4}, {2, 4}, {4, 4}, {6, 4}};
inline constexpr SubOffset kCell2x2[16] = {{0, 0}, {2, 0}, {0, 2}, {2, 2}, {4, 0}, {6, 0}, {4, 2}, {6, 2},
                                           {0, 4}, {2, 4}, {0, 6}, {2, 6}, {4, 4}, {6, 4}, {4, 6}, {6, 6}};

// Natural position (row * 8 + column) of each zigzag position.
extern const uint8_t kZigzag[64];
// Scale factors of the fast inverse transform, 14-bit fixed point, natural order.
extern const int32_t kAanScale[64];
// Example quantisation tables of the still-picture standard, natural order.
extern const int32_t kLumaBase[64];
extern const int32_t kChromaBase[64];

struct CoeffSlot {
  uint8_t natural;  // where zigzag position i lands
  uint16_t mark;    // bit 8 + row | bit column
};

struct CodecTables {
  static constexpr int kSpiralCount = 4096;
  static constexpr int kVectorCount = 4096;
  static constexpr int kWrapMin = -1024;
  static constexpr int kWrapCount = 2048;
  static constexpr int kDiffMin = -256;
  static constexpr int kDiffCount = 768;
  static constexpr int kClampMin = -64;
  static constexpr int kClampCount = 192;

  int32_t spiral[kSpiralCount];      // pixel offsets dy * 640 + dx
  int32_t farOffset[kVectorCount];   // byte offsets, displacements -32..31
  int32_t nearOffset[kVectorCount];  // byte offsets, dx -64..63, dy -25..6
  int32_t rowWrap[kWrapCount];       // byte offset within a row, index j - kWrapMin
  CoeffSlot coeff[3][64];            // per component, per zigzag position
  int32_t redDiff[kDiffCount];       // T1(v), index v - kDiffMin
  int32_t greenDiff[kDiffCount];     // T2(u), index u - kDiffMin
  uint16_t clampRed[kClampCount];    // channel bits in place, index k - kClampMin
  uint16_t clampGreen[kClampCount];
  uint16_t clampBlue[kClampCount];

  int32_t Spiral(int i) const { return spiral[i]; }
  int32_t RowWrap(int j) const { return rowWrap[j - kWrapMin]; }
  int32_t T1(int v) const { return redDiff[v - kDiffMin]; }
  int32_t T2(int u) const { return greenDiff[u - kDiffMin]; }
};

void Codec_BuildBitTables(CodecTables& t);
void Codec_BuildRgb565Tables(CodecTables& t);
void Codec_BuildRgb555Tables(CodecTables& t);
void Codec_BuildOffsetTables(CodecTables& t);

}  // namespace codec
