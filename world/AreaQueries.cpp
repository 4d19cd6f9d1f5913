// Which object stands at a place: box tests against footprint bounds over the
// object grid's cell lists, refined by footprint cells. Cells are visited in
// depth order and the first or last hit is kept, so peers agree.
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type < 60; }
bool IsStatic(int type) { return type >= 320 && type <= 530; }
// These numbers lie inside the static range, so a tree passes both tests.
bool IsTree(int type) { return type >= 453 && type <= 471; }

// Footprint box in fine units from the object's fine position.
void FineBox(const CGameObject* o, int box[4]) {
  int l = 0, t = 0, r = 0, b = 0;
  Footprint_GetRect(o->type, o->pose, l, t, r, b);
  // Pulled in by one unit on each side so that objects standing edge to edge do not count as
  // overlapping: a one-cell footprint at fineX 320 gives 321 to 335, and the next cell starts at
  // 336.
  box[0] = 16 * l + o->fineX + 1;
  box[1] = 16 * t + o->fineY + 1;
  box[2] = 16 * r + o->fineX - 1;
  box[3] = 16 * b + o->fineY - 1;
}
}  // namespace

// Types 106 to 530 are hittable only while their current step carries the collision flag; a pose
// without a step is not. Creatures drop out in poses 89 to 96, and the remaining types always
// count.
bool CGameMap::IsHittable(const CGameObject* o) const {
  if (!o) return false;
  if (o->type >= 106 && o->type <= 530) {
    const CTypeTable* types = TypeTable_Instance();
    const auto* step = types ? types->Step(o->type, o->pose) : nullptr;
    return step && (step->flags & typedb::kStepCollision);
  }
  if (IsCreature(o->type)) return o->pose < 89 || o->pose > 96;
  return true;
}

bool CGameMap::IsWalkingPose(const CGameObject* o) {
  return o && ((o->pose >= 9 && o->pose <= 16) || (o->pose >= 97 && o->pose <= 120));
}

// Looks for a footprint byte from 1 to 3 under a square of side cells at map cell (x, y). *value
// receives the last byte looked at, even when the answer is 0, and stays as it was if the square
// misses the footprint.
int CGameMap::FootprintSolidAt(int x, int y, const CGameObject* o, int side, int* value) const {
  if (!o) return 0;
  const FootprintRecord* f = Footprint_Get(o->type, o->pose);
  if (!f || f->cells.empty()) return 0;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      // Map cell to footprint column and row: with x 22, the object at 20 and an anchor of -1, the
      // column is 3.
      const int c = x + i - o->x - f->anchorX, r = y + j - o->y - f->anchorY;
      if (c < 0 || r < 0 || c >= f->width || r >= f->height) continue;
      const int v = f->cells[static_cast<size_t>(r) * f->width + static_cast<size_t>(c)];
      if (value) *value = v;
      if (v >= 1 && v <= 3) return 1;
    }
  }
  return 0;
}

// Walks the list of the one grid cell that holds the top left corner, whatever the side. With
// firstHit the first match in the list is returned, otherwise the last. Off the grid, *out is left
// untouched; on the grid, a miss sets it to null.
int CGameMap::FindObjectInSquare(int x, int y, int side, CGameObject** out, int, int firstHit, int includeMovable,
                                 int skipWalkers) {
  const int column = x >> GetShiftX(), row = y >> GetShiftY();
  if (x < 0 || y < 0 || column >= GetCellColumns() || row >= GetCellRows()) return 0;
  const int l = 16 * x, t = 16 * y, r = 16 * (x + side), b = 16 * (y + side);
  CGameObject* hit = nullptr;
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    CGameObject* o = e->Owner();
    if (!o) continue;
    if (!includeMovable && CanMoveInPose(o->type, o->pose)) continue;
    if (!IsHittable(o)) continue;
    int box[4];
    FineBox(o, box);
    if (!RectsOverlap(l, t, r, b, box[0], box[1], box[2], box[3])) continue;
    // The outer box of a static object or a store can include open cells, so a solid cell under
    // the square is needed too.
    if ((IsStatic(o->type) || o->HasStore()) && !FootprintSolidAt(x, y, o, side, nullptr)) continue;
    if (skipWalkers && IsCreature(o->type) && IsWalkingPose(o)) continue;
    hit = o;
    if (firstHit) break;
  }
  if (out) *out = hit;
  return hit ? hit->type : 0;
}

// Takes the last match, with movable objects and walkers included.
int CGameMap::FindObjectAtScreenSquare(int screenX, int screenY, int side, CGameObject** out) {
  int x = 0, y = 0;
  ScreenToCell(screenX, screenY, &x, &y, gridOriginX, gridOriginY);
  return FindObjectInSquare(x, y, side, out, 0, 0, 1, 0);
}

int CGameMap::GetCellOccupant(int x, int y, int* solid) {
  const int column = x >> GetShiftX(), row = y >> GetShiftY();
  if (x < 0 || y < 0) return 0;
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    CGameObject* o = e->Owner();
    if (!o || !IsHittable(o)) continue;
    int box[4];
    FineBox(o, box);
    if (!RectsOverlap(16 * x, 16 * y, 16 * x + 16, 16 * y + 16, box[0], box[1], box[2], box[3])) continue;
    if (solid) *solid = 1;
    // For a static object FootprintSolidAt replaces the 1 in *solid with the footprint byte it
    // met.
    if (IsStatic(o->type) && !FootprintSolidAt(x, y, o, 1, solid)) continue;
    return o->type;
  }
  return 0;
}

// The cell comes from the grid's shifts (fine units are map units × 16).
int CGameMap::FindObjectAtFinePoint(int a, int b, int side, CGameObject** out) {
  if (a < 0 || b < 0) return 0;
  // Four more bits than for map cells, as a map cell is 16 fine units wide.
  const int column = a >> (4 + GetShiftX()), row = b >> (4 + GetShiftY());
  if (column >= GetCellColumns() || row >= GetCellRows()) return 0;
  CGameObject* hit = nullptr;
  int looked = 0;
  // At most 64 entries are looked at; among those the last match is kept.
  for (CMapObject* e = CellHead(column, row); e && looked < 64; e = e->next, ++looked) {
    CGameObject* o = e->Owner();
    if (!o) continue;
    int w = 1, h = 1;
    Footprint_GetSize(o->type, o->pose, w, h, false);
    if (!RectsOverlap(o->fineX + 1, o->fineY + 1, o->fineX + 16 * w - 1, o->fineY + 16 * h - 1, a, b, a + 16 * side,
                      b + 16 * side))
      continue;
    // Footprint cells are map units: the fine offset is brought to them.
    if (IsCreature(o->type) || IsTree(o->type) ||
        Footprint_GetCellKind(o->type, o->pose, (a - o->fineX) >> 4, (b - o->fineY) >> 4, false) != 0)
      hit = o;
  }
  if (out) *out = hit;
  // Only the low byte of the type is returned, so type 320 gives 64; the object itself comes
  // through out.
  return hit ? hit->type & 0xFF : 0;
}

// Answers 777 off the grid, 0 for no boat, else the boat's or hull's type. Footprint entries are
// passed over, so a boat is found only in the cell where its own record is linked.
int CGameMap::FindBoatInCell(int x, int y) {
  const int column = x >> GetShiftX(), row = y >> GetShiftY();
  if (x < 0 || y < 0 || column >= GetCellColumns() || row >= GetCellRows()) return 777;
  for (CMapObject* e = CellHead(column, row); e; e = e->next) {
    if (e->IsFootprintEntry()) continue;
    if ((e->type >= 60 && e->type <= 71) || IsBoatHullType(e->type)) return e->type;
  }
  return 0;
}

// In fine units. A type with a size but no footprint record gets a square from its fine position:
// size 2 at fineX 320 spans 320 to 352. A null object leaves the four values as they were, so
// callers set or check them beforehand.
void CGameMap::GetObjectBounds(const CGameObject* o, int* left, int* top, int* right, int* bottom) const {
  if (!o) return;
  int l = 0, t = 0, r = 0, b = 0;
  const CTypeTable* types = TypeTable_Instance();
  const int size = types ? types->GetDim(o->type) : 0;
  if (Footprint_Get(o->type, o->pose) || size == 0) {
    Footprint_GetRect(o->type, o->pose, l, t, r, b);
  } else {
    r = b = size;
  }
  *left = o->fineX + 16 * l;
  *top = o->fineY + 16 * t;
  *right = o->fineX + 16 * r;
  *bottom = o->fineY + 16 * b;
}
