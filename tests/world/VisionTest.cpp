// Clan vision: which objects put their sight into the fog grid, with which
// radius, and the world's visibility questions.
#include "tests/world/WorldFixture.h"

namespace {

using testsupport::WorldInstall;

// The number of viewers of a tile, held in bits 16 to 30 of its word; bit 31 is masked off. The
// word 0x1F800 gives 1.
uint32_t Count(uint32_t w) { return (w >> 16) & 0x7FFF; }

class VisionTest : public WorldTest {
 protected:
  // Tiles with at least one viewer. CountSum below adds up the viewers instead, so a tile seen by
  // two counts twice there and once here.
  int CountedTiles() const {
    int n = 0;
    for (int y = 0; y < world->GetTileRows(); ++y)
      for (int x = 0; x < world->GetTileColumns(); ++x) n += Count(world->GetTileWord(x, y)) != 0;
    return n;
  }
  uint32_t CountSum() const {
    uint32_t n = 0;
    for (int y = 0; y < world->GetTileRows(); ++y)
      for (int x = 0; x < world->GetTileColumns(); ++x) n += Count(world->GetTileWord(x, y));
    return n;
  }
};

TEST_F(VisionTest, RadiusChangedBetweenRevealAndHideLeavesNoCounts) {
  CWorldBuilder builder(*world);
  CGameObject* unit = builder.Place(WorldInstall::kSmallCreature, 30, 30, 1, 0);
  ASSERT_NE(unit, nullptr);
  unit->sightRadius = 0;
  world->RevealAroundObject(unit);
  EXPECT_EQ(CountedTiles(), 101);
  EXPECT_NE(unit->stateFlags & kObjSightShown, 0);
  // Hiding must take away exactly the shape that was added. Going by the radius of the moment
  // would remove a different shape than the 101 tiles shown and leave wrong counts behind.
  unit->sightRadius = 3;  // an upgrade or a spell between the two
  world->HideAroundObject(unit);
  EXPECT_EQ(CountSum(), 0u);
  EXPECT_EQ(unit->stateFlags & kObjSightShown, 0);
  // The sight-shown bit, cleared by the first call, keeps the second from subtracting again from
  // counts already at 0.
  world->HideAroundObject(unit);  // hidden already: nothing
  EXPECT_EQ(CountSum(), 0u);
}

TEST_F(VisionTest, MovingWithinATileChangesNothingCrossingMovesTheShape) {
  CWorldBuilder builder(*world);
  CGameObject* unit = builder.Place(WorldInstall::kSmallCreature, 28, 28, 1, 0);
  ASSERT_NE(unit, nullptr);
  unit->sightRadius = 0;
  world->RevealAroundObject(unit);
  // A tile is 4 units wide: x 28 to 31 are all tile 7, so the vision point stays at 28 although
  // the unit has moved.
  unit->x = 31;
  world->UpdateVisionOnMove(unit);
  EXPECT_EQ(unit->visionX, 28);
  EXPECT_EQ(Count(world->GetTileWord(7 + 5, 7)), 1u);
  unit->x = 32;
  world->UpdateVisionOnMove(unit);
  EXPECT_EQ(unit->visionX, 32);
  // At x 32 the unit is in tile 8. The shape reaches 5 tiles to each side, so column 13 gains a
  // viewer and column 2 loses its own, while the sum stays at 101.
  EXPECT_EQ(Count(world->GetTileWord(8 + 5, 7)), 1u);
  EXPECT_EQ(Count(world->GetTileWord(7 - 5, 7)), 0u);
  EXPECT_EQ(CountSum(), 101u);
}

TEST_F(VisionTest, ComputerClansAndTheRevealedMapLeaveTheGridAlone) {
  CWorldBuilder builder(*world);
  CGameObject* unit = builder.Place(WorldInstall::kSmallCreature, 30, 30, 1, 3);
  ASSERT_NE(unit, nullptr);
  world->GetClan(3)->kind = 3;
  world->RevealAroundObject(unit);
  EXPECT_EQ(CountSum(), 0u);
  // A computer clan puts no sight into the grid, so this answer cannot come from the tile counts.
  EXPECT_TRUE(world->IsVisibleToClan(unit, 3));

  CGameObject* own = builder.Place(WorldInstall::kSmallCreature, 10, 10, 1, 0);
  ASSERT_NE(own, nullptr);
  world->RevealWholeMap();
  // The mask drops the low 11 bits. What remains of 0x1F800 is a viewer count of 1 and bits 11 to
  // 15 all set.
  EXPECT_EQ(world->GetTileWord(4, 4) & 0xFFFFF800u, 0x1F800u);
  EXPECT_EQ(CGameMap::StubCalls("MiniMap.SaveTerrain"), 1);
  // The revealed map has counts of its own, so the sum is compared with this value and not with 0.
  const uint32_t before = CountSum();
  world->RevealAroundObject(own);
  own->x = 40;
  world->UpdateVisionOnMove(own);
  EXPECT_EQ(CountSum(), before);
}

TEST_F(VisionTest, RevealForClanRevealsLivingMembersAndStartsVision) {
  CWorldBuilder builder(*world);
  CGameObject* a = builder.Place(WorldInstall::kSmallCreature, 20, 20, 1, 0);
  CGameObject* dead = builder.Place(WorldInstall::kSmallCreature, 40, 40, 1, 0);
  ASSERT_TRUE(a && dead);
  // An object with no life left stays in the clan but must be passed over when its members are
  // revealed.
  dead->life = 0;
  a->sightRadius = dead->sightRadius = 0;
  EXPECT_EQ(world->RevealForClan(5), 0);  // no such clan
  // Besides revealing the members present, this call switches the clan's vision on; the creature
  // placed last depends on it, as nothing reveals that one by hand.
  EXPECT_EQ(world->RevealForClan(0), 1);
  EXPECT_NE(a->stateFlags & kObjSightShown, 0);
  EXPECT_EQ(dead->stateFlags & kObjSightShown, 0);
  // From now on a new living member is revealed as it joins.
  CGameObject* later = builder.Place(WorldInstall::kSmallCreature, 50, 20, 1, 0);
  ASSERT_NE(later, nullptr);
  EXPECT_NE(later->stateFlags & kObjSightShown, 0);
}

TEST_F(VisionTest, BuildingsSeeFromTheirFootprintAndAreExploredByCorners) {
  GiveBuildingFootprint();
  CWorldBuilder builder(*world);
  CGameObject* house = builder.Place(WorldInstall::kBuilding, 40, 40, 153, 0);
  ASSERT_NE(house, nullptr);
  EXPECT_FALSE(world->IsFootprintExplored(house));
  EXPECT_FALSE(world->IsVisibleToClan(house, 0));
  EXPECT_EQ(world->IsSeenByLocalPlayer(house), 0);
  // The test type's only step has no reveal flag: it sees from pose 153 on.
  house->sightRadius = 0;
  world->RevealAroundObject(house);
  int f0 = 0, f1 = 0, f2 = 0, f3 = 0;
  Footprint_GetRect(house->type, house->pose, f0, f1, f2, f3);
  // A building looks out from the middle of its footprint, not from its own position. A rectangle
  // from 0 to 8, for instance, would put the vision point 4 units further on.
  EXPECT_EQ(house->visionX, 40 + ((f0 + f2) >> 1));
  EXPECT_EQ(house->visionY, 40 + ((f1 + f3) >> 1));
  EXPECT_TRUE(world->IsFootprintWatched(house));
  EXPECT_TRUE(world->IsFootprintExplored(house));
  EXPECT_TRUE(world->IsVisibleToClan(house, 0));
  world->HideAroundObject(house);
  // Watched needs a viewer now, while explored remains once the sight has gone.
  EXPECT_FALSE(world->IsFootprintWatched(house));
  EXPECT_TRUE(world->IsFootprintExplored(house));
  // Creatures are always visible outside network play.
  CGameObject* unit = builder.Place(WorldInstall::kSmallCreature, 10, 50, 1, 1);
  EXPECT_TRUE(world->IsVisibleToClan(unit, 0));
  EXPECT_EQ(world->IsSeenByLocalPlayer(unit), 1);
  EXPECT_EQ(world->IsPlaceVisibleToClan(1, 1, 0), 1);
}

TEST_F(VisionTest, FogBitsAndTheirResolutionStayOutOfTheStateHash) {
  CWorldBuilder builder(*world);
  CGameObject* unit = builder.Place(WorldInstall::kSmallCreature, 30, 30, 1, 0);
  ASSERT_NE(unit, nullptr);
  // The hash stands for the state all machines must share. Fog differs from one machine to the
  // next, so if it entered the hash, equal games would seem to have drifted apart.
  const uint32_t before = world->ComputeStateHash();
  world->AddViewer(7, 7, 4);
  for (int y = 0; y < world->GetTileRows(); ++y)
    for (int x = 0; x < world->GetTileColumns(); ++x) world->ResolveFogTile(x, y);
  EXPECT_EQ(world->ComputeStateHash(), before);
  // Same tile and radius as in AddViewer, so the counts return to what they were; the explored
  // marks that remain must not show in the hash either.
  world->RemoveViewer(7, 7, 4);
  EXPECT_EQ(world->ComputeStateHash(), before);
  // Sight added and taken away touches only the fog: the sight-shown bit and
  // the last vision point are this machine's too (the hidden reveal command
  // stops sight on one machine only).
  world->RevealAroundObject(unit);
  EXPECT_EQ(world->ComputeStateHash(), before);
  world->HideAroundObject(unit);
  EXPECT_EQ(world->ComputeStateHash(), before);
}

// The least a world needs to count as a network game: it is the host, and no order gets sent.
class NoSession : public IWorldSession {
 public:
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 0;
  }
};

TEST(VisionNetwork, SeenByBitsAnswerInANetworkGame) {
  testsupport::WorldInstall install;
  NoSession session;
  // The type install and the session are declared before the world, so both are still there when
  // it is destroyed.
  CGameMap world(64, 64, 0, nullptr, &session);
  CWorldBuilder builder(world);
  CGameObject* unit = builder.Place(WorldInstall::kSmallCreature, 10, 10, 1, 1);
  ASSERT_NE(unit, nullptr);
  world.GetClan(1)->kind = 3;  // a computer clan still answers by the agreed bits here
  // One bit for each clan: 0x04 is bit 2, so clan 2 sees the unit. Clan 1 does not, although it
  // owns the unit, since only the bits count here. Clan numbers 8 and -1 have no bit and must
  // answer false.
  unit->seenBy = 0x04;
  EXPECT_TRUE(world.IsVisibleToClan(unit, 2));
  EXPECT_FALSE(world.IsVisibleToClan(unit, 1));
  EXPECT_FALSE(world.IsVisibleToClan(unit, 8));
  EXPECT_FALSE(world.IsVisibleToClan(unit, -1));
}

}  // namespace
