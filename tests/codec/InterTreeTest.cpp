#include <gtest/gtest.h>

#include "codec/CodecTables.h"
#include "tests/codec/TreeTestSupport.h"

using namespace codectest;

namespace {

uint16_t P(int x, int y) { return Mark(x, y, false); }

struct InterCase {
  const char* name;
  BlockWriter block;
  std::function<uint16_t(int lx, int ly)> expect;  // block pixels, local coordinates
};

class CodecInterTree : public ::testing::TestWithParam<int> {
 protected:
  void Run(const InterCase& c) {
    InitDecoder(GetParam(), kTreeHeight);
    const Pic prev = Pattern(kTreeHeight, false);
    Pic target = Pattern(kTreeHeight, true);
    Decode(TreeRecord(false, c.block), &prev, target);
    EXPECT_TRUE(RegionIs(target, kBx, kBy, 8, 8, [&](int x, int y) { return c.expect(x - kBx, y - kBy); })) << c.name;
    // Everything else is the previous picture, which also proves the block
    // used exactly its own flag bits.
    Pic outside = target;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) outside.at(kBx + x, kBy + y) = P(kBx + x, kBy + y);
    EXPECT_EQ(outside.px, prev.px) << c.name;
  }
};

const auto kBlock = [](int lx, int ly) { return P(kBx + lx, kBy + ly); };

TEST_P(CodecInterTree, WholeBlocks) {
  const InterCase cases[] = {
      {"110 same place", [](auto& w) { w.Code("110"); }, kBlock},
      {"00 spiral 1: no displacement", [](auto& w) { w.Code("00"), w.Spiral(1); }, kBlock},
      {"00 spiral 0: one to the right", [](auto& w) { w.Code("00"), w.Spiral(0); },
       [](int x, int y) { return P(kBx + x + 1, kBy + y); }},
      {"00 spiral 5: two to the right", [](auto& w) { w.Code("00"), w.Spiral(5); },
       [](int x, int y) { return P(kBx + x + 2, kBy + y); }},
      {"00 spiral 9: up and left", [](auto& w) { w.Code("00"), w.Spiral(9); },
       [](int x, int y) { return P(kBx + x - 1, kBy + y - 1); }},
      // dxcode 130, dycode 70: column 8 + 128 - 130 = 6, row 8 + 64 - 70 = 2.
      {"010 vector from previous", [](auto& w) { w.Code("010 000"), w.Vector(130 << 7 | 70); },
       [](int x, int y) { return P(6 + x, 2 + y); }},
      // Bit 15: the target, K = 0: row 8 - 8 = 0, decoded already as the previous picture.
      {"010 vector from target", [](auto& w) { w.Code("010 000"), w.Vector(0x8000 | 128 << 7 | 8); },
       [](int x, int y) { return P(8 + x, y); }},
      // Quality 50, Y DC 10: 0x94B2 / 0x4A52.
      {"011 transform", [](auto& w) { w.Code("011"), vx6::WriteFlatBlock(w, 10, 0, 0); },
       [](int, int) -> uint16_t { return GetParam() == 16 ? 0x94B2 : 0x4A52; }},
  };
  for (const auto& c : cases) Run(c);
}

TEST_P(CodecInterTree, LargeVectorOrientations) {
  for (int o = 0; o < 8; ++o) {
    // 0x4040 copies the previous picture at the block's own place.
    Run({"orientation", [o](auto& w) { w.Flags(0b010, 3), w.Flags(o, 3), w.Vector(0x4040); },
         [o](int x, int y) {
           int sx, sy;
           Orient(o, 8, 8, x, y, sx, sy);
           return P(kBx + sx, kBy + sy);
         }});
  }
}

TEST_P(CodecInterTree, Halves) {
  const InterCase cases[] = {
      // 100, 00, 11: top half spiral (one to the right), bottom half same place: 7 bits.
      {"top spiral, bottom same place", [](auto& w) { w.Code("100 00 11"), w.Spiral(0); },
       [](int x, int y) { return P(kBx + x + (y < 4 ? 1 : 0), kBy + y); }},
      // The bottom half's vector is placed from the block's top-left pixel.
      {"bottom half by vector", [](auto& w) { w.Code("100 11 01 000"), w.Vector(0x4040); },
       [](int x, int y) { return P(kBx + x, kBy + (y < 4 ? y : y - 4)); }},
      // Left half mirrored left to right; right half into quadrants 1 (same) and 3 (spiral 0).
      {"left mirrored, right split", [](auto& w) { w.Code("101 01 001 10 100 00"), w.Vector(0x4040), w.Spiral(0); },
       [](int x, int y) {
         if (x < 4) return P(kBx + 3 - x, kBy + y);
         return P(kBx + x + (y >= 4 ? 1 : 0), kBy + y);
       }},
      // Top half into quadrants 0 (spiral 2: one down) and 1 (same); bottom half from the target, K = 4.
      {"top split, bottom from target",
       [](auto& w) { w.Code("100 10 00 100 01 011"), w.Spiral(2), w.Vector(0x8000 | 128 << 7 | 4); },
       [](int x, int y) {
         if (y >= 4) {
           // Row 8 + 4 - 4 = 8: the top half already decoded, mirrored top to bottom (orientation 3 = both).
           const int sx = 7 - x, sy = 3 - (y - 4);
           return sx < 4 ? P(kBx + sx, kBy + sy + 1) : P(kBx + sx, kBy + sy);
         }
         return x < 4 ? P(kBx + x, kBy + y + 1) : P(kBx + x, kBy + y);
       }},
  };
  for (const auto& c : cases) Run(c);
}

TEST_P(CodecInterTree, QuadrantsAndCells) {
  codec::CodecTables t;
  codec::Codec_BuildOffsetTables(t);
  const InterCase cases[] = {
      // Bottom-right quadrant by 0x4040: the block's top-left 4 x 4, not its own.
      {"quadrant 3 by vector", [](auto& w) { w.Code("1110 100 100 100 01 000"), w.Vector(0x4040); },
       [](int x, int y) { return x >= 4 && y >= 4 ? P(kBx + x - 4, kBy + y - 4) : P(kBx + x, kBy + y); }},
      // q0 spiral 0; q1 4x2 cells (2 spiral 2, 3 small vector far 2015); q2 2x4 cells
      // (4 same, 5 split into 2x2 cells 9 spiral 0 and 11 same); q3 2x2 cells
      // (12 spiral 1, 13 far 2015 mirrored, 14 same, 15 near 831 from the target).
      {"every cell kind",
       [](auto& w) {
         w.Code("1110");
         w.Code("00"), w.Spiral(0);
         w.Code("101 0 10"), w.Spiral(2), w.Vector(2015);
         w.Code("110 110 111 0 11"), w.Spiral(0);
         w.Code("111 0 10 11 10"), w.Spiral(1), w.Vector(1 << 12 | 2015), w.Vector(0x8000 | 831);
       },
       [](int x, int y) {
         if (x < 4 && y < 4) return P(kBx + x + 1, kBy + y);            // q0, spiral 0
         if (x >= 4 && y < 2) return P(kBx + x, kBy + y + 1);           // cell 2, spiral 2
         if (x >= 4 && y < 4) return P(kBx + x - 4, kBy + y - 2);       // cell 3: the block's corner
         if (x < 2 && y >= 4) return P(kBx + x, kBy + y);               // cell 4
         if (x < 4 && y >= 4 && y < 6) return P(kBx + x + 1, kBy + y);  // 2x2 cell 9, spiral 0
         if (x < 4 && y >= 4) return P(kBx + x, kBy + y);               // 2x2 cell 11
         if (x < 6 && y < 6) return P(kBx + x, kBy + y);                // 12, spiral 1
         if (y < 6) return P(kBx + 1 - (x - 6), kBy + y - 4);           // 13: the corner mirrored
         if (x < 6) return P(kBx + x, kBy + y);                         // 14
         return P(kBx + 1 + x - 6, kBy + y - 6);                        // 15: the corner as q0 made it
       }},
      // A 4x2 cell split into 2x2 cells 2c and 2c + 1; a 2x4 cell c into d and d + 2.
      {"cells split into 2x2",
       [](auto& w) {
         w.Code("1110");
         w.Code("101 111 11 0 0"), w.Spiral(0),
             w.Spiral(2);  // q0: cell 0 -> 2x2 0 (same), 1 (spiral 0); cell 1 spiral 2
         w.Code("110 111 0 11 110");
         w.Spiral(9);        // q1: 2x4 cell 2 -> 2x2 cells 4 (spiral 9) and 6 (same); cell 3 same
         w.Code("100 100");  // q2, q3 same place
       },
       [](int x, int y) {
         if (y < 2 && x < 2) return P(kBx + x, kBy + y);
         if (y < 2 && x < 4) return P(kBx + x + 1, kBy + y);
         if (y < 4 && x < 4) return P(kBx + x, kBy + y + 1);
         if (y < 2 && x >= 4 && x < 6) return P(kBx + x - 1, kBy + y - 1);
         return P(kBx + x, kBy + y);
       }},
  };
  for (const auto& c : cases) Run(c);

  // Far index 2212 is (-5, -3) from the block's corner; orientation 5 on a
  // 4x2 cell reads a 2x4 source turned a quarter clockwise.
  ASSERT_EQ(t.farOffset[2212], -3 * 1280 - 2 * 5);
  Run({"4x2 cell turned", [](auto& w) { w.Code("1110 101 10 110 100 100 100"), w.Vector(5 << 12 | 2212); },
       [](int x, int y) {
         if (x < 4 && y < 2) return P(kBx - 5 + y, kBy - 3 + (3 - x));
         return P(kBx + x, kBy + y);
       }});
  // Near index 839 is (-8, 0): the block to the left in the target, decoded already.
  ASSERT_EQ(t.nearOffset[839], -16);
  Run({"2x2 cell from the target", [](auto& w) { w.Code("1110 111 10 11 11 11 100 100 100"), w.Vector(0x8000 | 839); },
       [](int x, int y) { return x < 2 && y < 2 ? P(kBx - 8 + x, kBy + y) : P(kBx + x, kBy + y); }});
}

INSTANTIATE_TEST_SUITE_P(Formats, CodecInterTree, ::testing::Values(16, 15),
                         [](const auto& info) { return info.param == 16 ? "Rgb565" : "Rgb555"; });

}  // namespace
