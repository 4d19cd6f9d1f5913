// Agents ask the world where to stand to act on a target: the unit agent's
// and the group's approach point are the world's own search.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/GroupLinks.h"
#include "behaviour/UnitAgent.h"
#include "behaviour/UnitAgentSeams.h"
#include "tests/world/MoveSupport.h"
#include "tests/world/UnitAgentRig.h"

using testsupport::WorldInstall;
using namespace walk;

namespace {

using AgentApproachTest = WalkTest;

TEST_F(AgentApproachTest, AnAgentsApproachPointIsTheWorlds) {
  Build(OpenMap());
  CGameObject* unit = PlaceWalker(*world, WorldInstall::kWalker[0][1], 8, 8, 1);
  ASSERT_NE(unit, nullptr);
  CWorldAccess access(world.get());
  unittest::UnitRig rig(unit, &access);
  for (auto [tx, ty] : {std::pair{16, 10}, std::pair{9, 20}, std::pair{24, 24}}) {
    CGameObject* target = PlaceWalker(*world, WorldInstall::kWalker[0][1], tx, ty, 1);
    ASSERT_NE(target, nullptr);
    int wx = -1, wy = -1;
    ASSERT_EQ(world->FindApproachPoint(unit, target, &wx, &wy), 1);
    // A free cell beside the target, not the target's own.
    EXPECT_TRUE(wx != target->x || wy != target->y);
    int ux = -1, uy = -1;
    EXPECT_TRUE(unitseam::FindApproachPoint(&access, unit, target, ux, uy));
    EXPECT_EQ(std::pair(ux, uy), std::pair(wx, wy)) << tx << "," << ty;
    int gx = -1, gy = -1;
    EXPECT_TRUE(grouplinks::FindApproachPoint(rig.unit, unit, target, gx, gy));
    EXPECT_EQ(std::pair(gx, gy), std::pair(wx, wy)) << tx << "," << ty;
  }
}

// A unit fights what lies within its sight by the fight's own reach test
// (0 in reach, 6 too far), as the world's fight step sees it: the unit agent
// keeps or drops its target and the group measures its march by it, not by
// the work test of a tool on a footprint, which answers otherwise at the
// edge of the sight.
TEST_F(AgentApproachTest, AnAgentsReachIsTheFightsReach) {
  Build(OpenMap());
  CGameObject* unit = PlaceWalker(*world, WorldInstall::kWalker[0][1], 8, 8, 1);
  CGameObject* enemy = CWorldBuilder(*world).Place(WorldInstall::kWalker[1][1], 9, 8, 1, 1);
  ASSERT_TRUE(unit && enemy && enemy->mailbox);
  world->CreateClanController(0, 0);
  CPlayerCtrl& ctrl = *world->GetClan(0)->controller;
  auto* clan = new CClanAgent(ctrl.WorldAccess(), 2);
  ctrl.SetClanAgent(clan);
  auto* group = new CGroupAgent();
  clan->AddGroupAgent(group);
  auto* agent = new CUnitAgent(unit);
  group->AddUnitAgent(agent);
  unit->sightShape = 4;
  const int margin = 4 * unit->sightShape;
  int workDiffers = 0;
  for (int dx = 1; dx <= 8; ++dx) {
    SCOPED_TRACE("enemy " + std::to_string(dx) + " east");
    world->MarkObjectRemoved(enemy);
    enemy->x = static_cast<int16_t>(8 + dx);
    enemy->fineX = 16 * enemy->x;
    world->PlaceObjectInCell(enemy);
    const bool fight = world->IsInReach(unit, enemy, margin, 1) == 0;
    workDiffers += world->IsInReach(unit, enemy, -1, margin, 1) != fight;
    EXPECT_EQ(grouplinks::IsInReach(group, unit, enemy, margin), fight);
    agent->Listens().Add(enemy->mailbox.get());
    agent->EngageTarget();
    EXPECT_EQ(agent->Target() != nullptr, fight) << "it kept its target out of reach, or dropped it in reach";
    if (agent->Target()) agent->Listens().Remove(agent->Target());
  }
  EXPECT_GT(workDiffers, 0) << "the table has no case where the two tests part";
}

}  // namespace
