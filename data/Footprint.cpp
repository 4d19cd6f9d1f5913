/*
 * Keeps footprint records by sprite or by boat direction and answers size, anchor, rectangle and
 * cell queries from them. The lookup turns type and pose into a slot: boats have their own grid,
 * other types go through the step sprite of the type table. Storing a footprint also works out its
 * bounding box, so rectangle queries only read it. The free functions at the end forward to one
 * process-wide table; while none exists, queries use an empty one and changes are dropped.
 */
#include "data/Footprint.h"

#include <algorithm>
#include <utility>

#include "data/Geometry.h"
#include "data/Pose.h"
#include "data/TypeTable.h"

namespace {
bool IsBoat(int type) { return type >= 60 && type <= 71; }
bool IsGoods(int type) { return type >= 531 && type <= 550; }
bool IsCreature(int type) { return type >= 0 && type <= 59; }
int8_t ClampByte(int v) { return int8_t(std::clamp(v, -128, 127)); }

std::unique_ptr<CFootprintTable>& Global() {
  static std::unique_ptr<CFootprintTable> t;
  return t;
}
}  // namespace

// Types 60-71 index the boat grid, so type 63 uses row 3 and the direction its pose maps to. Other
// types share a record when their poses lead to the same step sprite; without a type table the
// type number itself is the slot. Null means the sprite is outside 0-3999, not that the slot is
// empty.
const std::unique_ptr<FootprintRecord>* CFootprintTable::Slot(int type, int pose) const {
  if (IsBoat(type)) return &boats_[type - 60][PoseDirection(pose)];
  const int sprite = types_ ? types_->GetStepSprite(type, pose) : type;
  if (sprite < 0 || sprite >= kFootprintSlots) return nullptr;
  return &ordinary_[sprite];
}

std::unique_ptr<FootprintRecord>* CFootprintTable::Slot(int type, int pose) {
  return const_cast<std::unique_ptr<FootprintRecord>*>(std::as_const(*this).Slot(type, pose));
}

const FootprintRecord* CFootprintTable::Get(int type, int pose) const {
  const auto* slot = Slot(type, pose);
  return slot ? slot->get() : nullptr;
}

// An existing record is refilled in place, so pointers from Get still reach it, but one from
// GetCells may dangle once the cells are reassigned. Null cells, sizes outside 0-255 or a missing
// slot change nothing.
void CFootprintTable::Set(int type, int pose, int width, int height, int anchorX, int anchorY, const int8_t* cells) {
  if (!cells || width < 0 || height < 0 || width > 255 || height > 255) return;
  auto* slot = Slot(type, pose);
  if (!slot) return;
  if (!*slot) *slot = std::make_unique<FootprintRecord>();
  FootprintRecord& r = **slot;
  r.width = uint8_t(width);
  r.height = uint8_t(height);
  r.anchorX = anchorX;
  r.anchorY = anchorY;
  r.cells.assign(cells, cells + size_t(width) * size_t(height));
  // The extremes start inverted, so maxC still at -1 after the scan means no cell held 1-3. With
  // anchorX -2 and covered columns 1 to 3, left becomes -1 and right 1, both inclusive.
  int minC = width, minR = height, maxC = -1, maxR = -1;
  for (int row = 0; row < height; ++row) {
    for (int col = 0; col < width; ++col) {
      const int v = r.cells[size_t(row) * width + col];
      if (v < 1 || v > 3) continue;
      minC = std::min(minC, col);
      maxC = std::max(maxC, col);
      minR = std::min(minR, row);
      maxR = std::max(maxR, row);
    }
  }
  if (maxC < 0) {
    // Nothing covered: an empty box at the anchor.
    r.left = ClampByte(anchorX);
    r.top = ClampByte(anchorY);
    r.right = ClampByte(anchorX - 1);
    r.bottom = ClampByte(anchorY - 1);
    return;
  }
  r.left = ClampByte(anchorX + minC);
  r.top = ClampByte(anchorY + minR);
  r.right = ClampByte(anchorX + maxC);
  r.bottom = ClampByte(anchorY + maxR);
}

// The order of the cases matters: creatures, goods and boats get their size without a look at any
// record, as do types 453-471 under treeFlag. For the rest it is the size of the whole grid, not
// of the covered box.
void CFootprintTable::GetSize(int type, int pose, int& width, int& height, bool treeFlag) const {
  if (IsCreature(type) || (treeFlag && type >= 453 && type <= 471)) {
    width = height = types_ ? types_->GetDim(type) : 1;
  } else if (IsGoods(type)) {
    width = height = 1;
  } else if (IsBoat(type)) {
    width = height = 8;
  } else if (const auto* r = Get(type, pose)) {
    width = r->width;
    height = r->height;
  } else {
    width = height = 1;
  }
}

const int8_t* CFootprintTable::GetCells(int type, int pose) const {
  const auto* r = Get(type, pose);
  return r && !r->cells.empty() ? r->cells.data() : nullptr;
}

void CFootprintTable::GetAnchor(int type, int pose, int& x, int& y) const {
  const auto* r = Get(type, pose);
  x = r ? r->anchorX : 0;
  y = r ? r->anchorY : 0;
}

// Right and bottom are exclusive here but inclusive in the record, hence the + 1: a stored left of
// -1 and right of 1 come out as -1 and 2, three columns wide.
void CFootprintTable::GetRect(int type, int pose, int& left, int& top, int& right, int& bottom) const {
  if (const auto* r = Get(type, pose)) {
    if (IsBoat(type)) {
      left = top = 0;
      right = bottom = 8;
    } else {
      left = r->left;
      top = r->top;
      right = r->right + 1;
      bottom = r->bottom + 1;
    }
  } else if (IsGoods(type)) {
    left = top = 0;
    right = bottom = 1;
  } else if (IsCreature(type)) {
    left = top = 0;
    right = bottom = types_ ? types_->GetDim(type) : 1;
  } else {
    left = top = right = bottom = 1;
  }
}

// Reads the sprite slots even for boat types, which the other queries find in the boat grid.
void CFootprintTable::GetSpriteRect(int type, int pose, int& left, int& top, int& right, int& bottom) const {
  const int sprite = types_ ? types_->GetStepSprite(type, pose) : type;
  const FootprintRecord* r = sprite >= 0 && sprite < kFootprintSlots ? ordinary_[sprite].get() : nullptr;
  if (!r) {
    left = top = right = bottom = 1;
    return;
  }
  left = r->left;
  top = r->top;
  right = r->right + 1;
  bottom = r->bottom + 1;
}

int CFootprintTable::GetCell(int type, int pose, int column, int row) const {
  if (IsGoods(type)) return 0;
  const auto* r = Get(type, pose);
  if (!r || column < 0 || row < 0 || column >= r->width || row >= r->height) return 0;
  return r->cells[size_t(row) * r->width + column];
}

// With door set only the value 1 passes, otherwise 1-3 do; a cell marked 5 reads as 0 either way.
int CFootprintTable::GetCellKind(int type, int pose, int column, int row, bool door) const {
  const int v = GetCell(type, pose, column, row);
  return v <= (door ? 1 : 3) ? (v < 0 ? 0 : v) : 0;
}

// x and y enter as a column and row of the grid and leave as the chosen cell plus the anchor. Only
// cells of value 2 are candidates, so marked ones are passed over, and the strict comparison lets
// the first in row order win a tie. With no candidate the result is the anchor.
void CFootprintTable::FindNearestCell(int type, int pose, int& x, int& y) const {
  const auto* r = Get(type, pose);
  if (!r) {
    x = y = 0;
    return;
  }
  int64_t best = 10000000;
  int bestC = -1, bestR = -1;
  for (int row = 0; row < r->height; ++row) {
    for (int col = 0; col < r->width; ++col) {
      if (r->cells[size_t(row) * r->width + col] != 2) continue;
      const int64_t d = Math_DistanceSquared(col, row, x, y);
      if (d < best) {
        best = d;
        bestC = col;
        bestR = row;
      }
    }
  }
  if (bestC < 0) {
    x = r->anchorX;
    y = r->anchorY;
    return;
  }
  x = bestC + r->anchorX;
  y = bestR + r->anchorY;
}

void CFootprintTable::ResetMarks(int type, int pose) {
  auto* slot = Slot(type, pose);
  if (!slot || !*slot) return;
  for (int8_t& c : (*slot)->cells)
    if (c == 5) c = 2;
}

// The table keeps the bare pointer, so the type table has to outlive it. A second call discards
// the records stored so far.
void Footprint_Init(const CTypeTable* types) { Global() = std::make_unique<CFootprintTable>(types); }
void Footprint_Free() { Global().reset(); }
CFootprintTable* Footprint_Table() { return Global().get(); }

namespace {
// Before the shell makes the table, every query answers as for a type
// without a footprint.
const CFootprintTable& Table() {
  static const CFootprintTable empty(nullptr);
  return Global() ? *Global() : empty;
}
}  // namespace

const FootprintRecord* Footprint_Get(int type, int pose) { return Table().Get(type, pose); }
void Footprint_Set(int type, int pose, int width, int height, int anchorX, int anchorY, const int8_t* cells) {
  if (Global()) Global()->Set(type, pose, width, height, anchorX, anchorY, cells);
}
void Footprint_GetSize(int type, int pose, int& width, int& height, bool treeFlag) {
  Table().GetSize(type, pose, width, height, treeFlag);
}
const int8_t* Footprint_GetCells(int type, int pose) { return Table().GetCells(type, pose); }
void Footprint_GetAnchor(int type, int pose, int& x, int& y) { Table().GetAnchor(type, pose, x, y); }
void Footprint_GetRect(int type, int pose, int& left, int& top, int& right, int& bottom) {
  Table().GetRect(type, pose, left, top, right, bottom);
}
void Footprint_GetSpriteRect(int type, int pose, int& left, int& top, int& right, int& bottom) {
  Table().GetSpriteRect(type, pose, left, top, right, bottom);
}
int Footprint_GetCellKind(int type, int pose, int column, int row, bool door) {
  return Table().GetCellKind(type, pose, column, row, door);
}
int Footprint_GetCell(int type, int pose, int column, int row) { return Table().GetCell(type, pose, column, row); }
void Footprint_FindNearestCell(int type, int pose, int& x, int& y) { Table().FindNearestCell(type, pose, x, y); }
void Footprint_ResetMarks(int type, int pose) {
  if (Global()) Global()->ResetMarks(type, pose);
}
