// Order agents in a world: a computer-style clan tree under clan 0's
// controller attacks an enemy of clan 1 through its attack agent, lets the
// group go when the enemy dies, and two equal worlds hash alike throughout.
#include <gtest/gtest.h>

#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "tests/world/MoveSupport.h"

using testsupport::WorldInstall;

namespace {

struct Scene {
  Scene() {
    world = testsupport::BuildTextWorld(walk::OpenMap());
    auto* group = new CGroupAgent();
    // Walkers have no linked category: a group holds one.
    CGameObject* fighter = walk::PlaceWalker(*world, WorldInstall::kWalker[0][0], 6, 6, 1);
    enemy = CWorldBuilder(*world).Place(WorldInstall::kWalker[1][0], 20, 20, 1, 1);
    world->CreateClanController(0, 0);
    CPlayerCtrl& ctrl = *world->GetClan(0)->controller;
    clan = new CClanAgent(ctrl.WorldAccess(), 2);
    ctrl.SetClanAgent(clan);
    clan->AddGroupAgent(group);
    group->AddUnitAgent(new CUnitAgent(fighter));
  }
  COrderAgent* Attack() { return clan->FindOrderAgent(kOrderAttack); }

  std::unique_ptr<CGameMap> world;
  CGameObject* enemy = nullptr;
  CClanAgent* clan = nullptr;  // the controller's
};

class OrderAgentWorldTest : public walk::WalkTest {};

TEST_F(OrderAgentWorldTest, AnAttackOrderSendsTheClansGroupAtTheEnemyUntilItDies) {
  Scene a, b;
  ASSERT_NE(a.enemy, nullptr);
  ASSERT_EQ(a.world->ComputeStateHash(), b.world->ComputeStateHash());
  for (Scene* s : {&a, &b})
    s->clan->Mailbox()->PostMessage(std::make_unique<CAttackMsg>(s->enemy->mailbox.get(), nullptr, 1, 0.0f));
  for (int frame = 0; frame < 5; ++frame) {
    a.world->UpdateClanMembers();
    b.world->UpdateClanMembers();
    ASSERT_EQ(a.world->ComputeStateHash(), b.world->ComputeStateHash()) << frame;
  }
  COrderAgent* attack = a.Attack();
  ASSERT_NE(attack, nullptr);
  ASSERT_EQ(attack->ActiveTasks().size(), 1u);
  CGroupTask* task = attack->ActiveTasks().front();
  EXPECT_EQ(task->GetTarget(), a.enemy->mailbox.get());
  ASSERT_EQ(task->Groups().size(), 1u);
  auto* group = static_cast<CGroupAgent*>(task->Groups().front());
  EXPECT_EQ(group->Parent(), attack);
  EXPECT_EQ(group->MemberCount(), 1);
  // The group took the enemy as its target and its units were told.
  EXPECT_EQ(group->Target(), a.enemy->mailbox.get());
  EXPECT_EQ(a.clan->CountUnits(), 1);

  for (Scene* s : {&a, &b}) s->world->DeleteObject(s->enemy, 1);
  EXPECT_TRUE(attack->ActiveTasks().empty());
  a.world->UpdateClanMembers();
  b.world->UpdateClanMembers();
  EXPECT_EQ(a.world->ComputeStateHash(), b.world->ComputeStateHash());
  EXPECT_EQ(group->Parent(), a.clan->FindOrderAgent(kOrderHold));
  EXPECT_EQ(group->currentTask, nullptr);
  EXPECT_EQ(group->Target(), nullptr);
  EXPECT_EQ(a.clan->CountUnits(), 1);
}

}  // namespace
