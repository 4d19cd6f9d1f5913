// What the world answers a unit that works: stores, sources, prey, free
// creatures, where to get an item, the orders that fetch or carry it, and
// which way to face.
#include <gtest/gtest.h>

#include "ai/AiRecord.h"
#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTableRecords.h"
#include "tests/support/ResourceWorld.h"
#include "world/GameMap.h"
#include "world/OrderNode.h"
#include "world/WorldBuilder.h"

using testsupport::ResourceTypes;

namespace {
// An item id is the item's code plus kItemIdBase. The searches differ in what they accept:
// FindNearestStore finds nothing for a bare code, while FindResourceSource and
// FindNearestHarvestObject take either form.
constexpr int kWoodId = typedb::kItemIdBase + ResourceTypes::kWood;
constexpr int kStoneId = typedb::kItemIdBase + ResourceTypes::kStone;
constexpr int kFoodId = typedb::kItemIdBase + ResourceTypes::kFood;
// Stock tables are indexed by slot, not by item code or id; wood sits in slot 0 of table 1.
constexpr int kWoodSlot = 0;

// Two land zones: west of x 64 and east of x 72; clan 0 works the west.
class UnitSearchTest : public ::testing::Test {
 protected:
  // Replaces the world with an empty one, so a test may call it again between cases. Object
  // pointers from the world before are dead after that.
  void SetUp() override {
    CGameMap::ResetStubCalls();
    world = ResourceTypes::MakeWorld(128, 128, 16);
  }
  // Returns null when the builder cannot place the object. The progress goes into secondBar, which
  // has 8 bits, so only 0 to 255 fit.
  CGameObject* Put(int type, int x, int y, int pose, int clan = CWorldBuilder::kWorldClan, int progress = 0) {
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, pose, clan);
    if (!o) return nullptr;
    // The builder may leave the object in another pose than the one asked for; the searches depend
    // on the pose, so it is set again here.
    if (o->pose != pose) world->SetObjectPose(o, pose);
    o->secondBar = uint8_t(progress);
    return o;
  }
  // A store of clan 0, at work (154) or not (153), with wood in table 1.
  CGameObject* Store(int x, int y, int pose, int wood) {
    CGameObject* s = Put(ResourceTypes::kStore, x, y, pose, 0);
    if (s) s->store.counts[1][kWoodSlot] = int16_t(wood);
    return s;
  }

  // Declared before the world, so it is built first and destroyed last.
  ResourceTypes types;
  std::unique_ptr<CGameMap> world;
};
}  // namespace

TEST_F(UnitSearchTest, NearestStoreWorksTakesTheItemAndHasRoom) {
  CGameObject* open = Store(30, 30, 154, 10);
  CGameObject* fullOfWood = Store(10, 10, 154, -1);  // 0xFFFF
  Store(12, 12, 153, 0);                             // not at work
  CGameObject* east = Store(100, 30, 154, 0);
  struct Case {
    int item, sameZone;
    CGameObject* excluded;
    CGameObject* store;
    const char* why;
  };
  // All asked from (8, 8) in the west. By squared distance the full store is at 8, the idle one at
  // 32, open at 968 and east at 8948, so each answer but the nearest shows that a rule outweighed
  // distance.
  const Case cases[] = {
      {kWoodId, 1, nullptr, open, "the full and the idle store are passed over"},
      {kWoodId, 1, open, nullptr, "the other store is in the other zone"},
      {kWoodId, 0, open, east, "without the zone flag any zone will do"},
      {kStoneId, 1, nullptr, fullOfWood, "full of wood, with room for stone"},
      {kFoodId, 1, nullptr, nullptr, "an item the stores do not take"},
      {ResourceTypes::kWood, 1, nullptr, nullptr, "an item code is no item id"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(world->FindNearestStore(8, 8, 0, c.item, c.sameZone, c.excluded), c.store) << c.why;
  EXPECT_EQ(world->FindNearestStore(8, 8, 7, kWoodId, 0, nullptr), nullptr) << "no such clan";
}

// Unlike the search for a place to deliver, this one also accepts stores in pose 153. From (8, 8)
// the empty store is at 8, nearer at 288 and stocked at 2048 (squared): the empty one is skipped,
// and excluding nearer yields stocked.
TEST_F(UnitSearchTest, StockedStoreHoldsTheItemAndAComputerClanKeepsItsReserve) {
  Store(10, 10, 153, 0);
  CGameObject* stocked = Store(40, 40, 153, 3);
  CGameObject* nearer = Store(20, 20, 154, 1);
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kWoodId, nullptr), nearer);
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kWoodId, nearer), stocked);
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 100, 8, 0, kWoodId, nullptr), nullptr) << "another zone";
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kStoneId, nullptr), nullptr) << "none in stock";
  // A computer clan takes only from a store whose record keeps less back
  // than the limit; without a record it keeps everything (3.0e7).
  world->GetClan(0)->kind = 3;
  // The comparison is strict: without a record the store keeps back 3.0e7, which is not less than
  // the limit of 3.0e7, so the wood stays.
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kWoodId, nullptr), nullptr);
  // The record hangs on the store's mailbox, so one has to exist before the record is made.
  if (!nearer->mailbox) nearer->mailbox = std::make_unique<CAgentNode>(nearer);
  auto* record = new CAiBuilding(nearer->mailbox.get(), 0, 5);  // the mailbox owns it
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kWoodId, nullptr), nearer) << "need factors 0";
  // Every slot gets the same need, so the outcome does not depend on which of the record's slots
  // stands for wood.
  for (int slot = 0; slot < kAiSlots; ++slot) record->SetSlotNeed(slot, 1.0f);
  EXPECT_EQ(world->FindStockedStore(0.5f, 8, 8, 0, kWoodId, nullptr), nullptr) << "reserve 1.0 above 0.5";
}

TEST_F(UnitSearchTest, InANetworkGameAnAlliesClanTakesFromItsStoresAsAPerson) {
  // Every clan played here, on the host.
  struct HostSession : IWorldSession {
    uint32_t PlayerFlags(int) const override { return 0; }
    int PlayerId(int) const override { return 0; }
    bool IsHost() const override { return true; }
    int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
      return 1;
    }
  } session;
  // The fixture's world has no session, so it is replaced by one that does. Stores must be placed
  // after this line, as the old world takes its objects with it.
  world = ResourceTypes::MakeWorld(128, 128, 16, &session);
  CGameObject* stocked = Store(20, 20, 154, 1);
  // An alliance command made the clan player-controlled (kind 1): no
  // computer's reserve holds its wood back.
  world->GetClan(0)->kind = 1;
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kWoodId, nullptr), stocked);
  world->GetClan(0)->kind = 3;
  EXPECT_EQ(world->FindStockedStore(3.0e7f, 8, 8, 0, kWoodId, nullptr), nullptr) << "a computer's clan keeps it";
  // The session is a local of this test and ends with it, while the fixture would hold the world
  // longer. The world is dropped first so that it does not outlive the session it points to.
  world.reset();
}

TEST_F(UnitSearchTest, ResourceSourceOfAnItem) {
  // One object to place. In these cases pose 153 is the tool step and 154 the goods step; progress
  // 20 means the work of the step is used up.
  struct Source {
    int type, x, y, pose, progress;
  };
  struct Case {
    const char* why;
    std::vector<Source> sources;
    int unitType, item;
    int answer;  // index into sources, -1 none
    // What the search reports beside its answer: 1 if nothing can be taken now but spent sources
    // are worth waiting for, otherwise 0.
    int waiting;
  };
  const int tree = ResourceTypes::kTree, managed = ResourceTypes::kManagedTree;
  const int worker = ResourceTypes::kWorker, carrier = ResourceTypes::kCarrier;
  const Case cases[] = {
      {"the nearest with work left",
       {{tree, 40, 40, 153, 0}, {tree, 20, 20, 153, 0}},
       worker,
       ResourceTypes::kWood,
       1,
       0},
      {"an item id as well", {{tree, 20, 20, 153, 0}}, worker, kWoodId, 0, 0},
      {"a spent tree at its goods step", {{tree, 20, 20, 154, 20}}, worker, ResourceTypes::kWood, 0, 0},
      {"spent ones at the tool step: wait", {{tree, 20, 20, 153, 20}}, worker, ResourceTypes::kWood, -1, 1},
      {"a managed one is worth a walk", {{managed, 20, 20, 153, 20}}, worker, ResourceTypes::kWood, 0, 0},
      {"without the axe: only goods lying ready", {{tree, 20, 20, 153, 0}}, carrier, ResourceTypes::kWood, -1, 0},
      {"goods lying ready", {{tree, 20, 20, 153, 0}, {tree, 30, 30, 154, 0}}, carrier, ResourceTypes::kWood, 1, 0},
      {"an item the type does not list", {{tree, 20, 20, 153, 0}}, carrier, ResourceTypes::kStone, -1, 0},
      {"only in the other zone", {{tree, 100, 20, 153, 0}}, worker, ResourceTypes::kWood, -1, 0},
  };
  for (const Case& c : cases) {
    // Each case needs a world of its own, or sources from earlier cases would be found too. The
    // placed pointers are collected afresh for the same reason.
    SetUp();
    std::vector<CGameObject*> placed;
    for (const Source& s : c.sources) placed.push_back(Put(s.type, s.x, s.y, s.pose, 90, s.progress));
    // Neither expected value is -1, so a search that fails to write the flag is noticed.
    int waiting = -1;
    CGameObject* found = world->FindResourceSource(8, 8, 0, c.item, c.unitType, &waiting);
    EXPECT_EQ(found, c.answer < 0 ? nullptr : placed[size_t(c.answer)]) << c.why;
    EXPECT_EQ(waiting, c.waiting) << c.why;
  }
}

TEST_F(UnitSearchTest, HarvestObjectsWeighDistanceByWhatIsLeft) {
  // The bar counts what is used: 0 is a full bush, 255 an empty one. The squared distance times
  // 256 is divided by 255 plus the bar, so a bush already begun is preferred to a full one at a
  // similar distance.
  CGameObject* near = Put(ResourceTypes::kBush, 18, 8, 153, 90, 0);
  CGameObject* far = Put(ResourceTypes::kBush, 8, 21, 153, 90, 254);
  // At a squared distance of 1 this bush would beat both others if exhausted ones were not left
  // out.
  Put(ResourceTypes::kBush, 9, 8, 153, 90, 255);  // exhausted
  Put(ResourceTypes::kBush, 100, 8, 153, 90, 0);  // the other zone
  // 100 * 256 / 255 = 100 against 169 * 256 / 509 = 85.
  EXPECT_EQ(world->FindNearestHarvestObject(8, 8, 0, ResourceTypes::kFood, ResourceTypes::kWorker), far);
  // With both bars at 0 the divisor is 255 for each, leaving 100 against 169, and plain distance
  // decides.
  far->secondBar = 0;
  EXPECT_EQ(world->FindNearestHarvestObject(8, 8, 0, kFoodId, ResourceTypes::kWorker), near);
  EXPECT_EQ(world->FindNearestHarvestObject(8, 8, 0, ResourceTypes::kWood, ResourceTypes::kWorker), nullptr);
}

TEST_F(UnitSearchTest, PreyAndFreeCreatures) {
  CGameObject* deer = Put(ResourceTypes::kPrey, 30, 30, 1, 132);
  Put(ResourceTypes::kPrey, 100, 30, 1, 132);
  EXPECT_EQ(world->FindNearestGameAnimal(8, 8, 0), deer);
  // From x 120 only the eastern deer is in the same zone. It was the second object placed, so it
  // is fetched by id 1.
  EXPECT_EQ(world->FindNearestGameAnimal(120, 8, 0), world->GetObjectById(1));
  CGameObject* busy = Put(ResourceTypes::kWorker, 10, 10, 1, 0);
  CGameObject* idle = Put(ResourceTypes::kWorker, 30, 10, 1, 0);
  Store(12, 12, 154, 0);
  // An order in hand makes a unit not free. Busy is at a squared distance of 8 and idle at 488, so
  // only the order can turn the choice. The store nearby belongs to the clan too but is no
  // creature.
  world->GiveOrder(1, busy, nullptr, 20, 20, 0, 0x8002);
  ASSERT_NE(busy->orders, nullptr);
  EXPECT_EQ(world->FindNearestFreeCreature(8, 8, 0), idle);
  EXPECT_EQ(world->FindNearestFreeCreature(8, 8, 5), nullptr);
}

TEST_F(UnitSearchTest, SupplyOrdersAndCarrying) {
  CGameObject* unit = Put(ResourceTypes::kWorker, 8, 8, 1, 0);
  CGameObject* site = Store(30, 8, 153, 0);
  CGameObject* stock = Store(60, 60, 153, 5);
  CGameObject* tree = Put(ResourceTypes::kTree, 9, 10, 153);
  int waiting = -1, order = 0;
  // The store, unless the source is over 50 times nearer (squared) and the
  // caller compares.
  EXPECT_EQ(world->FindItemSupply(unit, 3.0e7f, 8, 8, 0, 0, ResourceTypes::kWood, ResourceTypes::kWorker, &waiting,
                                  &order, nullptr, 0),
            stock);
  EXPECT_EQ(order, 12);
  EXPECT_EQ(world->FindItemSupply(unit, 3.0e7f, 8, 8, 0, 0, ResourceTypes::kWood, ResourceTypes::kWorker, &waiting,
                                  &order, nullptr, 1),
            tree);
  EXPECT_EQ(order, 9);
  EXPECT_EQ(waiting, 0);
  // Fetching from the store: a carrying order in front, to the destination.
  EXPECT_EQ(world->OrderFetchItem(unit, site, 8, 8, 0, 0, kWoodId, ResourceTypes::kWorker, nullptr, 0), 1);
  ASSERT_NE(unit->orders, nullptr);
  EXPECT_EQ(unit->orders->code, 12);
  ASSERT_NE(unit->orders->group, nullptr);
  EXPECT_EQ(unit->orders->group->source, stock);
  EXPECT_EQ(unit->orders->group->destination, site);
  // The item went in as an id and is kept in the order as a bare code.
  EXPECT_EQ(unit->orders->group->item, ResourceTypes::kWood);
  // From the source: the order of its step, on the source.
  world->ClearOrders(unit);
  EXPECT_EQ(world->OrderFetchItem(unit, site, 8, 8, 0, 0, kWoodId, ResourceTypes::kWorker, nullptr, 1), 1);
  ASSERT_NE(unit->orders, nullptr);
  EXPECT_EQ(unit->orders->code, 9);
  EXPECT_EQ(unit->orders->target, tree);
  // Nothing anywhere: the waiting flag.
  EXPECT_EQ(world->OrderFetchItem(unit, site, 8, 8, 0, 0, kStoneId, ResourceTypes::kWorker, nullptr, 0), 0);
  // Carrying what the target yields to the nearest store at work.
  world->ClearOrders(unit);
  // The only store in pose 154; site is nearer to the unit but idle, so it must not be chosen.
  CGameObject* working = Store(40, 8, 154, 0);
  // The carrying below finds its source through this order: it takes the target of the unit's
  // current order.
  world->GiveOrder(9, unit, tree, -1, -1, 0, 0x8002);
  world->OrderCarryToStore(unit);
  EXPECT_EQ(unit->orders->code, 9) << "a tool step yields no goods";
  world->SetObjectPose(tree, 154);
  world->OrderCarryToStore(unit);
  // The carrying order goes in front and the order on the tree stays queued behind it. This is an
  // ASSERT because the next lines follow the group pointer.
  ASSERT_EQ(unit->orders->code, 12);
  EXPECT_EQ(unit->orders->group->source, tree);
  EXPECT_EQ(unit->orders->group->destination, working);
  EXPECT_EQ(unit->orders->next->code, 9);
}

TEST_F(UnitSearchTest, FacingTheTarget) {
  CGameObject* tree = Put(ResourceTypes::kTree, 20, 20, 153);
  CGameObject* unit = Put(ResourceTypes::kWorker, 10, 20, 1, 0);  // the tree lies east: direction 1
  struct Case {
    int pose, answer, poseAfter;
  };
  // A standing pose is 1 plus the direction, a walking pose 9 plus it: 2 and 10 both face east
  // (1). The walking unit is stopped into pose 2, and the answer is the direction.
  for (const Case& c : {Case{2, 1, 2}, Case{10, 1, 2}}) {  // standing, walking east
    unit->pose = uint16_t(c.pose);
    EXPECT_EQ(world->FaceTargetForAction(unit, tree, ResourceTypes::kAxe, 0), c.answer) << c.pose;
    EXPECT_EQ(unit->pose, c.poseAfter) << c.pose;
  }
  unit->pose = 5;  // facing south-west: it turns first
  unit->animFrame = 1;
  // An answer of -1 means not ready yet, so the caller has to ask again. Either bit of 0x18 shows
  // the turn in progress.
  EXPECT_EQ(world->FaceTargetForAction(unit, tree, ResourceTypes::kAxe, 0), -1);
  EXPECT_NE(unit->stateFlags & 0x18, 0) << "turning";
}

TEST_F(UnitSearchTest, GoingInFacesTheDoorEntersAndTurnsAbout) {
  CGameObject* hall = Put(ResourceTypes::kHall, 20, 20, 153, 0);
  CGameObject* unit = Put(ResourceTypes::kWorker, 10, 21, 2, 0);  // facing east, the door (20, 21) east of it
  ASSERT_TRUE(hall && unit);
  const int basket = ResourceTypes::kBasket;
  // The first call already puts the unit into the going-in pose, 97 plus the direction, and
  // restarts its animation; the steps below go on from there.
  EXPECT_EQ(world->FaceTargetForAction(unit, hall, basket, 0), -1);
  EXPECT_EQ(unit->pose, 97 + 1) << "going in, facing east";
  EXPECT_EQ(unit->animFrame, 1);
  struct Step {
    int frame, mode, answer, pose;
  };
  // At frame 15 inside it turns about (west, 113 + 5); at frame 2 of that it is ready.
  for (const Step& s : {Step{8, 0, -1, 98}, Step{15, 0, -1, 118}, Step{2, 0, 1, 118}}) {
    // The frame is set by hand in place of running the animation, while the pose carries over from
    // step to step. So the order of the rows matters: frame 2 is ready only because the row before
    // turned the unit about to 118.
    unit->animFrame = uint16_t(s.frame);
    EXPECT_EQ(world->FaceTargetForAction(unit, hall, basket, s.mode), s.answer) << s.frame;
    EXPECT_EQ(unit->pose, s.pose) << s.frame;
  }
  // Back to going in at the same frame 15, where mode 0 answered -1 although it turned the unit as
  // well.
  world->SetObjectPose(unit, 98);
  unit->animFrame = 15;
  EXPECT_EQ(world->FaceTargetForAction(unit, hall, basket, 1), 1) << "mode 1 answers as it turns about";
  EXPECT_EQ(unit->pose, 118);
}

TEST_F(UnitSearchTest, MagicBuildingsAtWorkAreCountedForTheScenario) {
  // The table hands out const types, so the cast is needed to make the hall magic, and it is done
  // before any hall is placed.
  auto* hall = const_cast<typedb::ObjectTypeDef*>(types.Types().Object(ResourceTypes::kHall));
  hall->magicTerrain = 2;  // forest
  Put(ResourceTypes::kHall, 20, 20, 153, 0);
  Put(ResourceTypes::kHall, 30, 20, 153, 0);
  // Events from placing the halls are dropped, so that the first one read below comes from the
  // recount.
  Scenario_ResetStubCalls();
  EXPECT_EQ(world->RecountPlayerBuildings(0), 1);
  EXPECT_EQ(world->ChangeCell(0, 12), 12);
  // Taking front() of an empty list is undefined, so the test stops here if nothing was reported.
  ASSERT_FALSE(Scenario_StubEvents().empty());
  const std::array<int, 5> magic = Scenario_StubEvents().front();
  EXPECT_EQ(magic[3], 11);
  EXPECT_EQ(magic[4], 2);
  EXPECT_EQ(world->GetClan(0)->PeopleLimit(), 0) << "a magic building houses nobody";
}
