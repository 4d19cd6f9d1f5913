// Fight geometry: reach on fine rectangles, approach points and the free
// cells around a building.
#include "data/Footprint.h"
#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
// Both ends are inclusive. Callers pair this with IsBoatHullType, so a hull type inside the band
// gets the search around the target instead of the footprint ring.
bool IsBuilding(int type) { return type >= 106 && type <= 314; }

// Widened by `range` on every side (narrowed for a negative range).
void Widen(int* r, int range) {
  r[0] -= range;
  r[1] -= range;
  r[2] += range;
  r[3] += range;
}
// One cell is 16 fine units wide: cell (3, 5) gives 48, 80, 64, 96.
void CellRect(int x, int y, int* r) {
  r[0] = 16 * x;
  r[1] = 16 * y;
  r[2] = 16 * (x + 1);
  r[3] = 16 * (y + 1);
}
}  // namespace

// Returns 0 in reach and 6 otherwise, null objects included. The last argument is ignored.
int CGameMap::IsInReach(CGameObject* p, CGameObject* r, int range, int) {
  if (!p || !r) return 6;
  int mine[4], theirs[4], ax = -1, ay = -1;
  // With an approach point, the test is whether p's own cell meets that cell, not whether it meets
  // the target's body. The objects' bounds count only when no place was found.
  if (FindApproachPoint(p, r, &ax, &ay)) {
    CellRect(p->x, p->y, mine);
    CellRect(ax, ay, theirs);
  } else {
    GetObjectBounds(p, &mine[0], &mine[1], &mine[2], &mine[3]);
    GetObjectBounds(r, &theirs[0], &theirs[1], &theirs[2], &theirs[3]);
  }
  // At range -1, cell column 5 shrinks from 80..96 to 81..95, so a neighbour starting at 96 cannot
  // overlap and p must be on the approach cell itself.
  Widen(mine, range);
  return RectsOverlap(mine[0], mine[1], mine[2], mine[3], theirs[0], theirs[1], theirs[2], theirs[3]) ? 0 : 6;
}

// The same test for a position with no object on it. The size steers the search and the fallback
// rectangle; once an approach point is found, a single cell is compared.
int CGameMap::IsPointInReach(int x, int y, int size, CGameObject* r, int range, int) {
  if (!r) return 6;
  int mine[4], theirs[4], ax = -1, ay = -1;
  if (FindApproachPointFrom(x, y, size, r, &ax, &ay)) {
    CellRect(x, y, mine);
    CellRect(ax, ay, theirs);
  } else {
    mine[0] = 16 * x;
    mine[1] = 16 * y;
    mine[2] = 16 * (x + size);
    mine[3] = 16 * (y + size);
    GetObjectBounds(r, &theirs[0], &theirs[1], &theirs[2], &theirs[3]);
  }
  Widen(mine, range);
  return RectsOverlap(mine[0], mine[1], mine[2], mine[3], theirs[0], theirs[1], theirs[2], theirs[3]) ? 0 : 6;
}

// Writes map coordinates and returns 1; on 0 the outputs stay untouched.
int CGameMap::FindApproachPoint(CGameObject* p, CGameObject* r, int* x, int* y) {
  if (!p || !r) return 0;
  const CTypeTable* types = TypeTable_Instance();
  const int size = types ? types->GetDim(p->type) : 1;
  if (IsBuilding(r->type) && !IsBoatHullType(r->type)) {
    int px = p->x, py = p->y;
    if (!FindDoorApproach(p, r, size, &px, &py)) return 0;
    if (x) *x = px;
    if (y) *y = py;
    return 1;
  }
  // Around the target, from where the object stands; the nearer wins, the
  // second mode on a tie.
  int x1 = p->x, y1 = p->y, x2 = p->x, y2 = p->y;
  // The pairs go in as p's position but are read afterwards as offsets from r, hence the r->x + x1
  // below. The door search gives absolute coordinates instead.
  const bool one = FindPlaceForObject(p, r, size, 1, &x1, &y1, 1) != 0;
  const bool two = FindPlaceForObject(p, r, size, 2, &x2, &y2, 1) != 0;
  if (!one && !two) return 0;
  int ox = x2, oy = y2;
  if (one && (!two || Math_DistanceSquared(p->x, p->y, r->x + x1, r->y + y1) <
                          Math_DistanceSquared(p->x, p->y, r->x + x2, r->y + y2))) {
    ox = x1;
    oy = y1;
  }
  if (x) *x = r->x + ox;
  if (y) *y = r->y + oy;
  return 1;
}

int CGameMap::FindApproachPointFrom(int x, int y, int size, CGameObject* r, int* outX, int* outY) {
  if (!r) return 0;
  if (IsBuilding(r->type) && !IsBoatHullType(r->type)) {
    int px = x, py = y;
    if (!FindDoorApproach(nullptr, r, size, &px, &py)) return 0;
    if (outX) *outX = px;
    if (outY) *outY = py;
    return 1;
  }
  int x1 = x, y1 = y, x2 = x, y2 = y;
  const bool one = FindPlaceForObject(nullptr, r, size, 1, &x1, &y1, 1) != 0;
  const bool two = FindPlaceForObject(nullptr, r, size, 2, &x2, &y2, 1) != 0;
  if (!one && !two) return 0;
  int ox = x2, oy = y2;
  if (one &&
      (!two || Math_DistanceSquared(x, y, r->x + x1, r->y + y1) < Math_DistanceSquared(x, y, r->x + x2, r->y + y2))) {
    ox = x1;
    oy = y1;
  }
  if (outX) *outX = r->x + ox;
  if (outY) *outY = r->y + oy;
  return 1;
}

// x and y carry the starting position in and the nearest free ring cell out; they keep the start
// when 0 is returned.
int CGameMap::FindDoorApproach(CGameObject* p, CGameObject* b, int size, int* x, int* y) {
  if (!b || !x || !y) return 0;
  int l = 0, t = 0, r = 0, bottom = 0;
  Footprint_GetRect(b->type, b->pose, l, t, r, bottom);
  // The ring just outside the footprint, wide enough for the object.
  l += b->x - size;
  t += b->y - size;
  // With b->x 10, left 0, right 2 and size 1, the ring's columns are 9 and 12.
  r += b->x + size - 1;
  bottom += b->y + size - 1;
  // Copied because visit overwrites *x and *y while later distances must still be measured from
  // the start.
  const int fromX = *x, fromY = *y;
  int best = -1;
  auto visit = [&](int cx, int cy) {
    if (FindPlaceNear(p, cx, cy, nullptr, size, 0) != 0) return;
    const int d = Math_DistanceSquared(fromX, fromY, cx, cy);
    // Equal distances keep the earlier cell, so the visiting order settles ties: top and bottom
    // edges before the sides.
    if (best >= 0 && d >= best) return;
    best = d;
    *x = cx;
    *y = cy;
  };
  for (int cx = l; cx < r; ++cx) {
    visit(cx, t);
    visit(cx, bottom);
  }
  for (int cy = t; cy < bottom; ++cy) {
    visit(l, cy);
    visit(r, cy);
  }
  return best >= 0 ? 1 : 0;
}

void CGameMap::GetSideOffset(const CGameObject*, const CGameObject*, int* dx, int* dy) const {
  if (dx) *dx = 0;
  if (dy) *dy = 0;
}
