// Group tasks at work: stances of attacking groups, groups called back or
// placed by a planner, gatherings that split around a target or end at
// their point, and the clan's idle report.
#include <gtest/gtest.h>

#include <memory>

#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/Formation.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/TaskSupport.h"

using namespace tasktest;

namespace {

class GroupTaskTickTest : public TaskTree {
 protected:
  // A planner (a settlement with no records) centred at (x, y): the
  // clan's target point is its centre.
  void Plan(int x, int y) {
    planner = std::make_unique<CAiSettlement>(nullptr, nullptr, 0, x, y);
    planner->RecomputeCentre();
    clan->SetPlayerAi(planner.get());
  }
  // The tree goes after the planner: it must not read it then.
  void TearDown() override {
    if (clan) clan->SetPlayerAi(nullptr);
  }
  std::unique_ptr<CAiSettlement> planner;
};

TEST_F(GroupTaskTickTest, AttackingGroupsTakeTheStanceTheTargetCallsForFewInStanceFirst) {
  struct Case {
    const char* what;
    int type;
    int32_t stance;
  };
  const Case cases[] = {{"a plain creature", kWorker, 2}, {"a fighter", kFighter, 1}, {"a building", 150, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UseMode(1);
    auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
    CAttackTask task(attack, Object(c.type, 90, 90)->mailbox.get());
    CGroupAgent* a = Group(2, 40, 40, attack);
    CGroupAgent* b = Group(2, 40, 40, attack);
    CGroupAgent* d = Group(3, 40, 40, attack);
    a->SetState(3 - c.stance);
    b->SetState(c.stance);
    d->SetState(c.stance);
    task.groups = {a, b, d};
    task.Check();
    // b (2 units) leads; d would make 5, past 4 with no limit to reach...
    // A building lets any number lead (its limit is 10000).
    EXPECT_EQ(task.groups, c.type == 150 ? (std::list<CAgent*>{b, d, a}) : (std::list<CAgent*>{b, a, d}));
    for (CAgent* g : task.groups) EXPECT_EQ(g->State(), c.stance);
    task.groups.clear();
  }
  // A clan that only routes sets no stance.
  UseMode(0);
  auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  CAttackTask task(attack, Object(kWorker, 90, 90)->mailbox.get());
  CGroupAgent* a = Group(2, 40, 40, attack);
  task.groups = {a};
  task.Check();
  EXPECT_EQ(a->State(), 1);
  task.groups.clear();
}

TEST_F(GroupTaskTickTest, APlannersGroupWaitsNearTheSettlementAndIsCalledBackFromAFarTarget) {
  UseMode(2);
  Plan(10, 10);
  auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  auto* task = new CAttackTask(attack, Object(kWorker, 60, 60)->mailbox.get());
  attack->AddWaitingTask(task);
  CGroupAgent* far = Group(2, 200, 200);
  task->AddGroup(far);
  ASSERT_EQ(task->Groups().size(), 1u);
  auto* placed = static_cast<CGroupAgent*>(task->Groups().front());
  EXPECT_NE(placed, far);  // the units went to a group of the attack agent
  EXPECT_EQ(placed->Parent(), attack);
  EXPECT_EQ(placed->originX, 10);
  EXPECT_EQ(placed->originY, 10);
  EXPECT_EQ(placed->targetX, 10);
  // The target lies outside the planner's area: groups not fighting leave.
  task->Update();
  EXPECT_TRUE(task->Groups().empty());
  EXPECT_EQ(placed->currentTask, nullptr);
  // The planner's point is the reference of every score.
  CGroupAgent* other = Group(1, 300, 300);
  EXPECT_EQ(task->Score(other), 50.0f * 50.0f * 2.0f);
}

TEST_F(GroupTaskTickTest, AGatheringAroundATargetPutsEveryUnitInAGroupOfItsOwn) {
  UseMode(1);
  auto* gather = Agent<CKind45Agent>(kOrderKind45);
  auto* task = new CKind45Task(gather, Object(kWorker, 90, 90)->mailbox.get());
  gather->AddWaitingTask(task);
  task->AddGroup(Group(3));
  ASSERT_EQ(task->Groups().size(), 3u);
  int ordered = 0;
  for (CAgent* g : task->Groups()) {
    auto* group = static_cast<CGroupAgent*>(g);
    EXPECT_EQ(group->MemberCount(), 1);
    EXPECT_EQ(group->currentTask, task);
    EXPECT_EQ(group->Parent(), gather);
    // The group kept whole was handed its order at once; the singles got
    // theirs posted.
    if (group->currentOrder) ++ordered;
    if (!group->currentOrder) EXPECT_EQ(Queued(group), std::vector<int>{kMsgGroupTask});
  }
  EXPECT_EQ(ordered, 1);
}

TEST_F(GroupTaskTickTest, AGatheringDissolvesGroupsAtItsPointAndATaskWithoutPointEnds) {
  UseMode(2);
  auto* gather = Agent<CKind45Agent>(kOrderKind45);
  auto* task = new CKind45Task(gather, 30, 30, 4);
  gather->AddWaitingTask(task);
  CGroupAgent* arrived = Group(2, 30, 30);
  task->AddGroup(arrived);
  ASSERT_EQ(task->Groups().size(), 1u);
  EXPECT_EQ(clan->CountUnits(), 2);
  task->Update();
  EXPECT_TRUE(task->Groups().empty());
  EXPECT_EQ(clan->CountUnits(), 0);  // their agents went; the units are free
  EXPECT_EQ(gather->WaitingTasks().size(), 1u);
  auto* nowhere = new CKind45Task(gather, 0, 0, 4);
  gather->AddWaitingTask(nowhere);
  nowhere->Update();
  EXPECT_EQ(gather->WaitingTasks(), (std::list<CGroupTask*>{task}));
}

TEST_F(GroupTaskTickTest, ATreeWhoseGatheredGroupsRestWithTheirOrderReportsIdle) {
  struct Record : CAgentFallback {
    void HandleFallbackMessage(CAgentMsg& m) override { types.push_back(m.type); }
    std::vector<int> types;
  };
  for (bool marching : {false, true}) {
    SCOPED_TRACE(marching);
    UseMode(1);
    auto* gather = Agent<CKind45Agent>(kOrderKind45);
    CGroupAgent* group = Group(1, 30, 30, gather);
    auto* record = new Record;
    group->FirstMember()->Mailbox()->SetFallback(record);
    group->currentOrder = CGroupTaskMsg::InitAt(30, 30, nullptr, 1, 4.0f);
    if (marching) group->Formation().routeIndex = 0;
    clan->Update();
    EXPECT_EQ(record->types, marching ? std::vector<int>{} : std::vector<int>{kMsgType39});
  }
}

}  // namespace
