// Faults the fight demonstration showed, each on the fights fixture: a clan
// losing its last boat keeps its people, a sunk boat goes after its delay,
// and a swimmer reaching the shore walks again.
#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

class FightDemoTest : public FightTest {};

TEST_F(FightDemoTest, ASunkBoatGoesAfterItsDelayAndItsClanKeepsItsPeople) {
  CGameObject* boat = O(F::kLongship);
  ASSERT_NE(boat, nullptr);
  const int id = boat->id;
  boat->life = 0;
  boat->pose = static_cast<uint16_t>(89 + CGameMap::GetObjectDirection(boat));
  boat->frameStamp = static_cast<int32_t>(W().FrameCounter());
  const int delay = TypeTable_Instance()->GetDelay(boat->type);
  int gone = -1;
  for (int frame = 0; frame < delay + 20 && gone < 0; ++frame) {
    W().RunFrame();
    if (W().GetObjectById(id) != boat) gone = frame;
  }
  EXPECT_GE(gone, delay) << "removed before its delay";
  ASSERT_NE(W().GetClan(0), nullptr) << "the clan went with its last boat";
  EXPECT_EQ(W().GetClan(0)->boats.Count(), 0);
  EXPECT_TRUE(W().GetClan(0)->allMembers.Contains(O(F::kFighters[0])));
}

TEST_F(FightDemoTest, ASwimmerSteppingAshoreLeavesTheWater) {
  CGameObject* swimmer = Place(F::kWarriorType, kSeaX, kSeaY, 0);
  ASSERT_NE(swimmer, nullptr);
  swimmer->stateFlags |= kObjWater;
  // Sent west over the sea to the island's beach.
  W().GiveOrder(23, swimmer, nullptr, 70, kSeaY, 0, 0x8000);
  for (int frame = 0; frame < 3000 && (swimmer->stateFlags & kObjWater); ++frame) W().RunFrame();
  EXPECT_EQ(swimmer->stateFlags & kObjWater, 0) << "at " << swimmer->x << "," << swimmer->y;
  EXPECT_LT(swimmer->x, 96);
}

}  // namespace
}  // namespace fight
