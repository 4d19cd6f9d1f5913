/*
 * Keeps 16-bit counters in one flat array, a block of kCountersPerCell for each cell, column after
 * column. Changes and reads find their block through Cell, which gives null outside the grid, and
 * items find their counter through the lookup handed to Create. Before Create and after Free no
 * cell exists, so reads give 0.
 */
#include "world/OccupancyGrid.h"

#include "data/TypeTable.h"

void COccupancyGrid::Create(int columns, int rows, const CTypeTable* types) {
  SlotOfItem slotOf;
  // The lookup holds the bare pointer, so the table must outlive its use here.
  if (types) slotOf = [types](int item) { return types->GetItemResourceSlot(item); };
  Create(columns, rows, std::move(slotOf));
}

void COccupancyGrid::Create(int columns, int rows, SlotOfItem slotOf) {
  columns_ = columns > 0 ? columns : 0;
  rows_ = rows > 0 ? rows : 0;
  slotOf_ = std::move(slotOf);
  counters_.assign(size_t(columns_) * size_t(rows_) * kCountersPerCell, 0);
}

void COccupancyGrid::Free() {
  counters_.clear();
  counters_.shrink_to_fit();
  columns_ = rows_ = 0;
}

int16_t* COccupancyGrid::Cell(int x, int y) {
  if (x < 0 || y < 0 || x >= columns_ || y >= rows_) return nullptr;
  // With 10 rows, cell (2, 3) is block 2 * 10 + 3 = 23.
  return counters_.data() + (size_t(x) * size_t(rows_) + size_t(y)) * kCountersPerCell;
}

const int16_t* COccupancyGrid::Cell(int x, int y) const { return const_cast<COccupancyGrid*>(this)->Cell(x, y); }

int COccupancyGrid::SlotOf(int item) const {
  if (!slotOf_) return -1;
  const int slot = slotOf_(item);
  return slot < kResourceCounters ? slot : -1;
}

void COccupancyGrid::Bump(int x, int y, int first, int clan, int delta) {
  int16_t* cell = Cell(x, y);
  if (!cell || clan < 0 || clan >= kClanCounters) return;
  int16_t& c = cell[first + clan];
  // Only the sign of delta counts, and a removal at 0 leaves 0.
  if (delta > 0)
    c = int16_t(c + 1);
  else if (c != 0)
    c = int16_t(c - 1);
}

int COccupancyGrid::AddResource(int x, int y, int item, int amount) {
  const int slot = SlotOf(item);
  if (slot < 0) return slot;
  // A position outside the grid changes nothing, yet the slot is still returned.
  if (int16_t* cell = Cell(x, y)) cell[slot] = int16_t(cell[slot] + amount);
  return slot;
}

void COccupancyGrid::RemoveResource(int x, int y, int item, int amount) {
  const int slot = SlotOf(item);
  int16_t* cell = Cell(x, y);
  if (slot < 0 || !cell) return;
  // Taking 8 from 5 leaves 0, not -3.
  cell[slot] = cell[slot] > amount ? int16_t(cell[slot] - amount) : int16_t(0);
}

int COccupancyGrid::GetCounter(int x, int y, int index) const {
  const int16_t* cell = Cell(x, y);
  return cell && index >= 0 && index < kCountersPerCell ? cell[index] : 0;
}

int COccupancyGrid::GetUnitCount(int x, int y, int clan) const {
  // Without the range check, clan 32 would read clan 0's building counter.
  return clan >= 0 && clan < kClanCounters ? GetCounter(x, y, kFirstUnit + clan) : 0;
}

int COccupancyGrid::GetBuildingCount(int x, int y, int clan) const {
  return clan >= 0 && clan < kClanCounters ? GetCounter(x, y, kFirstBuilding + clan) : 0;
}

int COccupancyGrid::GetResource(int x, int y, int item) const {
  const int slot = SlotOf(item);
  return slot < 0 ? 0 : GetCounter(x, y, slot);
}
