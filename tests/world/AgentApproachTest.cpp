// Agents ask the world where to stand to act on a target: the unit agent's
// and the group's approach point are the world's own search.
#include <gtest/gtest.h>

#include <memory>

#include "ai/WorldAccess.h"
#include "behaviour/GroupLinks.h"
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

}  // namespace
