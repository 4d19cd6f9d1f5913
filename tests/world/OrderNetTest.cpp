// Who sends a clan's orders in a network game, and the start of a frame.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

namespace {

struct Row {
  int id;
  uint32_t flags;
};

// A session whose rows and seed the test sets; sent orders are kept.
struct FakeSession : IWorldSession {
  std::vector<Row> rows = std::vector<Row>(32, Row{0, 0});
  bool host = false;
  uint32_t seed = 0;
  std::vector<int> sentCodes;
  int frameCalls = 0;
  uint32_t PlayerFlags(int clan) const override { return rows[clan].flags; }
  int PlayerId(int clan) const override { return rows[clan].id; }
  bool IsHost() const override { return host; }
  int SendOrder(int code, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    sentCodes.push_back(code);
    return 1;
  }
  uint32_t FrameSeed(int32_t) const override { return seed; }
  void ExecuteFrameOrders(CGameMap&, int32_t) override { ++frameCalls; }
};

}  // namespace

TEST(OrderNet, PlayedHereFollowsTheRowAndTheHost) {
  struct Case {
    int id;
    uint32_t flags;
    bool host;
    bool playedHere;
  } cases[] = {
      {0, 0, false, true},                                              // this machine's own row
      {0, 1, false, false},                                             // a computer slot: only the host plays it
      {0, 4, false, false},                                             // taken over by a computer
      {0, 1, true, true},   {0, 4, true, true},   {3, 0, true, false},  // another machine's player
      {3, 1, true, true},   {3, 4, false, false}, {0, 2, false, true},  // bit 1 means nothing here
  };
  for (const Case& c : cases) {
    FakeSession s;
    s.rows[2] = {c.id, c.flags};
    s.host = c.host;
    EXPECT_EQ(IsPlayedHere(s, 2), c.playedHere) << c.id << " " << c.flags << " " << c.host;
  }
  // Clans without a row: the host alone, never a look-up past the table.
  for (int clan : {-1, 32, 132, 255}) {
    FakeSession s;
    EXPECT_FALSE(IsPlayedHere(s, clan)) << clan;
    s.host = true;
    EXPECT_TRUE(IsPlayedHere(s, clan)) << clan;
  }
}

TEST(OrderNet, AFrameStartReseedsTheGeneratorUnlessTheSeedIsZero) {
  testsupport::WorldInstall install;
  FakeSession s;
  CGameMap world(64, 64, 0, nullptr, &s, 77);
  const uint32_t before = world.Random().State();
  world.BeginSessionFrame();
  EXPECT_EQ(world.Random().State(), before);
  s.seed = 1234;
  world.BeginSessionFrame();
  EXPECT_EQ(world.Random().State(), 1234u);
  EXPECT_EQ(s.frameCalls, 2);
  EXPECT_TRUE(world.IsPlayedHere(0));
}

TEST_F(WorldTest, SinglePlayerPlaysEveryClanHere) {
  world->BeginSessionFrame();  // no session: nothing to do
  EXPECT_TRUE(world->IsPlayedHere(0));
  EXPECT_TRUE(world->IsPlayedHere(7));
}
