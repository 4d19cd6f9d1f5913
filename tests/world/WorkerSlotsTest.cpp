// Worker slots of a producing building, its readiness, the workers it lets
// out, and the clans' unit limits.
#include <gtest/gtest.h>

#include "tests/world/WorkSupport.h"

namespace worktest {
namespace {

using SlotsTest = WorkWorld;

// Two slots are filled, overfilled and then partly emptied. The fighter comes first yet gets slot
// 1, so the order of arrival does not decide the slot; the accepted type does.
TEST_F(SlotsTest, SlotsAreTakenInOrderByAcceptedTypesAndFreedByRemoval) {
  CGameObject* a = workers[0];
  CGameObject* b = workers[1];
  EXPECT_EQ(W().AssignWorkerSlot(sawmill, fighter), 1);  // slot 0 takes workers only
  EXPECT_EQ(W().AssignWorkerSlot(sawmill, a), 0);
  EXPECT_EQ(W().AssignWorkerSlot(sawmill, a), 0);  // held already
  // With both slots held the answer is -1, and CanTakeWorker agrees with it.
  EXPECT_EQ(W().AssignWorkerSlot(sawmill, b), -1);
  EXPECT_EQ(W().CanTakeWorker(sawmill, b), 0);
  EXPECT_EQ(W().CountWorkers(sawmill), 2);
  // The marks belong to the slot. They are set before the removal, so the 0 read afterwards shows
  // that removal wipes them and the next holder does not inherit them.
  W().SetSlotMark(sawmill, 1, CGameMap::kSlotInside | CGameMap::kSlotFetch);
  W().RemoveWorker(sawmill, fighter);
  EXPECT_EQ(W().GetSlotMark(sawmill, 1), 0);
  EXPECT_EQ(W().CountWorkers(sawmill), 1);
  // The second worker gets the gap at slot 1. Removal did not shift the worker in slot 0, and slot
  // 1 takes a worker as well as a fighter.
  EXPECT_EQ(W().AssignWorkerSlot(sawmill, b), 1);
  // Without a production state there are no slots.
  EXPECT_EQ(W().AssignWorkerSlot(store, a), -1);
  EXPECT_EQ(W().CountWorkers(store), 0);
  EXPECT_EQ(W().CountWorkers(nullptr), 0);
}

// The answer has three values: 1 when ready, 0 when a slot is empty or its worker is not inside,
// and -1 when the workers are in place but an input is short.
TEST_F(SlotsTest, ProductionIsReadyWhenEverySlotHoldsAWorkerInsideAndTheInputsAreIn) {
  struct Case {
    const char* what;
    bool first, second;  // slot filled
    int firstPose;       // the slot-0 worker's pose
    int wood;            // input count of the planks step
    int ready;
  } const cases[] = {
      {"both inside, inputs in", true, true, 108, 2, 1}, {"both inside, an input short", true, true, 108, 1, -1},
      {"an empty slot", true, false, 108, 2, 0},         {"a worker not yet inside", true, true, 100, 2, 0},
      {"a worker coming out", true, true, 116, 2, 0},
  };
  for (const Case& c : cases) {
    // The cases share one sawmill, so both slots are emptied first. In the first round neither
    // holds a slot, and removing them must still work.
    W().RemoveWorker(sawmill, workers[0]);
    W().RemoveWorker(sawmill, fighter);
    if (c.first) PutInside(workers[0], sawmill, 0);
    if (c.second) PutInside(fighter, sawmill, 1);
    // The pose is written after PutInside, so the case's value is the one that counts: 108 passes
    // as inside, 100 and 116 do not.
    workers[0]->pose = uint16_t(c.firstPose);
    // With both workers at pose 108, a count of 2 is enough wood and 1 is not.
    Production(sawmill).rawInputBytes[0] = uint8_t(c.wood);
    EXPECT_EQ(W().CheckProductionReady(sawmill), c.ready) << c.what;
  }
  EXPECT_EQ(W().CheckProductionReady(store), 0);  // no production state
}

// Ejecting differs from releasing: the worker sent out keeps its slot and its order 19, and one
// that cannot carry the input stays inside.
TEST_F(SlotsTest, EjectingLetsOutOnlyTheWorkersThatCanFetchTheInputs) {
  PutInside(workers[0], sawmill, 0);
  PutInside(fighter, sawmill, 1);  // carries no wood
  W().EjectWorkers(sawmill);
  EXPECT_FALSE(workers[0]->stateFlags & kObjOffGrid);
  EXPECT_EQ(PoseKind(workers[0]->pose), 14);  // coming out
  // The mark and the holder are separate: the mark drops to 0 while the slot still names the
  // worker.
  EXPECT_EQ(W().GetSlotMark(sawmill, 0), 0);
  EXPECT_EQ(W().GetSlotWorker(sawmill, 0), workers[0]);  // it comes back
  ASSERT_NE(workers[0]->orders, nullptr);
  EXPECT_EQ(workers[0]->orders->code, 1);  // walking off, in front of order 19
  EXPECT_EQ(workers[0]->orders->target, sawmill);
  EXPECT_TRUE(fighter->stateFlags & kObjOffGrid);
  EXPECT_EQ(W().GetSlotMark(sawmill, 1), CGameMap::kSlotInside);
}

// Here carrying ability does not matter: the fighter comes out too, and both slots are given up.
TEST_F(SlotsTest, ReleasingAllWorkersEmptiesTheBuilding) {
  PutInside(workers[0], sawmill, 0);
  PutInside(fighter, sawmill, 1);
  W().ReleaseAllWorkers(sawmill);
  for (CGameObject* w : {workers[0], fighter}) {
    EXPECT_FALSE(w->stateFlags & kObjOffGrid);
    ASSERT_NE(w->orders, nullptr);
    EXPECT_EQ(w->orders->code, 1);  // order 19 dropped, walking off
    // No next order means that order 19 is gone, not merely covered by the walking order.
    EXPECT_EQ(w->orders->next, nullptr);
  }
  EXPECT_EQ(W().CountWorkers(sawmill), 0);
}

TEST_F(SlotsTest, AFreedWorkerLeavesItsSlot) {
  W().AssignWorkerSlot(sawmill, workers[0]);
  W().DeleteObject(workers[0], 1);
  // The slot's raw entry must be zero already, before a new object can take over the id.
  EXPECT_EQ(Production(sawmill).actorCounters[0], 0);
  // The id handed out again does not make the newcomer a worker.
  CGameObject* next = Put(kWorkerType, 30, 30, kPlayer);
  EXPECT_EQ(W().FindWorkerSlot(sawmill, next), -1);
}

// Goats are weighed by animals against capacity, workers and fighters by people against the limit.
// A count equal to the limit is already at it: 3 of 4 passes, 4 of 4 does not. A goat passes at 9
// people of 4 because its animals are 1 of 2.
TEST_F(SlotsTest, LimitsByCreatureKind) {
  CClan& clan = *W().GetClan(kPlayer);
  struct Case {
    int type, people, limit, animals, capacity, atLimit, message;
  } const cases[] = {
      {kWorkerType, 3, 4, 0, 0, 0, 0}, {kWorkerType, 4, 4, 0, 0, 1, 9},  {kGoatType, 9, 4, 1, 2, 0, 0},
      {kGoatType, 0, 4, 2, 2, 1, 10},  {kFighterType, 5, 4, 9, 0, 1, 9},
  };
  for (const Case& c : cases) {
    clan.People() = int16_t(c.people);
    clan.PeopleLimit() = int16_t(c.limit);
    clan.Animals() = int16_t(c.animals);
    clan.AnimalCapacity() = int16_t(c.capacity);
    EXPECT_EQ(W().IsPlayerAtLimitForType(kPlayer, c.type, 0), c.atLimit) << c.type << " " << c.people;
  }
  EXPECT_EQ(W().IsPlayerAtLimitForType(200, kWorkerType, 0), 0);  // no such clan
}

// The first call finds no stun and answers false. The second turns pose 6 into 118, keeping the
// offset of 5, restarts the animation at frame 1 and shows the worker again.
TEST_F(SlotsTest, EndingAStunBringsAHeldWorkerOut) {
  CGameObject* w = workers[0];
  EXPECT_FALSE(W().EndStun(w));
  w->selection |= kSelHidden;
  W().SetObjectPose(w, 1 + 5);
  EXPECT_TRUE(W().EndStun(w));
  EXPECT_EQ(w->pose, 113 + 5);
  EXPECT_EQ(w->animFrame, 1);
  EXPECT_FALSE(w->selection & kSelHidden);
}

}  // namespace
}  // namespace worktest
