// Which sea gets a sea zone: the zone builder fills the sea in 2 x 2-tile
// water blocks, so a sea one tile wide (between land and the map's edge)
// holds none and its cells stay without a zone, while a strip two tiles
// wide is a zone like any sea. The demonstration world keeps its sea at
// least two tiles wide, so every sea tile of it has a zone.
#include <gtest/gtest.h>

#include "tests/support/TerrainPicture.h"
#include "tests/world/DemoWorld.h"
#include "world/Zones.h"

namespace {

bool IsSeaZone(const CZoneTables& zones, int zone) { return Zone_GetZoneKind(zones, zone) == 1; }

// Sea tiles whose centre has no sea zone.
int UnzonedSeaTiles(const CTerrainMap& map) {
  int count = 0;
  for (int tx = 0; tx < map.GetTileColumns(); ++tx)
    for (int ty = 0; ty < map.GetTileRows(); ++ty)
      if (map.GetTileClass(tx, ty) == kTileClassWater &&
          !IsSeaZone(map.Zones(), Zone_GetZoneOfCell(map.Zones(), 4 * tx + 2, 4 * ty + 2)))
        ++count;
  return count;
}

TEST(SeaZoneCover, EverySeaTileOfTheDemoWorldHasASeaZone) {
  testsupport::WorldInstall install;
  auto world = demo::Build();
  ASSERT_NE(world, nullptr);
  EXPECT_EQ(UnzonedSeaTiles(*world), 0);
  EXPECT_EQ(Zone_GetLandZoneCount(world->Zones()), 2);
  EXPECT_EQ(Zone_GetZoneCount(world->Zones()), 3);
}

TEST(SeaZoneCover, ASeaOneTileWideHoldsNoWaterBlock) {
  testsupport::WorldInstall install;
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    bool allZoned;
  };
  const std::vector<Case> cases = {
      {"one tile to the edge",
       {"~~~~~~~~", "~.......", "~.......", "~.......", "~.......", "~.......", "~.......", "~......."},
       false},
      {"two tiles to the edge",
       {"~~~~~~~~", "~~~~~~~~", "~~......", "~~......", "~~......", "~~......", "~~......", "~~......"},
       true},
  };
  for (const Case& c : cases) {
    auto map = testsupport::MakeTerrainFromPicture(c.rows);
    ASSERT_NE(map, nullptr) << c.what;
    ASSERT_TRUE(map->BuildZones()) << c.what;
    EXPECT_EQ(UnzonedSeaTiles(*map) == 0, c.allZoned) << c.what;
  }
}

}  // namespace
