/*
 * Holds the decoder's constant tables and computes the others into a CodecTables supplied by the
 * caller. The bit, colour and offset builders write separate members and can run in any order, but
 * the two colour builders fill the same clamp arrays, so the later call decides the pixel format.
 * Signed inputs are stored shifted by a minimum such as kDiffMin, and lookups must subtract that
 * same minimum.
 */
#include "codec/CodecTables.h"

#include <algorithm>

namespace codec {

const uint8_t kZigzag[64] = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,  12, 19, 26, 33, 40, 48,
                             41, 34, 27, 20, 13, 6,  7,  14, 21, 28, 35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23,
                             30, 37, 44, 51, 58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Up to rounding, an entry is the product of its row's and column's entries in the first line,
// divided by 16384: 21407 * 21407 / 16384 gives 27969 at row 2, column 2.
const int32_t kAanScale[64] = {
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520, 22725, 31521, 29692, 26722, 22725, 17855, 12299, 6270,
    21407, 29692, 27969, 25172, 21407, 16819, 11585, 5906, 19266, 26722, 25172, 22654, 19266, 15137, 10426, 5315,
    16384, 22725, 21407, 19266, 16384, 12873, 8867,  4520, 12873, 17855, 16819, 15137, 12873, 10114, 6967,  3552,
    8867,  12299, 11585, 10426, 8867,  6967,  4799,  2446, 4520,  6270,  5906,  5315,  4520,  3552,  2446,  1247};

const int32_t kLumaBase[64] = {16, 11, 10, 16, 24,  40,  51,  61,  12, 12, 14, 19, 26,  58,  60,  55,
                               14, 13, 16, 24, 40,  57,  69,  56,  14, 17, 22, 29, 51,  87,  80,  62,
                               18, 22, 37, 56, 68,  109, 103, 77,  24, 35, 55, 64, 81,  104, 113, 92,
                               49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99};

const int32_t kChromaBase[64] = {17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
                                 99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
                                 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

void Codec_BuildBitTables(CodecTables& t) {
  for (auto& component : t.coeff) {
    for (int i = 0; i < 64; ++i) {
      const int z = kZigzag[i];
      component[i].natural = static_cast<uint8_t>(z);
      // Position 8 has z = 17, row 2 and column 1, so its mark is 0x0402. The first position gives
      // 0x0101.
      component[i].mark = static_cast<uint16_t>((1u << (8 + z / 8)) | (1u << (z % 8)));
    }
  }
  // C++ division truncates toward zero, as the tables require for negative values.
  for (int i = 0; i < CodecTables::kDiffCount; ++i) {
    const int v = i + CodecTables::kDiffMin;
    // v = 100 gives 1608 / 10 = 160, while v = -100 gives -1592 / 10 = -159.
    t.redDiff[i] = (16 * v + 8) / 10;
    t.greenDiff[i] = v / 3;
  }
}

namespace {

// Indexes below 0 give 0; the rest come from the channel rules.
template <typename Rule>
void FillClamp(uint16_t* table, Rule rule) {
  for (int i = 0; i < CodecTables::kClampCount; ++i) {
    const int k = i + CodecTables::kClampMin;
    table[i] = k < 0 ? 0 : static_cast<uint16_t>(rule(k));
  }
}

}  // namespace

void Codec_BuildRgb565Tables(CodecTables& t) {
  // k = 40 gives red 20, green 40 and blue 20; k = 100 saturates at 31, 62 and 31.
  FillClamp(t.clampRed, [](int k) { return std::min(k >> 1, 31) << 11; });
  FillClamp(t.clampGreen, [](int k) { return std::min(k, 62) << 5; });
  FillClamp(t.clampBlue, [](int k) { return std::min(k >> 1, 31); });
}

void Codec_BuildRgb555Tables(CodecTables& t) {
  // Red sits one bit lower than in 565, and green is halved like the others, with its top at 30.
  FillClamp(t.clampRed, [](int k) { return std::min(k >> 1, 31) << 10; });
  FillClamp(t.clampGreen, [](int k) { return std::min(k >> 1, 30) << 5; });
  FillClamp(t.clampBlue, [](int k) { return std::min(k >> 1, 31); });
}

void Codec_BuildOffsetTables(CodecTables& t) {
  // Square spiral from the outside in, filled from the last index down, so
  // the small indexes are the small displacements.
  int dx = 32, dy = 32, index = CodecTables::kSpiralCount - 1;
  auto record = [&] { t.spiral[index--] = dy * kWidth + dx; };
  // Each ring records 4 * n entries, and the rings from 63 down to 1 add up to exactly 4096. The
  // last ring fills indexes 3 to 0 with (1, 1), (0, 1), (0, 0) and (1, 0).
  for (int n = 63; n >= 1; n -= 2) {
    for (int k = 0; k < n; ++k) record(), --dx;
    for (int k = 0; k < n; ++k) record(), --dy;
    for (int k = 0; k < n; ++k) record(), ++dx;
    for (int k = 0; k < n; ++k) record(), ++dy;
    --dx, --dy;
  }
  for (int i = 0; i < CodecTables::kVectorCount; ++i) {
    // The high bits of i pick the row and the low bits the column, both counting down from the
    // largest displacement. Zero displacement is at i = 2015 here and at i = 831 in the near
    // table.
    const int fy = 31 - (i >> 6), fx = 31 - (i & 63);
    t.farOffset[i] = fy * kRowBytes + 2 * fx;
    const int ny = 6 - (i >> 7), nx = 63 - (i & 127);
    t.nearOffset[i] = ny * kRowBytes + 2 * nx;
  }
  for (int i = 0; i < CodecTables::kWrapCount; ++i) {
    const int j = i + CodecTables::kWrapMin;
    // At most one row is added or taken off: j = -200 gives -144, then 1136; j = 600 gives 1456,
    // then 176.
    int d = 2 * j + 256;
    if (d < 0) {
      d += kRowBytes;
    } else if (d >= kRowBytes) {
      d -= kRowBytes;
    }
    t.rowWrap[i] = d;
  }
}

}  // namespace codec
