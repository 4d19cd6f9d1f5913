// The terrain's part of the world's state walk. Tiles go row by row (y
// outer, x inner) so a dump reads like the map; only the tile type of each
// word is walked: fog bits 11-31 are machine-local.
#include "world/OccupancyGrid.h"
#include "world/StateWalk.h"
#include "world/TerrainMap.h"

namespace {
// Goes low byte first by shifts, so the walked bytes are the same on a machine of any byte order.
// Bits above 15 are dropped: 0x0102 gives 02 01.
void PutU16(std::vector<uint8_t>& row, uint32_t v) {
  row.push_back(uint8_t(v));
  row.push_back(uint8_t(v >> 8));
}
}  // namespace

void CTerrainMap::WalkTerrainState(IStateVisitor& v) const {
  v.BeginGroup("terrain");
  v.I32("width", width_);
  v.I32("height", height_);
  v.I32("shiftX", shiftX_);
  v.I32("shiftY", shiftY_);
  v.U8("season", uint32_t(GetSeason()));
  std::vector<uint8_t> row;
  v.BeginList("tileTypes");
  for (int y = 0; y < tileRows_; ++y) {
    row.clear();
    for (int x = 0; x < tileColumns_; ++x) PutU16(row, uint32_t(GetTileType(x, y)));
    v.Bytes("", row);
  }
  v.EndList();
  v.BeginList("corners");
  // The layer pointer is tested in the loop condition, so a map with no such layer still walks an
  // empty "corners" list and the group keeps its shape. The magic list does the same.
  for (int y = 0; cornerLayer_ && y < cornerLayer_->Rows(); ++y) {
    row.clear();
    for (int x = 0; x < cornerLayer_->Columns(); ++x) PutU16(row, cornerLayer_->At(x, y));
    v.Bytes("", row);
  }
  v.EndList();
  v.BeginList("magic");
  for (int y = 0; magicLayer_ && y < magicLayer_->Rows(); ++y) {
    row.clear();
    for (int x = 0; x < magicLayer_->Columns(); ++x)
      for (uint16_t c : magicLayer_->At(x, y).channel) PutU16(row, c);
    v.Bytes("", row);
  }
  v.EndList();
  v.EndGroup();
}

// Walks the grid sparsely: a cell whose counters are all 0 is skipped, so each listed cell must
// carry its own x and y. Columns are the outer loop here, unlike the terrain rows.
void COccupancyGrid::WalkState(IStateVisitor& v) const {
  v.BeginGroup("occupancy");
  v.I32("columns", columns_);
  v.I32("rows", rows_);
  v.BeginList("cells");
  for (int x = 0; x < columns_; ++x)
    for (int y = 0; y < rows_; ++y) {
      const int16_t* cell = Cell(x, y);
      bool any = false;
      for (int i = 0; i < kCountersPerCell && !any; ++i) any = cell[i] != 0;
      if (!any) continue;
      v.BeginGroup("");
      v.I32("x", x);
      v.I32("y", y);
      v.BeginList("counters");
      // Zero counters are left out too, so the index goes with each value: counters 0, 3, 0 give
      // the single entry index 1, value 3.
      for (int i = 0; i < kCountersPerCell; ++i)
        if (cell[i] != 0) {
          v.BeginGroup("");
          v.I32("index", i);
          v.I16("value", cell[i]);
          v.EndGroup();
        }
      v.EndList();
      v.EndGroup();
    }
  v.EndList();
  v.EndGroup();
}
