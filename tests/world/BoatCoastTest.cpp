// Searches along the coast, the line trace from land to water, mooring
// places and the orientation of shore buildings, on painted terrain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/TileTypes.h"

namespace {

// The first tile type of the installed table whose class is shore.
int ShoreType(const CGameMap& world) {
  for (int t = 0; t < kTileTypeCount; ++t)
    if (const uint8_t* r = world.GetTileRecord(t); r && r[tilerec::kClass] == kTileClassShore) return t;
  return -1;
}

class BoatCoastTest : public WorldTest {
 protected:
  // Heath in tile columns 0-5, a shore column 6, sea from column 7 on.
  void PaintCoast() {
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, "......~~~~~~~~~~")));
    const int shore = ShoreType(*world);
    ASSERT_GE(shore, 0);
    for (int ty = 0; ty < 16; ++ty) ASSERT_TRUE(world->SetTileWord(6, ty, uint32_t(shore)));
    ASSERT_TRUE(world->BuildZones());
  }
  void Paint(const std::vector<std::string>& rows) {
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, rows));
    ASSERT_TRUE(world->BuildZones());
  }
};

TEST_F(BoatCoastTest, ALandingPlaceIsFoundOnTheBoatsCoastAndOnlyThere) {
  PaintCoast();
  int x = -1, y = -1;
  // From the sea, for a point inland: a place on the coast between them.
  ASSERT_EQ(world->FindFreeCellAround(8, 32, 48, 32, &x, &y), 1);
  EXPECT_GE(x, 16);
  EXPECT_LE(x, 32);
  EXPECT_NEAR(y, 32, 8);
  struct Case {
    const char* what;
    int destinationX, destinationY, fromX, fromY;
  } none[] = {
      {"a boat with no water around it", 8, 32, 8, 8},
      {"a destination on the water", 48, 40, 48, 32},
      {"a destination off the map", 8, 300, 48, 32},
  };
  for (const Case& c : none) {
    x = y = -7;
    EXPECT_EQ(world->FindFreeCellAround(c.destinationX, c.destinationY, c.fromX, c.fromY, &x, &y), 0) << c.what;
    EXPECT_EQ(x, -7) << c.what;
  }
}

TEST_F(BoatCoastTest, TheShoreWalkAndTheCoastWalkFindTheShoreOfTheZone) {
  PaintCoast();
  const int land = world->GetLandZoneOfTile(2, 8), water = world->GetWaterZoneOfTile(10, 8);
  int x = -1, y = -1;
  // Walking from inland toward the sea meets the shore column.
  ASSERT_EQ(world->FindShoreToward(8, 32, 48, 32, &x, &y, water, land), 1);
  EXPECT_EQ(x >> 2, 6);
  // Another land zone's shore is never taken: the walk reaches its target.
  EXPECT_EQ(world->FindShoreToward(8, 32, 48, 32, &x, &y, water, land + 100), 0);
  // The coast walk along the shore column keeps the place nearest the
  // target: north of the start for a target in the north, south for one in
  // the south; always on the land side. Starting toward the water, one hand
  // walks north and the other south.
  int rx = -1, ry = -1, southX = -1, southY = -1;
  world->SearchFreeCell(24, 32, 1, 24, 4, &rx, &ry, water, land);
  world->SearchFreeCell(24, 32, 1, 24, 60, &southX, &southY, water, land);
  ASSERT_GE(rx, 0);
  ASSERT_GE(southX, 0);
  EXPECT_LT(ry, southY);
  EXPECT_LE(rx >> 2, 6);
  // No shore of the wanted zone: the result is left as it was.
  rx = ry = -5;
  world->SearchFreeCell(24, 32, 1, 24, 12, &rx, &ry, water, land + 100);
  EXPECT_EQ(rx, -5);
  EXPECT_EQ(ry, -5);
  EXPECT_GT(world->TraceCoast(24, 32, 3), 0);
}

TEST_F(BoatCoastTest, TheLineFromLandMeetsTheCoastOrGivesUp) {
  Paint(std::vector<std::string>(16, "......~~~~~~~~~~"));
  int beyondX = -9, beyondY = -9, landingX = 0, landingY = 0;
  // From inland toward the sea: the landing point, and a boat place beyond it.
  ASSERT_EQ(world->TraceLine(48, 32, 4, 32, &beyondX, &beyondY, &landingX, &landingY), 1);
  EXPECT_TRUE(world->IsLandingPoint(landingX, landingY));
  EXPECT_TRUE(world->IsBoatPlace(beyondX, beyondY, 0));
  struct Case {
    const char* what;
    int targetX, targetY, fromX, fromY;
  } none[] = {
      {"the target is reached on land", 12, 32, 4, 32},
      {"every neighbour is a boat place", 56, 8, 48, 40},
      {"a target between tiles is never stood on", 9, 33, 4, 32},
  };
  for (const Case& c : none) {
    EXPECT_EQ(world->TraceLine(c.targetX, c.targetY, c.fromX, c.fromY, &beyondX, &beyondY, &landingX, &landingY), 0)
        << c.what;
    EXPECT_EQ(landingX, -1) << c.what;
    EXPECT_EQ(landingY, -1) << c.what;
  }
}

TEST_F(BoatCoastTest, AMooringPlaceIsTheFirstFreeWaterOfTheRing) {
  Paint(std::vector<std::string>(16, "......~~~~~~~~~~"));
  CGameObject* boat = world->CreateObject(40, 40, 60, 1, 1);
  ASSERT_NE(boat, nullptr);
  int x = -1, y = -1;
  // Direction 0, two tiles out.
  EXPECT_EQ(world->FindMooringPlace(boat, 41, 42, &x, &y), 1);
  EXPECT_EQ(x, 48);
  EXPECT_EQ(y, 32);
  // Inland: nothing around is water.
  x = y = -3;
  EXPECT_EQ(world->FindMooringPlace(boat, 8, 32, &x, &y), 0);
  EXPECT_EQ(x, -3);
}

TEST_F(BoatCoastTest, AShoreBuildingFacesTheWater) {
  // The land sides of the 2 x 2 block at tile (4, 4), by which tiles are
  // heath, give the variant; the family of the type is kept.
  struct Case {
    std::vector<std::pair<int, int>> land;
    int variant;
  } cases[] = {
      {{{4, 4}}, 6},         {{{5, 4}}, 0},         {{{5, 5}}, 2},
      {{{4, 5}}, 4},         {{{4, 4}, {4, 5}}, 7},  // water above the block: a boat may stand there
      {{{4, 4}, {5, 4}}, 1},                         // water right of the block
  };
  for (const Case& c : cases) {
    std::vector<std::string> rows(16, std::string(16, '~'));
    for (auto [tx, ty] : c.land) rows[size_t(ty)][size_t(tx)] = '.';
    Paint(rows);
    CGameObject building;
    building.type = 246 + 8 + 5;
    building.x = building.y = 16;
    EXPECT_EQ(world->OrientToShore(&building, 0), 246 + 8 + c.variant) << c.variant;
    EXPECT_EQ(building.savedPose, c.variant + 1);
  }
}

}  // namespace
