// Giving orders: the three insertion modes, refusals, composite codes, the
// network send rule, and what the queue tells about itself.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

using testsupport::WorldInstall;

namespace {

std::vector<int> Codes(const CGameObject* o) {
  std::vector<int> codes;
  for (const COrderNode* n = o->orders; n; n = n->next) codes.push_back(n->code);
  return codes;
}

// Links are consistent both ways.
bool WellLinked(const CGameObject* o) {
  const COrderNode* previous = nullptr;
  for (const COrderNode* n = o->orders; n; n = n->next) {
    if (n->previous != previous) return false;
    previous = n;
  }
  return true;
}

struct Session : IWorldSession {
  uint32_t flags = 0;
  int id = 0;
  bool host = false;
  std::vector<int> sent;
  uint32_t PlayerFlags(int) const override { return flags; }
  int PlayerId(int) const override { return id; }
  bool IsHost() const override { return host; }
  int SendOrder(int code, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    sent.push_back(code);
    return 1;
  }
};

class OrderQueueTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    unit = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
    other = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 20, 8, 1, 1);
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(other, nullptr);
  }
  CGameObject* unit = nullptr;
  CGameObject* other = nullptr;
};

}  // namespace

TEST_F(OrderQueueTest, ModesReplaceFrontAndBack) {
  EXPECT_EQ(world->GiveOrder(1, unit, nullptr, 10, 10, 2, 0x8000), 1);
  EXPECT_EQ(world->GiveOrder(23, unit, nullptr, 11, 10, 2, 0x8000), 1);
  EXPECT_EQ(world->GiveOrder(40, unit, nullptr, -1, -1, 1, 0x8000), 1);
  EXPECT_EQ(Codes(unit), (std::vector<int>{40, 1, 23}));
  EXPECT_TRUE(WellLinked(unit));
  const COrderNode* front = unit->orders;
  EXPECT_EQ(front->flags >> 4, 1);
  EXPECT_EQ(front->next->next->flags >> 4, 2);
  EXPECT_EQ(front->item, 0xFFFF);
  EXPECT_EQ(world->GiveOrder(2, unit, nullptr, -1, -1, 0, 0x8000), 1);
  EXPECT_EQ(Codes(unit), (std::vector<int>{2}));
  EXPECT_TRUE(WellLinked(unit));
}

TEST_F(OrderQueueTest, ReplacingPopsEveryOldOrderSoItsWorkIsUndone) {
  // A code-3 order holds the job flags and a code-19 worker its building
  // slot: replacing the queue must undo both, not only the head's.
  CGameObject* building = CWorldBuilder(*world).Place(WorldInstall::kBuilding, 40, 40, 153, 0);
  world->GiveOrder(3, unit, other, -1, -1, 2, 0x8000);
  world->GiveOrder(1, unit, nullptr, 12, 12, 2, 0x8000);
  world->GiveOrder(19, unit, building, -1, -1, 2, 0x8000);
  unit->motionByte = 0x21;
  unit->stateFlags |= 0x18;
  world->GiveOrder(1, unit, nullptr, 30, 30, 0, 0x8000);
  EXPECT_EQ(unit->motionByte, 0);
  EXPECT_EQ(unit->stateFlags & 0x18, 0);
  // The tail was popped too: the worker's building refreshes its panel.
  ASSERT_NE(world->PanelList(), nullptr);
  EXPECT_NE(world->PanelList()->Find(building), nullptr);
  EXPECT_EQ(Codes(unit), (std::vector<int>{1}));
  EXPECT_EQ(unit->orders->x, 30);
}

TEST_F(OrderQueueTest, RefusedOrdersChangeNothing) {
  world->GiveOrder(1, unit, nullptr, 10, 10, 0, 0x8000);
  EXPECT_EQ(world->GiveOrder(0, unit, nullptr, 10, 10, 0, 0x8000), 0);
  EXPECT_EQ(world->GiveOrder(1, nullptr, nullptr, 10, 10, 0, 0x8000), 0);
  EXPECT_EQ(world->GiveGroupOrder(12, nullptr, other, nullptr, 3, 0, 0, 0x8000), 0);
  EXPECT_EQ(world->GiveGroupOrder(1, unit, other, nullptr, 3, 0, 0, 0x8000), 0);  // not a group code
  EXPECT_EQ(world->GiveGroupOrder(0, unit, other, nullptr, 3, 0, 0, 0x8000), 0);
  unit->stateFlags |= kObjNoIdle;  // held by a spell
  EXPECT_EQ(world->GiveOrder(2, unit, nullptr, -1, -1, 0, 0x8000), 0);
  EXPECT_EQ(world->GiveGroupOrder(12, unit, other, nullptr, 3, 0, 0, 0x8000), 0);
  EXPECT_EQ(Codes(unit), (std::vector<int>{1}));
}

TEST_F(OrderQueueTest, CompositeCodesAreHandedOnNeverQueued) {
  world->GiveOrder(1, unit, nullptr, 10, 10, 0, 0x8000);
  // Each queue holds what the code stands for, never the code itself; the
  // gear modes (72-74) leave it as it was.
  const struct {
    int code;
    bool group;
    std::vector<int> queue;
  } cases[] = {{49, false, {38}}, {60, false, {19}}, {74, false, {19}}, {49, true, {38}}, {56, true, {29}}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.group ? world->GiveGroupOrder(c.code, unit, other, nullptr, 3, 1, 0, 0x8000)
                      : world->GiveOrder(c.code, unit, other, 5, 5, 0, 0x8000),
              1)
        << c.code;
    EXPECT_EQ(Codes(unit), c.queue) << c.code;
  }
  // 48 is a group code but not a composite one.
  EXPECT_EQ(world->GiveGroupOrder(48, unit, other, nullptr, 3, 1, 2, 0x8000), 1);
  EXPECT_EQ(Codes(unit), (std::vector<int>{29, 48}));
}

TEST_F(OrderQueueTest, AGroupOrderOwnsItsData) {
  CGameObject* store = CWorldBuilder(*world).Place(WorldInstall::kBuilding, 40, 40, 153, 0);
  ASSERT_EQ(world->GiveGroupOrder(12, unit, other, store, 61, 1, 0, 0x8000), 1);
  const COrderNode* n = unit->orders;
  ASSERT_NE(n, nullptr);
  ASSERT_NE(n->group, nullptr);
  EXPECT_EQ(n->target, nullptr);
  EXPECT_EQ(n->x, -1);
  EXPECT_EQ(n->group->source, other);
  EXPECT_EQ(n->group->destination, store);
  EXPECT_EQ(n->group->item, 61);
  EXPECT_EQ(n->group->amount, 1);
  EXPECT_EQ(n->group->sourceX, -1);
  EXPECT_EQ(n->group->work3, 0xFFFF);
  world->ClearOrders(unit);  // frees the data with the node (the sanitizer watches)
  EXPECT_EQ(unit->orders, nullptr);
}

TEST_F(OrderQueueTest, LinkOrderByMode) {
  struct Case {
    int mode;
    std::vector<int> expected;  // codes from the head after linking 9
    bool newHead;
  } cases[] = {{0, {9}, true}, {1, {9, 1, 2}, true}, {2, {1, 2, 9}, false}, {3, {1, 2, 9}, false}};
  for (const Case& c : cases) {
    auto* a = new COrderNode;
    a->code = 1;
    auto* b = new COrderNode;
    b->code = 2;
    a->next = b;
    b->previous = a;
    auto* node = new COrderNode;
    node->code = 9;
    // Any node of the queue will do as the head handed in.
    COrderNode* head = CGameMap::LinkOrder(b, node, c.mode);
    EXPECT_EQ(head == node, c.newHead) << c.mode;
    while (head->previous) head = head->previous;
    std::vector<int> codes;
    for (COrderNode* n = head; n; n = n->next) codes.push_back(n->code);
    EXPECT_EQ(codes, c.expected) << c.mode;
    while (head) {
      COrderNode* next = head->next;
      delete head;
      head = next;
    }
  }
  auto* alone = new COrderNode;
  EXPECT_EQ(CGameMap::LinkOrder(nullptr, alone, 2), alone);
  delete alone;
}

TEST_F(OrderQueueTest, NetworkOrdersGoThroughTheSessionWhenThisMachinePlaysTheClan) {
  struct Case {
    int id;
    uint32_t flags;
    bool host;
    int mode;
    int routing;
    int answer;
    bool sent;
    bool queued;
  } cases[] = {
      {0, 0, false, 0, 0x8000, 1, true, false},   // our own player: sent
      {0, 0, false, 2, 0x8000, 1, true, false},   // back mode too
      {3, 0, false, 0, 0x8000, 0, false, false},  // another machine's player: refused
      {3, 1, true, 0, 0x8000, 1, true, false},    // the host sends for a computer slot
      {3, 4, false, 0, 0x8000, 0, false, false},  // a computer's row on a client
      {3, 0, false, 1, 0x8000, 1, false, true},   // front orders are the rules': queued at once
      {3, 0, false, 0, 0x8002, 1, false, true},   // the batch's orders are carried out
  };
  for (const Case& c : cases) {
    Session s;
    s.id = c.id;
    s.flags = c.flags;
    s.host = c.host;
    CGameMap net(64, 64, 0, nullptr, &s);
    ASSERT_TRUE(testsupport::PaintTerrainPicture(
        net, std::vector<std::string>(16, std::string(16, '.'))));  // heath, not the bare sea
    CGameObject* u = CWorldBuilder(net).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
    EXPECT_EQ(net.GiveOrder(1, u, nullptr, 20, 20, c.mode, c.routing), c.answer) << c.id << " " << c.mode;
    EXPECT_EQ(s.sent.size(), c.sent ? 1u : 0u) << c.id << " " << c.mode;
    EXPECT_EQ(u->orders != nullptr, c.queued) << c.id << " " << c.mode;
    EXPECT_EQ(net.GiveGroupOrder(12, u, u, nullptr, 3, 0, c.mode, c.routing), c.answer) << c.id << " " << c.mode;
    EXPECT_EQ(s.sent.size(), c.sent ? 2u : 0u) << c.id << " " << c.mode;
  }
}

TEST_F(OrderQueueTest, CurrentCodeAndKindReadTheLastOrder) {
  EXPECT_EQ(world->GetCurrentOrderCode(unit), 0);
  EXPECT_EQ(world->GetCurrentOrderKind(unit), -1);
  unit->linked = other;  // fighting it
  EXPECT_EQ(world->GetCurrentOrderCode(unit), 5);
  world->GiveOrder(3, unit, nullptr, -1, -1, 2, 0x8000);
  EXPECT_EQ(world->GetCurrentOrderKind(unit), -1);  // linked: no kind
  unit->linked = nullptr;
  world->GiveGroupOrder(12, unit, other, nullptr, 61, 0, 2, 0x8000);
  world->GiveOrder(1, unit, nullptr, 5, 5, 2, 0x8000);
  EXPECT_EQ(world->GetCurrentOrderCode(unit), 1);
  // The last node has no item: the last group node's item answers.
  EXPECT_EQ(world->GetCurrentOrderKind(unit), 782 + 61);
  unit->orders->next->next->item = 0;  // the last node names item 0, which counts as none
  EXPECT_EQ(world->GetCurrentOrderKind(unit), -1);
  world->GiveGroupOrder(13, unit, other, nullptr, 0, 0, 2, 0x8000);
  EXPECT_EQ(world->GetCurrentOrderKind(unit), -1);
  COrderNode* head = nullptr;
  EXPECT_EQ(world->GetOrderQueue(unit, &head), 1);
  EXPECT_EQ(head, unit->orders);
  COrderNode* last = nullptr;
  COrderNode* lastGroup = nullptr;
  CGameMap::FindLastOrders(unit, &last, &lastGroup);
  EXPECT_EQ(last, lastGroup);
  EXPECT_EQ(last->code, 13);
}
