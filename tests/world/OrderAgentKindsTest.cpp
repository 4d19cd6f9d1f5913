// The order agents of the four kinds: their orders, enemy sightings, group
// reports, the groups they give away, and a tick that matches groups to
// tasks through the clan agent.
#include <gtest/gtest.h>

#include "behaviour/AgentMessages.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/TaskSupport.h"

using namespace tasktest;

namespace {

class OrderAgentKindsTest : public TaskTree {
 protected:
  CGroupTask* OnlyTask(COrderAgent* agent) {
    const size_t n = agent->ActiveTasks().size() + agent->WaitingTasks().size();
    EXPECT_EQ(n, 1u);
    if (n != 1) return nullptr;
    return agent->ActiveTasks().empty() ? agent->WaitingTasks().front() : agent->ActiveTasks().front();
  }
};

TEST_F(OrderAgentKindsTest, AnEnemySightedBecomesAnAttackOfTheKindsUrgency) {
  struct Case {
    int32_t kind;
    float priority;
    int posted;  // -1: none; else the urgent byte of the attack posted to the clan
    bool task;   // an attack task made at once
  };
  const Case cases[] = {
      {kOrderAttack, 8.0f, -1, true},  {kOrderAttack, 0.0f, -1, false}, {kOrderKind27, 0.0f, 0, false},
      {kOrderKind27, 15.0f, 1, false}, {kOrderKind45, 2.0f, 0, false},  {kOrderKind45, 1.0f, 1, false},
      {kOrderKind45, 5.0f, 1, false},  {kOrderSubdue, 0.0f, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " at " << c.priority);
    UseMode(1);
    COrderAgent* agent = clan->MakeOrderAgent(c.kind);
    agent->SetPriority(c.priority);
    CMsgType40 seen(Object(kFighter, 70, 70)->mailbox.get(), clan->Mailbox());
    agent->HandleMessage(seen);
    const CMsgQueue& urgent = clan->Mailbox()->UrgentQueue();
    const CMsgQueue& normal = clan->Mailbox()->NormalQueue();
    EXPECT_EQ(urgent.Count() + normal.Count(), c.posted < 0 ? 0 : 1);
    if (c.posted >= 0) {
      const CAgentMsg* m = c.posted ? urgent.Front() : normal.Front();
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->type, kMsgAttack);
      EXPECT_EQ(m->sender, agent->Mailbox());
    }
    EXPECT_EQ(agent->WaitingTasks().size(), c.task ? 1u : 0u);
  }
}

TEST_F(OrderAgentKindsTest, AnAttackOrderMakesOneTaskPerTargetAndBringsItsActor) {
  struct Case {
    float priority, expected;
  };
  const Case cases[] = {{0.0f, 8.0f}, {1.0f, 8.0f}, {5.0f, 5.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.priority);
    UseMode(0);
    auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
    attack->SetPriority(8.0f);
    CAgentNode* target = Object(kWorker, 70, 70)->mailbox.get();
    CGroupAgent* actor = Group(2);
    CAttackMsg order(target, actor->Mailbox(), 1, c.priority);
    attack->HandleMessage(order);
    CGroupTask* task = OnlyTask(attack);
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->GetTarget(), target);
    // Taken whole: the priority drops by 0.3 a unit.
    EXPECT_FLOAT_EQ(task->priority, c.expected - 0.6f);
    EXPECT_EQ(actor->currentTask, task);
    EXPECT_EQ(actor->Parent(), attack);
    EXPECT_EQ(Queued(actor), std::vector<int>{kMsgAttack});
    // The same order again changes nothing; a plain (not urgent) one is ignored.
    attack->HandleMessage(order);
    CAttackMsg plain(Object(kWorker, 1, 1)->mailbox.get(), nullptr, 0, 0.0f);
    attack->HandleMessage(plain);
    EXPECT_EQ(OnlyTask(attack), task);
  }
  // In a clan that splits and merges, a unit is attacked as its group.
  UseMode(2);
  auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  CGroupAgent* enemies = Group(2, 80, 80, Hold());
  CAttackMsg onUnit(enemies->FirstMember()->Mailbox(), nullptr, 1, 0.0f);
  attack->HandleMessage(onUnit);
  ASSERT_NE(OnlyTask(attack), nullptr);
  EXPECT_EQ(OnlyTask(attack)->GetTarget(), enemies->Mailbox());
}

TEST_F(OrderAgentKindsTest, GatheringOrdersFindTheirTaskByTargetOrPoint) {
  auto* gather = Agent<CKind45Agent>(kOrderKind45);
  CGroupAgent* enemies = Group(3, 80, 80, Hold());
  CGroupTaskMsg around(enemies->FirstMember()->Mailbox(), nullptr, 40, 4.0f);
  gather->HandleMessage(around);
  CGroupTask* onTarget = gather->FindTaskByTarget(enemies->Mailbox());  // a unit stands for its group
  ASSERT_NE(onTarget, nullptr);
  EXPECT_EQ(onTarget->Needed(), 6);
  auto atPoint = CGroupTaskMsg::InitAt(20, 30, nullptr, 0, 0.0f);
  gather->HandleMessage(*atPoint);
  CGroupTask* point = gather->FindTaskByPoint(20, 30);
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->Wanted(), 1000);
  EXPECT_EQ(point->priority, gather->GetPriority());
  auto again = CGroupTaskMsg::InitAt(20, 30, nullptr, 5, 7.0f);
  gather->HandleMessage(*again);
  EXPECT_EQ(gather->FindTaskByPoint(20, 30), point);
  EXPECT_EQ(point->priority, 7.0f);
  EXPECT_EQ(gather->WaitingTasks().size(), 2u);
}

TEST_F(OrderAgentKindsTest, WorkOrdersMakeATaskPerGroupUnlessTheGroupWorksThereAlready) {
  auto* work = Agent<CKind27Agent>(kOrderKind27);
  work->SetPriority(15.0f);
  CAgentNode* target = Object(150, 70, 70)->mailbox.get();
  CAgentNode* source = Object(151, 90, 90)->mailbox.get();
  CGroupAgent* first = Group(1);
  CGroupAgent* second = Group(1, 44, 44);
  CMsgType27 byFirst(target, 0.0f, first->Mailbox(), source);
  CMsgType27 bySecond(target, 0.0f, second->Mailbox(), source);
  work->HandleMessage(byFirst);
  work->HandleMessage(bySecond);
  EXPECT_EQ(work->WaitingTasks().size(), 2u);
  EXPECT_EQ(work->Registered(), (std::list<CAgentNode*>{source}));  // once
  auto* task = dynamic_cast<CKind27Task*>(work->WaitingTasks().front());
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->Needed(), 9);
  EXPECT_EQ(task->AlternativeTarget(), source);
  work->HandleMessage(byFirst);  // already working there: the same task
  EXPECT_EQ(work->WaitingTasks().size(), 2u);
  EXPECT_EQ(task->Groups().size(), 1u);
  // The source gone ends the tasks it fed; their groups are free again.
  objects[objects.size() - 1 - 2].reset();  // the source object (groups came after it)
  EXPECT_TRUE(work->WaitingTasks().empty());
  EXPECT_TRUE(work->Registered().empty());
  EXPECT_EQ(first->currentTask, nullptr);
  EXPECT_EQ(second->currentTask, nullptr);
}

TEST_F(OrderAgentKindsTest, GroupReportsOfWorkGoBackToTheTargetOrToTheSource) {
  auto* work = Agent<CKind27Agent>(kOrderKind27);
  CAgentNode* target = Object(150, 70, 70)->mailbox.get();
  CAgentNode* source = Object(151, 90, 90)->mailbox.get();
  CGroupAgent* group = Group(1);
  CMsgType27 order(target, 0.0f, group->Mailbox(), source);
  work->HandleMessage(order);
  group->Mailbox()->UrgentQueue().Free();
  CMsgType31 done(group->Mailbox());
  work->HandleMessage(done);
  EXPECT_EQ(Queued(group), std::vector<int>{kMsgType27});  // once more at the target
  CMsgType32 exhausted(group->Mailbox());
  work->HandleMessage(exhausted);
  ASSERT_EQ(Queued(work), std::vector<int>{kMsgType28});
  auto* regist = static_cast<const CMsgType28*>(work->Mailbox()->UrgentQueue().Front());
  EXPECT_EQ(regist->Node(), source);
  EXPECT_EQ(regist->sender, group->Mailbox());
}

TEST_F(OrderAgentKindsTest, SubdueOrdersKeepOneTaskPerTarget) {
  auto* subdue = Agent<CSubdueOrderAgent>(kOrderSubdue);
  CAgentNode* target = Object(kWorker, 70, 70)->mailbox.get();
  CSubdueMsg order(target, nullptr);
  subdue->HandleMessage(order);
  CGroupTask* task = OnlyTask(subdue);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->priority, 20.0f);
  EXPECT_EQ(task->Wanted(), 1000);
  subdue->HandleMessage(order);
  EXPECT_EQ(OnlyTask(subdue), task);
  EXPECT_EQ(task->priority, 15.0f);
  CSubdueMsg none(nullptr, nullptr);
  subdue->HandleMessage(none);
  EXPECT_EQ(OnlyTask(subdue), task);
}

TEST_F(OrderAgentKindsTest, AUnitReportSplitsAWorkingGroupIntoSingles) {
  for (int32_t kind : {kOrderKind27, kOrderSubdue}) {
    SCOPED_TRACE(kind);
    UseMode(0);
    COrderAgent* agent = clan->MakeOrderAgent(kind);
    CAgentNode* target = Object(kWorker, 70, 70)->mailbox.get();
    CGroupAgent* group = Group(3, 40, 40, agent);
    CGroupTask* task = kind == kOrderSubdue ? static_cast<CGroupTask*>(new CSubdueTask(agent, target, 0))
                                            : new CKind27Task(agent, target, nullptr);
    agent->AddWaitingTask(task);
    task->AddGroup(group);
    CUnitReportMsg report(0, group->Mailbox());
    agent->HandleMessage(report);
    EXPECT_EQ(agent->MemberCount(), 3);
    for (CAgent* g : agent->Members()) {
      EXPECT_EQ(g->MemberCount(), 1);
      EXPECT_EQ(static_cast<CGroupAgent*>(g)->currentTask, task);
    }
    EXPECT_EQ(task->Groups().size(), 3u);
  }
}

TEST_F(OrderAgentKindsTest, GroupsAreGivenAwayNearestFirstUntilTheRequestIsMet) {
  UseMode(2);
  auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  CAttackTask task(attack, Object(kFighter, 100, 100, 25)->mailbox.get());  // needs trunc(1.2 x 25) = 30
  CGroupAgent* far = Group(2, 10, 10);
  CGroupAgent* near = Group(2, 90, 90);
  CGroupAgent* middle = Group(1, 60, 60);
  CMsgType34 request(&task, 5.0f);
  std::unique_ptr<CMsgType36> answer = Hold()->SelectGroupsFor(request);
  ASSERT_NE(answer, nullptr);
  std::vector<CAgent*> taken;
  for (const auto& c : answer->candidates) taken.push_back(c.group);
  EXPECT_EQ(taken, (std::vector<CAgent*>{near, middle}));  // 20, then 10: met
  EXPECT_EQ(answer->sender, Hold()->Mailbox());
  (void)far;
  // Nothing needed: nothing given, groups or not.
  task.AddGroup(Group(3, 95, 95));
  EXPECT_EQ(task.Needed(), 0);
  EXPECT_EQ(Hold()->SelectGroupsFor(request), nullptr);
}

TEST_F(OrderAgentKindsTest, AWaitingTaskTakesTheAgentsIdleGroupsThenActsAndAsksForMore) {
  auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  attack->SetPriority(8.0f);
  CGroupAgent* near = Group(2, 60, 50, attack);
  CGroupAgent* far = Group(1, 90, 90, attack);
  CGroupAgent* busy = Group(1, 50, 50, attack);
  auto* other = new CAttackTask(attack, Object(kWorker, 50, 52)->mailbox.get());
  attack->AddWaitingTask(other);
  other->AddGroup(busy);
  auto* task = new CAttackTask(attack, Object(kWorker, 60, 60)->mailbox.get());  // needs 22 strength
  attack->AddWaitingTask(task);
  attack->Update();
  // Both tasks became active. The idle groups, reserved first by the other
  // task, went to the new one whose target is nearer to them; the busy
  // group stayed with its own nearer target.
  EXPECT_EQ(attack->ActiveTasks(), (std::list<CGroupTask*>{other, task}));
  EXPECT_EQ(task->Groups(), (std::list<CAgent*>{near, far}));  // member order
  EXPECT_EQ(busy->currentTask, other);
  EXPECT_EQ(near->offeredTask, nullptr);
  EXPECT_EQ(task->AssignedStrength(), 30);
  // Still short of 10 units: its request waits at the clan.
  ASSERT_FALSE(clan->Requests().empty());
  EXPECT_EQ(clan->Requests().back()->Task(), task);
}

TEST_F(OrderAgentKindsTest, AComputerClansAttackDrawsAGroupFromTheHoldingAgentAndLetsItGoWhenTheTargetDies) {
  UseMode(2);
  CGroupAgent* home = Group(3, 40, 40);
  CGameObject* enemy = Object(kFighter, 60, 60);  // strength 10: 12 wanted
  CAttackMsg order(enemy->mailbox.get(), nullptr, 1, 0.0f);
  // The clan's part of a tick, then the attack agent's, before any group's
  // (without a world nobody is hostile, and groups drop such targets).
  clan->HandleMessage(order);
  auto* attack = clan->FindOrderAgent(kOrderAttack);
  ASSERT_NE(attack, nullptr);
  EXPECT_EQ(attack->GetPriority(), 8.0f);
  ASSERT_EQ(clan->Requests().size(), 1u);
  clan->Update();  // the holding agent offers its group; the request outbids it
  EXPECT_EQ(attack->Offered(), (std::list<CAgent*>{home}));
  attack->Update();
  ASSERT_EQ(attack->ActiveTasks().size(), 1u);
  CGroupTask* task = attack->ActiveTasks().front();
  // Two units (10 each) leave the holding group in a group of their own.
  ASSERT_EQ(attack->MemberCount(), 1);
  auto* fighters = static_cast<CGroupAgent*>(attack->Members().front());
  EXPECT_EQ(fighters->MemberCount(), 2);
  EXPECT_EQ(home->MemberCount(), 1);
  EXPECT_EQ(home->Parent(), Hold());
  EXPECT_EQ(fighters->currentTask, task);
  EXPECT_EQ(Queued(fighters), std::vector<int>{kMsgAttack});
  EXPECT_EQ(task->AssignedStrength(), 20);
  EXPECT_TRUE(task->IsSatisfied());
  EXPECT_TRUE(clan->Requests().empty());
  // The target dies: its task ends and the group goes back to the holding agent.
  objects.erase(std::find_if(objects.begin(), objects.end(), [&](const auto& o) { return o.get() == enemy; }));
  EXPECT_TRUE(attack->ActiveTasks().empty());
  attack->Update();
  EXPECT_EQ(fighters->Parent(), Hold());
  EXPECT_EQ(fighters->currentTask, nullptr);
  EXPECT_EQ(clan->CountUnits(), 3);
}

}  // namespace
