/*
 * Checks the questions the world answers about single cells and small areas: whether a creature
 * can stand there, what occupies them, and whether two objects overlap. Two recounts of clan
 * totals follow. Every test starts from the same map, land in the west and sea in the east, with
 * the building and tree types made solid before anything is placed. Objects then go in through
 * Put, and a test that needs a footprint sets it before placing the object that uses it. Positions
 * are in map units, 4 to a tile and 64 across, while fine positions divide a unit into 16.
 */
#include <gtest/gtest.h>

#include "ai/Scenario.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

namespace {
// Land in the west half, sea in the east half of a 16 x 16-tile map.
const std::vector<std::string>& HalfSea() {
  // Eight land tiles of 4 units each put the first sea column at x 32.
  static const std::vector<std::string> rows(16, "........~~~~~~~~");
  return rows;
}

// The install's objects do not collide; these tests need ones that do.
void MakeSolid(CTypeTable& types, int type) {
  // The table hands out const definitions, so the cast is what lets a test change one in place.
  auto* def = const_cast<typedb::ObjectTypeDef*>(types.Object(type));
  // A failed ASSERT leaves only this function, but since SetUp is the caller, gtest then skips the
  // test body.
  ASSERT_NE(def, nullptr);
  // The flag is added to every step, keeping the others, so the type collides whatever step an
  // object is in.
  for (auto& step : def->steps) step.flags |= typedb::kStepCollision;
}
}  // namespace

class CellTest : public WorldTest {
 protected:
  void SetUp() override {
    // The base class goes first, because the lines below already use the world and the install.
    WorldTest::SetUp();
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, HalfSea()));
    MakeSolid(install.Types(), WorldInstall::kBuilding);
    MakeSolid(install.Types(), WorldInstall::kTree);
  }
  CGameObject* Put(int type, int x, int y, int pose, int clan) {
    return CWorldBuilder(*world).Place(type, x, y, pose, clan);
  }
};

// The answer alone does not name the cause: 3 stands for a cell off the map and for a walker in
// the way, 4 for sea, a standing creature and a building. The blocker tells them apart, being null
// for terrain and the map's edge. The footprint covers units 20 to 23, so (21, 21) is blocked and
// (24, 24) is free.
TEST_F(CellTest, PlaceTestsOfACreature) {
  CGameObject* mover = Put(WorldInstall::kSmallCreature, 4, 4, 1, 0);
  CGameObject* standing = Put(WorldInstall::kSmallCreature, 10, 10, 1, 0);
  CGameObject* walking = Put(WorldInstall::kSmallCreature, 14, 10, 9, 0);
  GiveBuildingFootprint();
  CGameObject* building = Put(WorldInstall::kBuilding, 20, 20, 153, 0);
  ASSERT_TRUE(mover && standing && walking && building);
  struct Case {
    int x, y, answer;
    CGameObject* blocker;
  };
  const Case cases[] = {
      {5, 5, 0, nullptr},    {-1, 5, 3, nullptr},  {64, 5, 3, nullptr},  // free, off the map
      {40, 5, 4, nullptr},                                               // sea
      {10, 10, 4, standing}, {14, 10, 3, walking},                       // standing or walking in the way
      {21, 21, 4, building}, {24, 24, 0, nullptr},                       // the footprint, just past it
  };
  for (const Case& c : cases) {
    // Cleared for each case, so a blocker found in one cannot pass for the answer of the next.
    CGameObject* blocker = nullptr;
    EXPECT_EQ(world->FindPlaceNear(mover, c.x, c.y, &blocker, 1, 1), c.answer) << c.x << "," << c.y;
    EXPECT_EQ(blocker, c.blocker) << c.x << "," << c.y;
  }
  // A walker still blocks the cell it comes from until it has crossed.
  walking->startX = 13;
  walking->startY = 10;
  CGameObject* blocker = nullptr;
  EXPECT_EQ(world->FindPlaceNear(mover, 13, 10, &blocker, 1, 0), 3);
  EXPECT_EQ(blocker, walking);
}

// Unit 60 is still on the map of 64, yet too close to its east or south edge to be accepted. The
// last call gets 0 although (40, 40) is sea: with no object given, water does not rule the cell
// out.
TEST_F(CellTest, FreeCellNearTheEdgeIsRefused) {
  EXPECT_EQ(world->FindFreeCellNear(nullptr, 60, 20, nullptr), 3);
  EXPECT_EQ(world->FindFreeCellNear(nullptr, 20, 60, nullptr), 3);
  EXPECT_EQ(world->FindFreeCellNear(nullptr, 40, 40, nullptr), 0);
}

TEST_F(CellTest, SquareQueriesRefineByFootprintCells) {
  const int8_t cells[4] = {1, 0, 0, 1};  // a diagonal: the box covers cells that are free
  // The covered units are (20, 20) and (21, 21). (21, 20) lies inside the box but is free, so a
  // search that looked only at the box would wrongly find the tree there.
  Footprint_Set(WorldInstall::kTree, 153, 2, 2, 0, 0, cells);
  CGameObject* tree = Put(WorldInstall::kTree, 20, 20, 153, 0);
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  ASSERT_TRUE(tree && unit);
  CGameObject* found = nullptr;
  EXPECT_EQ(world->FindObjectInSquare(20, 20, 1, &found, 0, 1, 0, 0), WorldInstall::kTree);
  EXPECT_EQ(found, tree);
  EXPECT_EQ(world->FindObjectInSquare(21, 20, 1, &found, 0, 1, 0, 0), 0);
  // The tree was still in found from the call before, so a miss inside the grid does reset it to
  // null. Outside the grid it is left as it was.
  EXPECT_EQ(found, nullptr);
  // Creatures answer only when movable objects are asked for, never in pose 92.
  EXPECT_EQ(world->FindObjectInSquare(8, 8, 1, &found, 0, 1, 0, 0), 0);
  EXPECT_EQ(world->FindObjectInSquare(8, 8, 1, &found, 0, 1, 1, 0), WorldInstall::kSmallCreature);
  unit->pose = 92;
  EXPECT_EQ(world->FindObjectInSquare(8, 8, 1, &found, 0, 1, 1, 0), 0);
  // Outside the grid: 0 and the out value untouched.
  found = tree;
  EXPECT_EQ(world->FindObjectInSquare(-1, 8, 1, &found, 0, 1, 1, 0), 0);
  EXPECT_EQ(found, tree);
  int solid = 0;
  EXPECT_EQ(world->GetCellOccupant(20, 20, &solid), WorldInstall::kTree);
  EXPECT_EQ(solid, 1);
  EXPECT_EQ(world->GetCellOccupant(21, 20, &solid), 0);
}

TEST_F(CellTest, FinePointUsesTheGridsCellSize) {
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 20, 20, 1, 0);
  ASSERT_NE(unit, nullptr);
  // Cells of 4 map units: fine 324 is in cell 5, where a fixed 8-unit grid would say 2.
  CGameObject* found = nullptr;
  // 324 / 16 is unit 20, and 20 / 4 is cell 5. Dividing by 8 would give cell 2 and miss the
  // creature.
  EXPECT_EQ(world->FindObjectAtFinePoint(324, 324, 1, &found), WorldInstall::kSmallCreature);
  EXPECT_EQ(found, unit);
  // 64 * 16 is the first fine position past the east edge. The -5 below needs a test of its sign,
  // since -5 / 16 is 0 in C++ and would look like the first column.
  EXPECT_EQ(world->FindObjectAtFinePoint(64 * 16, 0, 1, &found), 0);
  EXPECT_EQ(world->FindObjectAtFinePoint(-5, 0, 1, &found), 0);
}

// 777 means there is no such cell, which keeps it apart from 0, a cell without a boat.
TEST_F(CellTest, BoatCellOutsideTheGrid) {
  EXPECT_EQ(world->FindBoatInCell(64, 0), 777);
  EXPECT_EQ(world->FindBoatInCell(-1, 0), 777);
  EXPECT_EQ(world->FindBoatInCell(40, 40), 0);
}

// The two answers are independent: pose 1 can be hit but does not walk, 9 and 97 do both, 89 and
// 96 neither. 96 and 97 lie on either side of a boundary for both.
TEST_F(CellTest, HittableAndWalkingPoses) {
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  struct Case {
    int pose;
    bool hittable, walking;
  };
  for (const Case& c : {Case{1, true, false}, Case{9, true, true}, Case{16, true, true}, Case{89, false, false},
                        Case{96, false, false}, Case{97, true, true}, Case{121, true, false}}) {
    unit->pose = static_cast<uint16_t>(c.pose);
    EXPECT_EQ(world->IsHittable(unit), c.hittable) << c.pose;
    EXPECT_EQ(CGameMap::IsWalkingPose(unit), c.walking) << c.pose;
  }
}

// The start position has to move along with the fine one, because a walker also blocks the cell it
// started from. Finding the creature at (24, 12) and no longer at (8, 8) shows that the grid
// follows too.
TEST_F(CellTest, MoveObjectToRelinksTheObject) {
  CGameObject* unit = Put(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  EXPECT_EQ(world->MoveObjectTo(unit, 24, 12), unit);
  EXPECT_EQ(unit->fineX, 24 * 16);
  EXPECT_EQ(unit->startX, 24);
  CGameObject* found = nullptr;
  EXPECT_EQ(world->FindObjectInSquare(24, 12, 1, &found, 0, 1, 1, 0), WorldInstall::kSmallCreature);
  EXPECT_EQ(world->FindObjectInSquare(8, 8, 1, &found, 0, 1, 1, 0), 0);
}

TEST_F(CellTest, ObjectsOverlapByBoundsOrFootprint) {
  GiveBuildingFootprint();
  CGameObject* building = Put(WorldInstall::kBuilding, 20, 20, 153, 0);
  CGameObject* inside = Put(WorldInstall::kSmallCreature, 22, 22, 1, 0);
  CGameObject* away = Put(WorldInstall::kSmallCreature, 40, 8, 1, 0);
  // The creature at (22, 22) is within the building's units 20 to 23. The next call swaps the two
  // objects and the last argument, and must agree.
  EXPECT_TRUE(world->ObjectsOverlap(building, inside, 1));
  EXPECT_TRUE(world->ObjectsOverlap(inside, building, 0));
  EXPECT_FALSE(world->ObjectsOverlap(building, away, 1));
  int l = 0, t = 0, r = 0, b = 0;
  world->GetObjectBounds(inside, &l, &t, &r, &b);
  EXPECT_EQ(l, 22 * 16);
  // Bounds are in fine units, and one map unit is 16 of them: the creature runs from 352 to 368.
  EXPECT_EQ(r - l, 16);
}

TEST_F(CellTest, RecountOfClanCreaturesByKind) {
  Put(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  Put(WorldInstall::kLargeCreature, 12, 8, 1, 0);
  Put(WorldInstall::kAnimal, 16, 8, 1, 0);
  CClan* clan = world->GetClan(0);
  // Wrong totals are planted first, so the counts below can only come from a recount that replaces
  // them rather than adding to them. Small and large creatures both count as people.
  clan->Animals() = 77;
  clan->People() = 77;
  world->RecountClanCreatures(0);
  EXPECT_EQ(clan->Animals(), 1);
  EXPECT_EQ(clan->People(), 2);
  world->RecountClanCreatures(200);  // no record: nothing
  EXPECT_EQ(world->ApplyClanUpgrade(0, -1), 0);
}

TEST_F(CellTest, HousingOfWorkingBuildingsIsCappedByTheLimit) {
  auto* def = const_cast<typedb::ObjectTypeDef*>(install.Types().Object(WorldInstall::kBuilding));
  def->flags |= 2;  // a person building
  def->housing = 80;
  for (auto& step : def->steps) step.flags |= typedb::kStepProduction;
  GiveBuildingFootprint();
  // Six units apart, the footprints of 4 leave gaps of 2 and do not overlap.
  for (int i = 0; i < 3; ++i) Put(WorldInstall::kBuilding, 8 + 6 * i, 20, 153, 0);
  // The count of events checked below starts here, so its 5 covers both the recount and the
  // ChangeCell call.
  Scenario_ResetStubCalls();
  EXPECT_EQ(world->RecountPlayerBuildings(0), 1);
  CClan* clan = world->GetClan(0);
  // Three buildings of 80 would house 240, so the third adds only 40.
  EXPECT_EQ(clan->PeopleLimit(), 200);  // 80 + 80, then the rest of the limit 200
  EXPECT_EQ(clan->AnimalCapacity(), 0);
  EXPECT_EQ(world->ChangeCell(0, 25), 25);
  EXPECT_EQ(Scenario_StubCalls("Scenario_NotifyEvent"), 5);
  EXPECT_EQ(world->RecountPlayerBuildings(77), 0);
}
