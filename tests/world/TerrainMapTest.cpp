// The terrain level: new grids, tile queries at the map's edges, coast and
// boat tests, magic sums, corner layer and the view origin.
#include <gtest/gtest.h>

#include "tests/support/TerrainPicture.h"
#include "world/CloudRing.h"
#include "world/SyncRandom.h"
#include "world/TerrainMap.h"

namespace {

using testsupport::MakeTerrainFromPicture;

TEST(TerrainMap, NewTerrainHasPlainDeepSeaZeroMagicAndCornersOfTwo) {
  CTerrainMap map(32, 32, 7, nullptr);
  ASSERT_EQ(map.GetTileColumns(), 8);
  ASSERT_EQ(map.GetTileRows(), 8);
  EXPECT_EQ(map.GetMagicColumns(), 2);
  EXPECT_EQ(map.GetMagicRows(), 2);
  EXPECT_EQ(map.GetCellColumns(), 8);
  EXPECT_EQ(map.GetOwnerValue(), 7);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) {
      EXPECT_GE(map.GetTileType(x, y), 40);
      EXPECT_LE(map.GetTileType(x, y), 47);
      EXPECT_EQ(map.GetTileWord(x, y) & ~kTileTypeMask, 0u);
      EXPECT_EQ(map.CornerLayer()->At(x, y), 0x2222);
    }
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      for (uint16_t c : map.MagicLayer()->At(x, y).channel) EXPECT_EQ(c, 0);
  EXPECT_EQ(map.GetLastOriginX(), 10);
  EXPECT_EQ(map.GetLastOriginY(), 10);
  ASSERT_NE(map.CloudRing(), nullptr);
  EXPECT_EQ(map.CloudRing()->Params(), (std::array<int, 6>{4, 15, 3, 3, 100, 250}));
  // The transition choice table: plain types at masks 0 and 15, four transition types between.
  const auto& kind4 = map.TransitionChoices()->kinds[4];  // coastal (5) to deep (6)
  EXPECT_EQ(kind4[0].count, 8);
  EXPECT_EQ(kind4[0].types[0], 32);
  EXPECT_EQ(kind4[15].types[7], 47);
  EXPECT_EQ(kind4[1].count, 4);
  EXPECT_EQ(kind4[1].types[0], 52 + 56 * 4 + 4);
}

TEST(TerrainMap, TileFillDrawsFromTheWorldsGeneratorInBlockOrder) {
  CSyncRandom random(1);
  CTerrainMap map(32, 32, 0, nullptr);
  map.SetSyncRandom([&](int) { return random.Draw(); });
  map.AllocTileGrid();
  CSyncRandom replay(1);
  for (int x = 0; x < 8; ++x)
    for (int y = 0; y < 8; ++y) EXPECT_EQ(map.GetTileType(x, y), 40 + replay.Draw() % 8) << x << "," << y;
}

TEST(TerrainMap, QueriesOffTheMapNeverReadANeighbouringColumn) {
  auto map = MakeTerrainFromPicture({"~~..", "~~..", "....", "...."});
  ASSERT_TRUE(map);
  const int W = map->GetMapWidth();
  struct Case {
    int x, y;
  } cases[] = {{-1, 0}, {W, 0}, {0, -1}, {0, W}, {-4, 4}, {W + 3, 4}};
  for (const Case& c : cases) {
    EXPECT_EQ(map->GetTileType(c.x >> 2, c.y >> 2), int(kTileOffMap)) << c.x << "," << c.y;
    EXPECT_EQ(map->GetTileWord(c.x >> 2, c.y >> 2), kTileOffMap);
    EXPECT_EQ(map->GetTileClass(c.x >> 2, c.y >> 2), 0);
    EXPECT_EQ(map->GetSubCellCode(c.x, c.y), 0);
  }
  // x = W - 1 is the last heath column, x = 0 the sea.
  EXPECT_EQ(map->GetSubCellCode(W - 1, 0), kGroupHeath);
  EXPECT_EQ(map->GetSubCellCode(0, 0), kGroupDeepSea);
  EXPECT_FALSE(map->SetTileWord(-1, 0, 1));
  EXPECT_FALSE(map->SetTileWord(4, 0, 1));
}

TEST(TerrainMap, WaterBlockAtTheLastColumnIsNotWater) {
  auto map = MakeTerrainFromPicture({"~~~~", "~~~~", "~~~~", "~~~~"});
  ASSERT_TRUE(map);
  EXPECT_EQ(map->IsWaterBlock(0, 0), 1);
  EXPECT_EQ(map->IsWaterBlock(8, 8), 1);
  EXPECT_EQ(map->IsWaterBlock(12, 0), 0);  // its second column is off the map
  EXPECT_EQ(map->IsWaterBlock(0, 12), 0);
  EXPECT_EQ(map->IsWaterBlock(-1, 0), 0);
}

TEST(TerrainMap, BlockClassesCoastsAndBoatPlaces) {
  // Sea on the left half, heath on the right.
  auto map = MakeTerrainFromPicture({"~~~...", "~~~...", "~~~...", "~~~...", "~~~...", "~~~..."});
  ASSERT_TRUE(map);
  int land = -1, water = -1;
  map->CountBlockClasses(2, 2, &land, &water);
  EXPECT_EQ(land, 2);
  EXPECT_EQ(water, 2);
  map->CountBlockClasses(5, 5, &land, &water);  // three of the four tiles are off the map
  EXPECT_EQ(land, 1);
  EXPECT_EQ(water, 0);
  // Coast block at tile (2, 2): sea at x = 2, heath at x = 3.
  EXPECT_EQ(map->IsCoastBlock(8, 8), 1);
  EXPECT_EQ(map->GetShoreMask(8, 8), 2 | 8);
  EXPECT_EQ(map->IsCoastBlock(0, 8), 0);   // all sea
  EXPECT_EQ(map->IsCoastBlock(16, 8), 0);  // all heath
  EXPECT_EQ(map->IsCoastBlock(20, 8), 0);  // second column off the map
  // Two land tiles: a boat stands only in the open water block.
  EXPECT_EQ(map->CanBoatStandAt(8, 8, 1), 0);
  EXPECT_EQ(map->CanBoatStandAt(0, 0, 1), 1);
  // Orientation tests on a given mask.
  EXPECT_EQ(map->IsShoreOrientationOpen(0, 0, 2, 1 | 8), 1);
  EXPECT_EQ(map->IsShoreOrientationOpen(0, 0, 2, 2), 0);
  EXPECT_EQ(map->IsShoreOrientationOpen(0, 0, 4, 2 | 4), 1);
  EXPECT_EQ(map->IsShoreOrientationOpen(0, 0, 8, 8), 0);
  EXPECT_EQ(map->IsShoreOrientationOpen(0, 0, 3, 15), 1);
}

TEST(TerrainMap, BoatStandsBesideOneLandTileFacingOpenWater) {
  // One heath tile in the sea at tile (3, 3).
  auto map = MakeTerrainFromPicture({"~~~~~~", "~~~~~~", "~~~~~~", "~~~.~~", "~~~~~~", "~~~~~~"});
  ASSERT_TRUE(map);
  // Block at tile (3, 3): the land tile is (tx, ty), mask 1.
  EXPECT_EQ(map->GetShoreMask(12, 12), 1);
  EXPECT_EQ(map->CanBoatStandAt(12, 12, 2), 1);  // tiles 2 and 4 of the mask clear
  EXPECT_EQ(map->CanBoatStandAt(12, 12, 4), 0);  // tile 1 blocks it
  // Block at tile (2, 2): the land tile is (tx + 1, ty + 1), mask 8.
  EXPECT_EQ(map->GetShoreMask(8, 8), 8);
  EXPECT_EQ(map->CanBoatStandAt(8, 8, 8), 0);
  EXPECT_EQ(map->CanBoatStandAt(8, 8, 6), 1);
}

TEST(TerrainMap, NearestWaterBlockPrefersTheStraightDirection) {
  auto map = MakeTerrainFromPicture({"......", "......", "......", "....~~", "....~~", "......"});
  ASSERT_TRUE(map);
  // From (8, 12): (16, 12) is a water block (squared distance 64), (16, 20) is not.
  int x = 8, y = 12;
  EXPECT_EQ(map->FindWaterBlockNear(&x, &y, 8, 12), 1);
  EXPECT_EQ(x, 16);
  EXPECT_EQ(y, 12);
  auto both = MakeTerrainFromPicture({"......", "......", "......", "....~~", "....~~", "....~~"});
  x = 8, y = 12;
  EXPECT_EQ(both->FindWaterBlockNear(&x, &y, 8, 12), 1);
  EXPECT_EQ(x, 16);  // (16, 12) at 64 beats (16, 20) at 128
  EXPECT_EQ(y, 12);
  x = 0, y = 0;
  EXPECT_EQ(map->FindWaterBlockNear(&x, &y, 0, 0), 0);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST(TerrainMap, MagicSumsAddAQuarterOfEachBlockAroundThePoint) {
  CTerrainMap map(64, 64, 0, nullptr);
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 4; ++y) map.MagicLayer()->At(x, y).channel = {256, 0, 4, 0};
  uint16_t sums[4] = {};
  map.SumLayerAround(24, 24, sums);  // middle of block (1, 1): four blocks partly covered
  EXPECT_EQ(sums[0], 256);
  EXPECT_EQ(sums[2], 4);
  map.SumLayerAround(0, 0, sums);  // only a quarter of the window is on the map
  EXPECT_EQ(sums[0], 64);
  map.MagicLayer()->At(1, 1).channel[1] = 1024;
  map.SumLayerAround(24, 24, sums);
  EXPECT_EQ(sums[1], 256);  // a quarter of block (1, 1)
}

TEST(TerrainMap, CornerValuesAreFourNibblesClampedAndCheckedAtTheEdge) {
  CTerrainMap map(32, 32, 0, nullptr);
  int values[4] = {9, 9, 9, 9};
  EXPECT_TRUE(map.TryGetCornerValues(7, 7, values));
  EXPECT_EQ(values[3], 2);
  const int set[4] = {1, 20, 3, -2};
  EXPECT_TRUE(map.SetCornerValues(1, 2, set));
  EXPECT_EQ(map.CornerLayer()->At(1, 2), 0x03F1);
  map.GetCornerValues(1, 2, values);
  EXPECT_EQ(values[1], 15);
  EXPECT_TRUE(map.SetAllCorners(0, 0, 99));
  EXPECT_EQ(map.CornerLayer()->At(0, 0), 0xFFFF);
  for (auto [x, y] : {std::pair{-1, 0}, {8, 0}, {0, 8}, {0, -1}}) {
    int untouched[4] = {5, 5, 5, 5};
    EXPECT_FALSE(map.TryGetCornerValues(x, y, untouched));
    EXPECT_EQ(untouched[0], 5);
    EXPECT_FALSE(map.SetCornerValues(x, y, set));
    EXPECT_FALSE(map.SetAllCorners(x, y, 1));
  }
}

TEST(TerrainMap, ScrollingMovesOriginAndScrollPositionApart) {
  CTerrainMap map(32, 32, 0, nullptr);
  map.SetScrollPos(5, 6);
  map.ScrollBy(2, -3);
  EXPECT_EQ(map.GetScrollX(), 7);
  EXPECT_EQ(map.GetScrollY(), 3);
  EXPECT_EQ(map.GetViewOriginX(), 3);
  EXPECT_EQ(map.GetViewOriginY(), 9);
  int ox = 0, oy = 0;
  map.GetOrigin(&ox, &oy);
  EXPECT_EQ(ox, 3);
  EXPECT_EQ(oy, 9);
  map.ShiftViewOrigin(1, 1);
  EXPECT_EQ(map.GetLastOriginX(), 2);
  EXPECT_EQ(map.GetLastOriginY(), 8);
  map.InvalidateViewCache();
  EXPECT_EQ(map.GetLastOriginX(), -1);
  const auto strips = map.ClipScrollRect(-8, 4, 0, 0, 639, 479);
  EXPECT_EQ(strips.vx0, 631);
  EXPECT_EQ(strips.vx1, 639);
  EXPECT_EQ(strips.hy0, 0);
  EXPECT_EQ(strips.hy1, 4);
  EXPECT_EQ(strips.hx1, 639);
  EXPECT_EQ(map.GetPendingScrollDx(), -8);
  map.ResetScrollDelta();
  EXPECT_EQ(map.GetPendingScrollDy(), 0);
}

TEST(TerrainMap, FogVisionAndDrawingAreCountedNeutralStubs) {
  CTerrainMap map(32, 32, 0, nullptr);
  EXPECT_EQ(map.TerrainStubCalls("InitFog"), 1);  // from the grid set-up
  map.AddViewer(1, 1, 2);
  map.RemoveViewer(1, 1, 2);
  map.DrawVisibleTiles();
  EXPECT_EQ(map.GetSightCells(3), 0);
  EXPECT_EQ(map.TerrainStubCalls("AddViewer"), 1);
  EXPECT_EQ(map.TerrainStubCalls("RemoveViewer"), 1);
  EXPECT_EQ(map.TerrainStubCalls("DrawVisibleTiles"), 1);
  EXPECT_EQ(map.TerrainStubCalls("DrawFog"), 0);
}

}  // namespace

namespace {

TEST(TerrainMap, SurfaceLetsGoOfASpriteBeforeItIsReplaced) {
  CTerrainMap map(32, 32, 0, nullptr);
  ASSERT_NE(map.BorderSprite(), nullptr);
  map.AttachWskImage(map.BorderSprite(), nullptr);
  map.LoadBorderSprites(0);
  EXPECT_EQ(map.GetWskImage(), nullptr);
  map.AttachWskImage(map.AccessSprite(), nullptr);
  map.FreeGrids();
  EXPECT_EQ(map.GetWskImage(), nullptr);
  EXPECT_EQ(map.TileGrid(), nullptr);
  EXPECT_EQ(map.GetTileType(0, 0), int(kTileOffMap));
  map.FreeGrids();  // safe twice, and again in the destructor
}

}  // namespace

namespace {

TEST(TerrainMap, ScrollStepFollowsTheSignsAndTheZoom) {
  CTerrainMap map(32, 32, 0, nullptr);
  struct Case {
    int dx, dy, zoom, x, y;
  } cases[] = {{-5, -5, 0, 0, -2}, {0, -1, 0, 1, -1}, {9, -1, 0, 2, 0}, {-1, 0, 0, -1, -1}, {0, 0, 0, 0, 0},
               {3, 0, 1, 2, 2},    {-3, 4, 2, -8, 0}, {0, 4, 1, -2, 2}, {1, 1, 2, 0, 8}};
  for (const Case& c : cases) {
    map.zoomLevel = c.zoom;
    map.SetScrollStep(c.dx, c.dy);
    EXPECT_EQ(map.GetScrollStepX(), c.x) << c.dx << "," << c.dy << " zoom " << c.zoom;
    EXPECT_EQ(map.GetScrollStepY(), c.y) << c.dx << "," << c.dy << " zoom " << c.zoom;
  }
  map.SetZoomLimits(1, 5);
  EXPECT_EQ(map.GetZoomMin(), 1);
  EXPECT_EQ(map.GetZoomMax(), 2);
}

}  // namespace
