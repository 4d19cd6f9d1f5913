// A walker along hand-made path bytes: frames per cell by speed class and
// direction, the poses it walks and stands in, and what stops it.
#include <gtest/gtest.h>

#include "ai/Scenario.h"
#include "data/Pose.h"
#include "tests/world/MoveSupport.h"

using testsupport::WorldInstall;
using namespace walk;

namespace {

// Frames between the moments a walker enters two cells in a row.
int FramesPerCell(CGameMap& world, int type, int direction, bool slow) {
  CGameObject* o = PlaceWalker(world, type, 28, 28, direction);
  if (!o) return -1;
  GivePath(o, {direction, direction, direction}, slow);
  std::vector<int> entries;
  int x = o->x, y = o->y;
  for (int frame = 1; frame <= 100 && entries.size() < 2; ++frame) {
    world.UpdateObject(o);
    if (o->x != x || o->y != y) entries.push_back(frame);
    x = o->x;
    y = o->y;
  }
  // Off the grid at once: the next walker starts where this one did.
  world.MarkObjectRemoved(o);
  world.BeginObjectRemoval(o);
  return entries.size() == 2 ? entries[1] - entries[0] : -1;
}

struct SpeedCase {
  const char* name;
  int type;
  bool slow;
  int frames;  // per cell, whatever the direction
};

}  // namespace

TEST_F(WalkTest, FramesPerCellBySpeedAndDirection) {
  Build(OpenMap());
  const auto& w = WorldInstall::kWalker;
  const SpeedCase cases[] = {
      // Normal column: 1, 2, 4, 6 sixteenths a frame; a cell is 16.
      {"small speed 0", w[0][0], false, 16},
      {"small speed 1", w[0][1], false, 8},
      {"small speed 2", w[0][2], false, 4},
      {"small speed 3", w[0][3], false, 3},
      {"large speed 0", w[1][0], false, 16},
      {"large speed 1", w[1][1], false, 8},
      {"large speed 2", w[1][2], false, 4},
      {"large speed 3", w[1][3], false, 3},
      // Slow column: 1, 1, 2, 3.
      {"slow speed 0", w[0][0], true, 16},
      {"slow speed 1", w[0][1], true, 16},
      {"slow speed 2", w[1][2], true, 8},
      {"slow speed 3", w[1][3], true, 6},
      // Classes outside the table are held to its ends.
      {"speed 12", WorldInstall::kFastOutOfRange, false, 3},
      {"speed -1", WorldInstall::kNegativeSpeed, false, 16},
  };
  for (const SpeedCase& c : cases)
    for (int d = 0; d < 8; ++d) EXPECT_EQ(FramesPerCell(*world, c.type, d, c.slow), c.frames) << c.name << " dir " << d;
}

TEST_F(WalkTest, StepSpeedColumnsAndClampedClasses) {
  struct Case {
    int type, column, speed;
  } cases[] = {
      {WorldInstall::kWalker[0][0], 1, 1}, {WorldInstall::kWalker[0][3], 0, 3},   {WorldInstall::kWalker[0][3], 2, 10},
      {WorldInstall::kWalker[1][1], 2, 4}, {WorldInstall::kFastOutOfRange, 1, 6}, {WorldInstall::kNegativeSpeed, 2, 2},
      {WorldInstall::kWalker[0][2], 7, 8},  // a column past the table is its last
  };
  for (const Case& c : cases) EXPECT_EQ(CGameMap::GetStepSpeed(c.type, c.column), c.speed) << c.type;
}

TEST_F(WalkTest, WalksInWalkingPosesTurnsStandingAndStandsAtTheEnd) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
  ASSERT_NE(o, nullptr);
  GivePath(o, {1, 1, 2, 2});
  std::vector<int> poses;
  for (int frame = 0; frame < 40 && o->destX != 0xFFFF; ++frame) {
    world->UpdateObject(o);
    poses.push_back(o->pose);
  }
  EXPECT_EQ(o->x, 12);
  EXPECT_EQ(o->y, 10);
  EXPECT_EQ(o->startX, 12);
  EXPECT_EQ(o->fineX, 12 * 16);
  EXPECT_EQ(o->fineY, 10 * 16);
  EXPECT_TRUE(o->path.empty());
  EXPECT_EQ(CGameMap::PathIndex(o), -1);
  EXPECT_EQ(o->pose, 1 + 2);  // standing, facing south-east
  // Walking east, one frame standing to face south-east, walking on, then
  // standing at the end.
  std::vector<int> expected;
  expected.insert(expected.end(), 6, 9 + 1);
  expected.push_back(1 + 2);
  expected.insert(expected.end(), 6, 9 + 2);
  expected.push_back(1 + 2);
  EXPECT_EQ(poses, expected);
}

TEST_F(WalkTest, ARockFaceStopsTheWalkAndAsksForANewPath) {
  Build(testsupport::WallMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 23, 8, 1);
  ASSERT_NE(o, nullptr);
  GivePath(o, {1, 1, 1});
  for (int frame = 0; frame < 10; ++frame) world->UpdateObject(o);
  EXPECT_EQ(o->x, 24);                 // the rock face begins at 25
  EXPECT_NE(o->pathRequest, nullptr);  // a new path is asked for
  EXPECT_TRUE(o->path.empty());
  EXPECT_EQ(o->destX, 26);  // the destination is kept for the new path
}

TEST_F(WalkTest, TheGapInTheWallLetsAHandMadeDetourThrough) {
  Build(testsupport::WallMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 3);
  ASSERT_NE(o, nullptr);
  // South to the gap row, east through it, north-east and north back up.
  std::vector<int> route(33, 3);
  route.insert(route.end(), 20, 1);
  route.insert(route.end(), 12, 0);
  route.insert(route.end(), 21, 7);
  GivePath(o, route);
  for (int frame = 0; frame < 600 && o->destX != 0xFFFF; ++frame) world->UpdateObject(o);
  EXPECT_EQ(o->x, 40);
  EXPECT_EQ(o->y, 8);
  EXPECT_EQ(o->pose, 1 + 7);
  EXPECT_EQ(o->pathRequest, nullptr);
}

TEST_F(WalkTest, AStandingBlockerIsPlannedAroundOnceThenFaced) {
  struct Case {
    const char* name;
    bool alreadyWaiting;
    int requeues;
    bool faces;
  } cases[] = {{"first meeting: plan again", false, 1, false}, {"met again: face it", true, 0, true}};
  for (const Case& c : cases) {
    Build(OpenMap());
    CGameMap::ResetStubCalls();
    CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
    CGameObject* blocker = PlaceWalker(*world, WorldInstall::kWalker[0][0], 10, 9, 3);
    ASSERT_TRUE(o && blocker);
    GivePath(o, {1, 2, 1});
    if (c.alreadyWaiting) o->waitingFor = blocker->id;
    for (int frame = 0; frame < 4; ++frame) world->UpdateObject(o);
    EXPECT_EQ(o->x, 9) << c.name;
    EXPECT_EQ(o->pathRequest != nullptr, c.requeues == 1) << c.name;
    if (c.faces) {
      EXPECT_EQ(o->pose, world->DirectionToObject(o, blocker) + 1) << c.name;
      EXPECT_EQ(o->waitingFor, 0xFFFF) << c.name;
    } else {
      EXPECT_EQ(o->pose, 1 + 1) << c.name;  // stands facing the way it came
      EXPECT_EQ(o->waitingFor, blocker->id) << c.name;
    }
  }
}

TEST_F(WalkTest, AWalkingBlockerIsWaitedForWithoutPlanningAgain) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
  CGameObject* other = PlaceWalker(*world, WorldInstall::kWalker[0][0], 10, 8, 3);
  ASSERT_TRUE(o && other);
  world->SetObjectPose(other, 9 + 3);  // walking: it will be gone soon
  GivePath(o, {1, 1, 1});
  for (int frame = 0; frame < 8; ++frame) world->UpdateObject(o);
  EXPECT_EQ(o->x, 9);
  EXPECT_EQ(o->pose, 1 + 1);
  EXPECT_EQ(o->pathRequest, nullptr);  // no new path: it waits
  world->MoveObjectTo(other, 10, 20);
  for (int frame = 0; frame < 12 && o->destX != 0xFFFF; ++frame) world->UpdateObject(o);
  EXPECT_EQ(o->x, 11);
  EXPECT_EQ(o->pose, 1 + 1);
}

TEST_F(WalkTest, ACrossedCellIsCountedForPlayerClansOnly) {
  for (int clan : {0, 20}) {
    Build(OpenMap());
    Scenario_ResetStubCalls();
    CGameObject* o = CWorldBuilder(*world).Place(WorldInstall::kWalker[0][3], 8, 8, 1 + 1, clan);
    ASSERT_NE(o, nullptr);
    GivePath(o, {1, 1});
    for (int frame = 0; frame < 10; ++frame) world->UpdateObject(o);
    EXPECT_EQ(o->x, 10);
    EXPECT_EQ(Scenario_StubCalls("Scenario_CountZoneEntry"), clan < 16 ? 2 : 0) << clan;
  }
}

TEST_F(WalkTest, StopMovingAndClearPath) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
  ASSERT_NE(o, nullptr);
  GivePath(o, {1, 1, 3});
  world->UpdateObject(o);  // under way: walking east
  ASSERT_EQ(o->pose, 9 + 1);
  world->ClearPath(o);
  ASSERT_EQ(o->path.size(), 1u);
  EXPECT_EQ(o->path[0], 0x81);  // the step under way is kept
  EXPECT_EQ(CGameMap::PathIndex(o), 0);
  world->StopMoving(o);
  EXPECT_TRUE(o->path.empty());
  EXPECT_EQ(o->destX, 0xFFFF);
  EXPECT_EQ(o->pose, 1 + 1);
  // Without path bytes: only the destination and index go.
  o->destX = 20;
  o->destY = 8;
  world->ClearPath(o);
  EXPECT_EQ(o->destX, 0xFFFF);
  EXPECT_EQ(CGameMap::PathIndex(o), -1);
}

TEST_F(WalkTest, AFrozenObjectDoesNotMove) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
  ASSERT_NE(o, nullptr);
  GivePath(o, {1, 1});
  o->stateFlags |= kObjNoIdle;
  for (int frame = 0; frame < 10; ++frame) world->StepAlongPath(o, 2, 1);
  EXPECT_EQ(o->x, 8);
  EXPECT_EQ(o->fineX, 8 * 16);
}

TEST_F(WalkTest, ArrivalWithoutPathStopsTheObject) {
  Build(OpenMap());
  CGameObject* o = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
  ASSERT_NE(o, nullptr);
  o->destX = 8;
  o->destY = 8;
  world->StepAlongPath(o, 2, 1);
  EXPECT_EQ(o->destX, 0xFFFF);
  EXPECT_EQ(o->destY, 0xFFFF);
}
