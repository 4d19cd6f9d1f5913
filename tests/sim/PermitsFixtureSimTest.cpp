// The orders fixture's map runs headless from its own install, alike every
// time, with orders for its objects.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/OrdersFixture.h"

namespace {

using F = testsupport::OrdersFixture;

// Writes an orders file into the fixture's own install, runs the map twice with the same options
// and compares the output. The fixture gives up its loaded state first but must outlive both runs,
// as its folder holds the map and the orders.
TEST(PermitsFixtureSim, TheOrdersMapRunsAlikeWithOrders) {
  F f;
  // The run loads the install itself.
  f.Release();
  const std::string orders = "# a fighter and a peasant walk\n2 " + std::to_string(F::kFighters[0]) + " 1 -1 " +
                             std::to_string(F::kFightersX + 30) + " " + std::to_string(F::kFightersY) + "\n3 " +
                             std::to_string(F::kWorker) + " 1 -1 40 50\n";
  ASSERT_TRUE(platform::WriteWholeFile(f.Root() / "orders.txt", orders.data(), orders.size()));
  sim::Options o;
  o.map = f.Map();
  o.install = f.Root();
  o.frames = 60;
  o.hashEvery = 20;
  o.orders = f.Root() / "orders.txt";
  int fighterX = -1;
  // Keeps the last x seen, even if the fighter later disappears. The second run calls this hook
  // too, so x is checked before it.
  o.onFrame = [&](CGameMap& world, int64_t) {
    if (const CGameObject* fighter = world.GetObjectById(F::kFighters[0])) fighterX = fighter->x;
  };
  const auto first = simtest::RunSim(o);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  // 60 / 20 = 3 hash intervals, and two lines more.
  EXPECT_EQ(simtest::Lines(first.out).size(), 5u) << first.out;
  EXPECT_GT(fighterX, F::kFightersX);
  EXPECT_TRUE(first.err.empty()) << first.err;
  EXPECT_EQ(simtest::RunSim(o).out, first.out);
}

}  // namespace
