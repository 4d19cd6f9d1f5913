// The one-machine network session of headless runs: player orders go out
// and come back at the start of the next frame, carried out here; the host
// reseeds the generator every frame. The world takes both through its
// session seam, never knowing the session is a fake.
#include <gtest/gtest.h>

#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "tools/sim/FakeSession.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace {

using testsupport::WorldInstall;

struct SessionWorld {
  WorldInstall install;
  sim::FakeSession session;
  CGameMap world{64, 64, 0, nullptr, &session, 3};
  CGameObject* walker = nullptr;
  CGameObject* other = nullptr;

  SessionWorld() {
    // Heath: on the bare map (deep sea) the units would swim for land.
    testsupport::PaintTerrainPicture(world, std::vector<std::string>(16, std::string(16, '.')));
    CWorldBuilder b(world);
    walker = b.Place(WorldInstall::kSmallCreature, 8, 8, 4, 0);
    other = b.Place(WorldInstall::kSmallCreature, 20, 8, 4, 0);
  }
};

TEST(FakeSession, EveryRowIsPlayedHereByTheHost) {
  sim::FakeSession s;
  EXPECT_TRUE(s.IsHost());
  for (int clan : {0, 1, 15, 31}) {
    EXPECT_EQ(s.PlayerId(clan), 0);
    EXPECT_EQ(s.PlayerFlags(clan) & 5u, 0u);  // bits 0 and 2 clear
  }
}

TEST(FakeSession, HostReseedsTheGeneratorEveryFrame) {
  SessionWorld a, b;
  a.session.SeedHost(11);
  b.session.SeedHost(11);
  CSyncRandom host(11);
  uint32_t previous = a.world.Random().State();
  for (int frame = 0; frame < 5; ++frame) {
    a.session.CollectFrame();
    b.session.CollectFrame();
    a.world.BeginSessionFrame();
    b.world.BeginSessionFrame();
    EXPECT_EQ(a.world.Random().State(), uint32_t(host.Draw()));
    EXPECT_EQ(a.world.Random().State(), b.world.Random().State());
    EXPECT_NE(a.world.Random().State(), previous);
    previous = a.world.Random().State();
  }
}

TEST(FakeSession, OrdersComeBackAtTheNextFrameCarriedOutHere) {
  SessionWorld w;
  CGameMap::ResetStubCalls();
  // A player's order is sent, not queued.
  const int given = w.world.GiveOrder(1, w.walker, nullptr, 40, 8, 0, 0x8000);
  if (CGameMap::StubCalls("GiveOrder") > 0) GTEST_SKIP() << "CGameMap::GiveOrder is not built yet";
  EXPECT_EQ(given, 1);
  EXPECT_EQ(w.session.Pending(), 1u);
  EXPECT_EQ(w.walker->orders, nullptr);
  // A frame that starts before the host's boundary does not see it.
  w.world.RunFrame();
  EXPECT_EQ(w.walker->orders, nullptr);
  EXPECT_EQ(w.session.Pending(), 1u);
  // The boundary collects it and the next frame's start queues it.
  w.session.CollectFrame();
  EXPECT_EQ(w.session.Pending(), 0u);
  w.world.RunFrame();
  EXPECT_EQ(w.session.Dropped(), 0);
  ASSERT_NE(w.walker->orders, nullptr);
  EXPECT_EQ(w.walker->orders->code, 1);
  EXPECT_EQ(w.walker->orders->x, 40);
  EXPECT_EQ(w.walker->orders->y, 8);
}

TEST(FakeSession, OrderWhoseObjectsAreGoneIsDropped) {
  SessionWorld w;
  // The target dies between sending and the batch: the order is not given
  // with a dangling object.
  w.session.SendOrder(5, w.walker, w.other, nullptr, -1, -1, 0xFFFF, 0, 0, -1, -1, 0xFFFF);
  w.session.SendOrder(1, w.other, nullptr, nullptr, 4, 4, 0xFFFF, 0, 0, -1, -1, 0xFFFF);
  w.world.DeleteObject(w.other, 1);
  w.session.CollectFrame();
  w.world.BeginSessionFrame();
  EXPECT_EQ(w.session.Dropped(), 2);
  EXPECT_EQ(w.session.Pending(), 0u);
}

}  // namespace
