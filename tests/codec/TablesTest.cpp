/*
 * Builds the codec's lookup tables and quantiser multipliers and compares them with values worked
 * by hand or recomputed here by an independent rule. The table tests get a fresh CodecTables from
 * Built, so no state passes from one test to the next. The scale test reads the constant kAanScale
 * directly, and the two quantiser tests fill their own Quantiser through Codec_SetQuality, so none
 * of these need the tables. The scale test also underpins the quantiser expectations, which are
 * products of a step and an entry of kAanScale.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "codec/CodecTables.h"
#include "codec/TransformBlock.h"

using codec::CodecTables;

namespace {

// A format of 16 selects the 5-6-5 colour tables and any other value the 5-5-5 ones. Each call
// returns its own instance, so both layouts can be held side by side.
std::unique_ptr<CodecTables> Built(int format) {
  auto t = std::make_unique<CodecTables>();
  codec::Codec_BuildBitTables(*t);
  format == 16 ? codec::Codec_BuildRgb565Tables(*t) : codec::Codec_BuildRgb555Tables(*t);
  codec::Codec_BuildOffsetTables(*t);
  return t;
}

// A pixel offset dy * 640 + dx with |dx| < 320 back into (dx, dy).
std::pair<int, int> Split(int offset) {
  // Rounding to the nearest row keeps dx small and signed. Offset 639 is one row down and one
  // pixel left: it rounds to dy = 1, dx = -1, where truncation would give dy = 0, dx = 639.
  const int dy = static_cast<int>(std::lround(offset / 640.0));
  return {offset - dy * 640, dy};
}

TEST(CodecTables, SpiralRunsFromTheInsideOut) {
  auto t = Built(16);
  const struct {
    int index, dx, dy;
  } rows[] = {{0, 1, 0}, {1, 0, 0}, {2, 0, 1}, {3, 1, 1}, {4, 2, 1}, {5, 2, 0}, {9, -1, -1}, {4095, 32, 32}};
  for (const auto& r : rows) EXPECT_EQ(t->spiral[r.index], r.dy * 640 + r.dx) << r.index;

  std::set<std::pair<int, int>> seen;
  for (int i = 0; i < 4096; ++i) {
    const auto [dx, dy] = Split(t->spiral[i]);
    // Each axis has 64 allowed values, -31 to 32, so 64 * 64 = 4096 positions. Range, no repeats
    // and the final count together prove that the spiral covers the whole square.
    ASSERT_TRUE(dx >= -31 && dx <= 32 && dy >= -31 && dy <= 32) << i;
    EXPECT_TRUE(seen.insert({dx, dy}).second) << "twice: " << dx << ", " << dy;
    // Ring k (indexes 4k^2 .. 4(k+1)^2 - 1) is the square at distance k + 1/2 from (1/2, 1/2).
    const int k = static_cast<int>(std::sqrt(i / 4.0));
    // Doubling keeps the half-pixel centre in integers. Index 9 is (-1, -1): k = floor(sqrt(2.25))
    // = 1, and |2 * -1 - 1| = 3 = 2k + 1.
    EXPECT_EQ(std::max(std::abs(2 * dx - 1), std::abs(2 * dy - 1)), 2 * k + 1) << i;
  }
  EXPECT_EQ(seen.size(), 4096u);
}

TEST(CodecTables, OffsetTablesHoldTheRowStep) {
  auto t = Built(16);
  // These offsets count 1280 per row and 2 per pixel, twice the units of the spiral. Index 2015 is
  // 31 * 64 + 31, the zero point of a 64-wide grid; 831 below is 6 * 128 + 63, that of a 128-wide
  // one.
  EXPECT_EQ(t->farOffset[2015], 0);
  EXPECT_EQ(t->farOffset[0], 31 * 1280 + 2 * 31);
  EXPECT_EQ(t->farOffset[4095], -32 * 1280 - 2 * 32);
  EXPECT_EQ(t->nearOffset[831], 0);
  EXPECT_EQ(t->nearOffset[0], 6 * 1280 + 2 * 63);
  EXPECT_EQ(t->nearOffset[4095], -25 * 1280 - 2 * 64);
  // The rows fit 2 * ((j + 128) mod 640) with a result that is never negative: -129 gives 639 and
  // so 1278, 632 gives 760 - 640 = 120 and so 240.
  const struct {
    int j, offset;
  } wraps[] = {{-128, 0}, {-129, 1278}, {511, 1278}, {512, 0}, {0, 256}, {-255, 1280 - 254}, {632, 2 * 120}};
  for (const auto& w : wraps) EXPECT_EQ(t->RowWrap(w.j), w.offset) << w.j;
}

TEST(CodecTables, ClampTablesSaturate) {
  auto t565 = Built(16);
  auto t555 = Built(15);
  for (const CodecTables* t : {t565.get(), t555.get()}) {
    // The tables are biased by 64, so k = -64 reads entry 0.
    for (int k = -64; k < 0; ++k) {
      EXPECT_EQ(t->clampRed[k + 64] | t->clampGreen[k + 64] | t->clampBlue[k + 64], 0) << k;
    }
  }
  const int top = 127 + 64;
  EXPECT_EQ(t565->clampRed[top], 31 << 11);
  EXPECT_EQ(t565->clampGreen[top], 62 << 5);
  EXPECT_EQ(t565->clampBlue[top], 31);
  EXPECT_EQ(t555->clampRed[top], 31 << 10);
  // Green tops out one below its field's maximum, 30 of 31 here and 62 of 63 in 5-6-5. Index 61
  // already reaches that top, as 61 >> 1 = 30.
  EXPECT_EQ(t555->clampGreen[61 + 64], 30 << 5);
  EXPECT_EQ(t555->clampGreen[top], 30 << 5);
  EXPECT_EQ(t555->clampBlue[top], 31);
  // Middle of the scale: index 32 is half intensity.
  EXPECT_EQ(t565->clampRed[32 + 64] | t565->clampGreen[32 + 64] | t565->clampBlue[32 + 64], 0x8410);
  EXPECT_EQ(t555->clampRed[32 + 64] | t555->clampGreen[32 + 64] | t555->clampBlue[32 + 64], 0x4210);
}

TEST(CodecTables, ColourDifferencesRoundTowardZero) {
  auto t = Built(16);
  const struct {
    int v, t1, t2;
  } rows[] = {{0, 0, 0},   {-1, 0, 0},        {-2, -2, 0},     {-4, -5, -1},
              {10, 16, 3}, {-256, -408, -85}, {511, 818, 170}, {-7, -10, -2}};
  // The T1 rows fit 1.6 * v rounded to nearest, with v + 1 in place of v below zero: -256 gives
  // -255 * 1.6 = -408. The T2 rows fit v / 3 truncated.
  for (const auto& r : rows) {
    EXPECT_EQ(t->T1(r.v), r.t1) << r.v;
    EXPECT_EQ(t->T2(r.v), r.t2) << r.v;
  }
}

TEST(CodecTables, CoefficientOrderIsTheStandardZigzag) {
  auto t = Built(16);
  // Walk the anti-diagonals, alternating direction, starting to the right.
  int expected[64], n = 0;
  for (int s = 0; s < 15; ++s) {
    for (int k = 0; k <= s; ++k) {
      // Even diagonals climb and odd ones descend: s = 1 yields 1, 8 and s = 2 yields 16, 9, 2.
      const int row = s % 2 ? k : s - k, col = s - row;
      if (row < 8 && col < 8) expected[n++] = row * 8 + col;
    }
  }
  ASSERT_EQ(n, 64);
  for (int comp = 0; comp < 3; ++comp) {
    for (int i = 0; i < 64; ++i) {
      const int z = expected[i];
      EXPECT_EQ(t->coeff[comp][i].natural, z) << i;
      // The high byte has the bit of the row and the low byte that of the column, so natural
      // position 8 gives 0x0201.
      EXPECT_EQ(t->coeff[comp][i].mark, (1 << (8 + z / 8)) | (1 << (z % 8))) << i;
    }
  }
  EXPECT_EQ(t->coeff[0][0].mark, 0x0101);
}

TEST(CodecTables, TransformScalesFollowTheirFormula) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      auto s = [](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * M_PI / 16); };
      EXPECT_EQ(codec::kAanScale[r * 8 + c], std::lround(16384 * s(r) * s(c))) << r << "," << c;
    }
  }
}

TEST(CodecQuantiser, DcMultipliersFollowTheQuality) {
  const struct {
    uint32_t quality;
    int luma, chroma;
  } rows[] = {{1, 510, 510}, {10, 160, 170}, {30, 54, 56},  {50, 32, 34}, {75, 16, 18},
              {90, 16, 16},  {100, 16, 16},  {250, 16, 16}, {0, 510, 510}};
  codec::Quantiser q{};
  for (const auto& r : rows) {
    // One q serves all rows, so anything left from the previous quality would show. A DC
    // multiplier is twice its step, as (step * 16384) >> 13; the extremes 510 and 16 are steps 255
    // and 8.
    codec::Codec_SetQuality(q, r.quality);
    EXPECT_EQ(q.mul[codec::kY][0], r.luma) << r.quality;
    EXPECT_EQ(q.mul[codec::kCb][0], r.chroma) << r.quality;
    EXPECT_EQ(q.mul[codec::kCr][0], r.chroma) << r.quality;
  }
}

TEST(CodecQuantiser, AboveOneHundredEveryStepIsEight) {
  codec::Quantiser q{};
  codec::Codec_SetQuality(q, 101);
  // Zigzag position 1 is natural position 1, 2 is natural 8, 63 is natural 63.
  const struct { int zig, natural; } rows[] = {{1, 1}, {2, 8}, {5, 2}, {63, 63}};
  for (const auto& r : rows) {
    // The multipliers are stored in zigzag order but the scales in natural order, hence the two
    // indexes. At position 1 this is (8 * 22725) >> 13 = 22.
    EXPECT_EQ(q.mul[codec::kY][r.zig], (8 * codec::kAanScale[r.natural]) >> 13);
    EXPECT_EQ(q.mul[codec::kCr][r.zig], (8 * codec::kAanScale[r.natural]) >> 13);
  }
  // Quality 50 keeps the tables as they stand: luminance 11 at natural 1.
  codec::Codec_SetQuality(q, 50);
  EXPECT_EQ(q.mul[codec::kY][1], (11 * 22725) >> 13);
  EXPECT_EQ(q.mul[codec::kCb][1], (18 * 22725) >> 13);
}

}  // namespace
