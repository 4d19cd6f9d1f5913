// The coarse occupancy grid: counters per resource slot, per clan's units
// and buildings; edges of clans, slots and cells.
#include <gtest/gtest.h>

#include "world/OccupancyGrid.h"
#include "world/StateWalk.h"

namespace {

// Items 100 + s stand for raw materials of slot s; item 7 has no slot.
int SlotOf(int item) { return item >= 100 && item < 116 ? item - 100 : -1; }

TEST(OccupancyGrid, LastResourceSlotDoesNotTouchClanZerosUnits) {
  COccupancyGrid grid;
  grid.Create(32, 32, SlotOf);
  EXPECT_EQ(grid.AddResource(3, 4, 115, 40), 15);
  EXPECT_EQ(grid.GetResource(3, 4, 115), 40);
  EXPECT_EQ(grid.GetUnitCount(3, 4, 0), 0);
  grid.AddUnit(3, 4, 0);
  EXPECT_EQ(grid.GetUnitCount(3, 4, 0), 1);
  EXPECT_EQ(grid.GetResource(3, 4, 115), 40);
}

TEST(OccupancyGrid, CountersStopAtZeroAndIgnoreWhatTheyDoNotHold) {
  COccupancyGrid grid;
  grid.Create(4, 4, SlotOf);
  grid.RemoveUnit(1, 1, 2);
  EXPECT_EQ(grid.GetUnitCount(1, 1, 2), 0);
  grid.AddBuilding(1, 1, 31);
  grid.AddBuilding(1, 1, 31);
  grid.RemoveBuilding(1, 1, 31);
  EXPECT_EQ(grid.GetBuildingCount(1, 1, 31), 1);
  // Clans above 31, negative clans and cells off the grid change nothing.
  for (int clan : {32, 64, -1}) {
    grid.AddUnit(1, 1, clan);
    EXPECT_EQ(grid.GetUnitCount(1, 1, clan), 0);
  }
  grid.AddUnit(4, 0, 0);
  grid.AddUnit(-1, 0, 0);
  for (int16_t c : grid.Counters()) EXPECT_TRUE(c == 0 || c == 1);
  EXPECT_EQ(grid.AddResource(0, 0, 7, 5), -1);
  EXPECT_EQ(grid.GetResource(0, 0, 7), 0);
  grid.AddResource(0, 0, 101, 10);
  grid.RemoveResource(0, 0, 101, 3);
  EXPECT_EQ(grid.GetResource(0, 0, 101), 7);
  grid.RemoveResource(0, 0, 101, 7);  // not larger than the amount: 0
  EXPECT_EQ(grid.GetResource(0, 0, 101), 0);
  COccupancyGrid noTypes;
  noTypes.Create(2, 2);
  EXPECT_EQ(noTypes.AddResource(0, 0, 101, 1), -1);
  grid.Free();
  EXPECT_EQ(grid.GetUnitCount(1, 1, 2), 0);
}

TEST(OccupancyGrid, WalkCoversEveryCounterAndOnlyCounters) {
  COccupancyGrid grid;
  grid.Create(8, 8, SlotOf);
  auto hash = [&] {
    CStateHasher h;
    grid.WalkState(h);
    return h.Result();
  };
  const uint32_t empty = hash();
  grid.AddUnit(2, 3, 5);
  const uint32_t one = hash();
  EXPECT_NE(one, empty);
  grid.RemoveUnit(2, 3, 5);
  EXPECT_EQ(hash(), empty);
  grid.AddBuilding(2, 3, 5);
  EXPECT_NE(hash(), one);  // same cell and clan, other counter
  grid.RemoveBuilding(2, 3, 5);
  grid.AddUnit(3, 2, 5);
  EXPECT_NE(hash(), one);  // other cell
}

}  // namespace
