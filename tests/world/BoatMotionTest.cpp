// Oar banks by the shore and beside other boats, where oar pairs are drawn,
// the marks the drawing shows, sailing and rowing steps, the approach to a
// landing point and the changes between a boat and its hull building.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/Pose.h"
#include "data/TypeTable.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/PermitsSupport.h"
#include "tests/world/WorldFixture.h"

namespace {

class BoatOarsTest : public WorldTest {
 protected:
  // Sea everywhere but the given heath tiles.
  void Paint(const std::vector<std::pair<int, int>>& land) {
    std::vector<std::string> rows(16, std::string(16, '~'));
    for (auto [tx, ty] : land) rows[size_t(ty)][size_t(tx)] = '.';
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, rows));
  }
};

TEST_F(BoatOarsTest, TheShoreRaisesTheBankThatWouldTouchIt) {
  struct Case {
    int state, direction;
    std::vector<std::pair<int, int>> land;  // tiles of the block at tile (4, 4)
    int expected;
  } cases[] = {
      {1, 0, {{4, 4}}, 2},          // left bank
      {1, 0, {{4, 4}, {5, 5}}, 4},  // both
      {1, 0, {{5, 5}}, 3},          // right bank
      {3, 0, {{4, 4}}, 4},          // the right bank was up already
      {1, 4, {{4, 4}}, 3},          // heading back: the same land is on the right
      {1, 4, {{4, 4}, {5, 5}}, 4},
      {1, 4, {{5, 5}}, 2},
      {1, 1, {{4, 4}, {5, 4}}, 2},
      {1, 1, {{4, 5}, {5, 5}}, 3},
      {1, 0, {}, 1},        // open water
      {2, 0, {{5, 5}}, 2},  // only rowing states 1 and 3 change
      {4, 0, {}, 4},
      {6, 0, {{4, 4}}, 6},
  };
  for (const Case& c : cases) {
    Paint(c.land);
    CGameObject boat;
    boat.type = 60;
    boat.pose = uint16_t(c.direction + 1);
    boat.boatState = uint8_t(c.state);
    EXPECT_EQ(world->StepBoat(&boat, 16, 16), c.expected) << c.state << " heading " << c.direction;
  }
}

TEST_F(BoatOarsTest, BoatsAheadOnADiagonalHeadingRaiseTheBankOnTheirSide) {
  Paint({});
  CGameObject* boat = world->CreateObject(32, 32, 60, 1, 1);  // heading 0
  ASSERT_NE(boat, nullptr);
  auto oarsWith = [&](bool left, bool right, int direction, int state) {
    std::vector<CGameObject*> others;
    // Ahead on the left is direction 7 of heading 0, on the right direction 1.
    if (left) others.push_back(world->CreateObject(32, 24, 60, 1, 1));
    if (right) others.push_back(world->CreateObject(40, 32, 60, 1, 1));
    boat->pose = uint16_t(direction + 1);
    boat->boatState = uint8_t(state);
    world->UpdateBoatOars(boat);
    for (CGameObject* o : others) world->DeleteObject(o, 1);
    return int(boat->boatState);
  };
  EXPECT_EQ(oarsWith(true, false, 0, 1), 2);
  EXPECT_EQ(oarsWith(true, true, 0, 1), 4);
  EXPECT_EQ(oarsWith(false, true, 0, 1), 3);
  EXPECT_EQ(oarsWith(false, false, 0, 1), 1);
  // A straight heading never changes its oars for other boats; nor does state 4.
  EXPECT_EQ(oarsWith(true, true, 1, 1), 1);
  EXPECT_EQ(oarsWith(true, false, 0, 4), 4);
}

TEST(BoatOarPairs, PairsAreDrawnAlongTheHull) {
  struct Case {
    int direction, sign, dx, dy;  // offset of pair 1; pair k is k times it
  } cases[] = {{0, 1, 12, -12},  {1, 1, 17, 0},   {2, 1, 12, 12},    {3, 1, 0, 17},
               {4, -1, -12, 12}, {5, -1, -17, 0}, {6, -1, -12, -12}, {7, -1, 0, -17}};
  for (const Case& c : cases)
    for (int k = 0; k < 4; ++k) {
      int dx = 99, dy = 99;
      CGameMap::OarPairOffset(c.direction, c.sign, k, &dx, &dy);
      EXPECT_EQ(dx, k * c.dx) << c.direction << " pair " << k;
      EXPECT_EQ(dy, k * c.dy) << c.direction << " pair " << k;
    }
}

TEST_F(BoatOarsTest, TheWakeCountsWhileMovingAndRaisedOarsStopAtFive) {
  Paint({});
  CGameObject* boat = world->CreateObject(32, 32, 60, 9, 1);  // moving, heading 0
  ASSERT_NE(boat, nullptr);
  boat->wakeCounter = 0xA00E;
  world->StepBoatMarks(boat);
  world->StepBoatMarks(boat);
  EXPECT_EQ(boat->wakeCounter, 0xA000);  // four bits wrap, the rest is kept
  boat->pose = 1;
  world->StepBoatMarks(boat);
  EXPECT_EQ(boat->wakeCounter & 0xF, 1);  // still: back to 1
  boat->boatState = 2;
  for (int i = 0; i < 8; ++i) world->StepBoatMarks(boat);
  EXPECT_EQ(boat->oarFrame, 5);
  boat->boatState = 1;
  world->StepBoatMarks(boat);
  EXPECT_EQ(boat->oarFrame, 0);
}

using BoatTypeTest = permits::PermitsTest;

TEST_F(BoatTypeTest, TheWindSailsABoatThatRowsAgainstIt) {
  CGameObject* boat = O(permits::F::kLongship);
  boat->pose = 2;  // heading 1 (east)
  boat->animFrame = 3;
  struct Case {
    int wind, strength, oarPairs, dx, sail;
  } cases[] = {
      {2, 2, 2, 10, 1},  // wind from behind (direction 1 = wind 2): full sail
      {2, 3, 0, 16, 1},
      {1, 1, 2, 4, 0},   // a quarter wind turns the sail
      {6, 3, 0, 0, -1},  // head wind: rowing, and no pairs to row with
  };
  for (const Case& c : cases) {
    W().SetWind(c.wind, c.strength);
    boat->oarPairs = uint8_t(c.oarPairs);
    int dx = 0, dy = 0, sail = 9;
    W().WanderStep(boat, &dx, &dy, &sail);
    EXPECT_EQ(sail, c.sail) << c.wind;
    EXPECT_EQ(dx, c.dx) << c.wind;
    EXPECT_EQ(dy, 0) << c.wind;
  }
  // The first frame of the stroke does not move.
  W().SetWind(2, 3);
  boat->animFrame = 1;
  int dx = 5, dy = 5, sail = 0;
  W().WanderStep(boat, &dx, &dy, &sail);
  EXPECT_EQ(dx, 0);
}

TEST_F(BoatTypeTest, ABoatComesAlongsideItsLandingPointAndMoors) {
  for (const bool player : {true, false}) {
    permits::F fixture;
    CGameMap& w = *fixture.World();
    CGameObject* boat = fixture.Object(permits::F::kLongship);
    w.MarkObjectRemoved(boat);
    boat->x = boat->startX = 96;
    boat->y = boat->startY = 60;
    boat->fineX = 16 * 96;
    boat->fineY = 16 * 60;
    w.PlaceObjectInCell(boat);
    boat->boatDestX = 88;
    boat->boatDestY = 60;
    w.StepTowardDestination(boat);
    // Heading 5 (west), the next place two tiles on.
    EXPECT_EQ(boat->pose, 182 + 5);
    EXPECT_EQ(boat->animFrame, 0);
    EXPECT_EQ(boat->startX, 88);
    EXPECT_EQ(boat->boatDestX, 4095);
    EXPECT_EQ(boat->destX, 0xFFFF);
    w.SetLocalPlayerClan(player ? 0 : 5);
    for (int i = 0; i < 96; ++i) w.StepBoatLanding(boat);
    EXPECT_EQ(boat->fineX, 16 * 96 - 96);
    w.StepBoatLanding(boat);
    EXPECT_EQ(boat->x, 88);
    EXPECT_EQ(boat->fineX, 16 * 88);
    if (player) {
      EXPECT_EQ(boat->pose, 198 + 5);  // moored, waiting for orders
    } else {
      // A computer's empty boat turns into its hull building at once.
      EXPECT_EQ(boat->kind, ObjectKind::BoatHull);
      EXPECT_EQ(boat->type, 113 + 5);
    }
  }
}

TEST_F(BoatTypeTest, ABoatTurnsIntoItsHullAndBack) {
  // The hull names its boat by the low byte of the boat's type id (the
  // sample's hull only marks itself mobile).
  auto* hullType = const_cast<typedb::ObjectTypeDef*>(TypeTable_Instance()->Object(113));
  ASSERT_NE(hullType, nullptr);
  hullType->mobile = permits::F::kLongshipType;
  CGameObject* boat = O(permits::F::kLongship);
  ASSERT_EQ(boat->pose, 1);
  ASSERT_EQ(W().RestorePreviousPose(boat, 1), 1);
  EXPECT_EQ(boat->type, 113);
  EXPECT_EQ(boat->kind, ObjectKind::BoatHull);
  EXPECT_EQ(boat->savedPose, 1);
  EXPECT_EQ(boat->pose, 153);
  EXPECT_EQ(W().RestorePreviousPose(boat, 1), 0);  // a building already
  // Launched again: the boat named by the hull, moored in its old heading.
  ASSERT_EQ(W().TransformObjectType(boat), 1);
  EXPECT_EQ(boat->type, 60);
  EXPECT_EQ(boat->pose, 198);
  EXPECT_EQ(boat->stepPose, 153);
  EXPECT_EQ(W().TransformToMobileType(boat), 0);  // not for boats
  // Docked again and taken straight back to sea: at the footprint's middle.
  ASSERT_EQ(W().RestorePreviousPose(boat, 1), 1);
  const int x = boat->x, y = boat->y;
  ASSERT_EQ(W().TransformToMobileType(boat), 1);
  EXPECT_EQ(boat->type, 60);
  EXPECT_EQ(boat->pose, 198);
  EXPECT_EQ(boat->x % 4, 0);
  EXPECT_NEAR(boat->x, x, 8);
  EXPECT_NEAR(boat->y, y, 8);
  EXPECT_EQ(boat->fineX, 16 * boat->x);
  EXPECT_EQ(boat->startX, boat->x);
}

}  // namespace

namespace {

TEST_F(BoatTypeTest, AWindFromBehindCarriesTheBoatAlongItsPath) {
  CGameObject* boat = O(permits::F::kLongship);
  W().SetWind(2, 2);  // blowing toward heading 1 (east)
  W().SetObjectPose(boat, 2);
  boat->path = {uint8_t(1 | 0x80)};
  CGameMap::SetPathIndex(boat, 0);
  boat->destX = uint16_t(boat->x + 4);
  boat->destY = uint16_t(boat->y);
  const int x = boat->x;
  int frames = 0;
  for (; frames < 60 && boat->x == x; ++frames) W().UpdateObject(boat);
  EXPECT_EQ(boat->x, x + 4);
  EXPECT_EQ(boat->fineX, 16 * (x + 4));
  // Under full sail (state 5 + heading 1), ten sixteenths a frame.
  EXPECT_EQ(boat->boatState, 6);
  EXPECT_LE(frames, 12);
}

}  // namespace
