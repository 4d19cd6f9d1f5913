// Order 19: the workers inside a producing building, its progress, and what
// each product does.
#include <gtest/gtest.h>

#include <vector>

#include "platform/File.h"
#include "tests/world/WorkSupport.h"

namespace worktest {
namespace {

// Runs order 19 on a sawmill with two worker slots and checks progress, stock, clan and order
// queues afterwards. A test first sets the production step, then puts workers inside, and then
// calls Step for one of them, often through RunUntilDelivered. Progress hangs on the worker of
// slot 0, but both slots must be filled. Two tests also save the map and load it into a second
// world, to show that production state and object ids survive.
struct ProductionTest : WorkWorld {
  // Both workers inside, the given production step current.
  void Staff(int step, CGameObject* second) {
    // The production state is replaced before the workers go in, so that the slots are filled in
    // the state that the steps will use.
    W().ReplaceProductionState(sawmill, step);
    PutInside(workers[0], sawmill, 0);
    PutInside(second, sawmill, 1);
  }
  // A finished or dropped order can leave the queue empty between two calls, so that case answers
  // 0 and no null order is handed on. In these tests -1 goes with an order that is still queued.
  int Step(CGameObject* unit) { return unit->orders ? W().StepWorkInBuilding(unit, unit->orders) : 0; }
  // Steps the slot-0 worker until the production step changes (at most
  // `limit` steps): the number of steps, or -1.
  int RunUntilDelivered(int limit = 400) {
    // The old state may be gone after a delivery, so this pointer is only compared and must not be
    // read. An address also reveals a new state with the same stage as the old one.
    const StockState* before = sawmill->store.production.get();
    for (int i = 1; i <= limit; ++i) {
      Step(workers[0]);
      // The flag is the second way out, for a step that ends production. A run that does neither
      // within the limit gives -1, which fails the callers' check for a value above 0.
      if (sawmill->store.production.get() != before || (ProductionFlags() & CGameMap::kProductionEnded)) return i;
    }
    return -1;
  }
  uint8_t ProductionFlags() { return CGameMap::ProductionFlags(sawmill); }
};

TEST_F(ProductionTest, OnlyTheWorkerOfSlotZeroAdvancesTheProgress) {
  Staff(kChildStep, workers[1]);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Step(workers[1]), -1);
  EXPECT_EQ(Production(sawmill).progress, 0);
  int rose = 0;
  for (int i = 0; i < 5; ++i) {
    const int before = Production(sawmill).progress;
    Step(workers[0]);
    // Counts the steps on which progress rose. One rise in five is enough, so the test does not
    // fix the speed of the work.
    rose += Production(sawmill).progress > before;
  }
  EXPECT_GT(rose, 0);
}

TEST_F(ProductionTest, ABuildingWithAnEmptySlotNeverProduces) {
  // Staff is not used here because it would fill slot 1, and the empty slot is the case under
  // test.
  W().ReplaceProductionState(sawmill, kChildStep);
  PutInside(workers[0], sawmill, 0);
  for (int i = 0; i < 300; ++i) Step(workers[0]);
  EXPECT_EQ(Production(sawmill).progress, 0);
  EXPECT_TRUE(workers[0]->stateFlags & kObjOffGrid) << "it waits inside";
}

TEST_F(ProductionTest, PlanksComeFromTheWoodGatheredAndTheCountGoesDown) {
  Staff(kPlanksStep, workers[1]);
  // The input is set by hand, so the workers need not fetch any wood before the step can run.
  Production(sawmill).rawInputBytes[0] = 2;
  ASSERT_GT(RunUntilDelivered(), 0);
  EXPECT_EQ(Stock(sawmill, kPlanks), 1);
  EXPECT_EQ(Production(sawmill).progress, 0);
  EXPECT_EQ(Production(sawmill).rawInputBytes[0], 0);  // gathered again for the next
  EXPECT_EQ(CGameMap::ProductionCount(sawmill), 254);
  // The workers and their marks stay.
  EXPECT_EQ(W().GetSlotWorker(sawmill, 0), workers[0]);
  EXPECT_EQ(W().GetSlotMark(sawmill, 1), CGameMap::kSlotInside);
}

TEST_F(ProductionTest, MissingInputsSendTheAbleWorkersOut) {
  Staff(kPlanksStep, fighter);  // the fighter carries no wood
  // Unlike in the planks test, rawInputBytes is left as it was set up, so one step of the slot-0
  // worker is enough to find the wood missing.
  Step(workers[0]);
  EXPECT_FALSE(workers[0]->stateFlags & kObjOffGrid);
  EXPECT_TRUE(fighter->stateFlags & kObjOffGrid);
}

TEST_F(ProductionTest, EndingProductionReleasesEveryWorker) {
  Staff(kBeforeEndStep, fighter);
  ASSERT_GT(RunUntilDelivered(), 0);
  EXPECT_TRUE(ProductionFlags() & CGameMap::kProductionEnded);
  for (CGameObject* w : {workers[0], fighter}) {
    EXPECT_FALSE(w->stateFlags & kObjOffGrid);
    ASSERT_NE(w->orders, nullptr);
    // Order 1 is a walk: each released worker is given one in place of its work order.
    EXPECT_EQ(w->orders->code, 1);
  }
  // An ended building drops the order.
  W().GiveOrder(19, workers[1], sawmill, -1, -1, 0, 0x8002);
  EXPECT_EQ(Step(workers[1]), 0);
  EXPECT_EQ(workers[1]->orders, nullptr);
}

TEST_F(ProductionTest, ACreatureProductBringsTheWorkersOwnType) {
  Staff(kGoatStep, fighter);
  const int people = W().GetClan(kPlayer)->People();
  ASSERT_GT(RunUntilDelivered(), 0);
  // New objects take ids from the top down, so the first one born is found at the highest ordinary
  // id.
  CGameObject* child = W().GetObjectById(CGameMap::kLastOrdinaryId);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(child->type, kWorkerType);
  EXPECT_EQ(W().GetClan(kPlayer)->People(), people + 1);
  // Saved and loaded, the newborn keeps the highest id, the ids below it
  // stay free, and a new object takes the same id in both worlds.
  const auto path = dir.path() / "Born.sav";
  ASSERT_EQ(W().SaveMap(path.string().c_str()), 0);
  CGameMap loaded(64, 64, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), 0) << loaded.LoadError();
  // Every id is compared, free ones included, because a difference in the free ids would make the
  // two worlds number later objects differently.
  for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id)
    ASSERT_EQ(loaded.GetObjectById(id) != nullptr, W().GetObjectById(id) != nullptr) << id;
  EXPECT_EQ(loaded.GetObjectById(CGameMap::kLastOrdinaryId)->type, kWorkerType);
  // The same call is made in both worlds, and equal ids show that the loaded world picks its next
  // free id as the running one does.
  const CGameObject* made = loaded.CreateObject(30, 40, kWorkerType, 1, 1);
  const CGameObject* here = W().CreateObject(30, 40, kWorkerType, 1, 1);
  ASSERT_TRUE(made && here);
  EXPECT_EQ(made->id, here->id);
}

TEST_F(ProductionTest, WithoutAGeneticChildAParentSlotBringsTheWorkersOwnType) {
  // No genetic table: the flags (bit 5 wins) or R choose the parent slot,
  // filled whenever production runs; a creature of the slot-0 worker's type
  // comes, whichever slot is chosen.
  const uint8_t cases[] = {0, CGameMap::kParentSlot0, CGameMap::kParentSlot1,
                           CGameMap::kParentSlot0 | CGameMap::kParentSlot1};
  int made = 0;
  for (uint8_t flags : cases) {
    Staff(kChildStep, fighter);
    CGameMap::ProductionFlags(sawmill) = flags;
    const int people = W().GetClan(kPlayer)->People();
    // The flags are cast because a uint8_t would be printed as a character.
    ASSERT_GT(RunUntilDelivered(), 0) << int(flags);
    EXPECT_EQ(W().GetClan(kPlayer)->People(), people + 1) << int(flags);
    // Each round adds one creature and ids go down, so the round with index 3 looks at
    // kLastOrdinaryId - 3.
    const CGameObject* child = W().GetObjectById(CGameMap::kLastOrdinaryId - made++);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->type, kWorkerType);
    CGameMap::ProductionFlags(sawmill) = 0;
  }
}

TEST_F(ProductionTest, ALeaderProductMakesTheWorkerTheClansLeader) {
  CClan& clan = *W().GetClan(kPlayer);
  // An old leader stands (direction + 1) and hands over.
  clan.special = workers[1];
  // The pose is a base plus a direction: 236 is base 230 with direction 6. The handover changes
  // the base to 1 and keeps the direction, which gives 7.
  W().SetObjectPose(workers[1], 230 + 6);
  Staff(kLeaderStep, fighter);
  ASSERT_GT(RunUntilDelivered(), 0);
  EXPECT_EQ(clan.special, workers[0]);
  EXPECT_EQ(workers[1]->pose, 1 + 6);
  EXPECT_EQ(CGameMap::ProductionCount(sawmill), 1);
  EXPECT_NE(W().ChangeCell(kPlayer, 8), 0);
  // Its queue emptied, it stepped out and aside.
  EXPECT_FALSE(workers[0]->stateFlags & kObjOffGrid);
  ASSERT_NE(workers[0]->orders, nullptr);
  EXPECT_EQ(workers[0]->orders->code, 1);
  EXPECT_EQ(workers[0]->orders->next, nullptr);
  EXPECT_EQ(Production(sawmill).stage, kLeaderStep);
}

TEST_F(ProductionTest, AFirstLeaderGetsOrbitingObjects) {
  CClan& clan = *W().GetClan(kPlayer);
  // With no leader set beforehand, this takes the other path from the test above, where an old
  // leader hands over.
  ASSERT_EQ(clan.special, nullptr);
  Staff(kLeaderStep, fighter);
  ASSERT_GT(RunUntilDelivered(), 0);
  EXPECT_EQ(clan.special, workers[0]);
  int orbiting = 0;
  // The ids of the orbiting objects are not known here, so every id slot is searched for the types
  // 701 to 750.
  for (int id = 0; id < CGameMap::kIdSlots; ++id)
    if (const CGameObject* o = W().GetObjectById(id); o && o->type >= 701 && o->type <= 750) ++orbiting;
  EXPECT_GT(orbiting, 0);
}

TEST_F(ProductionTest, AWorkerWithoutASlotIsTurnedOutAtOnce) {
  // Both slots are taken by others, so none is left for the late worker.
  Staff(kChildStep, fighter);
  CGameObject* late = workers[1];
  W().MoveObjectTo(late, 21, 24);
  W().GiveOrder(19, late, sawmill, -1, -1, 0, 0x8002);
  W().SetObjectPose(late, 113 + 3);  // through the door, coming back out
  EXPECT_EQ(Step(late), 0);
  // Either an empty queue or another order in front will do, as long as order 19 is no longer the
  // current one.
  EXPECT_EQ(late->orders == nullptr || late->orders->code != 19, true);
  EXPECT_FALSE(late->stateFlags & kObjOffGrid);
}

TEST_F(ProductionTest, AWorkerAwayIsSentToTheBuildingOnce) {
  W().ReplaceProductionState(sawmill, kChildStep);
  CGameObject* w = workers[1];
  W().GiveOrder(19, w, sawmill, -1, -1, 0, 0x8002);
  EXPECT_EQ(Step(w), -1);
  ASSERT_NE(w->orders, nullptr);
  EXPECT_EQ(w->orders->code, 1);  // the approach, in front
  EXPECT_EQ(w->orders->target, sawmill);
  ASSERT_NE(w->orders->next, nullptr);
  // Bit 0 on the waiting work order records that the approach was given, so it is not given a
  // second time.
  EXPECT_EQ(w->orders->next->stepBits & 1, 1);
  // The slot is claimed while the worker is still on its way, and slot 0 is the first one free.
  EXPECT_EQ(W().FindWorkerSlot(sawmill, w), 0);
}

TEST_F(ProductionTest, ProductionStateIsHashedAndSavedWithTheMap) {
  Staff(kChildStep, fighter);
  Production(sawmill).progress = 77;
  CGameMap::ProductionFlags(sawmill) = CGameMap::kParentSlot1;
  CGameMap::ProductionCount(sawmill) = 12;
  const uint32_t hash = W().ComputeStateHash();
  Production(sawmill).progress = 78;
  EXPECT_NE(W().ComputeStateHash(), hash);
  // Progress goes back to 77 so that the saved file holds the value checked after loading.
  Production(sawmill).progress = 77;

  const auto path = dir.path() / "Work.ter";
  ASSERT_EQ(W().SaveMap(path.string().c_str()), 0);
  CGameMap loaded(64, 64, 0, nullptr, nullptr, 3);
  ASSERT_EQ(loaded.LoadMap(path.string().c_str()), 0) << loaded.LoadError();
  CGameObject* b = loaded.GetObjectById(sawmill->id);
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->store.production, nullptr);
  const StockState& p = *b->store.production;
  EXPECT_EQ(p.stage, kChildStep);
  EXPECT_EQ(p.progress, 77);
  // The two worlds hold separate objects, so workers are matched by id and not by pointer.
  EXPECT_EQ(loaded.GetSlotWorker(b, 0), loaded.GetObjectById(workers[0]->id));
  EXPECT_EQ(loaded.GetSlotWorker(b, 1), loaded.GetObjectById(fighter->id));
  EXPECT_EQ(p.actorBytes, Production(sawmill).actorBytes);
  EXPECT_EQ(CGameMap::ProductionFlags(b), CGameMap::kParentSlot1);
  EXPECT_EQ(CGameMap::ProductionCount(b), 12);
  EXPECT_TRUE(loaded.GetObjectById(workers[0]->id)->stateFlags & kObjOffGrid);
  // Saved again at once, the file is the same.
  const auto again = dir.path() / "Again.ter";
  ASSERT_EQ(loaded.SaveMap(again.string().c_str()), 0);
  std::vector<uint8_t> first, second;
  ASSERT_TRUE(platform::ReadWholeFile(path, first));
  ASSERT_TRUE(platform::ReadWholeFile(again, second));
  // Comparing whole files also covers saved fields that no check above names.
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace worktest
