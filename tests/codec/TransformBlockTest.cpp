#include <gtest/gtest.h>

#include <functional>

#include "tests/codec/CodecTestSupport.h"

using namespace codectest;

namespace {

using Symbols = std::vector<int>;

// A picture of one block row, every block the same transform-coded block.
Pic DecodeUniform(int format, int quality, const Symbols& block, bool intra = true) {
  InitDecoder(format, 8);
  vx6::CFrameRecordWriter w;
  for (int b = 0; b < 80; ++b) {
    w.Code(intra ? "110" : "011");
    for (int s : block) w.Symbol(s);
  }
  Pic prev = Pattern(8, false), target = Pattern(8, true);
  Decode(w.Finish(intra ? -quality : quality), &prev, target);
  return target;
}

struct FlatCase {
  const char* name;
  int quality;
  Symbols block;
  uint16_t rgb565, rgb555;
};

// Worked from the conversion rules: y = (Y >> 4) + 128, t1 = T1(V >> 4),
// t2 = T2(U >> 4), indexes (t1 + y) >> 2, (y - (t1 >> 1) - t2) >> 2,
// ((U >> 3) + y) >> 2, then the clamp tables.
const FlatCase kFlat[] = {
    // Y = 10 * 32 = 320: y = 148, every index 37.
    {"Y DC 10", 50, {0, 10, 0, 0, 0, 0, 0, 0, 0}, 0x94B2, 0x4A52},
    // y = 128, every index 32.
    {"all zero: mid grey", 50, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 0x8410, 0x4210},
    // Y = -4096: y = -128, every index negative.
    {"Y DC -128: black", 50, {8, 0, 0, 0, 0, 0, 0, 0, 0}, 0x0000, 0x0000},
    // Y = 4064: y = 382, index 95, every channel at its top (green one below).
    {"Y DC 127: white", 50, {7, 15, 0, 0, 0, 0, 0, 0, 0}, 0xFFDF, 0x7FDF},
    // V = 5 * 34 = 170: t1 = T1(10) = 16; red 36, green 30, blue 32.
    {"Cr DC 5", 50, {0, 0, 0, 0, 0, 0, 0, 5, 0}, 0x93D0, 0x49F0},
    // U = -3 * 34 = -102: U >> 4 = -7, t2 = -2, U >> 3 = -13; red 32, green 32, blue 28.
    {"Cb DC -3", 50, {0, 0, 0, 15, 13, 0, 0, 0, 0}, 0x840E, 0x420E},
    {"Cb DC -3, Cr DC 5", 50, {0, 0, 0, 15, 13, 0, 0, 5, 0}, 0x93CE, 0x49EE},
    // Quality 90: every DC step 16, so Y = 16 * 40 = 640: y = 168, index 42.
    {"quality 90", 90, {2, 8, 0, 0, 0, 0, 0, 0, 0}, 0xAD55, 0x56B5},
};

class CodecTransformBlock : public ::testing::TestWithParam<int> {};

TEST_P(CodecTransformBlock, FlatBlocksInIntraAndInterFrames) {
  const int format = GetParam();
  for (const FlatCase& c : kFlat) {
    for (bool intra : {true, false}) {
      const Pic p = DecodeUniform(format, c.quality, c.block, intra);
      const uint16_t want = format == 16 ? c.rgb565 : c.rgb555;
      EXPECT_TRUE(RegionIs(p, 0, 0, 640, 8, [&](int, int) { return want; })) << c.name << (intra ? " intra" : " inter");
    }
  }
}

// Grey shades of y >> 2 for the index list, in the format's layout.
uint16_t Grey(int format, int k) {
  const int five = std::min(k >> 1, 31);
  return format == 16 ? static_cast<uint16_t>(five << 11 | std::min(k, 62) << 5 | five)
                      : static_cast<uint16_t>(five << 10 | std::min(k >> 1, 30) << 5 | five);
}

TEST_P(CodecTransformBlock, HorizontalAndVerticalRamps) {
  const int format = GetParam();
  // Quality 50: zigzag 1 (row 0, column 1) has the multiplier 30, so the
  // literal 32 gives 960; the pass along row 0 yields 960, 840, 600, 180,
  // -180, -600, -840, -960 (IdctTest works it); y = (v >> 4) + 128 gives
  // 188, 180, 165, 139, 116, 90, 75, 68 and the indexes 47, 45, 41, 34, 29, 22, 18, 17.
  {
    const Pic p = DecodeUniform(format, 50, {0, 0, 15, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    const int idx[8] = {47, 45, 41, 34, 29, 22, 18, 17};
    EXPECT_TRUE(RegionIs(p, 0, 0, 640, 8, [&](int x, int) { return Grey(format, idx[x % 8]); }));
  }
  // Zigzag 2 (row 1, column 0) has the multiplier 33: 32 gives 1056 down
  // column 0, filled along the rows: 1056, 924, 660, 198, -198, -660, -924,
  // -1056; y = 194, 185, 169, 140, 115, 86, 70, 62.
  {
    const Pic p = DecodeUniform(format, 50, {0, 0, 14, 15, 2, 0, 0, 0, 0, 0, 0, 0, 0});
    const int idx[8] = {48, 46, 42, 35, 28, 21, 17, 15};
    EXPECT_TRUE(RegionIs(p, 0, 0, 640, 8, [&](int, int y) { return Grey(format, idx[y]); }));
  }
}

TEST_P(CodecTransformBlock, OutOfRangeColoursSaturate) {
  const int format = GetParam();
  // Quality 1 (multiplier 510): Cr DC 127 puts V >> 4 = 4048 far outside the
  // colour-difference table, and large literals at every position overflow
  // the passes; the result is a defined picture.
  Symbols wild = {7, 15};
  for (int i = 1; i < 64; ++i) wild.insert(wild.end(), {15, i % 2 ? 8 : 7, i % 2 ? 0 : 15});
  wild.insert(wild.end(), {0, 0, 0, 7, 15, 0});
  const Pic p = DecodeUniform(format, 1, wild);
  const Pic q = DecodeUniform(format, 1, wild);
  EXPECT_EQ(p.px, q.px);
  // Red saturates with the huge red difference wherever luminance is not far negative.
  const Pic red = DecodeUniform(format, 1, {0, 0, 0, 0, 0, 0, 7, 15, 0});
  EXPECT_TRUE(RegionIs(red, 0, 0, 640, 8, [&](int, int) -> uint16_t {
    // y = 128, t1 = T1(511) = 818: red index 236 -> 31; green (128 - 409) < 0 -> 0; blue 32 -> 16.
    return format == 16 ? (31 << 11 | 16) : (31 << 10 | 16);
  }));
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecTransformBlock, ::testing::Values(16, 15),
                         [](const auto& info) { return info.param == 16 ? "Rgb565" : "Rgb555"; });

}  // namespace
