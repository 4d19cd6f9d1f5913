// Where a unit stands to act on a target, and whether it reaches it.
#include "data/Footprint.h"
#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"
#include "world/TypeBands.h"

namespace {
using movement::kDx;
using movement::kDy;

// Stands for "no cell" in both out values when a search fails, so callers can tell it from a real
// cell or offset.
constexpr int kNone = -1000;

bool IsResourceType(int type) { return type >= 320 && type <= 530; }

bool Overlaps(const int* a, int l, int t, int r, int b) {
  return CGameMap::RectsOverlap(a[0], a[1], a[2], a[3], l, t, r, b);
}
}  // namespace

bool CGameMap::IsAreaWalkable(int x, int y, int size) const {
  if (size >= 2) return IsUnitWalkable(x, y) && IsUnitWalkable(x + 1, y + 1);
  return IsUnitWalkable(x, y);
}

// The asked cell is tried first, then its surroundings in a fixed order; the first that passes
// wins, not the nearest. With test at 0 only the ground counts and other objects are ignored. On
// failure outX and outY keep their old values, and a size other than 1 or 2 gets no second try.
int CGameMap::AdjustApproachCell(CGameObject* unit, int x, int y, int size, int test, int* outX, int* outY) {
  auto free = [&](int cx, int cy) { return !test || FindPlaceNear(unit, cx, cy, nullptr, size, 0) == 0; };
  auto answer = [&](int cx, int cy) {
    if (outX) *outX = cx;
    if (outY) *outY = cy;
    return 1;
  };
  if (free(x, y) && IsAreaWalkable(x, y, size)) return answer(x, y);
  if (size == 1) {
    for (int d = 0; d < 8; ++d)
      if (free(x + kDx[d], y + kDy[d]) && IsAreaWalkable(x + kDx[d], y + kDy[d], 1))
        return answer(x + kDx[d], y + kDy[d]);
  } else if (size == 2) {
    // (j, i) is the top left corner of the unit's 2x2 square, so the ring touches the asked cell
    // without covering it. For x = y = 10 the corners run from 8 to 11: row 8 covers 8-9 and row
    // 11 covers 11-12, leaving row 10 free.
    for (int j = x - 2; j <= x + 1; ++j) {
      if (free(j, y - 2) && IsAreaWalkable(j, y - 2, 2)) return answer(j, y - 2);
      if (free(j, y + 1) && IsAreaWalkable(j, y + 1, 2)) return answer(j, y + 1);
    }
    for (int i = y - 2; i <= y + 1; ++i) {
      if (free(x - 2, i) && IsAreaWalkable(x - 2, i, 2)) return answer(x - 2, i);
      if (free(x + 1, i) && IsAreaWalkable(x + 1, i, 2)) return answer(x + 1, i);
    }
  }
  return 0;
}

// x and y work both ways. On entry they hold the map cell from which distances are measured, on
// return the best cell as an offset from the target, or kNone in both when nothing fits. A caller
// that tries again must therefore set them anew.
int CGameMap::FindPlaceForObject(CGameObject* unit, CGameObject* target, int size, int mode, int* x, int* y,
                                 int adjust) {
  const int fromX = x ? *x : 0, fromY = y ? *y : 0;
  auto none = [&] {
    if (x) *x = kNone;
    if (y) *y = kNone;
    return 0;
  };
  const CTypeTable* types = TypeTable_Instance();
  if (!target || !types) return none();
  int best = -1, bestX = 0, bestY = 0;
  auto consider = [&](int cx, int cy) {
    const int d = Math_DistanceSquared(fromX, fromY, cx, cy);
    // An equal distance does not replace the earlier cell, so the scan order settles ties.
    if (best >= 0 && d >= best) return;
    best = d;
    bestX = cx;
    bestY = cy;
  };
  const int tx = target->x, ty = target->y;
  if (target->type > 59) {
    const FootprintRecord* f = Footprint_Get(target->type, target->pose);
    if (!f) {
      EnsureFootprint(target);
      f = Footprint_Get(target->type, target->pose);
    }
    if (!f) return none();
    for (int row = 0; row < f->height; ++row) {
      for (int col = 0; col < f->width; ++col) {
        // Only footprint bytes equal to mode are candidates. Cells of mode 3 are taken as they
        // stand; those of other modes go through AdjustApproachCell, which may shift them to a
        // neighbour or drop them.
        if (f->cells[static_cast<size_t>(row * f->width + col)] != mode) continue;
        int cx = tx + f->anchorX + col, cy = ty + f->anchorY + row;
        if (mode != 3 && !AdjustApproachCell(unit, cx, cy, size, adjust, &cx, &cy)) continue;
        consider(cx, cy);
      }
    }
  } else {
    // Creature targets are not searched by footprint bytes: the candidates are places around their
    // square, so mode and adjust play no part here.
    const int d = types->GetDim(target->type);
    auto freeFor = [&](int cx, int cy) {
      if (FindPlaceNear(unit, cx, cy, nullptr, size, 0) == 0) consider(cx, cy);
    };
    if (size == 1 && d == 1) {
      for (int i = 0; i < 8; ++i) freeFor(tx + kDx[i], ty + kDy[i]);
    } else if (size == 1 && d == 2) {
      // A 2x2 target at (10, 10) fills 10-11, so the ring is rows 9 and 12 in full, then columns 9
      // and 12 for the two rows between.
      for (int cx = tx - 1; cx <= tx + 2; ++cx) {
        freeFor(cx, ty - 1);
        freeFor(cx, ty + 2);
      }
      for (int row = 0; row < 2; ++row) {
        freeFor(tx - 1, ty + row);
        freeFor(tx + 2, ty + row);
      }
    } else if (size == 2 && d == 1) {
      for (int cx = tx - 1; cx <= tx + 2; ++cx) {
        freeFor(cx, ty - 2);
        freeFor(cx, ty + 1);
      }
      for (int row = -1; row <= 1; ++row) {
        freeFor(tx - 2, ty + row);
        freeFor(tx + 1, ty + row);
      }
    } else if (size == 2 && d == 2) {
      // Steps are doubled because both squares are two cells wide: beside a target on 10-11, a
      // step of +1 gives corner 12 and a step of -1 gives corner 8, covering 8-9.
      for (int i = 0; i < 8; ++i) consider(tx + 2 * kDx[i], ty + 2 * kDy[i]);
    }
  }
  if (best < 0) return none();
  if (x) *x = bestX - tx;
  if (y) *y = bestY - ty;
  return 1;
}

// Turns the offset from FindPlaceForObject into a map cell. Targets that take a person or have a
// store are searched with firstMode, and a store then falls back to mode 1. Other targets ignore
// firstMode: mode 2, then mode 1, then the middle of the footprint.
int CGameMap::GetApproachCell(CGameObject* unit, CGameObject* target, int item, int* outX, int* outY, int adjust,
                              int firstMode) {
  int x = kNone, y = kNone;
  int found = 0;
  const CTypeTable* types = TypeTable_Instance();
  if (unit && target && types) {
    const int size = types->GetDim(unit->type);
    const bool person = types->StepTakesPerson(target->type, target->pose, item) != 0;
    x = unit->x;
    y = unit->y;
    if (person || target->HasStore()) {
      found = FindPlaceForObject(unit, target, size, firstMode, &x, &y, adjust);
      if (!found && !person) {
        // The failed search left kNone here; without the reset, the nearest cell would be measured
        // from (-1000, -1000).
        x = unit->x;
        y = unit->y;
        found = FindPlaceForObject(unit, target, size, 1, &x, &y, adjust);
      }
    } else {
      found = FindPlaceForObject(unit, target, size, 2, &x, &y, adjust);
      if (!found) {
        x = unit->x;
        y = unit->y;
        found = FindPlaceForObject(unit, target, size, 1, &x, &y, adjust);
      }
      if (!found) {
        // The middle of the target's footprint.
        int l = 0, t = 0, r = 0, b = 0;
        Footprint_GetRect(target->type, target->pose, l, t, r, b);
        // Twice the middle in fine units, so the shift by 5 divides by 2 and by 16 at once. With
        // fineX 320, l -1 and r 2 it is 656 >> 5 = 20, cut down from 20.5. The cell's ground is
        // not tested.
        x = ((2 * target->fineX + 16 * (l + r)) >> 5) - target->x;
        y = ((2 * target->fineY + 16 * (t + b)) >> 5) - target->y;
        found = 1;
      }
    }
    if (found) {
      x += target->x;
      y += target->y;
    } else {
      x = y = kNone;
    }
  }
  if (outX) *outX = x;
  if (outY) *outY = y;
  return found;
}

// The step decides how strict the test is: a person's place needs kind 2, a resource or store kind
// 1, and other targets accept a touch on their solid cells. The margin widens the unit's box in
// fine units, 16 to a cell.
bool CGameMap::IsInReach(CGameObject* unit, CGameObject* target, int item, int margin, int flag) {
  const CTypeTable* types = TypeTable_Instance();
  if (!unit || !target || !types) return false;
  if (types->StepTakesPerson(target->type, target->pose, item))
    return TouchesPatternCell(unit, 2, target, margin, flag);
  if (IsResourceType(target->type) || target->HasStore()) return TouchesPatternCell(unit, 1, target, margin, flag);
  return TouchesFootprint(unit, target, margin);
}

bool CGameMap::TouchesPatternCell(CGameObject* unit, int kind, CGameObject* target, int margin, int flag) {
  if (!unit || !target) return false;
  int box[4];
  GetObjectBounds(unit, &box[0], &box[1], &box[2], &box[3]);
  box[0] -= margin, box[1] -= margin, box[2] += margin, box[3] += margin;
  const FootprintRecord* f = Footprint_Get(target->type, target->pose);
  int l = 0, t = 0, r = 0, b = 0, ax = 0, ay = 0;
  if (IsBoatType(target->type)) {
    // A boat's record gives its area; its bytes count as they are.
    if (f) {
      l = f->anchorX;
      t = f->anchorY;
      r = l + f->width;
      b = t + f->height;
    }
    flag = 0;
  } else {
    Footprint_GetRect(target->type, target->pose, l, t, r, b);
  }
  Footprint_GetAnchor(target->type, target->pose, ax, ay);
  const int fx = target->fineX, fy = target->fineY;
  if (!Overlaps(box, fx + 16 * l, fy + 16 * t, fx + 16 * r, fy + 16 * b)) return false;
  const int8_t* cells = Footprint_GetCells(target->type, target->pose);
  // Without cell bytes the overlap of the outer boxes is all there is to go by, and it counts as a
  // touch.
  if (!cells || !f) return true;
  for (int row = 0; row < f->height; ++row) {
    for (int col = 0; col < f->width; ++col) {
      int k = cells[row * f->width + col];
      // With flag 0, bytes 1 to 3 all pass as the wanted kind. Otherwise only the kind itself or 2
      // does: for kind 1, a byte of 3 is then refused.
      if (flag == 0 && k >= 1 && k <= 3) k = kind;
      if (k != kind && k != 2) continue;
      const int cl = fx + 16 * (ax + col), ct = fy + 16 * (ay + row);
      if (Overlaps(box, cl, ct, cl + 16, ct + 16)) return true;
    }
  }
  return false;
}

// Same two stages as TouchesPatternCell, outer box first and single cells after, but any byte from
// 1 to 3 counts, whatever it stands for.
bool CGameMap::TouchesFootprint(CGameObject* unit, CGameObject* target, int margin) {
  if (!unit || !target) return false;
  int box[4];
  GetObjectBounds(unit, &box[0], &box[1], &box[2], &box[3]);
  box[0] -= margin, box[1] -= margin, box[2] += margin, box[3] += margin;
  int l = 0, t = 0, r = 0, b = 0, ax = 0, ay = 0;
  Footprint_GetRect(target->type, target->pose, l, t, r, b);
  const int fx = target->fineX, fy = target->fineY;
  if (!Overlaps(box, fx + 16 * l, fy + 16 * t, fx + 16 * r, fy + 16 * b)) return false;
  const FootprintRecord* f = Footprint_Get(target->type, target->pose);
  const int8_t* cells = Footprint_GetCells(target->type, target->pose);
  if (!f || !cells) return true;
  Footprint_GetAnchor(target->type, target->pose, ax, ay);
  for (int row = 0; row < f->height; ++row) {
    for (int col = 0; col < f->width; ++col) {
      const int k = cells[row * f->width + col];
      if (k < 1 || k > 3) continue;
      const int cl = fx + 16 * (ax + col), ct = fy + 16 * (ay + row);
      if (Overlaps(box, cl, ct, cl + 16, ct + 16)) return true;
    }
  }
  return false;
}
