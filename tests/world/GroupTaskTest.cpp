// Group tasks: how many units each kind wants, what it asks the clan for,
// how priorities move as units join and leave, and the order of candidates.
#include <gtest/gtest.h>

#include "behaviour/AgentMessages.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/TaskSupport.h"

using namespace tasktest;

namespace {

class GroupTaskTest : public TaskTree {};

TEST_F(GroupTaskTest, AnAttackTaskCountsStrengthByItsTarget) {
  // The target is a function so that each case creates its object only when its turn comes, not
  // while the table is built.
  struct Case {
    const char* what;
    std::function<CAgentNode*()> target;
    int wanted, needed, missing;
    bool asks;
    // After a group of two units of combat value 10 joined.
    int neededAfter, missingAfter;
    bool asksAfter;
  };
  // Needed drops by the strength that joined, 20, and stops at zero: 22 becomes 2, 560 becomes
  // 540, 12 becomes 0. Missing counts units, not strength, and can reach 0 while strength is still
  // needed, as with the building. Asking does not follow Missing either: most cases go on asking
  // with nothing missing.
  const Case cases[] = {
      {"a plain creature", [&] { return Object(kWorker, 60, 60)->mailbox.get(); }, 10, 22, 1, true, 2, 0, true},
      {"a fighter", [&] { return Object(kFighter, 60, 60)->mailbox.get(); }, 12, 12, 1, true, 0, 0, true},
      {"a building", [&] { return Object(150, 60, 60, 200)->mailbox.get(); }, 320, 560, 8, true, 540, 0, true},
      {"a boat", [&] { return Object(60, 60, 60, 200)->mailbox.get(); }, 320, 560, 8, true, 540, 0, true},
      {"a group of three", [&] { return Group(3, 60, 60, Hold())->Mailbox(); }, 36, 36, 1, true, 16, 1, true},
      {"a lone unit agent",
       [&] {
         // The same kind of creature as in the first case, but reached through its agent's
         // mailbox: the task wants 12 instead of 10, needs 12 instead of 22, and stops asking once
         // the two units have joined.
         auto* unit = new CUnitAgent(Object(kWorker, 60, 60));
         units.emplace_back(unit);
         return unit->Mailbox();
       },
       12, 12, 1, true, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    COrderAgent* attack = Agent<CAttackOrderAgent>(kOrderAttack);
    auto* task = new CAttackTask(attack, c.target());
    attack->AddWaitingTask(task);
    EXPECT_EQ(task->Wanted(), c.wanted);
    EXPECT_EQ(task->Needed(), c.needed);
    EXPECT_EQ(task->Missing(), c.missing);
    EXPECT_EQ(task->MakeRequest() != nullptr, c.asks);
    task->AddGroup(Group(2));
    EXPECT_EQ(task->AssignedStrength(), 20);
    EXPECT_EQ(task->Needed(), c.neededAfter);
    EXPECT_EQ(task->Missing(), c.missingAfter);
    EXPECT_EQ(task->MakeRequest() != nullptr, c.asksAfter);
    attack->RemoveTask(task);
  }
  // Without a target the task wants and asks nothing and counts satisfied.
  CAttackTask none(Agent<CAttackOrderAgent>(kOrderAttack), nullptr);
  // With no target all three figures are zero, so their sum is checked in one go.
  EXPECT_EQ(none.Wanted() + none.Needed() + none.Missing(), 0);
  EXPECT_EQ(none.MakeRequest(), nullptr);
  EXPECT_TRUE(none.IsSatisfied());
  EXPECT_EQ(none.GetPriority(), 1.0f);
}

TEST_F(GroupTaskTest, AnAttackTasksPriorityIsSharedOutOverTheTargetsHealth) {
  COrderAgent* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  CGroupAgent* enemies = Group(2, 60, 60, Hold());
  // Two members with 50 health each make 100 in total, so a priority of 8 is reported as 8 / 100 =
  // 0.08. The stored priority itself is not changed.
  for (CAgent* m : enemies->Members()) m->Mailbox()->Owner()->life = 50;
  CAttackTask onGroup(attack, enemies->Mailbox());
  onGroup.priority = 8.0f;
  EXPECT_FLOAT_EQ(onGroup.GetPriority(), 0.08f);
  CAttackTask onDead(attack, Object(kFighter, 1, 1, 0)->mailbox.get());
  onDead.priority = 8.0f;
  EXPECT_EQ(onDead.GetPriority(), 8.0f);  // no health left: not divided by zero
}

TEST_F(GroupTaskTest, PrioritiesFallAsUnitsJoinAndRiseOnlyAboveTwoAsTheyLeave) {
  struct Case {
    float start;
    float taken, left;  // a whole group of five taken, then removed
  };
  // Each unit taken costs 0.3, so five cost 1.5: 4 falls to 2.5 and 1 to -0.5. On removal the 1.5
  // comes back only if the priority is above two, so 2.5 returns to 4 while -0.5 stays. A priority
  // of 0 is left alone both ways.
  const Case whole[] = {{1.0f, -0.5f, -0.5f}, {4.0f, 2.5f, 4.0f}, {0.0f, 0.0f, 0.0f}};
  for (const Case& c : whole) {
    SCOPED_TRACE(c.start);
    COrderAgent* attack = Agent<CAttackOrderAgent>(kOrderAttack);
    auto* task = new CAttackTask(attack, Object(kWorker, 90, 90)->mailbox.get());
    attack->AddWaitingTask(task);
    task->priority = c.start;
    CGroupAgent* five = Group(5);
    task->AddGroup(five);
    // Joining a task also moves the group under the task's order agent.
    EXPECT_EQ(five->Parent(), attack);
    EXPECT_FLOAT_EQ(task->priority, c.taken);
    EXPECT_TRUE(task->RemoveGroup(five));
    EXPECT_FLOAT_EQ(task->priority, c.left);
    // The group has already left, so a second removal reports false and must not raise the
    // priority again.
    EXPECT_FALSE(task->RemoveGroup(five));
    attack->RemoveTask(task);
  }
  // Units moved one by one (a gathering of two in a clan that splits
  // groups): 0.3 each, or -0.3 from 0 and below.
  const std::pair<float, float> single[] = {{1.0f, 0.4f}, {-0.3f, -0.3f}, {0.0f, -0.3f}};
  // Two units move, so 1 becomes 1 - 2 * 0.3 = 0.4. From 0 or below the value is set to -0.3
  // rather than lowered per unit: 0 ends at -0.3, not -0.6.
  for (auto [start, after] : single) {
    SCOPED_TRACE(start);
    UseMode(1);
    COrderAgent* gather = Agent<CKind45Agent>(kOrderKind45);
    auto* task = new CKind45Task(gather, 30, 30, 2);
    gather->AddWaitingTask(task);
    task->priority = start;
    CGroupAgent* five = Group(5);
    task->AddGroup(five);
    EXPECT_FLOAT_EQ(task->priority, after);
    // Only the two units asked for leave the group of five. They form one group on the task's
    // list, and the remaining three stay together in the old one.
    ASSERT_EQ(task->Groups().size(), 1u);
    EXPECT_EQ(task->Groups().front()->MemberCount(), 2);
    EXPECT_EQ(five->MemberCount(), 3);
    EXPECT_EQ(task->MemberTotal(), 2);
  }
}

TEST_F(GroupTaskTest, ATaskTellsTheClanOnceWhenItBecomesSatisfied) {
  COrderAgent* gather = Agent<CKind45Agent>(kOrderKind45);
  auto* task = new CKind45Task(gather, 30, 30, 3);
  gather->AddWaitingTask(task);
  // Recounting an unsatisfied task files its request with the clan. The task remembers it in
  // pendingRequest, which is cleared when the request is withdrawn.
  task->Recount();
  ASSERT_EQ(clan->Requests().size(), 1u);
  EXPECT_NE(task->pendingRequest, nullptr);
  task->AddGroup(Group(2));
  EXPECT_EQ(clan->Requests().size(), 1u);  // one short still
  task->AddGroup(Group(1));
  EXPECT_TRUE(task->IsSatisfied());
  EXPECT_TRUE(clan->Requests().empty());
  EXPECT_EQ(task->pendingRequest, nullptr);
  // Already satisfied: a further group tells nothing.
  CMsgType34 again(task, 1.0f, gather->Mailbox());
  // This request is put in by hand as a marker. If the next group made the task report again, the
  // clan would drop it and the count would be 0 instead of 1.
  clan->HandleMessage(again);
  task->AddGroup(Group(1));
  EXPECT_EQ(clan->Requests().size(), 1u);
}

TEST_F(GroupTaskTest, GatheringAroundATargetAlwaysAsksForSix) {
  COrderAgent* gather = Agent<CKind45Agent>(kOrderKind45);
  CKind45Task around(gather, Object(kWorker, 10, 10)->mailbox.get());
  // The size has no effect once there is a target: the task still asks for 6, not 40.
  around.size = 40;
  EXPECT_EQ(around.Needed(), 6);
  EXPECT_EQ(around.Wanted(), 6);
  CKind45Task atPoint(gather, 12, 34, 9);
  std::unique_ptr<CMsgType34> request = atPoint.MakeRequest();
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->x, 12);
  EXPECT_EQ(request->y, 34);
  // The point (0, 0) counts as no point at all, so the task is satisfied although nine units were
  // asked for.
  CKind45Task nowhere(gather, 0, 0, 9);
  EXPECT_TRUE(nowhere.IsSatisfied());
  CSubdueTask subdue(Agent<CSubdueOrderAgent>(kOrderSubdue), Object(kWorker, 1, 1)->mailbox.get(), 0);
  EXPECT_EQ(subdue.Wanted(), 1000);
}

TEST_F(GroupTaskTest, CandidatesComeLargestScoreFirstEqualOnesInOfferingOrder) {
  COrderAgent* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  CAttackTask task(attack, Object(kWorker, 50, 50)->mailbox.get());
  // An attack scores a group by its squared distance from the target at (50, 50): far is 30 cells
  // off and scores 900, middle is 20 off and scores 400. The largest comes first, so the farthest
  // group leads. The two at 100 keep the order they were offered in.
  CGroupAgent* near = Group(1, 50, 60);    // 100
  CGroupAgent* far = Group(1, 50, 80);     // 900
  CGroupAgent* twin = Group(1, 60, 50);    // 100
  CGroupAgent* middle = Group(1, 70, 50);  // 400
  CGroupTask::Candidates list;
  for (CAgent* g : {static_cast<CAgent*>(near), static_cast<CAgent*>(far), static_cast<CAgent*>(twin),
                    static_cast<CAgent*>(middle)})
    task.Offer(g, list);
  std::vector<CAgent*> order;
  for (const auto& c : list) order.push_back(c.group);
  EXPECT_EQ(order, (std::vector<CAgent*>{far, middle, near, twin}));
  EXPECT_EQ(list.front().score, 900.0f);

  COrderAgent* gather = Agent<CKind45Agent>(kOrderKind45);
  CKind45Task a(gather, 30, 30, 10);
  CGroupTask::Candidates equal;
  // By distance from (30, 30) far would lead with 2900 against 2000 and 1300. The list keeps the
  // offering order instead, so a gathering at a point scores these groups alike.
  for (CAgent* g : {static_cast<CAgent*>(middle), static_cast<CAgent*>(near), static_cast<CAgent*>(far)})
    a.Offer(g, equal);
  order.clear();
  for (const auto& c : equal) order.push_back(c.group);
  EXPECT_EQ(order, (std::vector<CAgent*>{middle, near, far}));
}

TEST_F(GroupTaskTest, AGroupOnAStrongerTaskIsNotOffered) {
  COrderAgent* attack = Agent<CAttackOrderAgent>(kOrderAttack);
  COrderAgent* gather = Agent<CKind45Agent>(kOrderKind45);
  auto* fighter = new CAttackTask(attack, Object(kFighter, 50, 50)->mailbox.get());  // dangerous: strong
  auto* plain = new CAttackTask(attack, Object(kWorker, 52, 50)->mailbox.get());
  attack->AddWaitingTask(fighter);
  attack->AddWaitingTask(plain);
  CGroupAgent* busy = Group(2, 40, 40);
  fighter->AddGroup(busy);
  // Shared by all four offers below. It has to stay empty through the first three, so the final
  // size of 1 can come only from the last.
  CGroupTask::Candidates list;
  fighter->Offer(busy, list);  // its own task
  plain->Offer(busy, list);    // a strong task of the same kind holds it
  EXPECT_TRUE(list.empty());
  // Gathering takes only groups whose tasks are worth no more than its own.
  auto* low = new CKind45Task(gather, 30, 30, 10);
  gather->AddWaitingTask(low);
  low->priority = 0.1f;
  low->Offer(busy, list);
  EXPECT_TRUE(list.empty());
  // Raising the gathering's own priority above that of the attack is all it takes for the same
  // busy group to be accepted.
  low->priority = 100.0f;
  low->Offer(busy, list);
  EXPECT_EQ(list.size(), 1u);
}

TEST_F(GroupTaskTest, AWorkTaskWithoutSourceKeepsItsGroupsYetNoneIsLeftBoundToIt) {
  auto* work = Agent<CKind27Agent>(kOrderKind27);
  auto* task = new CKind27Task(work, Object(150, 70, 70)->mailbox.get(), nullptr);
  work->AddWaitingTask(task);
  CGroupAgent* a = Group(2);
  CGroupAgent* b = Group(1);
  task->AddGroup(a);
  task->AddGroup(a);  // given again: listed and counted once
  task->AddGroup(b);
  EXPECT_EQ(task->Groups(), (std::list<CAgent*>{a, b}));
  EXPECT_EQ(task->MemberTotal(), 3);
  // The second AddGroup left the list and the total alone but still posted its message, so two are
  // queued.
  EXPECT_EQ(Queued(a), (std::vector<int>{kMsgType27, kMsgType27}));
  // Without a source the task does not give a group up...
  EXPECT_FALSE(task->RemoveGroup(a));
  EXPECT_EQ(a->currentTask, task);
  // ...but a group taken away from outside (a move, a new order agent) is
  // dropped from its list.
  clan->AddGroupAgent(a);
  // Moving the group clears both sides of the link, the task's list and the group's currentTask.
  // The total falls from 3 to 1.
  EXPECT_EQ(task->Groups(), (std::list<CAgent*>{b}));
  EXPECT_EQ(a->currentTask, nullptr);
  EXPECT_EQ(task->MemberTotal(), 1);
  // A task whose target is cleared lets every group go and ends.
  task->SetTarget(nullptr);
  work->RemoveTask(task);
  EXPECT_TRUE(work->WaitingTasks().empty());
  // The group outlives the task, so it must not keep a pointer to it.
  EXPECT_EQ(b->currentTask, nullptr);
}

TEST_F(GroupTaskTest, OnlyAClanThatSplitsCountsTheUnitsItsTargetedTasksMiss) {
  for (int mode : {0, 2}) {
    SCOPED_TRACE(mode);
    UseMode(mode);
    auto* attack = Agent<CAttackOrderAgent>(kOrderAttack);
    attack->AddWaitingTask(new CAttackTask(attack, Object(kWorker, 70, 70)->mailbox.get()));
    attack->AddWaitingTask(new CAttackTask(attack, Object(150, 80, 80, 100)->mailbox.get()));
    auto* gather = Agent<CKind45Agent>(kOrderKind45);
    gather->AddWaitingTask(new CKind45Task(gather, 20, 20, 5));  // no target: not counted
    // In mode 2 the attack on the creature misses 1 and the one on the building 8, which makes 9.
    // Counting the gathering's five as well would give 14. In mode 0 the sum is 0 whatever the
    // tasks miss.
    EXPECT_EQ(clan->SumMemberCounts(), mode == 2 ? 1 + 8 : 0);
  }
}

}  // namespace
