#pragma once
// The coarse per-player occupancy grid the computer players read: per cell,
// resource amounts by resource slot, then units and buildings per clan 0-31.
#include <cstdint>
#include <functional>
#include <vector>

#include "data/TypeTableRecords.h"

class CTypeTable;
class IStateVisitor;

class COccupancyGrid {
 public:
  // One counter per resource slot the type file allows (not 15: slot 15
  // would otherwise land on clan 0's unit counter).
  static constexpr int kResourceCounters = typedb::kResourceSlots;
  static constexpr int kClanCounters = 32;
  static constexpr int kFirstUnit = kResourceCounters;
  static constexpr int kFirstBuilding = kFirstUnit + kClanCounters;
  static constexpr int kCountersPerCell = kFirstBuilding + kClanCounters;

  COccupancyGrid() = default;
  COccupancyGrid(const COccupancyGrid&) = delete;
  COccupancyGrid& operator=(const COccupancyGrid&) = delete;

  // The resource slot of an item, negative for none.
  using SlotOfItem = std::function<int(int item)>;

  // Zeroed columns x rows cells; `types` gives the items' resource slots
  // (without it no item has a slot).
  void Create(int columns, int rows, const CTypeTable* types = nullptr);
  void Create(int columns, int rows, SlotOfItem slotOf);
  void Free();

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }

  // Cells outside the grid and clans outside 0-31 change and read nothing.
  void AddUnit(int x, int y, int clan) { Bump(x, y, kFirstUnit, clan, +1); }
  void AddBuilding(int x, int y, int clan) { Bump(x, y, kFirstBuilding, clan, +1); }
  void RemoveUnit(int x, int y, int clan) { Bump(x, y, kFirstUnit, clan, -1); }
  void RemoveBuilding(int x, int y, int clan) { Bump(x, y, kFirstBuilding, clan, -1); }
  // The item's slot, negative (nothing changed) when it has none.
  int AddResource(int x, int y, int item, int amount);
  void RemoveResource(int x, int y, int item, int amount);

  int GetUnitCount(int x, int y, int clan) const;
  int GetBuildingCount(int x, int y, int clan) const;
  int GetResource(int x, int y, int item) const;
  // Counter `index` (0 .. kCountersPerCell - 1) of a cell; 0 outside.
  int GetCounter(int x, int y, int index) const;

  // The cells with a counter other than 0, column after column, each with
  // its counters other than 0 in counter order.
  void WalkState(IStateVisitor& visitor) const;

  // All counters, column after column, cell after cell (the state walk).
  const std::vector<int16_t>& Counters() const { return counters_; }

 private:
  int16_t* Cell(int x, int y);
  const int16_t* Cell(int x, int y) const;
  int SlotOf(int item) const;
  void Bump(int x, int y, int first, int clan, int delta);

  int columns_ = 0;
  int rows_ = 0;
  SlotOfItem slotOf_;
  std::vector<int16_t> counters_;
};
