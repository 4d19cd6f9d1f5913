#include <gtest/gtest.h>

#include "codec/CodecTables.h"
#include "tests/codec/TreeTestSupport.h"

using namespace codectest;

namespace {

// Intra frames read only the target, which starts out holding this pattern.
uint16_t T(int x, int y) { return Mark(x, y, true); }

struct IntraCase {
  const char* name;
  BlockWriter block;
  std::function<uint16_t(int lx, int ly)> expect;  // block pixels, local coordinates
};

class CodecIntraTree : public ::testing::TestWithParam<int> {
 protected:
  void Run(const IntraCase& c) {
    InitDecoder(GetParam(), kTreeHeight);
    Pic target = Pattern(kTreeHeight, true);
    // No previous picture: an intra frame must not need one.
    Decode(TreeRecord(true, c.block), nullptr, target);
    EXPECT_TRUE(RegionIs(target, kBx, kBy, 8, 8, [&](int x, int y) { return c.expect(x - kBx, y - kBy); })) << c.name;
    Pic outside = target;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) outside.at(kBx + x, kBy + y) = T(kBx + x, kBy + y);
    EXPECT_EQ(outside.px, Pattern(kTreeHeight, true).px) << c.name;
  }
};

// Near index 831 is no displacement, 839 is (-8, 0), 1855 is (0, -8).
constexpr uint16_t kNearHere = 831, kNearLeft = 839, kNearUp = 1855;

TEST_P(CodecIntraTree, WholeBlocks) {
  const IntraCase cases[] = {
      {"110 transform", [](auto& w) { w.Code("110"), vx6::WriteFlatBlock(w, 10, 0, 0); },
       [](int, int) -> uint16_t { return GetParam() == 16 ? 0x94B2 : 0x4A52; }},
      // dxcode 128, dycode 8, K = 0: the block above.
      {"111 00, bit 15 clear", [](auto& w) { w.Code("111 00"), w.Vector(128 << 7 | 8); },
       [](int x, int y) { return T(kBx + x, y); }},
      // Flag bits 11 and bit 15 set: orientation 7, transposed.
      {"111 11, bit 15 set", [](auto& w) { w.Code("111 11"), w.Vector(0x8000 | 128 << 7 | 8); },
       [](int x, int y) { return T(kBx + y, x); }},
      {"111 01, bit 15 clear: orientation 2", [](auto& w) { w.Code("111 01"), w.Vector(128 << 7 | 8); },
       [](int x, int y) { return T(kBx + x, 7 - y); }},
      {"111 10, bit 15 set: orientation 5", [](auto& w) { w.Code("111 10"), w.Vector(0x8000 | 128 << 7 | 8); },
       [](int x, int y) { return T(kBx + y, 7 - x); }},
  };
  for (const auto& c : cases) Run(c);
}

TEST_P(CodecIntraTree, HalvesQuadrantsAndCells) {
  codec::CodecTables t;
  codec::Codec_BuildOffsetTables(t);
  ASSERT_EQ(t.nearOffset[kNearHere], 0);
  ASSERT_EQ(t.nearOffset[kNearLeft], -16);
  ASSERT_EQ(t.nearOffset[kNearUp], -8 * 1280);

  const IntraCase cases[] = {
      // Top half from the rows above (K = 4: row 8 + 4 - 12 = 0); bottom half
      // split: quadrant 2 by vector from the block's corner (now the top half),
      // quadrant 3 as four 2x2 small vectors at the corner, bit 15 either way.
      {"top and bottom",
       [](auto& w) {
         w.Code("00 1 00 0 00 00 11");
         w.Vector(128 << 7 | 12);
         w.Vector(128 << 7 | 4);
         w.Vector(kNearHere), w.Vector(0x8000 | kNearHere), w.Vector(kNearHere), w.Vector(0x8000 | kNearHere);
       },
       [](int x, int y) {
         if (y < 4) return T(kBx + x, y);
         if (x < 4) return T(kBx + x, y - 4);
         return T(kBx + (x - 4) % 2, (y - 4) % 2);
       }},
      // Left half split into quadrant 0 (4x2 cells: cell 0 from the left
      // block, cell 1 as 2x2 cells 2 and 3, the second turned 180 degrees) and
      // quadrant 2 (2x4 cells: cell 4 from above, cell 5 as 2x2 cells 9 and 11);
      // right half by vector, orientation 5 from its 8 x 4 source above.
      {"left and right",
       [](auto& w) {
         w.Code("01 0 01 0 1 10 0 1 1 10");
         w.Vector(kNearLeft);
         w.Vector(kNearHere), w.Vector(3 << 12 | kNearHere);
         w.Vector(kNearUp);
         w.Vector(kNearHere), w.Vector(kNearHere);
         w.Vector(0x8000 | 128 << 7 | 12);
       },
       [](int x, int y) {
         if (x >= 4) return T(kBx + y, 3 - (x - 4));
         if (y < 2) return T(x, kBy + y);                      // cell 0: the block to the left
         if (y < 4 && x < 2) return T(x, kBy + y - 2);         // 2x2 cell 2: the corner
         if (y < 4) return T(1 - (x - 2), kBy + 1 - (y - 2));  // 2x2 cell 3: the corner turned
         if (x < 2) return T(kBx + x, y - 4 + kBy - 8);        // cell 4: from above
         return T((x - 2), kBy + (y - 4) % 2);                 // 2x2 cells 9 and 11: the corner
       }},
      // Quadrants: 0 by vector turned 180 degrees (flag bits 01, bit 15 set),
      // 1 as two 4x2 small vectors, 2 as two 2x4 small vectors, 3 as four 2x2 at the corner.
      {"quadrants",
       [](auto& w) {
         w.Code("10 00 01 01 0 0 10 0 0 11");
         w.Vector(0x8000 | 128 << 7 | 12);
         w.Vector(kNearLeft), w.Vector(0x8000 | kNearLeft);
         w.Vector(kNearUp), w.Vector(0x8000 | kNearUp);
         for (int i = 0; i < 4; ++i) w.Vector(kNearHere);
       },
       [](int x, int y) {
         if (x < 4 && y < 4) return T(kBx + 3 - x, 3 - y);
         if (y < 4) return T(x - 4, kBy + y % 2);
         if (x < 4) return T(kBx + x % 2, y - 4);
         return T(kBx + 3 - (x - 4) % 2, 3 - (y - 4) % 2);
       }},
  };
  for (const auto& c : cases) Run(c);
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecIntraTree, ::testing::Values(16, 15),
                         [](const auto& info) { return info.param == 16 ? "Rgb565" : "Rgb555"; });

}  // namespace
