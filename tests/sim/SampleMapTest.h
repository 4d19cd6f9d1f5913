#pragma once
// A demonstration map of the sample set run by the headless runner: the
// set ctest built, a map of its Custom folder with its orders and seed,
// hashed every frame, and the counted stand-ins reset between runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>

#include "ai/PlayerCtrl.h"
#include "behaviour/GroupTaskSeams.h"
#include "tests/support/SampleSet.h"
#include "tools/sim/SimRun.h"
#include "world/GameMap.h"

namespace simtest {

class SampleMapTest : public testing::Test {
 protected:
  void SetUp() override {
    sample_ = testsupport::SampleSet();
    ASSERT_FALSE(sample_.empty());
  }

  // A run of `frames` frames of the map with its orders file (none when
  // null) on the seed.
  sim::Options Options(const char* map, const char* orders, uint32_t seed, int64_t frames) const {
    sim::Options o;
    o.map = sample_ / "Custom" / map;
    if (orders) o.orders = sample_ / "Custom" / orders;
    o.install = sample_;
    o.seed = seed;
    o.seedGiven = true;
    o.frames = frames;
    o.hashEvery = 1;
    return o;
  }

  static void ResetSeams() {
    CGameMap::ResetStubCalls();
    taskseam::ResetStubCalls();
    CPlayerCtrl::ResetStubCalls();
  }

  std::filesystem::path sample_;
};

}  // namespace simtest
