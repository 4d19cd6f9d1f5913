// Members leaving a boat: the last one out sends the boat back to its
// previous pose.
#include <gtest/gtest.h>

#include "tests/world/FightSupport.h"
#include "world/TypeBands.h"

namespace fight {
namespace {

using BoatLeaveTest = FightTest;

// The passenger leaves first and the boat must keep its type, as the rower is still aboard; only
// when the rower follows may it change.
TEST_F(BoatLeaveTest, TheLastMemberOutSettlesTheBoat) {
  CGameObject* boat = CrewedBoat(1, 1);
  ASSERT_NE(boat, nullptr);
  // Stored now because the boat object itself changes type later.
  const int type = boat->type;
  CGameObject* passenger = boat->passengers.front();
  CGameObject* rower = boat->crew.front();
  W().SendOutOfBuilding(passenger, boat, kArenaX, kArenaY, 0x8002);
  EXPECT_EQ(passenger->container, nullptr);
  EXPECT_FALSE(passenger->stateFlags & (kObjInContainer | kObjOffGrid));
  EXPECT_EQ(std::make_pair(int(passenger->destX), int(passenger->destY)), std::make_pair(kArenaX, kArenaY));
  EXPECT_EQ(boat->type, type) << "a rower is still aboard";
  W().SendOutOfBuilding(rower, boat, kArenaX, kArenaY + 2, 0x8002);
  EXPECT_TRUE(boat->crew.empty());
  EXPECT_NE(boat->type, type);
  EXPECT_TRUE(IsBuildingType(boat->type)) << "back to its hull";
}

TEST_F(BoatLeaveTest, LeavingABoatTakesTheMemberOffItsLists) {
  CGameObject* boat = CrewedBoat(2, 0);
  ASSERT_NE(boat, nullptr);
  // Taken before the exit, which removes this entry from the crew list.
  CGameObject* rower = boat->crew.front();
  W().ExitContainer(rower, boat, 1, 1, 1);
  EXPECT_EQ(rower->container, nullptr);
  EXPECT_EQ(boat->CountCrew(), 1);
  // The count shows that one of the two has gone; this loop shows that it was the right one.
  for (const CGameObject* m : boat->crew) EXPECT_NE(m, rower);
}

}  // namespace
}  // namespace fight
