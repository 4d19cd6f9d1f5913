// A settlement drives its army agent as the agent's planner: the agent's
// target point and radius are the settlement's, tasks score from what the
// settlement aims at, an order to subdue without a target goes at it, and
// army units whose agents go return to the settlement. A detached agent
// reads the settlement no more.
#include <gtest/gtest.h>

#include <memory>

#include "ai/AiArmy.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupTaskSeams.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"
#include "tests/ai/AiWorldFixture.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/WorldBuilder.h"

namespace {

// Computer clans 1 and 2, a person's clan 3; clan 1 has one settlement at
// (kCentre, kCentre) whose army agent the controller gave it.
class AiPlannerLinkTest : public aitest::ClanWorldTest {
 protected:
  void SetUp() override {
    ClanWorldTest::SetUp();
    for (int c : {1, 2, 3}) {
      ASSERT_NO_FATAL_FAILURE(AddClan(c, c == 3 ? 0 : 2));
      world->CreateClanController(c);
    }
    ASSERT_NO_FATAL_FAILURE(Settle());
    goal = static_cast<CArmyGoal*>(settlement->GetArmyWatchGoal());
    agent = settlement->GetArmyAgent();
    ASSERT_NE(agent, nullptr);
  }
  CGameObject* Place(int x, int y, int clan) { return ClanWorldTest::Place(WorldInstall::kSmallCreature, x, y, clan); }
  // A unit of the clan with its controller's record.
  CAiUnit* Recorded(CGameObject* o) {
    auto* unit = new CAiUnit(o->mailbox.get());  // the mailbox owns it
    world->GetClan(o->clan)->controller->AddUnit(unit);
    return unit;
  }

  CArmyGoal* goal = nullptr;
  CClanAgent* agent = nullptr;
};

TEST_F(AiPlannerLinkTest, TheArmyAgentReadsTheSettlementAndADetachedOneNoMore) {
  EXPECT_EQ(agent->PlayerAi(), settlement);
  EXPECT_EQ(agent->Mode(), 2);
  agent->SetTarget(7, 9);  // its own point counts only without a planner
  EXPECT_EQ(agent->GetTargetX(), settlement->CentreX());
  EXPECT_EQ(agent->GetTargetY(), settlement->CentreY());
  EXPECT_EQ(agent->GetTargetRadius(), settlement->Radius());
  EXPECT_FALSE(agent->IsNearTarget(kCentre + settlement->Radius() + 6, kCentre));
  EXPECT_TRUE(agent->IsNearTarget(kCentre + settlement->Radius() + 5, kCentre));

  // Another agent takes over: the first one drops its planner.
  CClanAgent second(nullptr, 0);
  settlement->AttachArmyAgent(&second);
  EXPECT_EQ(agent->PlayerAi(), nullptr);
  EXPECT_EQ(agent->GetTargetX(), 7);
  EXPECT_EQ(second.PlayerAi(), settlement);
  settlement->AttachArmyAgent(nullptr);
  EXPECT_EQ(second.PlayerAi(), nullptr);

  // A settlement that goes leaves no planner behind in its agent.
  CClanAgent kept(nullptr, 0);
  {
    CAiSettlement alone(ctrl->WorldAccess(), world->GetClan(1), 1, kCentre, kCentre);
    alone.AttachArmyAgent(&kept);
    ASSERT_EQ(kept.PlayerAi(), &alone);
  }
  EXPECT_EQ(kept.PlayerAi(), nullptr);
  EXPECT_EQ(kept.GetTargetRadius(), 0);
  settlement->AttachArmyAgent(agent);
}

TEST_F(AiPlannerLinkTest, TheSettlementAimsAtTheComputerUnitItToldItsArmyOfLast) {
  CGameObject* computerUnit = Place(kCentre + 3, kCentre, 2);
  CGameObject* personUnit = Place(kCentre - 3, kCentre, 3);
  ASSERT_NE(computerUnit, nullptr);
  ASSERT_NE(personUnit, nullptr);
  CAiUnit* record = Recorded(computerUnit);
  Recorded(personUnit);  // a person's controller keeps records too
  struct Case {
    const char* what;
    CGameObject* reported;
    bool gone;
    CAiUnit* aim;
  };
  const Case cases[] = {
      {"nothing reported", nullptr, false, nullptr},
      {"a computer clan's unit", computerUnit, false, record},
      {"then reported gone", computerUnit, true, nullptr},
      {"a person's unit has no computer player's record", personUnit, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.reported) goal->ReportThreat(c.reported->mailbox.get(), 1, false);
    if (c.gone) goal->ReportGone(c.reported->mailbox.get());
    EXPECT_EQ(settlement->FindUnitOfMailbox(), c.aim);
    // Tasks score from the aim's position, else from the centre.
    int32_t x = -1, y = -1;
    ASSERT_TRUE(taskseam::PlannerReference(agent, x, y));
    EXPECT_EQ(x, c.aim ? computerUnit->x : settlement->CentreX());
    EXPECT_EQ(y, c.aim ? computerUnit->y : settlement->CentreY());
  }
  // A threat forgotten, or whose object died, is no aim.
  goal->ReportThreat(computerUnit->mailbox.get(), 1, false);
  ASSERT_EQ(settlement->FindUnitOfMailbox(), record);
  settlement->ForgetThreat(computerUnit->mailbox.get());
  EXPECT_EQ(settlement->FindUnitOfMailbox(), nullptr);
  goal->ReportThreat(computerUnit->mailbox.get(), 1, false);
  world->DeleteObject(computerUnit, 1);
  EXPECT_EQ(settlement->FindUnitOfMailbox(), nullptr);
  // Without a planner there is no reference point.
  CClanAgent loose(nullptr, 0);
  int32_t x = 0, y = 0;
  EXPECT_FALSE(taskseam::PlannerReference(&loose, x, y));
}

TEST_F(AiPlannerLinkTest, AnOrderToSubdueWithoutTargetGoesAtThePlannersAim) {
  CGameObject* enemy = Place(kCentre + 4, kCentre, 2);
  Recorded(enemy);
  const struct Case {
    const char* what;
    bool aimed;
  } cases[] = {{"no aim: the subdue agent only", false}, {"aimed: the aim is posted to it", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.aimed) goal->ReportThreat(enemy->mailbox.get(), 1, false);
    CSubdueMsg order(nullptr, nullptr);
    agent->HandleMessage(order);
    COrderAgent* subdue = agent->FindOrderAgent(kOrderSubdue);
    ASSERT_NE(subdue, nullptr);
    int posted = 0;
    for (const auto* q : {&subdue->Mailbox()->UrgentQueue(), &subdue->Mailbox()->NormalQueue()})
      for (const auto& m : q->Messages()) {
        const auto* s = dynamic_cast<const CSubdueMsg*>(m.get());
        if (!s) continue;
        ++posted;
        EXPECT_EQ(s->Target(), enemy->mailbox.get());
        EXPECT_EQ(s->Actor(), nullptr);
        EXPECT_EQ(s->sender, agent->Mailbox());
      }
    EXPECT_EQ(posted, c.aimed ? 1 : 0);
  }
}

TEST_F(AiPlannerLinkTest, ArmyUnitsWhoseAgentsGoComeBackToTheSettlement) {
  CGameObject* o = Place(kCentre, kCentre, 1);
  CAiUnit* unit = Recorded(o);
  ASSERT_EQ(unit->Settlement(), settlement);
  goal->AddUnit(unit);
  goal->Update();
  ASSERT_EQ(unit->goal, goal);
  ASSERT_EQ(unit->Settlement(), nullptr);
  ASSERT_NE(o->mailbox->Agent(), nullptr);
  CAgent* group = o->mailbox->Agent()->Parent();
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->GetRoot(), agent);

  // The group goes (its units' agents with it): the unit is free again.
  delete group;
  EXPECT_EQ(o->mailbox->Agent(), nullptr);
  EXPECT_EQ(unit->goal, nullptr);
  EXPECT_TRUE(goal->Handed().empty());
  EXPECT_EQ(unit->Settlement(), settlement) << "filed again";

  // A unit agent that goes alone tells its record as well.
  goal->AddUnit(unit);
  goal->Update();
  ASSERT_NE(o->mailbox->Agent(), nullptr);
  delete o->mailbox->Agent();
  EXPECT_EQ(unit->goal, nullptr);
  EXPECT_EQ(unit->Settlement(), settlement);

  // A tree without planner tells nobody: a march's units stay its own.
  goal->AddUnit(unit);
  goal->Update();
  settlement->AttachArmyAgent(nullptr);
  ASSERT_NE(o->mailbox->Agent(), nullptr);
  delete o->mailbox->Agent()->Parent();
  EXPECT_EQ(unit->goal, goal);
  EXPECT_EQ(unit->Settlement(), nullptr);
  settlement->AttachArmyAgent(agent);
}

}  // namespace
