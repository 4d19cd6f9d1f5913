// Orders to whole behaviour groups.
#include <gtest/gtest.h>

#include "behaviour/GroupAgent.h"
#include "tests/world/AgentProbe.h"
#include "tests/world/WorldFixture.h"

using agenttest::CProbeAgent;
using agenttest::Journal;

namespace {

// A clan tree (root, order level, group) whose group holds the creatures'
// agents in rank order.
class GroupOrdersTest : public WorldTest {
 protected:
  // Builds the chain root, middle, group on top of the base fixture's world; Member needs both the
  // world and the group.
  void SetUp() override {
    WorldTest::SetUp();
    root.AddMemberAgent(middle);
    middle->AddGroupAgent(group);
  }
  // Call with distinct x values, since the agent's name comes from x alone: 10 gives "u10". The
  // agent is tied to the object's mailbox before it joins the group, and the qualified call runs
  // the CAgent version of AddUnitAgent even if CGroupAgent overrides it.
  CGameObject* Member(int x, int y) {
    CGameObject* o = CWorldBuilder(*world).Place(testsupport::WorldInstall::kSmallCreature, x, y, 1, 0);
    auto* unit = new CProbeAgent("u" + std::to_string(x), &journal);
    unit->InitWithNode(o->mailbox.get());
    group->CAgent::AddUnitAgent(unit);
    return o;
  }

  // Declared before root so that it is destroyed after it: the probe agents hold a pointer to this
  // journal.
  Journal journal;
  CAgent root;
  CAgent* middle = new CAgent();
  CGroupAgent* group = new CGroupAgent();
};

TEST_F(GroupOrdersTest, AGroupOrderGoesToEveryMemberAsItsPendingQueue) {
  CGameObject* a = Member(10, 10);
  CGameObject* b = Member(12, 10);
  b->selection = kSelGroup;
  CGameObject* alone = CWorldBuilder(*world).Place(testsupport::WorldInstall::kSmallCreature, 20, 20, 1, 0);
  EXPECT_EQ(world->GroupObjectsOf(b), (std::vector<CGameObject*>{a, b}));
  // A creature without an agent has no group, so the call returns 0 and leaves it without a
  // pending queue.
  EXPECT_EQ(world->GiveGroupOrderA(1, alone, nullptr, 30, 30, 0), 0);
  EXPECT_EQ(alone->pendingOrders, nullptr);

  EXPECT_EQ(world->GiveGroupOrderA(1, b, nullptr, 30, 31, 0), 1);
  // The order was given through b, yet a must receive it too. It waits in pendingOrders while the
  // active queue stays empty.
  for (CGameObject* o : {a, b}) {
    EXPECT_EQ(o->mailbox->Agent(), nullptr);  // the group went with its last unit
    EXPECT_EQ(o->orders, nullptr);
    ASSERT_NE(o->pendingOrders, nullptr);
    EXPECT_EQ(o->pendingOrders->code, 1);
    EXPECT_EQ(o->pendingOrders->x, 30);
    EXPECT_EQ(o->pendingOrders->y, 31);
  }
  EXPECT_EQ(b->selection & kSelGroup, 0);
  EXPECT_EQ(middle->MemberCount(), 0);
  EXPECT_EQ(CGameMap::StubCalls("GiveGroupOrderA"), 0);
}

TEST_F(GroupOrdersTest, AGroupOrderOfTheSecondFormReplacesAParkedQueue) {
  CGameObject* a = Member(10, 10);
  CGameObject* tree = CWorldBuilder(*world).Place(testsupport::WorldInstall::kTree, 14, 14, 153, 0);
  world->GiveOrder(1, a, nullptr, 5, 5, 0, 0x8002);
  // Parks the queue by hand: it moves to pendingOrders, and orders is cleared so that only one
  // pointer holds it.
  a->pendingOrders = a->orders;
  a->orders = nullptr;
  EXPECT_EQ(world->GiveGroupOrderB(20, a, tree, nullptr, 0xFFFF, 0, 0), 1);
  ASSERT_NE(a->pendingOrders, nullptr);
  EXPECT_EQ(a->pendingOrders->code, 20);
  // A null next shows that the parked order was replaced, not kept behind the new one.
  EXPECT_EQ(a->pendingOrders->next, nullptr);
}

}  // namespace
