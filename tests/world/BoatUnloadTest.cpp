// Landing what a carrier holds on the free cells of its footprint, one
// occupant next to it, letting go of what passengers hold, and the
// wreckage a sunken boat leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Footprint.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/PermitsSupport.h"
#include "tests/world/WorldFixture.h"
#include "tools/sample/SampleCatalog.h"

namespace {

using testsupport::WorldInstall;

class BoatUnloadTest : public WorldTest {
 protected:
  // Heath everywhere but sea on the given tile columns of row 4.
  void Paint(std::initializer_list<int> seaColumns) {
    std::vector<std::string> rows(16, std::string(16, '.'));
    for (int tx : seaColumns) rows[4][size_t(tx)] = '~';
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, rows));
  }
  // A building at (16, 16) whose footprint is two free rows of 8 cells over
  // two covered rows.
  CGameObject* MakeCarrier() {
    std::vector<int8_t> cells(32, 1);
    for (int i = 0; i < 16; ++i) cells[size_t(i)] = 0;
    Footprint_Set(WorldInstall::kBuilding, 153, 8, 4, 0, 0, cells.data());
    return world->CreateObject(16, 16, WorldInstall::kBuilding, 153, 1);
  }
  CGameObject* Board(CGameObject* carrier, int type) {
    CGameObject* o = CWorldBuilder(*world).Place(type, 40, 40, 4, 0);
    world->MarkObjectRemoved(o);
    o->stateFlags |= kObjInContainer;
    o->container = carrier;
    carrier->AddPassenger(o);
    return o;
  }
};

TEST_F(BoatUnloadTest, OccupantsLandOnTheFirstFreeCellsLargeFirst) {
  struct Case {
    std::initializer_list<int> sea;
    int waterAllowed;
    // The large one's x and the first small one's, on the first cell
    // beyond those the large one covers.
    int largeX, smallX, swimming;
  } cases[] = {
      {{}, 0, 16, 18, 0},
      // The first tile is water: the large one needs four dry sub-cells.
      {{4}, 0, 20, 22, 0},
      // Water allowed: the first cells, and the large one swims.
      {{4}, 1, 16, 18, 1},
  };
  for (const Case& c : cases) {
    Paint(c.sea);
    CGameObject* carrier = MakeCarrier();
    ASSERT_NE(carrier, nullptr);
    CGameObject* smallA = Board(carrier, WorldInstall::kSmallCreature);
    CGameObject* large = Board(carrier, WorldInstall::kLargeCreature);
    CGameObject* smallB = Board(carrier, WorldInstall::kSmallCreature);
    world->OccupyFootprint(carrier, c.waterAllowed);
    EXPECT_EQ(carrier->CountPassengers(), 0);
    EXPECT_EQ(large->x, c.largeX);
    EXPECT_EQ(large->y, 16);
    EXPECT_EQ((large->stateFlags & kObjWater) != 0, c.swimming != 0);
    // The list holds a new member second: smallA is the first small one.
    EXPECT_EQ(smallA->x, c.smallX);
    EXPECT_EQ(smallB->x, c.smallX + 1);
    for (CGameObject* o : {smallA, large, smallB}) {
      EXPECT_EQ(o->container, nullptr);
      EXPECT_EQ(o->stateFlags & (kObjInContainer | kObjOffGrid), 0);
      EXPECT_EQ(o->fineX, 16 * o->x);
      EXPECT_EQ(o->startY, o->y);
      EXPECT_EQ(o->pose, world->GetObjectDirection(o) + 1);
    }
    for (CGameObject* o : {smallA, large, smallB, carrier}) world->DeleteObject(o, 1);
  }
}

TEST_F(BoatUnloadTest, OneOccupantGoesNextToItsCarrierWhenThereIsRoom) {
  Paint({});
  CGameObject* carrier = MakeCarrier();
  ASSERT_NE(carrier, nullptr);
  CGameObject* o = Board(carrier, WorldInstall::kSmallCreature);
  ASSERT_EQ(world->PlaceNextTo(carrier, o, 0), 1);
  EXPECT_EQ(o->x, 16);
  EXPECT_EQ(carrier->CountPassengers(), 0);
  // No free cell at all: it stays aboard.
  const std::vector<int8_t> covered(32, 1);
  Footprint_Set(WorldInstall::kBuilding, 153, 8, 4, 0, 0, covered.data());
  CGameObject* stays = Board(carrier, WorldInstall::kSmallCreature);
  EXPECT_EQ(world->PlaceNextTo(carrier, stays, 0), 0);
  EXPECT_EQ(carrier->CountPassengers(), 1);
}

TEST_F(BoatUnloadTest, PassengersLetGoOnceEvenWhenLinkedBackToTheirBoat) {
  Paint({});
  CGameObject* boat = world->CreateObject(32, 32, 60, 1, 1);
  CGameObject* p = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 40, 40, 4, 0);
  ASSERT_NE(boat, nullptr);
  boat->AddPassenger(p);
  p->linked = boat;
  boat->linked = p;
  world->DetachPassengers(boat);
  EXPECT_EQ(p->linked, nullptr);
  EXPECT_EQ(boat->linked, nullptr);
}

TEST_F(BoatUnloadTest, ADeletedCarrierIsNamedByNoneOfItsPeopleOrFoes) {
  Paint({});
  CGameObject* carrier = MakeCarrier();
  ASSERT_NE(carrier, nullptr);
  CGameObject* aboard = Board(carrier, WorldInstall::kSmallCreature);
  CGameObject* foe = CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 44, 44, 4, 1);
  ASSERT_NE(foe, nullptr);
  foe->linked = carrier;
  aboard->linked = carrier;
  world->DeleteObject(carrier, 1);
  EXPECT_EQ(aboard->container, nullptr);
  EXPECT_EQ(aboard->linked, nullptr);
  EXPECT_EQ(foe->linked, nullptr);
}

using WreckageTest = permits::PermitsTest;

// The wreckage pieces the longship leaves.
std::vector<CGameObject*> Pieces(CGameMap& world) {
  std::vector<CGameObject*> pieces;
  for (int id = 0; id < 400; ++id)
    if (CGameObject* o = world.GetObjectById(id); o && o->type == sample::ids::kWreckage && o->clan == 64)
      pieces.push_back(o);
  return pieces;
}

TEST_F(WreckageTest, PiecesFloatAroundTheMiddleOfTheSunkenBoat) {
  CGameObject* boat = O(permits::F::kLongship);
  W().ScatterObject(boat, 0);
  EXPECT_TRUE(Pieces(W()).empty());
  W().ScatterObject(boat, 3);
  const auto pieces = Pieces(W());
  ASSERT_EQ(pieces.size(), 3u);
  for (const CGameObject* p : pieces) {
    EXPECT_GE(p->x, boat->x + 3);
    EXPECT_LE(p->x, boat->x + 5);
    EXPECT_GE(p->y, boat->y + 3);
    EXPECT_LE(p->y, boat->y + 5);
    EXPECT_GE(p->animFrame, 1);
    EXPECT_LE(p->animFrame, 10);
    EXPECT_LE(p->frameStamp, W().FrameCounter());
  }
}

TEST_F(WreckageTest, InNetworkPlayEveryPieceOfOneCallTakesTheSameValues) {
  permits::RecordingSession session;
  auto world = f.LoadMap(&session);
  CGameObject* boat = world->GetObjectById(permits::F::kLongship);
  const uint32_t state = world->Random().State();
  world->ScatterObject(boat, 3);
  const auto pieces = Pieces(*world);
  ASSERT_GE(pieces.size(), 2u);
  for (const CGameObject* p : pieces) {
    EXPECT_EQ(p->animFrame, pieces[0]->animFrame);
    EXPECT_EQ(p->frameStamp, pieces[0]->frameStamp);
    EXPECT_EQ(p->y, pieces[0]->y);  // one row for every column
  }
  EXPECT_EQ(world->Random().State(), state);  // read, never advanced
}

}  // namespace
