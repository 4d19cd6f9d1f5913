// The army watch: which hostile objects it watches, how often it reports
// them, and how the army goal moves its units into the settlement's agent.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/AiArmy.h"
#include "ai/AiDefence.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"
#include "tests/ai/AiWorldFixture.h"
#include "tests/world/GroupSupport.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/WorldBuilder.h"

namespace {

// Clan 1 is a computer clan with one settlement at (kCentre, kCentre),
// radius 20; clan 2 is neutral to it.
class AiArmyTest : public aitest::ClanWorldTest {
 protected:
  // The clans come first, then clan 1's controller, then the settlement, from which watch and goal
  // are fetched. A fatal assertion only returns from the helper it stands in, so the
  // ASSERT_NO_FATAL_FAILURE wrappers are what stops the setup when a helper fails.
  void SetUp() override {
    ClanWorldTest::SetUp();
    for (int c : {1, 2}) ASSERT_NO_FATAL_FAILURE(AddClan(c, 2));
    world->CreateClanController(1);
    ASSERT_NO_FATAL_FAILURE(Settle());
    ASSERT_EQ(settlement->CentreX(), kCentre);
    ASSERT_EQ(settlement->Radius(), 20);
    watch = settlement->ArmyWatch();
    goal = static_cast<CArmyGoal*>(settlement->GetArmyWatchGoal());
    ASSERT_NE(goal, nullptr);
    ASSERT_NE(watch->GetAgent(), nullptr);
  }
  CGameObject* Place(int type, int x, int y, int clan = 2) { return ClanWorldTest::Place(type, x, y, clan); }
  // Counts the kMsgType48 messages waiting in either queue of the watch agent's mailbox. It only
  // reads, so a report is counted again by later calls for as long as it lies in the queue.
  int GoneReports() const {
    int n = 0;
    for (const auto* q : {&watch->GetAgent()->Mailbox()->UrgentQueue(), &watch->GetAgent()->Mailbox()->NormalQueue()})
      for (const auto& m : q->Messages()) n += m->type == kMsgType48;
    return n;
  }

  CAiArmyWatch* watch = nullptr;
  CArmyGoal* goal = nullptr;
};

// The rows close in on each limit from both sides: with radius 20 the fighter is taken at 34 and
// not at 36, the worker at 20 and not at 21.
TEST_F(AiArmyTest, ReachDependsOnWhetherTheUnitIsDangerous) {
  // Type 1 is a fighter (a combatant category), type 4 a worker. The
  // settlement's own look-around covers its radius only: farther threats
  // come in as attackers.
  grouptest::CategoryTypes tags;
  const struct Case {
    const char* what;
    int type, dx;
    bool watched;
  } cases[] = {
      {"fighter 14 outside the radius", 1, 34, true},
      {"fighter 16 outside the radius", 1, 36, false},
      {"worker on the radius", 4, 20, true},
      {"worker 1 outside the radius", 4, 21, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The offset is laid along y with x at the centre, so it is the whole distance from the
    // settlement's centre.
    CGameObject* o = Place(c.type, kCentre, kCentre + c.dx);
    ASSERT_NE(o, nullptr);
    // The goal is shared by all rows and its count keeps growing, so each row compares against its
    // own starting value.
    const int before = goal->ReportCount();
    watch->AddUnitThreat(o->mailbox.get());
    EXPECT_EQ(goal->ReportCount() - before, c.watched ? 1 : 0);
    watch->AddUnitThreat(o->mailbox.get());
    EXPECT_EQ(goal->ReportCount() - before, c.watched ? 1 : 0) << "already new: ignored";
    // Two of the rows leave a watched threat behind. Their objects must be gone before the Watch
    // call below, which expects a single unit in the list.
    world->DeleteObject(o, 1);
  }
  // Inside the radius the turn itself finds it.
  CGameObject* o = Place(4, kCentre - 10, kCentre);
  watch->Watch();
  ASSERT_EQ(watch->Units().size(), 1u);
  EXPECT_EQ(watch->Units().front()->Node(), o->mailbox.get());
}

// Each Watch reports a visible threat again, while the list keeps one entry for it. The gone
// message is sent once, on the turn that drops the entry.
TEST_F(AiArmyTest, AThreatSeenTwiceIsReportedTwiceAndGoneOnce) {
  CGameObject* o = Place(WorldInstall::kSmallCreature, kCentre + 5, kCentre + 5);
  ASSERT_NE(o, nullptr);
  watch->Watch();
  watch->Watch();
  EXPECT_EQ(goal->ReportCount(), 2);
  EXPECT_EQ(watch->Units().size(), 1u);
  EXPECT_EQ(GoneReports(), 0);
  o->clan = 1;  // now a friend: no longer seen
  watch->Watch();
  EXPECT_TRUE(watch->Units().empty());
  EXPECT_EQ(GoneReports(), 1);
  // The list is already empty, so another turn has nothing to report gone, and the former enemy
  // raises no new threat report either.
  watch->Watch();
  EXPECT_EQ(GoneReports(), 1);
  EXPECT_EQ(goal->ReportCount(), 2);
}

// The animal stands as close to the centre as the creature, 3 away on the other side, so distance
// cannot be what keeps it off the list.
TEST_F(AiArmyTest, AnimalsAndForgottenThreatsAreNotReported) {
  Place(WorldInstall::kAnimal, kCentre + 3, kCentre);
  CGameObject* o = Place(WorldInstall::kSmallCreature, kCentre - 3, kCentre);
  watch->Watch();
  ASSERT_EQ(watch->Units().size(), 1u);
  // Forgetting takes the entry out at once, without waiting for the next Watch.
  settlement->ForgetThreat(o->mailbox.get());
  EXPECT_TRUE(watch->Units().empty());
  EXPECT_EQ(GoneReports(), 0) << "forgetting reports nothing";
  // A threat whose object died is dropped without a report of its own.
  watch->Watch();
  world->DeleteObject(o, 1);
  ASSERT_EQ(watch->Units().size(), 1u);
  // The entry outlives its object, with a null node, until the next Watch removes it. Code that
  // walks Units between turns has to expect that null.
  EXPECT_EQ(watch->Units().front()->Node(), nullptr);
  watch->Watch();
  EXPECT_TRUE(watch->Units().empty());
  EXPECT_EQ(GoneReports(), 0);
}

// One Update passes the unit right through the goal: it ends in neither Arriving nor Working, has
// left the settlement and hangs under the watch's agent, yet its goal pointer still names the army
// goal.
TEST_F(AiArmyTest, TheArmyGoalMovesItsUnitsIntoTheSettlementsAgent) {
  CGameObject* o = Place(WorldInstall::kSmallCreature, kCentre, kCentre, 1);
  ASSERT_NE(o, nullptr);
  auto* unit = new CAiUnit(o->mailbox.get());  // the mailbox owns it
  unit->SetController(ctrl);
  // Filed with the settlement first, so that the null Settlement() further down shows the unit was
  // taken out again.
  settlement->AddUnit(unit);
  goal->AddUnit(unit);
  goal->Update();
  EXPECT_TRUE(goal->Arriving().empty());
  EXPECT_TRUE(goal->Working().empty());
  EXPECT_EQ(unit->goal, goal);
  EXPECT_EQ(unit->Settlement(), nullptr);
  ASSERT_NE(o->mailbox->Agent(), nullptr);
  EXPECT_EQ(o->mailbox->Agent()->GetRoot(), watch->GetAgent());
  // After the refresh the settlement's own figure agrees with the goal's: a unit that was handed
  // on still counts as assigned.
  settlement->RefreshArmyCounts();
  EXPECT_EQ(settlement->ArmyAssigned(), 1);
  EXPECT_EQ(goal->Assigned(), 1);
  EXPECT_EQ(goal->Wanted(), settlement->ArmyWanted());
  // The record goes with its object; the goal forgets it.
  world->DeleteObject(o, 1);
  EXPECT_TRUE(goal->Handed().empty());
}

// Follows one defence from start to end: the attack takes the unit out of its settlement into a
// goal with an agent of its own, a notice ends that goal, and the unit returns to the settlement
// without goal or agent.
TEST_F(AiArmyTest, AnAttackedWorkerDefendsItselfAndThenGoesHome) {
  auto* computer = static_cast<CComputerPlayer*>(ctrl);
  CGameObject* o = Place(WorldInstall::kSmallCreature, kCentre + 2, kCentre, 1);
  CGameObject* enemy = Place(WorldInstall::kSmallCreature, kCentre + 4, kCentre);
  auto* unit = new CAiUnit(o->mailbox.get());  // the mailbox owns it
  computer->AddUnit(unit);
  ASSERT_EQ(unit->Settlement(), settlement);

  // The same attack is reported twice on purpose; the second call must find the goal made by the
  // first.
  computer->AdoptObject(unit, enemy->mailbox.get());
  computer->AdoptObject(unit, enemy->mailbox.get());
  ASSERT_EQ(computer->DefenceGoals().size(), 1u) << "one goal per unit";
  // This local hides the fixture's army goal: from here on, goal is the unit's defence goal.
  CAgentTickGoal* goal = computer->FindDefenceGoal(unit);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(unit->goal, goal);
  EXPECT_EQ(unit->Settlement(), nullptr);
  EXPECT_EQ(goal->HomeX(), kCentre);
  ASSERT_NE(o->mailbox->Agent(), nullptr);
  EXPECT_EQ(o->mailbox->Agent()->GetRoot(), goal->Agent());

  // A notice before the first update is ignored; after it, the goal ends.
  goal->OnUnitNotice(unit);
  computer->RunGoals();
  ASSERT_EQ(computer->DefenceGoals().size(), 1u);
  goal->OnUnitNotice(unit);
  // This run takes the goal off the list, so the checks that follow ask the unit and the
  // controller and leave the local pointer alone.
  computer->RunGoals();
  EXPECT_TRUE(computer->DefenceGoals().empty());
  EXPECT_EQ(unit->goal, nullptr);
  EXPECT_EQ(o->mailbox->Agent(), nullptr);
  EXPECT_EQ(unit->Settlement(), settlement) << "filed again";

  // A goal whose unit died ends at its next update.
  computer->AdoptObject(unit, enemy->mailbox.get());
  ASSERT_EQ(computer->DefenceGoals().size(), 1u);
  // The unit's record goes with the object, so unit must not be read after this line.
  world->DeleteObject(o, 1);
  computer->RunGoals();
  EXPECT_TRUE(computer->DefenceGoals().empty()) << "a goal without its unit ends";
}

// The second attacker joins the defence already running: goal and unit agent stay the same, and
// the attack order's targets grow from {first} to {first, second}.
TEST_F(AiArmyTest, ASecondAttackOnADefenderOnlySendsTheAttackOrder) {
  auto* computer = static_cast<CComputerPlayer*>(ctrl);
  CGameObject* o = Place(WorldInstall::kSmallCreature, kCentre + 2, kCentre, 1);
  CGameObject* first = Place(WorldInstall::kSmallCreature, kCentre + 4, kCentre);
  CGameObject* second = Place(WorldInstall::kSmallCreature, kCentre, kCentre + 4);
  auto* unit = new CAiUnit(o->mailbox.get());  // the mailbox owns it
  computer->AddUnit(unit);
  // The attackers the defence goal's tree was told to fight.
  auto targets = [&](CAgentTickGoal* g) {
    std::vector<CAgentNode*> nodes;
    // Without a goal, an agent or an attack order the list comes back empty, so a missing link
    // fails the comparison and is not dereferenced.
    COrderAgent* attack = g && g->Agent() ? g->Agent()->FindOrderAgent(kOrderAttack) : nullptr;
    if (!attack) return nodes;
    // Active tasks are listed ahead of waiting ones, and the expected {first, second} relies on
    // that order.
    for (const auto* list : {&attack->ActiveTasks(), &attack->WaitingTasks()})
      for (CGroupTask* t : *list) nodes.push_back(t->GetTarget());
    return nodes;
  };
  computer->AdoptObject(unit, first->mailbox.get());
  CAgentTickGoal* goal = computer->FindDefenceGoal(unit);
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(targets(goal), std::vector<CAgentNode*>{first->mailbox.get()});
  CAgent* tree = o->mailbox->Agent();
  computer->AdoptObject(unit, second->mailbox.get());
  EXPECT_EQ(computer->DefenceGoals().size(), 1u);
  EXPECT_EQ(computer->FindDefenceGoal(unit), goal) << "no second goal";
  EXPECT_EQ(o->mailbox->Agent(), tree) << "no second unit agent";
  EXPECT_EQ(targets(goal), (std::vector<CAgentNode*>{first->mailbox.get(), second->mailbox.get()}));

  // A unit of the army is left to its army.
  CGameObject* soldierObject = Place(WorldInstall::kSmallCreature, kCentre, kCentre - 2, 1);
  auto* soldier = new CAiUnit(soldierObject->mailbox.get());
  computer->AddUnit(soldier);
  // The local goal above hides the fixture's member, hence this-> for the army goal.
  this->goal->AddUnit(soldier);
  this->goal->Update();
  ASSERT_EQ(soldier->goal, this->goal);
  // The soldier already has the army goal, so the attack makes no defence goal for it and the
  // count stays at the one held by the first unit.
  computer->AdoptObject(soldier, first->mailbox.get());
  EXPECT_EQ(computer->FindDefenceGoal(soldier), nullptr);
  EXPECT_EQ(computer->DefenceGoals().size(), 1u);
}

TEST_F(AiArmyTest, AnAttackedTransportInTheSettlementMakesItWatchTheAttackingGroup) {
  // Clan 2 as a person's clan: its attacked unit gets a group of its own.
  world->GetClan(2)->kind = 0;
  // Created after the kind is changed, as the test needs the controller of a person's clan.
  world->CreateClanController(2);
  CGameObject* raider = Place(WorldInstall::kSmallCreature, kCentre + 6, kCentre);
  auto* raiderRecord = new CAiUnit(raider->mailbox.get());  // the mailbox owns it
  world->GetClan(2)->controller->AddUnit(raiderRecord);
  // No attacker is given. The call is made for its effect on the raider, which gets an agent whose
  // parent is the group used below.
  world->GetClan(2)->controller->AdoptObject(raiderRecord, nullptr);
  ASSERT_NE(raider->mailbox->Agent(), nullptr);
  CAgent* group = raider->mailbox->Agent()->Parent();
  ASSERT_NE(group, nullptr);
  // The cells are computed before Contains is asked; the assertion then proves that the first
  // row's spot belongs to the settlement.
  settlement->RecomputeCells();
  ASSERT_TRUE(settlement->Contains(kCentre + 2, kCentre + 8));

  const struct Case {
    const char* what;
    int type, x, ai;
    size_t watched;
  } cases[] = {
      {"a mobile building in the settlement", WorldInstall::kBuilding, kCentre + 2, 9, 1},
      {"a transport outside every settlement", WorldInstall::kBuilding, 100, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGameObject* o = Place(c.type, c.x, kCentre + 8, 1);
    if (!o) {
      // An ASSERT would leave the whole test here; this records the failure and lets the next row
      // run.
      ADD_FAILURE() << "not placed";
      continue;
    }
    auto* record = new CAiBuilding(o->mailbox.get(), 3, c.ai);  // the mailbox owns it
    ctrl->AddTransport(record);
    // The hit carries the group's mailbox and is given straight to the record, so no queue has to
    // be worked off before the result is checked.
    CAttackMsg hit(group->Mailbox(), nullptr, 1, 0.0f);
    record->OnMessage(hit);
    EXPECT_EQ(watch->Groups().size(), c.watched);
    // Clears the group watched in the first row, which would otherwise spoil the second row's
    // expected 0.
    watch->ForgetAll();
    world->DeleteObject(o, 1);
  }
}

}  // namespace
