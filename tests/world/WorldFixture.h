#pragma once
// A blank world of heath over the test install (creatures placed on it
// walk: the bare map is deep sea), with stub counters reset.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/Footprint.h"
#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameMap::ResetStubCalls();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, '.'))));
  }
  void TearDown() override { world.reset(); }

  // A 2 x 2-cell footprint for the building's first step.
  static void GiveBuildingFootprint() {
    const int8_t cells[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    Footprint_Set(testsupport::WorldInstall::kBuilding, 153, 4, 4, 0, 0, cells);
  }

  testsupport::WorldInstall install;
  std::unique_ptr<CGameMap> world;
};
