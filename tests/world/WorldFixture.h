#pragma once
// A blank world over the test install, with stub counters reset.
#include <gtest/gtest.h>

#include <memory>

#include "data/Footprint.h"
#include "tests/support/WorldInstall.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CGameMap::ResetStubCalls();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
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
