// The work orders that take a worker afield, on the player-orders island
// (sample types): boarding a boat (28), hunting (38) and chasing prey (29),
// foraging for food (47), fetching for a building from a store (17) and a
// builder's site step that names its own order; each on its main path and
// where it gives up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <vector>

#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/support/OrdersFixture.h"
#include "tools/sample/SampleCatalog.h"
#include "world/GameMap.h"
#include "world/OrderNode.h"
#include "world/WorldBuilder.h"

namespace {

using F = testsupport::OrdersFixture;
namespace ids = sample::ids;

constexpr int kNone = -1;
constexpr int kEmbark = 28, kChase = 29, kHunt = 38, kForage = 47, kFetch = 17;
constexpr int kFromPlayer = 0x8002;
constexpr int kMooredPose = 198;

class WorkAfieldTest : public ::testing::Test {
 protected:
  void SetUp() override { CGameMap::ResetStubCalls(); }

  CGameMap& W() { return *f.World(); }
  CGameObject* O(int id) { return f.Object(id); }
  CGameObject* Put(int type, int x, int y, int clan) {
    CGameObject* o = CWorldBuilder(W()).Place(type, x, y, type <= 59 ? 1 : 153, clan);
    EXPECT_NE(o, nullptr) << "type " << type << " at " << x << ", " << y;
    return o;
  }
  // The end of a wild creature's fall, which the wild animals' frame
  // routine will make: its remains (a carcass) take its place, unworked.
  CGameObject* Fall(CGameObject* prey) {
    const int remains = Types().GetCreatureResourceType(prey->type);
    prey->life = 0;
    W().BeginObjectRemoval(prey);
    CGameObject* n = W().CreateObject(prey->x, prey->y, remains, 153 + CGameMap::GetObjectDirection(prey), 1);
    if (n) W().GetOrCreateClan(n, -1);
    if (n && Types().IsLifeReservoir(remains)) n->life = 0;
    return n;
  }
  // Moves a creature to (x, y) on the map.
  void MoveTo(CGameObject* o, int x, int y) {
    W().MarkObjectRemoved(o);
    o->x = int16_t(x), o->y = int16_t(y);
    o->fineX = 16 * x, o->fineY = 16 * y;
    W().PlaceObjectInCell(o);
  }
  // Runs whole frames until the condition holds (at most `limit`); the
  // frames run, or -1.
  template <class Done>
  int RunUntil(Done done, int limit) {
    for (int i = 1; i <= limit; ++i) {
      W().RunFrame();
      codes.insert(Head(O(F::kWorker)));
      if (done()) return i;
    }
    return -1;
  }
  static int Head(const CGameObject* o) { return o && o->orders ? o->orders->code : 0; }
  int Stock(CGameObject* building, int item, int table = 1) { return W().GetStock(building, 782 + item, table); }
  const CTypeTable& Types() const { return *TypeTable_Instance(); }
  // A longship moved to (x, y) and moored there; the fixture's art has no
  // footprint for moored poses, so it is given one of 2 x 2 cells.
  CGameObject* Moored(CGameObject* boat, int x, int y) {
    static const int8_t kCells[4] = {1, 1, 1, 1};
    for (int d = 0; d < 8; ++d) Footprint_Set(F::kLongshipType, kMooredPose + d, 2, 2, 0, 0, kCells);
    MoveTo(boat, x, y);
    W().SetObjectPose(boat, kMooredPose + CGameMap::GetObjectDirection(boat));
    return boat;
  }

  F f;
  std::set<int> codes;  // the worker's head orders seen frame by frame
};

// A boat moored by the beach takes a worker who reaches it as a
// passenger (a peasant has no oars to row with): off the map, inside it,
// its queue emptied.
TEST_F(WorkAfieldTest, EmbarkingOnAMooredBoatTakesTheWorkerAboard) {
  CGameObject* worker = O(F::kWorker);
  // Alongside the beach: the worker on the sand touches it.
  CGameObject* boat = Moored(O(F::kLongship), 92, 60);
  MoveTo(worker, 91, 60);
  ASSERT_TRUE(W().IsInReach(worker, boat, worker->shownGear, 2, 0));
  ASSERT_EQ(W().GiveOrder(kEmbark, worker, boat, kNone, kNone, 0, kFromPlayer), 1);
  EXPECT_EQ(W().ExecuteOrder(worker), 0);
  EXPECT_EQ(worker->container, boat);
  EXPECT_EQ(boat->CountPassengers(), 1);
  EXPECT_EQ(boat->CountCrew(), 0);
  EXPECT_TRUE(worker->stateFlags & kObjOffGrid);
  EXPECT_TRUE(worker->stateFlags & kObjInContainer);
  EXPECT_EQ(worker->orders, nullptr);
  EXPECT_EQ(boat->pose, kMooredPose + CGameMap::GetObjectDirection(boat)) << "it stays moored";
}

// A longship docked as its hull building is launched when a worker boards
// it: the building turns back into the boat, moored, and the worker takes
// one of the boat's passenger places (the hull building has none).
TEST_F(WorkAfieldTest, EmbarkingOnADockedHullLaunchesItsBoatAndTakesAPassenger) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* boat = Moored(O(F::kLongship), 92, 60);
  ASSERT_EQ(W().RestorePreviousPose(boat, 1), 1);
  ASSERT_EQ(boat->kind, ObjectKind::BoatHull);
  ASSERT_EQ(Types().GetBoatPassengers(boat->type), 0) << "the hull itself carries nobody";
  MoveTo(worker, 91, 60);
  ASSERT_TRUE(W().IsInReach(worker, boat, worker->shownGear, 2, 0));
  ASSERT_EQ(W().GiveOrder(kEmbark, worker, boat, kNone, kNone, 0, kFromPlayer), 1);
  EXPECT_EQ(W().ExecuteOrder(worker), 0);
  EXPECT_EQ(boat->type, ids::kLongship);
  EXPECT_EQ(boat->kind, ObjectKind::Boat);
  EXPECT_EQ(boat->pose, kMooredPose + CGameMap::GetObjectDirection(boat));
  EXPECT_EQ(worker->container, boat);
  EXPECT_EQ(boat->CountPassengers(), 1);
  EXPECT_EQ(worker->orders, nullptr);
}

// A boat out at sea is called: it is sent towards the worker and keeps the
// landing cell (y marked with bit 12); a full boat is never called, and a
// worker that may not board drops the order.
TEST_F(WorkAfieldTest, EmbarkingCallsABoatUnlessItIsFullOrTheWorkerMayNotBoard) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* boat = O(F::kLongship);
  MoveTo(worker, 86, 60);
  ASSERT_EQ(W().GiveOrder(kEmbark, worker, boat, kNone, kNone, 0, kFromPlayer), 1);
  W().ExecuteOrder(worker);
  ASSERT_NE(worker->orders, nullptr);
  EXPECT_EQ(worker->orders->code, kEmbark);
  EXPECT_TRUE(worker->orders->stepBits & 2) << "the call is made once";
  EXPECT_EQ(Head(boat), 1);
  EXPECT_NE(boat->boatDestX & 0xFFF, 0xFFF);
  EXPECT_NE(boat->boatDestY & 0x1000, 0);
  EXPECT_LE(std::abs((boat->boatDestX & 0xFFF) - worker->x), 8) << "a landing cell by the worker";

  // Full: twice its rowers at the oars and every passenger place taken.
  W().ClearOrders(boat);
  boat->boatDestX = boat->boatDestY = 4095;
  const int rowers = 2 * Types().GetBoatRowers(boat->type), room = Types().GetBoatPassengers(boat->type);
  ASSERT_GT(rowers + room, 0);
  for (int i = 0; i < rowers + room; ++i) {
    CGameObject* m = Put(F::kWarriorType, 30 + 2 * (i % 8), 60 + 4 * (i / 8), 0);
    W().UnlinkFromCell(m);
    m->stateFlags |= kObjOffGrid | kObjInContainer;
    m->container = boat;
    if (i < rowers)
      boat->AddCrewMember(m);
    else
      boat->AddPassenger(m);
  }
  W().ClearOrders(worker);
  W().GiveOrder(kEmbark, worker, boat, kNone, kNone, 0, kFromPlayer);
  EXPECT_EQ(W().ExecuteOrder(worker), 0);
  EXPECT_EQ(worker->orders, nullptr);
  EXPECT_EQ(Head(boat), 0) << "a full boat is not called";

  // The motion state's bit 7: no boarding at all.
  CGameObject* moored = Moored(Put(F::kLongshipType, 100, 100, 0), 92, 100);
  MoveTo(worker, 91, 100);
  worker->motionWord |= 0x80;
  W().GiveOrder(kEmbark, worker, moored, kNone, kNone, 0, kFromPlayer);
  EXPECT_EQ(W().ExecuteOrder(worker), 0);
  EXPECT_EQ(worker->orders, nullptr);
  EXPECT_EQ(worker->container, nullptr);
}

// The hunt: the nearest prey of the wild clan is chased (29) with the
// clan's store for what it leaves; the chaser links it and marks its job;
// once it is dead its carcass is collected and the food carried home.
TEST_F(WorkAfieldTest, HuntingChasesThePreyThenCarriesWhatItLeavesToTheStore) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* wolf = O(F::kPrey);
  CGameObject* store = Put(ids::kStorehouse, 40, 80, 0);
  ASSERT_EQ(W().GiveGroupOrder(kHunt, worker, nullptr, nullptr, kNone, 0, 0, kFromPlayer), 1);
  EXPECT_EQ(W().ExecuteOrder(worker), 1);
  ASSERT_EQ(Head(worker), kChase);
  EXPECT_EQ(worker->orders->group->source, wolf);
  EXPECT_EQ(worker->orders->group->destination, store);
  EXPECT_EQ(W().ExecuteOrder(worker), 1);
  EXPECT_EQ(worker->linked, wolf);
  EXPECT_TRUE(worker->motionByte & CGameMap::kJobHunting);
  EXPECT_EQ(worker->orders->group->item, ids::kFoodItem);

  // It falls: its carcass takes its place.
  CGameObject* carcass = Fall(wolf);
  ASSERT_NE(carcass, nullptr);
  ASSERT_GT(RunUntil([&] { return Stock(store, ids::kFoodItem) > 0; }, 1500), 0) << "the food never reached the store";
  EXPECT_GT(carcass->life, 0) << "worked";
  EXPECT_TRUE(codes.count(20) || codes.count(13)) << "the carcass was collected";
}

// An object deleted outright, not through the dying pass, leaves no order
// naming it: the chase and the approach behind it keep its last place.
TEST_F(WorkAfieldTest, AnObjectDeletedOutrightLeavesNoOrderNamingIt) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* wolf = O(F::kPrey);
  const int x = wolf->x, y = wolf->y;
  W().GiveGroupOrder(kChase, worker, wolf, nullptr, kNone, 0, 0, kFromPlayer);
  W().GiveOrder(1, worker, wolf, kNone, kNone, 1, kFromPlayer);
  W().DeleteObject(wolf, 1);
  ASSERT_EQ(Head(worker), 1);
  EXPECT_EQ(worker->orders->target, nullptr);
  EXPECT_EQ(std::pair(int(worker->orders->x), int(worker->orders->y)), std::pair(x, y));
  ASSERT_NE(worker->orders->next, nullptr);
  EXPECT_EQ(worker->orders->next->group->source, nullptr);
  EXPECT_EQ(worker->orders->next->group->sourceX, x);
  W().RunFrame();  // and the queue steps on safely
}

// No prey: an order without an item is dropped, one with an item gathers
// it instead (18). A chase whose prey is gone and leaves nothing is dropped.
TEST_F(WorkAfieldTest, HuntingWithoutPreyGathersOrDrops) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* wolf = O(F::kPrey);
  W().MarkObjectRemoved(wolf);
  W().DeleteObject(wolf, 1);
  W().GiveGroupOrder(kHunt, worker, nullptr, nullptr, kNone, 0, 0, kFromPlayer);
  EXPECT_EQ(W().ExecuteOrder(worker), 1);
  EXPECT_EQ(worker->orders, nullptr);

  W().GiveGroupOrder(kHunt, worker, nullptr, nullptr, ids::kFoodItem, 0, 0, kFromPlayer);
  EXPECT_EQ(W().ExecuteOrder(worker), 1);
  ASSERT_EQ(Head(worker), 18);
  EXPECT_EQ(worker->orders->item, ids::kFoodItem);
  EXPECT_EQ(worker->orders->group, nullptr);

  W().ClearOrders(worker);
  W().GiveGroupOrder(kChase, worker, nullptr, nullptr, ids::kFoodItem, 0, 0, kFromPlayer);
  EXPECT_EQ(W().ExecuteOrder(worker), 1);  // first step
  EXPECT_EQ(W().ExecuteOrder(worker), 1);
  EXPECT_EQ(worker->orders, nullptr) << "no prey and nothing to collect";
}

// Foraging takes the nearest food source (a berry bush) and collects it
// (20); with none on the map the order is dropped.
TEST_F(WorkAfieldTest, ForagingCollectsFromTheNearestBerryBushOrGivesUp) {
  CGameObject* worker = O(F::kWorker);
  W().GiveOrder(kForage, worker, nullptr, kNone, kNone, 0, kFromPlayer);
  EXPECT_EQ(W().ExecuteOrder(worker), 0);
  EXPECT_EQ(worker->orders, nullptr) << "no food on the island";

  CGameObject* far = Put(ids::kBerryBush, 60, 100, CWorldBuilder::kWorldClan);
  CGameObject* near = Put(ids::kBerryBush, 28, 48, CWorldBuilder::kWorldClan);
  W().GiveOrder(kForage, worker, nullptr, kNone, kNone, 0, kFromPlayer);
  W().ExecuteOrder(worker);
  // The collection (20) it gave stands behind the carrying it gives itself.
  const COrderNode* collect = worker->orders;
  while (collect && collect->code != 20) collect = collect->next;
  ASSERT_NE(collect, nullptr);
  ASSERT_NE(collect->group, nullptr);
  EXPECT_EQ(collect->group->source, near);
  EXPECT_NE(collect->group->source, far);
  const int before = near->secondBar;
  ASSERT_GT(RunUntil([&] { return worker->shownGear == ids::kFoodItem || near->secondBar != before; }, 3000), 0)
      << "the worker never picked a berry";
}

// Fetching for a building: the clan's store that holds the item sends one
// to the building that wants it; with none holding it, or an item that is
// no item, the order is dropped.
TEST_F(WorkAfieldTest, FetchingCarriesAnItemFromAStoreToTheBuildingThatWantsIt) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* store = Put(ids::kStorehouse, 40, 80, 0);
  CGameObject* sawmill = Put(ids::kSawmill, 60, 70, 0);
  for (const int item : {0, 110, ids::kWoodItem}) {
    W().GiveGroupOrder(kFetch, worker, nullptr, sawmill, item, 0, 0, kFromPlayer);
    EXPECT_EQ(W().ExecuteOrder(worker), 0) << item;
    EXPECT_EQ(worker->orders, nullptr) << item << ": nothing to fetch";
  }
  W().AddToStock(store, 782 + ids::kWoodItem, 3);
  W().GiveGroupOrder(kFetch, worker, nullptr, sawmill, ids::kWoodItem, 0, 0, kFromPlayer);
  W().ExecuteOrder(worker);
  ASSERT_EQ(Head(worker), 12);
  EXPECT_EQ(worker->orders->group->source, store);
  EXPECT_EQ(worker->orders->group->destination, sawmill);
  ASSERT_GT(RunUntil([&] { return Stock(sawmill, ids::kWoodItem) == 1; }, 3000), 0);
  EXPECT_EQ(Stock(store, ids::kWoodItem), 2);
}

// A site step whose order is the supply order itself: taken as a step
// without one, or the builder would put a new supply order in front of
// itself every frame without end. The sample's frame step gives the tool
// strike (9).
TEST_F(WorkAfieldTest, ASiteStepNamingTheSupplyOrderDoesNotStackIt) {
  CGameObject* worker = O(F::kWorker);
  CGameObject* site = Put(ids::kSawmill, 24, 44, 0);
  W().SetObjectPose(site, ids::kSiteFrame);
  site->secondBar = 0;
  auto& step = const_cast<typedb::CycleStep&>(Types().Object(ids::kSawmill)->steps[1]);
  EXPECT_EQ(step.order, 9);
  step.order = 3;  // the table is this fixture's own
  W().GiveOrder(3, worker, site, kNone, kNone, 0, kFromPlayer);
  for (int i = 0; i < 3; ++i) W().ExecuteOrder(worker);
  EXPECT_EQ(worker->orders, nullptr);
  step.order = 9;
  W().GiveOrder(3, worker, site, kNone, kNone, 0, kFromPlayer);
  W().ExecuteOrder(worker);
  // The strike, behind the walk to the site, before the supply order.
  std::vector<int> queue;
  for (const COrderNode* n = worker->orders; n; n = n->next) queue.push_back(n->code);
  EXPECT_EQ(queue, (std::vector<int>{1, 9, 3}));
}

}  // namespace
