// Orders whose targets die: positions replace them, links to the gone are
// dropped, and the object stops where it is.
#include <gtest/gtest.h>

#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

using testsupport::WorldInstall;

namespace {
class OrderTargetsTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    CWorldBuilder b(*world);
    unit = b.Place(WorldInstall::kSmallCreature, 8, 8, 9 + 3, 0);  // walking, facing 3
    target = b.Place(WorldInstall::kSmallCreature, 20, 24, 1, 1);
    corpse = b.Place(WorldInstall::kSmallCreature, 21, 24, 1, 1);
    ASSERT_TRUE(unit && target && corpse);
  }
  CGameObject* unit = nullptr;
  CGameObject* target = nullptr;
  CGameObject* corpse = nullptr;
};
}  // namespace

TEST_F(OrderTargetsTest, GoneTargetsLeaveTheirLastPosition) {
  struct Case {
    const char* what;
    int code;
    uint16_t flags;
    bool forgotten;
  } cases[] = {
      {"dying", 1, kObjDying, true},
      {"marked for replacement", 3, kObjRefresh, true},
      {"alive", 1, 0, false},
      {"only off the grid", 1, kObjOffGrid, false},
  };
  for (const Case& c : cases) {
    CGameMap::ResetStubCalls();
    unit->pose = 9 + 3;
    unit->path = {3, 3, 3};
    unit->pathStep = 2;
    target->stateFlags = c.flags;
    world->GiveOrder(c.code, unit, target, -1, -1, 0, 0x8000);
    EXPECT_EQ(world->ForgetDeadTargets(unit), 1) << c.what;
    const COrderNode* n = unit->orders;
    EXPECT_EQ(n->target == nullptr, c.forgotten) << c.what;
    EXPECT_EQ(n->x, c.forgotten ? 20 : -1) << c.what;
    EXPECT_EQ(n->y, c.forgotten ? 24 : -1) << c.what;
    // A change stops the object: path dropped, standing in its direction.
    // (the counted stand-in, or only the step under way left by the real one)
    const int drops = CGameMap::StubCalls("ClearPath") + (unit->path.size() == 1 ? 1 : 0);
    EXPECT_EQ(drops, c.forgotten ? 1 : 0) << c.what;
    EXPECT_EQ(unit->pose, c.forgotten ? 1 + 3 : 9 + 3) << c.what;
  }
}

TEST_F(OrderTargetsTest, APlainHuntFollowsWhatItsPreyWasLinkedTo) {
  target->linked = corpse;
  target->stateFlags |= kObjDying;
  world->GiveOrder(29, unit, target, -1, -1, 0, 0x8000);
  world->ForgetDeadTargets(unit);
  EXPECT_EQ(unit->orders->target, corpse);
  EXPECT_EQ(unit->orders->x, 20);
}

TEST_F(OrderTargetsTest, GroupOrdersKeepWhereTheirSourceAndDestinationDied) {
  CGameObject* store = CWorldBuilder(*world).Place(WorldInstall::kBuilding, 40, 44, 153, 0);
  world->GiveGroupOrder(29, unit, target, store, -1, 0, 0, 0x8000);
  target->stateFlags |= kObjDying;
  world->ForgetDeadTargets(unit);
  const CGroupOrderData* g = unit->orders->group;
  EXPECT_EQ(g->source, nullptr);  // the hunt finds a source itself later
  EXPECT_EQ(g->sourceX, 20);
  EXPECT_EQ(g->sourceY, 24);
  EXPECT_EQ(g->destination, store);
  EXPECT_EQ(g->destinationX, -1);
  store->stateFlags |= kObjRefresh;
  world->ForgetDeadTargets(unit);
  EXPECT_EQ(g->destination, nullptr);
  EXPECT_EQ(g->destinationX, 40);
  EXPECT_EQ(g->destinationY, 44);
}

TEST_F(OrderTargetsTest, AParkedQueueForgetsToo) {
  // The parked queue becomes current later; a target freed meanwhile would
  // be read through a dangling pointer.
  world->GiveOrder(1, unit, target, -1, -1, 0, 0x8000);
  unit->pendingOrders = unit->orders;
  unit->orders = nullptr;
  unit->path = {3, 3};
  unit->pathStep = 1;
  target->stateFlags |= kObjDying;
  world->ForgetDeadTargets(unit);
  EXPECT_EQ(unit->pendingOrders->target, nullptr);
  EXPECT_EQ(unit->pendingOrders->x, 20);
  // The current queue did not change: the walk goes on.
  EXPECT_EQ(CGameMap::StubCalls("ClearPath"), 0);
  EXPECT_EQ(unit->path.size(), 2u);
}

TEST_F(OrderTargetsTest, LinksToTheGoneAreDropped) {
  struct Case {
    const char* what;
    uint16_t flags;
    uint8_t life;
    bool dropped;
  } cases[] = {
      {"dying", kObjDying, 255, true},
      {"aboard", kObjInContainer, 255, true},
      {"off the map", kObjOffGrid, 255, true},
      {"no life left", 0, 0, true},
      {"alive", 0, 255, false},
      {"marked for replacement only", kObjRefresh, 255, false},
  };
  for (const Case& c : cases) {
    target->stateFlags = c.flags;
    target->life = c.life;
    unit->linked = target;
    world->ForgetDeadTargets(unit);
    EXPECT_EQ(unit->linked == nullptr, c.dropped) << c.what;
  }
}

TEST_F(OrderTargetsTest, TheAnswerSaysWhetherTheObjectLives) {
  EXPECT_EQ(world->ForgetDeadTargets(unit), 1);
  unit->stateFlags |= kObjDying;
  EXPECT_EQ(world->ForgetDeadTargets(unit), 0);
  EXPECT_EQ(world->ForgetDeadTargets(nullptr), 0);
}
