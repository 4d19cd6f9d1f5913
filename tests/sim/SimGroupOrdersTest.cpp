// An orders file that forms a group (67) and moves it (62): the runner
// prints the same lines every time, alone or through the fake session.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/sim/SaveDifference.h"
#include "tests/sim/SimFixture.h"
#include "tests/support/OrdersFixture.h"

namespace {

using simtest::Lines;
using simtest::RunSim;
using simtest::SimFixture;

TEST(SimGroupOrders, FormAndMoveGiveTheSameLinesTwice) {
  SimFixture f;
  const auto orders = f.File("group-orders.txt");
  // The second peasant joins the first; each then moves, its own target.
  ASSERT_TRUE(platform::WriteWholeFile(orders, std::string("# frame object code target x y\n"
                                                           "1 1 67 0 0 -1\n"
                                                           "2 0 62 0 40 24\n"
                                                           "2 1 62 1 44 24\n")));
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "through the fake session" : "single player");
    auto o = f.Options(60, 10);
    o.fakeNetwork = network;
    const auto still = RunSim(o);
    o.orders = orders;
    struct Pose {
      int x, y;
    } end[2] = {};
    o.onFrame = [&](CGameMap& world, int64_t frame) {
      if (frame != 60) return;
      for (int id : {simtest::kPeasant, simtest::kSecondPeasant})
        if (const CGameObject* p = world.GetObjectById(id)) end[id] = {p->x, p->y};
    };
    const auto first = RunSim(o);
    const auto second = RunSim(o);
    ASSERT_EQ(first.status, sim::kExitOk) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(Lines(first.out).size(), 8u);
    EXPECT_EQ(first.out, second.out);
    // The orders did something: the peasants left their places.
    EXPECT_NE(first.out, still.out);
    EXPECT_TRUE(end[0].x != 12 || end[0].y != 12);
    EXPECT_TRUE(end[1].x != 48 || end[1].y != 40);
  }
}

// The orders fixture: five fighters join the first, which the player then
// sends thirty map units east, as a right click sends the selection's leader.
TEST(SimGroupOrders, TheFightersFormAndMarchAlikeEveryRun) {
  using F = testsupport::OrdersFixture;
  F f;
  f.Release();  // the run loads the install itself
  std::string orders = "# frame object code target x y\n";
  for (size_t i = 1; i < F::kFighters.size(); ++i)
    orders += "1 " + std::to_string(F::kFighters[i]) + " 67 " + std::to_string(F::kFighters[0]) + " 0 -1\n";
  orders += "2 " + std::to_string(F::kFighters[0]) + " 62 " + std::to_string(F::kFighters[0]) + " " +
            std::to_string(F::kFightersX + 30) + " " + std::to_string(F::kFightersY) + "\n";
  ASSERT_TRUE(platform::WriteWholeFile(f.Root() / "group-orders.txt", orders));
  for (bool network : {false, true}) {
    SCOPED_TRACE(network ? "through the fake session" : "single player");
    sim::Options o;
    o.map = f.Map();
    o.install = f.Root();
    o.frames = 60;
    o.hashEvery = 20;
    o.orders = f.Root() / "group-orders.txt";
    o.fakeNetwork = network;
    int leaderX = -1;
    o.onFrame = [&](CGameMap& world, int64_t) {
      if (const CGameObject* leader = world.GetObjectById(F::kFighters[0])) leaderX = leader->x;
    };
    const auto first = RunSim(o);
    ASSERT_EQ(first.status, sim::kExitOk) << first.err;
    EXPECT_EQ(first.err, "");
    EXPECT_EQ(Lines(first.out).size(), 5u) << first.out;
    EXPECT_GT(leaderX, F::kFightersX);
    EXPECT_EQ(RunSim(o).out, first.out);
  }
}

// Saved while the formation marches: agent trees are not in the file (the
// loaded game gives its units new ones as they are ordered), but two runs
// from the save agree and the save written at once equals it.
TEST(SimGroupOrders, ASaveDuringTheMarchRunsAlikeAndSavesAlike) {
  using F = testsupport::OrdersFixture;
  F f;
  f.Release();
  std::string orders = "# frame object code target x y\n";
  for (size_t i = 1; i < F::kFighters.size(); ++i)
    orders += "1 " + std::to_string(F::kFighters[i]) + " 67 " + std::to_string(F::kFighters[0]) + " 0 -1\n";
  orders += "2 " + std::to_string(F::kFighters[0]) + " 62 " + std::to_string(F::kFighters[0]) + " " +
            std::to_string(F::kFightersX + 30) + " " + std::to_string(F::kFightersY) + "\n";
  ASSERT_TRUE(platform::WriteWholeFile(f.Root() / "group-orders.txt", orders));
  const auto saved = f.Root() / "march.sav", again = f.Root() / "again.sav";
  sim::Options o;
  o.map = f.Map();
  o.install = f.Root();
  o.frames = 30;
  o.hashEvery = 10;
  o.orders = f.Root() / "group-orders.txt";
  o.saves = {{30, saved}};
  ASSERT_EQ(RunSim(o).status, sim::kExitOk);
  sim::Options fromSave;
  fromSave.map = saved;
  fromSave.install = f.Root();
  fromSave.frames = 60;
  fromSave.hashEvery = 10;
  fromSave.saves = {{30, again}};
  const auto first = RunSim(fromSave);
  ASSERT_EQ(first.status, sim::kExitOk) << first.err;
  EXPECT_EQ(RunSim(fromSave).out, first.out);
  std::vector<uint8_t> loaded, written;
  ASSERT_TRUE(platform::ReadWholeFile(saved, loaded));
  ASSERT_TRUE(platform::ReadWholeFile(again, written));
  EXPECT_EQ(simtest::FirstDifference(loaded, written), -1) << simtest::DescribeDifference(loaded, written);
}

}  // namespace
