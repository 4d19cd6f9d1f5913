/*
 * Checks how a world makes objects and links them into its grid: which id, record kind and pose
 * each gets, what makes creation return null, and which lists it enters. CreateObject takes
 * positions in units, while CellHead and FindFootprintEntry take cells of 4 units, so (16, 16) is
 * cell (4, 4). MarkObjectRemoved unlinks an object from its cells and PlaceObjectInCell links it
 * again; deletion comes after the unlinking. A boat keeps its crew and passengers in separate
 * lists.
 */
#include <gtest/gtest.h>

#include "data/Footprint.h"
#include "data/PathNodePool.h"
#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

TEST_F(WorldTest, IdsFillUpThenFailWithErrorEightWhileSpellsStillGetIds) {
  // Positions run through a 16 by 16 block of cells and then repeat, for example i = 17 gives (4,
  // 4). Ids must still count up from 0 without a gap.
  for (int i = 0; i <= CGameMap::kLastOrdinaryId; ++i) {
    CGameObject* o = world->CreateObject(4 * (i % 16), 4 * ((i / 16) % 16), 531, 0, 1);
    ASSERT_NE(o, nullptr) << i;
    ASSERT_EQ(o->id, i);
  }
  // Every ordinary id is now held, so creation returns null and sets the error. Spells number from
  // their own first id and still succeed.
  EXPECT_EQ(world->CreateObject(0, 0, 531, 0, 1), nullptr);
  EXPECT_EQ(world->LastError(), 8);
  CGameObject* spell = world->CreateObject(0, 0, 701, 1, 1);
  ASSERT_NE(spell, nullptr);
  EXPECT_EQ(spell->id, CGameMap::kFirstSpellId);
  // A freed id is given again, the lowest first.
  CGameObject* victim = world->GetObjectById(77);
  world->MarkObjectRemoved(victim);
  world->DeleteObject(victim, 1);
  EXPECT_EQ(world->CreateObject(0, 0, 531, 0, 1)->id, 77);
}

TEST_F(WorldTest, RecordKindsFollowTheFactoryTable) {
  struct Case {
    int type;
    ObjectKind kind;
  };
  // Negative types count as creatures, and the None rows are types that fall between the known
  // ranges.
  const Case cases[] = {
      {0, ObjectKind::Creature}, {-5, ObjectKind::Creature},  {1, ObjectKind::Creature},  {60, ObjectKind::Boat},
      {72, ObjectKind::None},    {106, ObjectKind::Building}, {315, ObjectKind::None},    {320, ObjectKind::Static},
      {455, ObjectKind::Static}, {531, ObjectKind::Goods},    {551, ObjectKind::Generic}, {601, ObjectKind::None},
      {701, ObjectKind::Spell},  {762, ObjectKind::Cloud},    {770, ObjectKind::None},    {886, ObjectKind::Custom}};
  for (const Case& c : cases) {
    auto o = world->NewObject(c.type);
    // A null result counts as None, so a type without a record passes whichever way the factory
    // reports it.
    EXPECT_EQ(o ? o->kind : ObjectKind::None, c.kind) << c.type;
  }
  auto goods = world->NewObject(531);
  EXPECT_NE(goods->mailbox, nullptr);
  EXPECT_EQ(goods->carrierId, 0xFFFF);
}

TEST_F(WorldTest, BuildingPosesBelowTheFirstStepBecome153) {
  for (int pose : {0, 1, 100, 152}) {
    CGameObject* b = world->CreateObject(8, 8, WorldInstall::kBuilding, pose, 1);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->pose, 153) << pose;
    EXPECT_EQ(b->frameStamp, world->FrameCounter());
    EXPECT_NE(b->GetStoreBlock(), nullptr);
  }
}

TEST_F(WorldTest, OutsideTheGridNothingIsCreatedAndNoErrorIsSet) {
  // Valid units run from 0 to 63, so 64 is the first one outside. Null with error 0 differs from
  // running out of ids, which sets 8.
  EXPECT_EQ(world->CreateObject(64, 0, 1, 1, 1), nullptr);
  EXPECT_EQ(world->CreateObject(-1, 0, 1, 1, 1), nullptr);
  EXPECT_EQ(world->LastError(), 0);
}

TEST_F(WorldTest, BoatOarPairsDependOnTheCell) {
  CGameObject* a = world->CreateObject(20, 20, 60, 1, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->oarPairs, 4);
  // 21 / 4 is still 5, so this boat shares cell (5, 5) with the first, and startX comes out as 20,
  // that cell's corner.
  CGameObject* b = world->CreateObject(21, 21, 60, 1, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->oarPairs, 1);
  EXPECT_EQ(b->startX, 20);
}

TEST_F(WorldTest, TwoByTwoBuildingHasEntriesInItsThreeOtherCells) {
  GiveBuildingFootprint();
  CGameObject* b = world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(world->CellHead(4, 4), b);
  int entries = 0;
  // Cells 3 to 6 leave a margin of one around the building's 4 to 5, so a stray entry outside the
  // footprint would be counted too.
  for (int c = 3; c <= 6; ++c)
    for (int r = 3; r <= 6; ++r)
      for (CMapObject* e = world->CellHead(c, r); e; e = e->next)
        if (e->owner == b) ++entries;
  EXPECT_EQ(entries, 3);
  EXPECT_NE(world->FindFootprintEntry(5, 4, b), nullptr);
  EXPECT_NE(world->FindFootprintEntry(4, 5, b), nullptr);
  EXPECT_NE(world->FindFootprintEntry(5, 5, b), nullptr);
  // The building itself is linked in its main cell, so no footprint entry stands for it there.
  EXPECT_EQ(world->FindFootprintEntry(4, 4, b), nullptr);
  // Off the grid and back: entries go and come with it, never twice.
  world->MarkObjectRemoved(b);
  world->MarkObjectRemoved(b);
  EXPECT_EQ(world->CellHead(4, 4), nullptr);
  EXPECT_EQ(world->FindFootprintEntry(5, 5, b), nullptr);
  world->PlaceObjectInCell(b);
  EXPECT_EQ(world->CellHead(4, 4), b);
  EXPECT_NE(world->FindFootprintEntry(5, 5, b), nullptr);
  // A dying object is not put back.
  world->MarkObjectRemoved(b);
  b->stateFlags |= kObjDying;
  world->PlaceObjectInCell(b);
  EXPECT_EQ(world->CellHead(4, 4), nullptr);
}

TEST_F(WorldTest, CellsKeepDepthOrder) {
  // All three fall in cell (0, 0) and are made out of order, so appending or prepending alone
  // would not sort them.
  CGameObject* far = world->CreateObject(3, 3, 1, 1, 1);
  CGameObject* near = world->CreateObject(0, 0, 1, 1, 1);
  CGameObject* mid = world->CreateObject(1, 2, 1, 1, 1);
  std::vector<CGameObject*> order;
  for (CMapObject* e = world->CellHead(0, 0); e; e = e->next) order.push_back(e->Owner());
  ASSERT_EQ(order.size(), 3u);
  // Ascending drawing-order key of the fine position.
  for (size_t i = 1; i < order.size(); ++i)
    EXPECT_LE(Tri_PairIndex(order[i - 1]->fineX, order[i - 1]->fineY), Tri_PairIndex(order[i]->fineX, order[i]->fineY));
  (void)far;
  (void)near;
  (void)mid;
}

TEST_F(WorldTest, TimerObjectsAreNeverTakenOffOrPutBack) {
  CGameObject* o = world->CreateObject(4, 4, 1, 1, 1);
  // The type changes only once the object is linked, so the removal below meets a timer that is on
  // the grid.
  o->type = 884;
  world->MarkObjectRemoved(o);
  EXPECT_EQ(o->stateFlags & kObjOffGrid, 0);
  EXPECT_EQ(world->CellHead(1, 1), o);
  o->type = 1;
}

TEST_F(WorldTest, CreaturePoseZeroIsDrawnInOneToSixteen) {
  // Pose 0 asks for a random pose, hence the repeats; the low three bits of stateFlags must match
  // the direction of the pose drawn.
  for (int i = 0; i < 50; ++i) {
    CGameObject* c = world->CreateObject(4, 4, 1, 0, 1);
    ASSERT_GE(c->pose, 1);
    ASSERT_LE(c->pose, 16);
    EXPECT_EQ(c->stateFlags & 7, CGameMap::GetPoseDirection(c->pose));
  }
}

TEST_F(WorldTest, CrewAndPassengersGoInSecondPlace) {
  CGameObject* boat = world->CreateObject(20, 20, 60, 1, 1);
  CGameObject* a = world->CreateObject(4, 4, 1, 1, 1);
  CGameObject* b = world->CreateObject(4, 4, 1, 1, 1);
  CGameObject* c = world->CreateObject(4, 4, 1, 1, 1);
  boat->AddPassenger(a);
  boat->AddPassenger(b);
  boat->AddPassenger(c);
  // Each newcomer goes behind the first: a, then a b, then a c b.
  EXPECT_EQ(boat->passengers, (std::vector<CGameObject*>{a, c, b}));
  // Joining the crew does not take b off the passenger list, so b is in both and needs two
  // removals.
  boat->AddCrewMember(b);
  EXPECT_EQ(boat->CountPassengers(), 3);
  EXPECT_EQ(boat->CountCrew(), 1);
  EXPECT_EQ(boat->RemoveMember(b), 0);  // from the passengers first
  EXPECT_EQ(boat->RemoveMember(b), 0);  // then the crew
  // In neither list any more: 1 reports that nothing was removed.
  EXPECT_EQ(boat->RemoveMember(b), 1);
  EXPECT_EQ(boat->FindMemberOfKind(1), a);
  EXPECT_EQ(a->GetStoreBlock(), nullptr);
}
