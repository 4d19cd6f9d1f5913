/*
 * Places objects in a test world, then removes, counts, soaks or frees them, and checks that
 * clans, map cells, selection and the dying list still agree. Normal removal runs in steps:
 * BeginObjectRemoval stops and marks the object, StepFrame advances the clock, and
 * DeleteExpiredObjects deletes it once two frames have passed. DeleteObject and FreeWorld skip
 * that wait and must clear the same references at once. The clan's head counts are a separate
 * record, raised and lowered by the counting calls. Several tests use id 0 for the first object
 * placed.
 */
#include <gtest/gtest.h>

#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

TEST_F(WorldTest, RemovalTakesTwoFrames) {
  CWorldBuilder builder(*world);
  // This second member keeps clan 0 alive. A clan is freed with its last member, and the checks
  // after the deletion still need its lists.
  CGameObject* keep = builder.Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  CGameObject* gone = builder.Place(WorldInstall::kSmallCreature, 9, 9, 1, 0);
  ASSERT_NE(gone, nullptr);
  const int id = gone->id;
  world->SelectObject(gone);
  // Walking east: removal stops it.
  gone->destX = 12;
  gone->destY = 9;
  // The low three bits of a step pick its direction, and a path is walked from its back, so index
  // 1 is the start of this two-step path.
  gone->path = {0x81, 0x81};
  CGameMap::SetPathIndex(gone, 1);
  world->BeginObjectRemoval(gone);
  EXPECT_TRUE(gone->stateFlags & kObjDying);
  EXPECT_EQ(world->Selection().count, 0);
  EXPECT_TRUE(gone->path.empty());
  EXPECT_EQ(CGameMap::PathIndex(gone), -1);
  // 0xFFFF stands for no destination, as -1 does for the path index above.
  EXPECT_EQ(gone->destX, 0xFFFF);

  world->StepFrame();
  world->DeleteExpiredObjects();
  ASSERT_EQ(world->GetObjectById(id), gone);  // frame + 1: still present
  EXPECT_TRUE(world->GetClan(0)->allMembers.Contains(gone));

  world->StepFrame();
  world->DeleteExpiredObjects();
  EXPECT_EQ(world->GetObjectById(id), nullptr);  // frame + 2: gone everywhere
  CClan* clan = world->GetClan(0);
  ASSERT_NE(clan, nullptr);
  // The object is deleted by now, so the pointer serves only as an address to look for and must
  // not be read through.
  EXPECT_FALSE(clan->allMembers.Contains(gone));
  EXPECT_FALSE(clan->creatures.Contains(gone));
  // A cell spans four positions, so 9,9 lies in cell 2,2 (9 / 4 = 2). The kept creature at 8,8
  // shares that cell, so its list is searched rather than expected to be empty.
  for (CMapObject* e = world->CellHead(2, 2); e; e = e->next) EXPECT_NE(e->Owner(), gone);
  EXPECT_EQ(world->DyingList(), nullptr);
  EXPECT_TRUE(clan->allMembers.Contains(keep));
  // None of the later paths.
  for (const char* never : {"ExitContainer", "RemoveWorker", "EndStun", "DetachLinkedObject", "RemovePathRequest",
                            "SelectGearSlot", "RefreshSelection", "LoadMap", "IsSeaAnimal"})
    EXPECT_EQ(CGameMap::StubCalls(never), 0) << never;
}

TEST_F(WorldTest, RemovingTheLastMemberFreesTheClan) {
  CWorldBuilder builder(*world);
  CGameObject* o = builder.Place(WorldInstall::kSmallCreature, 8, 8, 1, 3);
  EXPECT_EQ(world->ClanCount(), 1);
  world->BeginObjectRemoval(o);
  world->StepFrame();
  world->StepFrame();
  // One call after both frames is enough: expiry depends on the frames that have passed, not on
  // how often this is called.
  world->DeleteExpiredObjects();
  EXPECT_EQ(world->GetClan(3), nullptr);
  EXPECT_EQ(world->ClanCount(), 0);
}

TEST_F(WorldTest, CountingPeopleMarksChangeCellAndCountsOut) {
  CWorldBuilder builder(*world);
  for (int i = 0; i < 3; ++i) builder.Place(WorldInstall::kSmallCreature, 4 * i, 4, 1, 0);
  CClan* clan = world->GetClan(0);
  EXPECT_EQ(clan->People(), 3);
  EXPECT_EQ(world->ChangeCell(0, 24), 24);
  EXPECT_EQ(world->ChangeCell(0, 22), 58);
  EXPECT_EQ(world->ChangedRows(), 1u);
  Scenario_ResetStubCalls();
  CGameObject* first = world->GetObjectById(0);
  world->AccountDeath(first);
  EXPECT_EQ(clan->People(), 2);
  // The stub counts were reset just before AccountDeath, so these two calls come from that one
  // death.
  EXPECT_EQ(Scenario_StubCalls("Scenario_NotifyEvent"), 2 + 0);  // people, animals; no resource slots named
  // Two people are left after the death, so three calls would reach -1 without a floor.
  world->CountOutOfClan(first);
  world->CountOutOfClan(first);
  world->CountOutOfClan(first);
  EXPECT_EQ(clan->People(), 0);  // never below 0
}

// A building's stocked creatures count towards its clan, but animals only up to the clan's
// capacity: of 4 in stock with room for 2, 2 are counted. The 3 people are not held to that limit.
TEST_F(WorldTest, StockedAnimalsStopAtTheCapacity) {
  CGameObject* b = world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  b->clan = 0;
  // The building is created without the builder, so the test joins it to the clan itself; clan 0
  // has to exist before its capacity can be set.
  world->AddObjectToClan(b, nullptr, -1);
  CClan* clan = world->GetClan(0);
  clan->AnimalCapacity() = 2;
  b->store.creatures[WorldInstall::kAnimal] = 4;
  b->store.creatures[WorldInstall::kSmallCreature] = 3;
  world->CountIntoClan(b);
  EXPECT_EQ(clan->Animals(), 2);
  EXPECT_EQ(clan->People(), 3);
  EXPECT_EQ(world->ChangeCell(0, 22), 22);
  world->CountOutOfClan(b);
  EXPECT_EQ(clan->Animals(), 0);
  EXPECT_EQ(clan->People(), 0);
  // Counting out is not a read-only step for the building: its animal stock, set to 4 above, is
  // empty afterwards.
  EXPECT_EQ(b->store.creatures[WorldInstall::kAnimal], 0);
}

// A large creature stands on its own position and on the diagonal neighbour, a small one on its
// own position alone. At the same shore point the small one is therefore in the water and the
// large one is not.
TEST_F(WorldTest, WaterStateNeedsBothFeetOfALargeCreatureInWater) {
  ASSERT_TRUE(testsupport::PaintTerrainPicture(
      *world, {"~~~~....", "~~~~....", "~~~~....", "~~~~....", "~~~~....", "~~~~....", "~~~~....", "~~~~...."}));
  auto water = [&](int x, int y) {
    const int c = world->GetSubCellCode(x, y);
    return c == 5 || c == 6;
  };
  // A point in water whose diagonal neighbour is land.
  int px = -1;
  // The feet checked are x,8 and x+1,9. Stopping below 31 keeps x+1 inside the painted picture,
  // which is 8 tiles or 32 positions wide, and a neighbour with code 0 is passed over.
  for (int x = 0; x < 31 && px < 0; ++x)
    if (water(x, 8) && !water(x + 1, 9) && world->GetSubCellCode(x + 1, 9) != 0) px = x;
  ASSERT_GE(px, 0);
  CGameObject* large = world->CreateObject(px, 8, WorldInstall::kLargeCreature, 1, 1);
  world->UpdateWaterState(large, px, 8, 0);
  EXPECT_EQ(large->stateFlags & kObjWater, 0);
  CGameObject* small = world->CreateObject(px, 8, WorldInstall::kSmallCreature, 1, 1);
  CAgentNode* oldBox = small->mailbox.get();
  small->shownGear = small->carriedItem = 5;
  world->UpdateWaterState(small, px, 8, 0);
  EXPECT_NE(small->stateFlags & kObjWater, 0);
  EXPECT_NE(small->mailbox.get(), oldBox);  // a fresh, empty mailbox
  EXPECT_NE(small->mailbox, nullptr);
  EXPECT_FALSE(small->stateFlags & kObjDying);
  // It puts its gear away.
  EXPECT_EQ(small->shownGear, 0);
  EXPECT_EQ(small->carriedItem, 0);
  // Back on land the water state ends.
  world->UpdateWaterState(small, 26, 10, 0);
  EXPECT_EQ(small->stateFlags & kObjWater, 0);
  // A dead creature that enters the water is removed two frames later.
  CGameObject* dead = world->CreateObject(px, 8, WorldInstall::kSmallCreature, 1, 1);
  dead->life = 0;
  const int id = dead->id;
  world->UpdateWaterState(dead, px, 8, 0);
  EXPECT_TRUE(dead->stateFlags & kObjDying);
  world->StepFrame();
  world->DeleteExpiredObjects();
  EXPECT_NE(world->GetObjectById(id), nullptr);
  world->StepFrame();
  world->DeleteExpiredObjects();
  EXPECT_EQ(world->GetObjectById(id), nullptr);
}

TEST_F(WorldTest, FreeWorldWithEveryKindLeavesNothingBehind) {
  GiveBuildingFootprint();
  CWorldBuilder builder(*world);
  builder.Place(WorldInstall::kSmallCreature, 4, 4, 1, 0);
  builder.Place(WorldInstall::kBuilding, 16, 16, 153, 0);
  builder.Place(WorldInstall::kTree, 40, 40, 153, 0);
  builder.Place(WorldInstall::kGoods, 44, 40, 0, 0);
  CGameObject* boat = world->CreateObject(30, 30, 60, 1, 1);
  // The crew member is also a placed creature of clan 0, so it is reachable in two ways and must
  // still be freed only once.
  boat->AddCrewMember(world->GetObjectById(0));
  world->CreateObject(30, 30, 701, 1, 1);
  world->CreateObject(30, 30, 762, 1, 0);
  CGameObject* o = world->GetObjectById(0);
  auto* order = new COrderNode;
  order->code = 12;
  // Nothing in this test deletes the order or its group data: hung on the creature, they have to
  // go with it.
  order->group = new CGroupOrderData;
  o->orders = order;
  world->SelectObject(o);
  world->FreeWorld();
  for (int id = 0; id < 8; ++id) EXPECT_EQ(world->GetObjectById(id), nullptr) << id;
  EXPECT_EQ(world->ClanCount(), 0);
  EXPECT_EQ(world->GetClan(0), nullptr);
  EXPECT_EQ(world->Selection().head, nullptr);
  EXPECT_EQ(world->Selection().count, 0);
  EXPECT_EQ(world->CellHead(4, 4), nullptr);
  world->FreeWorld();  // twice is harmless
  world.reset();       // the sanitizers report any leak
}

// Deletes at once, without BeginObjectRemoval or any frame between, so DeleteObject itself has to
// clear the cells, the selection, the panel list and the clan list.
TEST_F(WorldTest, DeletingAnObjectStillInPlayLeavesNoReferenceBehind) {
  GiveBuildingFootprint();
  CWorldBuilder builder(*world);
  CGameObject* b = builder.Place(WorldInstall::kBuilding, 16, 16, 153, 0);
  CGameObject* c = builder.Place(WorldInstall::kSmallCreature, 16, 16, 1, 0);
  world->SelectObject(c);
  world->QueuePanelRefresh(b);
  world->DeleteObject(b, 0);
  world->DeleteObject(c, 0);
  // The building stands at 16,16, in cell 16 / 4 = 4. Searching cells 3 to 6 also finds entries
  // its footprint might have left in neighbouring cells.
  for (int col = 3; col <= 6; ++col)
    for (int row = 3; row <= 6; ++row) EXPECT_EQ(world->CellHead(col, row), nullptr);
  EXPECT_EQ(world->Selection().head, nullptr);
  EXPECT_EQ(world->PanelList()->head, nullptr);
  // Unlike removal through the dying list, this path keeps the clan even when its last member has
  // gone.
  ASSERT_NE(world->GetClan(0), nullptr);
  EXPECT_EQ(world->GetClan(0)->allMembers.Count(), 0);
  world->ComputeStateHash();  // walks clans, cells and lists: no freed object is read
}
