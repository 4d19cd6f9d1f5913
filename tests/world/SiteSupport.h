#pragma once
// Building sites on a small text map: heath with a marsh tile at (6, 6) and
// sea from tile column 12; the test building stands on 4 x 4 map units and
// the tree on one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Footprint.h"
#include "tests/support/WorldInstall.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"
#include "world/Zones.h"

namespace sitetest {

using testsupport::WorldInstall;

inline const std::vector<std::string>& SiteMap() {
  static const std::vector<std::string> rows = [] {
    std::vector<std::string> r(16, std::string(12, '.') + "~~~~");
    r[6][6] = 'm';
    return r;
  }();
  return rows;
}

class SiteTest : public ::testing::Test {
 public:
  void SetUp() override {
    CGameMap::ResetStubCalls();
    Build(SiteMap());
  }
  void Build(const std::vector<std::string>& rows) {
    world = testsupport::BuildTextWorld(rows);
    ASSERT_NE(world, nullptr);
    const int8_t building[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Footprint_Set(WorldInstall::kBuilding, 153, 4, 4, 0, 0, building);
    const int8_t tree[1] = {1};
    Footprint_Set(WorldInstall::kTree, 153, 1, 1, 0, 0, tree);
  }
  CGameObject* Place(int type, int x, int y, int clan = 0) {
    const int pose = type < 60 ? 1 : 153;
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, pose, clan);
    EXPECT_NE(o, nullptr) << type << " at " << x << "," << y;
    return o;
  }
  void Remove(CGameObject* o) {
    if (!o) return;
    world->MarkObjectRemoved(o);
    world->DeleteObject(o, 1);
  }
  int ZoneAt(int x, int y) const { return Zone_GetZoneOfCell(world->Zones(), x, y); }
  // The whole map explored for the placement cursor.
  void Explore() {
    for (int tx = 2; tx < 16; tx += 4)
      for (int ty = 2; ty < 16; ty += 4) world->AddViewer(tx, ty, 4);
  }

  WorldInstall install;
  std::unique_ptr<CGameMap> world;
};

}  // namespace sitetest
