// Clan agents in the world: the clan step ticks each controller's agent tree
// and the state hash walks it.
#include <gtest/gtest.h>

#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/OrderAgent.h"
#include "tests/world/MoveSupport.h"

using testsupport::WorldInstall;

namespace {

class ClanAgentWorldTest : public walk::WalkTest {
 protected:
  // A world whose clan 0 has a member and a controller.
  void BuildClan() {
    Build(walk::OpenMap());
    walk::PlaceWalker(*world, WorldInstall::kWalker[0][0], 8, 8, 1);
    world->CreateClanController(0, 0);
    ASSERT_NE(world->GetClan(0)->controller, nullptr);
  }
  CPlayerCtrl& Controller() { return *world->GetClan(0)->controller; }
};

TEST_F(ClanAgentWorldTest, TheClanStepTicksTheControllersAgentAfterTheMembers) {
  // Writes down the member's pose frame at each of its ticks.
  class CFrameClan : public CClanAgent {
   public:
    CFrameClan(CWorldAccess* world, const CGameObject* member) : CClanAgent(world, 0), member_(member) {}
    void Update() override {
      frames.push_back(member_->animFrame);
      CClanAgent::Update();
    }
    std::vector<int> frames;

   private:
    const CGameObject* member_;
  };
  BuildClan();
  const CGameObject* member = world->GetClan(0)->creatures.Head()->object;
  auto* root = new CFrameClan(Controller().WorldAccess(), member);
  Controller().SetClanAgent(root);
  const int frame = member->animFrame;
  world->UpdateClanMembers();
  world->UpdateClanMembers();
  // Once per step, after the member's pose frame moved on.
  ASSERT_EQ(root->frames.size(), 2u);
  EXPECT_NE(root->frames[0], frame);
}

TEST_F(ClanAgentWorldTest, TheStateHashWalksTheClanAgentTree) {
  BuildClan();
  auto twin = testsupport::BuildTextWorld(walk::OpenMap());
  walk::PlaceWalker(*twin, WorldInstall::kWalker[0][0], 8, 8, 1);
  twin->CreateClanController(0, 0);
  for (CGameMap* w : {world.get(), twin.get()}) {
    CPlayerCtrl& ctrl = *w->GetClan(0)->controller;
    ctrl.SetClanAgent(new CClanAgent(ctrl.WorldAccess(), 0));
  }
  EXPECT_EQ(world->ComputeStateHash(), twin->ComputeStateHash());
  auto* clan = static_cast<CClanAgent*>(Controller().GetClanAgent());
  clan->SetTarget(30, 40);
  EXPECT_NE(world->ComputeStateHash(), twin->ComputeStateHash());
  clan->SetTarget(0, 0);
  clan->FindOrderAgent(kOrderHold)->SetPriority(2.0f);
  EXPECT_NE(world->ComputeStateHash(), twin->ComputeStateHash());
}

}  // namespace
