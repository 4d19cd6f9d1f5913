// Fog of war: sight shapes, the corner table, adding and removing viewers
// and the lazy edge codes the drawing works out.
#include <gtest/gtest.h>

#include "world/TerrainMap.h"

namespace {

// Checks the fog kept in each tile's 32-bit word: the type in the low 11 bits, the edge code in
// bits 11 to 14, the explored flag in bit 15, the viewer count in bits 16 to 30, and in bit 31 a
// mark that the code must be worked out again. AddViewer and RemoveViewer change counts over a
// sight shape, ResolveFogTile settles marked tiles, and FogFrameOf turns a word into the frame to
// draw. The first tests cover the shapes and the corner table alone, the later ones a grid of 32
// by 32 tiles.
uint32_t Count(uint32_t w) { return (w >> 16) & 0x7FFF; }
// One bit for each corner of the tile: 15 is clear at all four, 0 at none.
int Code(uint32_t w) { return int((w >> 11) & 15); }
bool Explored(uint32_t w) { return (w & 0x8000) != 0; }

// Expected sizes for one radius. In each row of the table below, fringe is rim + 8 and cells is
// rim + 20, as in 40, 48 and 60 for radius 0.
struct ShapeCase {
  int radius, interior, rim, fringe, cells;
};

TEST(SightShapes, ListLengthsAndCellValuesOfEveryRadius) {
  const ShapeCase cases[] = {{0, 61, 40, 48, 60},     {1, 105, 56, 64, 76},   {2, 161, 64, 72, 84},
                             {3, 229, 80, 88, 100},   {4, 309, 88, 96, 108},  {5, 401, 104, 112, 124},
                             {6, 505, 112, 120, 132}, {7, 621, 128, 136, 148}};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.radius);
    const SightShape s = Sight_BuildShape(c.radius);
    EXPECT_EQ(int(s.interior.size()), c.interior);
    EXPECT_EQ(int(s.rim.size()), c.rim);
    EXPECT_EQ(int(s.fringe.size()), c.fringe);
    EXPECT_EQ(Sight_CellsValue(c.radius), c.cells);
    // One wider than the counted cells reach, which leaves room for the fringe around them.
    EXPECT_EQ(s.halfWidth, Sight_HalfExtent(c.radius + 3) + 1);
    for (const SightFringeCell& f : s.fringe) {
      // A fringe tile is partly clear, so neither 0 (no corner) nor 15 (all corners) may occur.
      EXPECT_GE(f.code, 1);
      EXPECT_LE(f.code, 14);
    }
  }
}

// A row of half-width h holds 2h + 1 tiles, so the shape counts 11 + 2 * (11 + 11 + 9 + 9 + 5) =
// 101 tiles, which is the 61 interior and 40 rim tiles of radius 0.
TEST(SightShapes, RowsOfRadiusZeroAndListOrder) {
  // Half-widths 5, 5, 5, 4, 4, 2 for row distances 0..5.
  const int halfWidths[] = {5, 5, 5, 4, 4, 2};
  for (int dy = 0; dy <= 5; ++dy) {
    int widest = -1;
    for (int dx = 0; dx <= 8; ++dx)
      if (Sight_IsCounted(3, dx, dy)) widest = dx;
    EXPECT_EQ(widest, halfWidths[dy]) << dy;
    EXPECT_EQ(Sight_IsCounted(3, -halfWidths[dy], -dy), true);
  }
  const SightShape s = Sight_BuildShape(0);
  // The order is strict, by row and then by column, so it also rules out a cell listed twice.
  for (size_t i = 1; i < s.rim.size(); ++i) {
    const auto& a = s.rim[i - 1];
    const auto& b = s.rim[i];
    EXPECT_TRUE(a.dy < b.dy || (a.dy == b.dy && a.dx < b.dx));
  }
}

// The index has one bit for each of the eight neighbours, taken in a ring. Three adjacent bits
// together clear one corner, so 0x0E gives 2, and all eight give 15.
TEST(SightShapes, CornerTableEntries) {
  const FogCornerTable t = Sight_BuildCornerTable();
  EXPECT_EQ(t[255], 15);
  EXPECT_EQ(t[0], 0);
  // Bits 7, 0 and 1: corner 0, where the ring closes on itself.
  EXPECT_EQ(t[0x83], 1);
  EXPECT_EQ(t[0x0E], 2);  // bits 1, 2, 3: corner 1
  EXPECT_EQ(t[0x38], 4);  // bits 3, 4, 5: corner 2
  EXPECT_EQ(t[0xE0], 8);  // bits 5, 6, 7: corner 3
}

class FogGrid : public ::testing::Test {
 protected:
  // 32 x 32 tiles, fog bits all clear.
  CTerrainMap map{128, 128, 0, nullptr};
  // Codes are worked out only on request, so after a removal this must run before codes or frames
  // are read. The map's 128 cells a side make 32 tiles.
  void ResolveAll() {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) map.ResolveFogTile(x, y);
  }
};

TEST_F(FogGrid, ShapeZeroInTheMiddleCountsItsTilesAndFringe) {
  map.AddViewer(16, 16, 0);
  int counted = 0, full = 0, fringe = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t w = map.GetTileWord(x, y);
      if (Count(w) == 1) {
        ++counted;
        EXPECT_TRUE(Explored(w));
        if (Code(w) == 15) ++full;
      } else if (Code(w) != 0) {
        ++fringe;
        EXPECT_FALSE(Explored(w));
        // The fringe already has a code from the shape but is still marked for resolving; the mark
        // must be gone after ResolveAll.
        EXPECT_NE(w & 0x80000000u, 0u);
      }
      EXPECT_LE(Count(w), 1u);
    }
  EXPECT_EQ(counted, 101);
  EXPECT_EQ(full, 61);
  EXPECT_EQ(fringe, 48);

  // Removal: the counted tiles stay explored, resolve to code 0 and draw
  // grey fog frame 17; the fringe keeps its black fringe frames.
  map.RemoveViewer(16, 16, 0);
  ResolveAll();
  int grey = 0, black = 0, bare = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint32_t w = map.GetTileWord(x, y);
      EXPECT_EQ(Count(w), 0u);
      EXPECT_EQ(w & 0x80000000u, 0u);
      // Frame 1 is plain black, 2 to 15 are black edges and 17 is grey. The 101 grey and 48 edge
      // tiles make the 149 taken from the total below.
      const int frame = CTerrainMap::FogFrameOf(w);
      if (Explored(w)) {
        EXPECT_EQ(frame, 17);
        ++grey;
      } else if (frame > 1) {
        EXPECT_LE(frame, 15);
        ++black;
      } else {
        EXPECT_EQ(frame, 1);
        ++bare;
      }
    }
  EXPECT_EQ(grey, 101);
  EXPECT_EQ(black, 48);
  EXPECT_EQ(bare, 32 * 32 - 149);
}

TEST_F(FogGrid, TileTypesSurviveAddingRemovingAndResolving) {
  // Types run from 0 to 31 * 7 + 31 = 248 and differ between neighbours, so fog bits spilling into
  // the type, or a word written to the wrong tile, would show.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) map.SetTileWord(x, y, uint32_t((x * 7 + y) % 414));
  map.AddViewer(3, 30, 7);
  map.AddViewer(3, 30, 2);
  map.RemoveViewer(3, 30, 7);
  ResolveAll();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_EQ(map.GetTileType(x, y), (x * 7 + y) % 414);
}

TEST_F(FogGrid, ViewerAtTheCornerKeepsToTheGridAndShowsNoMapEdge) {
  map.AddViewer(0, 0, 0);
  ResolveAll();
  // Tiles outside count as seen: the corner tile and the border row are clear.
  EXPECT_EQ(Code(map.GetTileWord(0, 0)), 15);
  EXPECT_EQ(CTerrainMap::FogFrameOf(map.GetTileWord(0, 0)), 0);
  EXPECT_EQ(Code(map.GetTileWord(3, 0)), 15);
  int counted = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) counted += Count(map.GetTileWord(x, y)) == 1;
  // The quarter of shape 0 inside the grid: rows of 6, 6, 6, 5, 5, 3 tiles.
  EXPECT_EQ(counted, 31);
  // Removal must skip the same outside tiles as adding did, or some counts inside the grid would
  // not return to zero.
  map.RemoveViewer(0, 0, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_EQ(Count(map.GetTileWord(x, y)), 0u);
}

TEST_F(FogGrid, OverlappingViewersKeepWhatTheOtherSees) {
  map.AddViewer(10, 10, 1);
  map.AddViewer(14, 10, 1);
  map.RemoveViewer(10, 10, 1);
  ResolveAll();
  const SightShape s = Sight_BuildShape(1);
  for (const SightCell& c : s.interior) {
    const uint32_t w = map.GetTileWord(14 + c.dx, 10 + c.dy);
    EXPECT_EQ(Count(w), 1u);
    EXPECT_EQ(Code(w), 15);  // all 8 neighbours keep viewers
  }
  // Seen before by the removed viewer only: grey.
  EXPECT_EQ(CTerrainMap::FogFrameOf(map.GetTileWord(4, 10)), 17);
}

// A count of 0 lowered by one would wrap to 0x7FFF in its 15 bits, and the tile would look watched
// by thousands of viewers.
TEST_F(FogGrid, RemovalWithoutAdditionDoesNotWrapTheCount) {
  map.RemoveViewer(16, 16, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) EXPECT_EQ(Count(map.GetTileWord(x, y)), 0u);
}

TEST_F(FogGrid, ResetVisionKeepsTypeAndExploredBit) {
  map.SetTileWord(16, 16, 45);
  map.AddViewer(16, 16, 0);
  // The second viewer brings the count to 2, so a reset that merely took one away would fail.
  map.AddViewer(16, 16, 0);
  map.ResetVision();
  EXPECT_EQ(map.GetTileWord(16, 16), 0x8000u | 45u);
  // Far outside the shape and never seen, so every bit above the type must be clear, the explored
  // flag included.
  EXPECT_EQ(map.GetTileWord(0, 0) & 0xFFFFF800u, 0u);
}

// Compares addresses: each map has its own shapes, even for the same radius. Valid indexes are 0
// to 7, and those on either side give null.
TEST_F(FogGrid, ShapesAreTheWorldsOwn) {
  CTerrainMap other(64, 64, 0, nullptr);
  ASSERT_NE(map.GetSightShape(0), nullptr);
  EXPECT_NE(map.GetSightShape(0), other.GetSightShape(0));
  EXPECT_EQ(map.GetSightShape(8), nullptr);
  EXPECT_EQ(map.GetSightShape(-1), nullptr);
  map.AddViewer(5, 5, 99);  // no such shape: nothing
  EXPECT_EQ(Count(map.GetTileWord(5, 5)), 0u);
}

}  // namespace
