/*
 * Checks a clan's controller in a small world: the world access it shares with its clan agent, the
 * points at which it lets a unit use a source, and how it takes on an attacked unit. The fixture
 * places one creature and creates clan 0's controller from the clan's kind, which therefore has to
 * be set first; the computer player's test sets another kind and creates the controller anew. The
 * clock test needs no world and drives a bare computer player.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "ai/AiGoal.h"
#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "tests/support/WorldInstall.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

using testsupport::WorldInstall;

class PlayerCtrlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These counts are static and outlive a test; without the reset, calls counted earlier could
    // upset the zero expected of DefendUnit.
    CGameMap::ResetStubCalls();
    CPlayerCtrl::ResetStubCalls();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    unit = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
    ASSERT_NE(unit, nullptr);
    world->GetClan(0)->kind = 0;
    world->CreateClanController(0);
    ctrl = world->GetClan(0)->controller.get();
    ASSERT_NE(ctrl, nullptr);
  }

  // Members die in reverse order, so the world goes before the install. The two raw pointers only
  // borrow from the world.
  WorldInstall install;
  std::unique_ptr<CGameMap> world;
  CGameObject* unit = nullptr;
  CPlayerCtrl* ctrl = nullptr;
};

TEST_F(PlayerCtrlTest, ClanAgentWorksThroughTheControllersWorldAccess) {
  CClanAgent* clan = ctrl->GetClanAgent();
  ASSERT_NE(clan, nullptr);
  EXPECT_EQ(clan->Mode(), 0);
  EXPECT_EQ(clan->Controller(), ctrl);
  ASSERT_NE(ctrl->WorldAccess(), nullptr);
  EXPECT_EQ(clan->GetWorld(), ctrl->WorldAccess());
  EXPECT_EQ(ctrl->WorldAccess()->World(), world.get());
  EXPECT_EQ(ctrl->WorldAccess()->Flag(), 1);
}

TEST_F(PlayerCtrlTest, EveryPointMayBeUsed) {
  // The last two points lie off the 64 by 64 map and are allowed all the same.
  const int points[][2] = {{0, 0}, {8, 8}, {-1, -1}, {5000, 5000}};
  for (const auto& p : points) EXPECT_TRUE(ctrl->MayUseSourceAt(unit->mailbox.get(), p[0], p[1]));
  EXPECT_TRUE(ctrl->MayUseSourceAt(nullptr, 1, 1));
}

TEST_F(PlayerCtrlTest, AttackedUnitIsAdoptedOnceIntoANewGroup) {
  CClanAgent* clan = ctrl->GetClanAgent();
  CAiUnit record(unit->mailbox.get());
  ctrl->AdoptObject(&record, nullptr);
  CAgent* agent = unit->mailbox->Agent();
  ASSERT_NE(agent, nullptr);
  CAgent* group = agent->Parent();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->MemberCount(), 1);
  ASSERT_NE(group->Parent(), nullptr);
  EXPECT_EQ(agent->GetRoot(), clan);
  EXPECT_EQ(agent->GetWorld(), ctrl->WorldAccess());
  // Taken before the second call, since an extra group would show here even if the unit kept its
  // agent.
  const int groups = group->Parent()->MemberCount();

  ctrl->AdoptObject(&record, nullptr);
  EXPECT_EQ(unit->mailbox->Agent(), agent) << "a unit with an agent gets no second one";
  EXPECT_EQ(group->Parent()->MemberCount(), groups);

  // A record without a mailbox and a null record are both ignored.
  CAiUnit none(nullptr);
  ctrl->AdoptObject(&none, nullptr);
  ctrl->AdoptObject(nullptr, nullptr);
  EXPECT_EQ(group->Parent()->MemberCount(), groups);

  // The tree goes with the controller; the unit's mailbox stays, unbound.
  world->GetClan(0)->controller.reset();
  // From here on agent, group, clan and ctrl dangle; only the unit may still be read.
  EXPECT_EQ(unit->mailbox->Agent(), nullptr);
}

TEST_F(PlayerCtrlTest, ComputerPlayerDefendsWithADefenceGoalAndKeepsToItsSettlements) {
  world->GetClan(0)->kind = 2;
  world->CreateClanController(0);
  // Fetched again, because ctrl still holds the pointer taken in SetUp.
  CPlayerCtrl* computer = world->GetClan(0)->controller.get();
  CAiUnit record(unit->mailbox.get());
  // Without a settlement no point is near one.
  EXPECT_FALSE(computer->MayUseSourceAt(unit->mailbox.get(), 1, 1));
  EXPECT_FALSE(computer->MayUseSourceAt(nullptr, 1, 1));
  // The unit gets a defence goal with an agent tree of its own.
  computer->AdoptObject(&record, nullptr);
  EXPECT_EQ(CPlayerCtrl::StubCalls("DefendUnit"), 0);
  EXPECT_NE(unit->mailbox->Agent(), nullptr);
  ASSERT_NE(record.goal, nullptr);
  EXPECT_EQ(record.goal->Kind(), 19);
}

// A saved expedition clock at its limit (a damaged or very old section)
// stays there: counting on would overflow.
TEST(ComputerPlayerClock, AClockAtItsLimitStaysThere) {
  CComputerPlayer c(nullptr, nullptr, 3);
  c.Params().expeditionClock = std::numeric_limits<int32_t>::max();
  c.Update();
  EXPECT_EQ(c.Params().expeditionClock, std::numeric_limits<int32_t>::max());
  // An ordinary value moves by one per Update, which rules out a clock that simply never runs.
  c.Params().expeditionClock = 7;
  c.Update();
  EXPECT_EQ(c.Params().expeditionClock, 8);
}
