// A creature with nothing to do: its idle counter, short walks, the gear it
// picks; a swimmer heading for land or drowning.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/world/PermitsSupport.h"
#include "tests/world/WorldFixture.h"
#include "world/Clan.h"

namespace {

using testsupport::WorldInstall;

class IdleTest : public WorldTest {
 protected:
  void Paint(const std::vector<std::string>& rows) { ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, rows)); }
  CGameObject* Place(int x, int y, int direction) {
    return CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, x, y, direction + 1, 0);
  }
  static int Counter(const CGameObject* o) { return static_cast<int8_t>(o->stats[1]); }
};

TEST_F(IdleTest, TheIdleCounterChoosesWaitsAndEndsALookAround) {
  Paint(std::vector<std::string>(16, std::string(16, '.')));
  CGameObject* o = Place(20, 20, 2);
  ASSERT_NE(o, nullptr);
  struct Case {
    int counter, low, high;  // the counter after one call lies in [low, high]
  } cases[] = {
      {0, 68, 126},  // only a new counter is drawn
      {5, 4, 4},     // waits
      {-1, 0, 0},    // the look-around ends
      {-4, -3, -3},  // counts up
      {-3, -2, -2},
  };
  for (const Case& c : cases) {
    o->stats[1] = uint8_t(int8_t(c.counter));
    o->pose = 17 + 2 * 2;
    const int direction = world->GetObjectDirection(o);
    world->RunIdleBehaviour(o);
    EXPECT_GE(Counter(o), c.low) << c.counter;
    EXPECT_LE(Counter(o), c.high) << c.counter;
    if (c.counter == -1) EXPECT_EQ(o->pose, direction + 1);
  }
  // A counter of 1 runs out: something is done and it is 1 no more.
  o->stats[1] = 1;
  world->RunIdleBehaviour(o);
  EXPECT_LE(Counter(o), 0);
  // Busy creatures are left alone.
  o->stats[1] = 5;
  o->stateFlags |= kObjNoIdle;
  world->RunIdleBehaviour(o);
  EXPECT_EQ(Counter(o), 5);
}

TEST_F(IdleTest, ASwimmingPoseWandersAFewSteps) {
  Paint(std::vector<std::string>(16, std::string(16, '.')));
  CGameObject* o = Place(20, 20, 2);
  ASSERT_NE(o, nullptr);
  o->pose = 105 + 2;
  o->stats[1] = 5;
  world->RunIdleBehaviour(o);
  ASSERT_FALSE(o->path.empty());
  EXPECT_LE(o->path.size(), 4u);
  EXPECT_EQ(CGameMap::PathIndex(o), int(o->path.size()) - 1);
  int x = o->x, y = o->y;
  for (auto it = o->path.rbegin(); it != o->path.rend(); ++it) {
    EXPECT_TRUE(*it & 0x80);
    x += CTerrainMap::kDirections[*it & 7][0];
    y += CTerrainMap::kDirections[*it & 7][1];
  }
  EXPECT_EQ(o->destX, x);
  EXPECT_EQ(o->destY, y);
}

TEST_F(IdleTest, InNetworkPlayTheIdleCountdownStaysOutOfTheSharedState) {
  permits::RecordingSession session;
  CGameMap net(64, 64, 0, nullptr, &session);
  ASSERT_TRUE(testsupport::PaintTerrainPicture(net, std::vector<std::string>(16, std::string(16, '.'))));
  CGameObject* o = CWorldBuilder(net).Place(WorldInstall::kSmallCreature, 20, 20, 3, 0);
  ASSERT_NE(o, nullptr);
  const uint32_t hash = net.ComputeStateHash();
  for (int i = 0; i < 200; ++i) net.RunIdleBehaviour(o);
  EXPECT_EQ(o->stats[1], 0);
  EXPECT_EQ(net.ComputeStateHash(), hash);
}

class SwimmerTest : public IdleTest {
 protected:
  // Sea everywhere, heath on tile column 10.
  void SetUp() override {
    IdleTest::SetUp();
    std::vector<std::string> rows(16, std::string(16, '~'));
    for (auto& r : rows) r[10] = '.';
    Paint(rows);
  }
  CGameObject* Swimmer(int x, int y, int sight, int shape) {
    CGameObject* o = Place(x, y, 1);
    o->stateFlags |= kObjWater;
    o->sightRadius = uint8_t(sight);
    o->sightShape = uint8_t(shape);
    return o;
  }
};

TEST_F(SwimmerTest, ASwimmerHeadsForTheNearestLandTile) {
  // Two tiles left of the heath: sent to the middle of a land tile of the
  // second ring, whose top row is walked first.
  CGameObject* o = Swimmer(32, 32, 0, 20);
  world->RunIdleBehaviour(o);
  ASSERT_NE(o->orders, nullptr);
  EXPECT_EQ(o->orders->code, 23);
  EXPECT_EQ(o->orders->x, 4 * 10 + 2);
  EXPECT_EQ(o->orders->y, 4 * 6 + 2);
  // One tile away: the first ring finds it.
  CGameObject* near = Swimmer(36, 32, 0, 20);
  world->SeekNearestLand(near);
  ASSERT_NE(near->orders, nullptr);
  EXPECT_EQ(near->orders->x, 4 * 10 + 2);
  EXPECT_EQ(near->orders->y, 4 * 7 + 2);
}

TEST_F(SwimmerTest, AShortSightSearchesNoRingAndAShortShapeSwimsNowhere) {
  // Sight 4 searches no ring; a sight shape below 4 gives no offset.
  CGameObject* o = Swimmer(32, 32, 4, 3);
  world->SeekNearestLand(o);
  ASSERT_NE(o->orders, nullptr);
  EXPECT_EQ(o->orders->code, 23);
  EXPECT_EQ(o->orders->x, 32);
  EXPECT_EQ(o->orders->y, 32);
}

TEST_F(SwimmerTest, ASwimmerFarFromLandDrownsAndLeavesItsBody) {
  CGameObject* o = Swimmer(8, 8, 4, 20);
  CClan* clan = world->GetClan(0);
  ASSERT_NE(clan, nullptr);
  const int people = clan->People();
  int calls = 0;
  while (!(o->stateFlags & kObjDying) && calls < 2000) {
    world->SeekNearestLand(o);
    ++calls;
  }
  ASSERT_TRUE(o->stateFlags & kObjDying);
  CGameObject* body = nullptr;
  for (int id = 0; id < 100 && !body; ++id)
    if (CGameObject* b = world->GetObjectById(id); b && b->type == 551) body = b;
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->x, 8);
  EXPECT_EQ(body->clan, 64);
  EXPECT_LE(body->frameStamp, world->FrameCounter());
  EXPECT_EQ(clan->People(), people > 0 ? people - 1 : 0);
}

using GearSlotsTest = permits::PermitsTest;

TEST_F(GearSlotsTest, TheBestWeaponAndTheThrownOneAreChosen) {
  int weapon = -1, thrown = -1, magic = -1, counter = -1;
  W().ChooseGearSlots(O(permits::F::kArchers[0]), &weapon, &thrown, &magic, &counter);
  EXPECT_EQ(thrown, permits::F::kBow);
  W().ChooseGearSlots(O(permits::F::kFighters[0]), &weapon, &thrown, &magic, &counter);
  EXPECT_EQ(weapon, permits::F::kSword);
  EXPECT_EQ(thrown, 0);
  W().ChooseGearSlots(O(permits::F::kLongship), &weapon, &thrown, &magic, &counter);
  EXPECT_EQ(weapon + thrown + magic + counter, 0);
}

}  // namespace
