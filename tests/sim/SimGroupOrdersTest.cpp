// An orders file that forms a group (67) and moves it (62): the runner
// prints the same lines every time, alone or through the fake session.
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/sim/SimFixture.h"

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

}  // namespace
