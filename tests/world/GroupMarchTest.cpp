// A group in a running world: merged by the world, ordered to a point, it
// asks for a route and marches in formation.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "behaviour/AgentNode.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/UnitAgent.h"
#include "platform/Clock.h"
#include "tests/support/WorldInstallMaps.h"
#include "tests/world/GroupSupport.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace {

// Members are destroyed in reverse order of declaration, so the type table in types outlives the
// world whose creatures use it. Keep world declared after types.
class GroupMarchTest : public ::testing::Test {
 protected:
  // Path requests are served against the installed clock: a hand-driven
  // one keeps every run alike however busy the machine.
  void SetUp() override {
    // The clock goes in before the world is built, and the one it displaces is kept for TearDown
    // to put back.
    previousClock_ = platform::InstallClock(&clock_);
    CGameMap::ResetStubCalls();
    world = testsupport::BuildTextWorld(std::vector<std::string>(24, std::string(24, '.')));
    ASSERT_NE(world, nullptr);
  }
  // Fighters of clan 0 in one group, led by the first.
  std::vector<CGameObject*> Squad(int n, int x, int y) {
    std::vector<CGameObject*> units;
    // Members stand two cells apart in a row: Squad(4, 20, 20) fills x 20, 22, 24 and 26 at y 20.
    for (int k = 0; k < n; ++k)
      units.push_back(CWorldBuilder(*world).Place(grouptest::kFighter, x + 2 * k, y, 1 + 3, 0));
    CClan* clan = world->GetClan(0);
    // The controller is created only if the clan has none, and before the loop below attaches the
    // agents.
    if (clan && !clan->controller) world->CreateClanController(0);
    for (CGameObject* o : units) world->AttachUnitAgent(o);
    // Starts at 1 because units[0] is the target of every merge; the others join its group in
    // placing order, which GroupObjectsOf later returns.
    for (size_t k = 1; k < units.size(); ++k) world->MergeGroupInto(units[k], units[0]);
    return units;
  }
  // The group is the parent of the unit's agent. A parent of another kind gives null, which
  // callers assert on, but the object must already have an agent.
  static CGroupAgent* GroupOf(const CGameObject* o) {
    return dynamic_cast<CGroupAgent*>(o->mailbox->Agent()->Parent());
  }
  void Run(int frames) {
    for (int k = 0; k < frames; ++k) world->RunFrame();
  }

  void TearDown() override {
    // The world goes while the manual clock is still installed. The previous clock must be back
    // before clock_ is destroyed, or the installed pointer would dangle.
    world.reset();
    platform::InstallClock(previousClock_);
  }

  platform::ManualClock clock_;
  platform::Clock* previousClock_ = nullptr;
  grouptest::CategoryTypes types;
  std::unique_ptr<CGameMap> world;
};

TEST_F(GroupMarchTest, AnOrderedGroupMarchesToItsPointInFormation) {
  const std::vector<CGameObject*> units = Squad(4, 20, 20);
  CGroupAgent* group = GroupOf(units[0]);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(world->GroupObjectsOf(units[2]), units);
  EXPECT_EQ(group->Formation().spread, 2);

  // The order names only the first unit, yet the checks below expect all four to have moved.
  world->GiveOrder(1, units[0], nullptr, 60, 44, 0, 0x8002);
  Run(400);
  // Comparing pointers first shows that the march kept the same group, so the reads through it
  // below are meaningful.
  ASSERT_EQ(GroupOf(units[0]), group);
  EXPECT_EQ(group->originX, 60);
  EXPECT_EQ(group->originY, 44);
  EXPECT_FALSE(group->Formation().IsPlanning());
  for (size_t k = 0; k < units.size(); ++k) {
    const auto* unit = static_cast<const CUnitAgent*>(units[k]->mailbox->Agent());
    // Slots are offsets from the group's origin in steps of the spread, 2 here: slotX -1 means x
    // 58, slotX 1 means x 62.
    EXPECT_EQ(units[k]->x, 60 + 2 * unit->slotX) << "member " << k;
    EXPECT_EQ(units[k]->y, 44 + 2 * unit->slotY) << "member " << k;
  }
  EXPECT_EQ(CGameMap::StubCalls("MergeGroupInto"), 0);
}

TEST_F(GroupMarchTest, TwoMarchesFromTheSameStartHashAlike) {
  // Each call replaces the world, so both runs start from the same map and squad. Hashing after
  // every frame also catches a difference that would have evened out by frame 150.
  auto march = [this]() {
    world = testsupport::BuildTextWorld(std::vector<std::string>(24, std::string(24, '.')));
    const std::vector<CGameObject*> units = Squad(5, 20, 20);
    world->GiveOrder(1, units[0], nullptr, 70, 30, 0, 0x8002);
    std::vector<uint32_t> hashes;
    for (int k = 0; k < 150; ++k) {
      world->RunFrame();
      hashes.push_back(world->ComputeStateHash());
    }
    return hashes;
  };
  const std::vector<uint32_t> first = march();
  EXPECT_EQ(march(), first);
}

TEST_F(GroupMarchTest, AMemberOutOfPlaceRecentresItsGroupOnTheLeader) {
  const std::vector<CGameObject*> units = Squad(3, 20, 20);
  Run(60);
  CGroupAgent* group = GroupOf(units[0]);
  ASSERT_NE(group, nullptr);
  // Placed without an agent, so it belongs to no group and there is nothing to recentre.
  CGameObject* loner = CWorldBuilder(*world).Place(grouptest::kFighter, 40, 40, 1, 0);
  EXPECT_FALSE(world->RecentreGroup(loner));
  // The origin moved away from where the members stand.
  group->originX = static_cast<int16_t>(group->originX + 8);
  // The call goes through the third unit, but the origin lands on the first one, the leader.
  EXPECT_TRUE(world->RecentreGroup(units[2]));
  EXPECT_EQ(group->originX, units[0]->x);
  EXPECT_EQ(group->originY, units[0]->y);
}

TEST_F(GroupMarchTest, ARefusedRouteQueryLeavesTheGroupWhereItIs) {
  const std::vector<CGameObject*> units = Squad(2, 20, 20);
  CGroupAgent* group = GroupOf(units[0]);
  ASSERT_NE(group, nullptr);
  CFormation& f = group->Formation();
  // A point off the map: the search refuses it.
  f.Place(world->GetMapWidth() + 8, 20);
  // Place marks the formation as planning at once; the query is answered only while frames run.
  EXPECT_TRUE(f.IsPlanning());
  Run(3);
  EXPECT_FALSE(f.IsPlanning());
  EXPECT_TRUE(f.routeBuffer.empty());
  EXPECT_EQ(f.routeIndex, -1);
  // A refused query also pulls the target back to the origin, so no unreachable goal remains to
  // march to.
  EXPECT_EQ(group->targetX, group->originX);
  EXPECT_EQ(group->targetY, group->originY);
  Run(3);
  EXPECT_FALSE(f.IsPlanning());  // not asked again
}

}  // namespace
