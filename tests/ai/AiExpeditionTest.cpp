// Expeditions on land: gathering, the march or the army's command that
// takes the units on, and how the units come home.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiExpedition.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiTables.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "tests/ai/AiWorldFixture.h"
#include "tests/support/TerrainPicture.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameObject.h"
#include "world/WorldBuilder.h"

namespace {

// Computer clan 1 with one settlement at (44, 44) and three units in it.
class AiExpeditionTest : public aitest::ClanWorldTest {
 protected:
  void SetUp() override {
    ClanWorldTest::SetUp();
    // Heath: on the bare map (deep sea) the units would swim.
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(32, std::string(32, '.'))));
    ASSERT_NE(aitest::MakeClan(*world, 1, 2, WorldInstall::kSmallCreature, 120, 120), nullptr);
    world->CreateClanController(1);
    ASSERT_NO_FATAL_FAILURE(Settle());
    computer = static_cast<CComputerPlayer*>(ctrl);
    for (int i = 0; i < 3; ++i) {
      CGameObject* o = Place(WorldInstall::kSmallCreature, kCentre + i, kCentre, 1);
      ASSERT_NE(o, nullptr);
      units.push_back(new CAiUnit(o->mailbox.get()));  // the mailbox owns it
      computer->AddUnit(units.back());
      ASSERT_EQ(units.back()->Settlement(), settlement);
    }
  }
  // Launches and fills an expedition, then updates it until it reports.
  void Assemble(int kind) {
    computer->LaunchExpedition(settlement, kAiAllCategories, 3, 100, 100, kCentre, kind);
    ASSERT_EQ(computer->ExpeditionGoals().size(), 1u);
    CZoneExpeditionGoal* goal = computer->ExpeditionGoals().front();
    EXPECT_EQ(goal->Wanted(), 4) << "on land one more than asked: never satisfied";
    for (CAiUnit* u : units) goal->AddUnit(u);
    for (int i = 0; i < 110; ++i) goal->Update();
    ASSERT_EQ(computer->ExpeditionGoals().size(), 1u) << "110 updates with units: still gathering";
    goal->Update();
    EXPECT_TRUE(computer->ExpeditionGoals().empty());
  }
  CAgent* RootOf(const CAiUnit* u) const {
    CAgent* a = u->Mailbox()->Agent();
    return a ? a->GetRoot() : nullptr;
  }

  CComputerPlayer* computer = nullptr;
  std::vector<CAiUnit*> units;
};

TEST_F(AiExpeditionTest, AMarchTakesTheUnitsAndSettlesThemWhenItsAgentsAreIdle) {
  Assemble(3);
  ASSERT_EQ(computer->GroupTaskGoals().size(), 1u);
  CGroupTaskGoal* march = computer->GroupTaskGoals().front();
  EXPECT_EQ(march->Working().size(), 3u);
  EXPECT_EQ(march->PointX(), 100);
  for (CAiUnit* u : units) {
    EXPECT_EQ(u->goal, march);
    EXPECT_EQ(u->Role(), 16);
    EXPECT_EQ(u->Settlement(), nullptr);
    EXPECT_EQ(RootOf(u), march->Agent());
  }
  // A notice before the first update is ignored.
  march->OnUnitNotice(units[0]);
  computer->RunGoals();
  ASSERT_EQ(computer->GroupTaskGoals().size(), 1u);
  march->OnUnitNotice(units[0]);
  computer->RunGoals();
  EXPECT_TRUE(computer->GroupTaskGoals().empty());
  for (CAiUnit* u : units) {
    EXPECT_EQ(u->goal, nullptr);
    EXPECT_EQ(u->Mailbox()->Agent(), nullptr);
    EXPECT_EQ(u->Settlement(), settlement);
  }
}

TEST_F(AiExpeditionTest, TheCommandFightsWithTheClanAgentAndEndsTheExpeditionAtHome) {
  Assemble(1);
  CCommandGoal* command = computer->CommandGoal();
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->Working().size(), 3u);
  for (CAiUnit* u : units) EXPECT_EQ(RootOf(u), computer->GetClanAgent());
  computer->RunGoals();
  EXPECT_EQ(command->Mode(), 3) << "no enemy capital: fight";
  EXPECT_EQ(computer->GetClanAgent()->GetLastOrderType(), kMsgAiGoal);
  CClanAgent* before = computer->GetClanAgent();
  command->OnUnitNotice(units[0]);
  computer->RunGoals();
  EXPECT_EQ(computer->CommandGoal(), nullptr);
  EXPECT_NE(computer->GetClanAgent(), before) << "a fresh clan agent";
  EXPECT_EQ(computer->expeditionMode, 0);
  for (CAiUnit* u : units) {
    EXPECT_EQ(u->goal, nullptr);
    EXPECT_EQ(u->Settlement(), settlement);
  }
}

TEST_F(AiExpeditionTest, PlansSetTheExpeditionModeOnce) {
  // A rally launches at once from the first settlement.
  computer->RallyTo(90, 30);
  ASSERT_EQ(computer->ExpeditionGoals().size(), 1u);
  EXPECT_EQ(computer->ExpeditionGoals().front()->ExpeditionKind(), 1);
  EXPECT_EQ(computer->ExpeditionGoals().front()->TargetX(), 90);
  EXPECT_EQ(computer->expeditionMode, 1);
  computer->RallyTo(10, 10);
  EXPECT_EQ(computer->ExpeditionGoals().size(), 1u) << "ignored in expedition mode";
  EXPECT_EQ(computer->targetX, 90);
}

TEST_F(AiExpeditionTest, ASiegeTheSourceCoversWaitsForTheCheckWithoutLaunching) {
  CAiTarget best;
  best.source = best.target = settlement;
  best.mode = CAiTarget::kSiege;
  best.score = 1.0f;
  best.clan = 3;
  computer->targets = {best};
  computer->AttackBestTarget();
  EXPECT_EQ(computer->expeditionMode, 1);
  EXPECT_TRUE(computer->ExpeditionGoals().empty());
  EXPECT_EQ(computer->expeditionSize, settlement->GetS2Count() / 2);
  EXPECT_EQ(computer->targetClan, 3);
}

TEST_F(AiExpeditionTest, ARebuiltControllerHandsTheUnitsBackToTheSavedMarch) {
  Assemble(3);
  ASSERT_EQ(computer->GroupTaskGoals().size(), 1u);
  computer->RunGoals();
  // The clan's controller is made again: its stream carries the march.
  world->CreateClanController(1);
  auto* again = static_cast<CComputerPlayer*>(world->GetClan(1)->controller.get());
  ASSERT_EQ(again->GroupTaskGoals().size(), 1u);
  CGroupTaskGoal* march = again->GroupTaskGoals().front();
  EXPECT_EQ(march->PointX(), 100);
  EXPECT_EQ(march->ExpeditionKind(), 3);
  EXPECT_EQ(march->Working().size(), 3u);
  EXPECT_EQ(again->restoring, 1);
  again->RunGoals();
  EXPECT_EQ(again->restoring, 0);
  ASSERT_EQ(again->GroupTaskGoals().size(), 1u);
  for (const CAiUnit* u : march->Working()) EXPECT_EQ(RootOf(u), march->Agent());
}

TEST_F(AiExpeditionTest, AnArmyNotGatheredIn5000FramesIsReleasedAndTheExpeditionEnds) {
  computer->expeditionMode = 1;
  const int32_t start = world->FrameCounter();
  computer->LaunchExpedition(settlement, kAiAllCategories, 3, 100, 100, kCentre, 1);
  CZoneExpeditionGoal* goal = computer->ExpeditionGoals().front();
  goal->AddUnit(units[0]);
  goal->Update();  // on land the unit starts working at once
  ASSERT_EQ(units[0]->goal, goal);
  const struct {
    int32_t elapsed;
    bool reported;
  } cases[] = {{4999, false}, {5000, false}, {5001, true}};
  for (const auto& c : cases) {
    world->SetFrameCounter(start + c.elapsed);
    if (!computer->ExpeditionGoals().empty()) computer->ExpeditionGoals().front()->Update();
    EXPECT_EQ(computer->ExpeditionGoals().empty(), c.reported) << c.elapsed;
  }
  EXPECT_EQ(units[0]->goal, nullptr);
  EXPECT_EQ(units[0]->Settlement(), settlement);
  EXPECT_EQ(computer->CommandGoal(), nullptr);
  EXPECT_EQ(computer->expeditionMode, 0) << "no army will ever end it otherwise";
}

// A ferry that ends leaves its transport free for the next one; a transport
// another goal has taken since keeps that goal.
TEST_F(AiExpeditionTest, AFerryThatEndsLeavesItsTransportFree) {
  CGameObject hull;
  hull.mailbox = std::make_unique<CAgentNode>(&hull);
  auto* record = new CAiBuilding(hull.mailbox.get(), 3, 10);  // the mailbox owns it
  auto ferry = std::make_unique<CEmbarkGoal>(computer, 100, 100, 1);
  ferry->SetTransport(record);
  EXPECT_EQ(record->goal, ferry.get());
  ferry.reset();
  EXPECT_EQ(record->goal, nullptr);

  auto first = std::make_unique<CEmbarkGoal>(computer, 100, 100, 1);
  auto second = std::make_unique<CEmbarkGoal>(computer, 90, 90, 1);
  first->SetTransport(record);
  second->SetTransport(record);
  first.reset();
  EXPECT_EQ(record->goal, second.get());
  second.reset();
  EXPECT_EQ(record->goal, nullptr);
}

// A ferry that ends (its controller's goals torn down, a save's goals
// replaced) leaves its transport free: the boat's record, which lives on
// with the boat, never reaches the deleted ferry again.
TEST_F(AiExpeditionTest, AFerryThatEndsLeavesItsTransportWithoutAGoal) {
  CGameObject* boat = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 60, 60, 1, 1);
  ASSERT_NE(boat, nullptr);
  if (!boat->mailbox) boat->mailbox = std::make_unique<CAgentNode>(boat);
  auto* transport = new CAiBuilding(boat->mailbox.get(), 3, 9);  // the mailbox owns it
  auto* ferry = new CEmbarkGoal(computer, 100, 100, 1);
  ferry->SetTransport(transport);
  ASSERT_EQ(transport->goal, ferry);
  delete ferry;
  EXPECT_EQ(transport->goal, nullptr);
  // The boat goes: its record tells no goal (a freed one would be touched).
  world->BeginObjectRemoval(boat);
  world.reset();
}

}  // namespace
