// Small geometric questions of movement and placement: may an object stand
// in a cell, is a moving object in the way, do rectangles or objects overlap.
// Fine units are sixteenths of a map unit; all rectangle bounds inclusive.
#include "data/Footprint.h"
#include "data/Pose.h"
#include "world/GameMap.h"

namespace {
// Indexed by sub-cell code: 0 and the two water codes, 5 and 6, cannot be walked on.
constexpr bool kWalkable[8] = {false, true, true, true, true, false, false, true};
// Code 5 is water of kind 1 and code 6 water of kind 2; 0 means no water.
constexpr int kWater[8] = {0, 0, 0, 0, 0, 1, 2, 0};

bool IsCreature(int type) { return type >= 0 && type < 60; }
bool IsBoat(int type) { return type >= 60 && type <= 71; }
bool IsSpell(int type) { return type >= 701 && type <= 750; }
bool IsFixed(int type) { return type >= 106 && type <= 530; }
// The terrain-mode bits are the swimming state of the flag word.
bool InTerrainMode(const CGameObject* o) { return (o->stateFlags & kObjWater) != 0; }

// The footprint box of an object at its position, in fine units, shrunk by
// one so that neighbours touching at an edge do not block each other.
void FootprintBox(const CGameObject* o, int box[4]) {
  // An object at x = 10 whose footprint spans 0 to 2 covers 161 to 191, and its neighbour at 12
  // begins at 193. With inclusive bounds the unshrunk edges would meet at 192.
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(o->type, o->pose, x0, y0, x1, y1);
  box[0] = o->x * 16 + x0 * 16 + 1;
  box[1] = o->y * 16 + y0 * 16 + 1;
  box[2] = o->x * 16 + x1 * 16 - 1;
  box[3] = o->y * 16 + y1 * 16 - 1;
}
}  // namespace

bool CGameMap::IsUnitWalkable(int x, int y) const {
  if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return false;
  // Tile types are kept per 4 by 4 map units, sub-cell codes per map unit, hence the shift for one
  // and not for the other.
  if (GetTileType(x >> 2, y >> 2) == int(kTileOffMap)) return false;
  const int code = GetSubCellCode(x, y);
  return code >= 0 && code < 8 && kWalkable[code];
}

// Answers 0 off the map as well, so 0 alone does not mean dry ground.
int CGameMap::UnitWaterKind(int x, int y) const {
  if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return 0;
  if (GetTileType(x >> 2, y >> 2) == int(kTileOffMap)) return 0;
  const int code = GetSubCellCode(x, y);
  return code >= 0 && code < 8 ? kWater[code] : 0;
}

// For a larger object only the two cells on the diagonal are tested.
bool CGameMap::IsWalkableFor(int x, int y, int size) const {
  return IsUnitWalkable(x, y) && (size <= 1 || IsUnitWalkable(x + 1, y + 1));
}

// Answers 0 if the place can be taken, 3 if the obstacle may move away or the place is off the
// map, and 4 if it is blocked for good or the ground does not suit. The blocker is reported when
// an object is in the way.
int CGameMap::FindPlaceNear(CGameObject* object, int x, int y, CGameObject** blocker, int size, int agentCheck) {
  if (blocker) *blocker = nullptr;
  if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return 3;
  if (object) {
    int w = 1, h = 1;
    Footprint_GetSize(object->type, object->pose, w, h, false);
    const bool walk = IsWalkableFor(x, y, w);
    if (UnitWaterKind(object->x, object->y) != 0 && !walk && UnitWaterKind(x, y) == 0) return 0;
    // Sea animals and creatures already swimming are not held to walkable ground.
    if (IsCreature(object->type) && !IsSeaAnimal(object) && !InTerrainMode(object) && !walk) return 4;
    // A boat needs a whole water block and is tested as a full hull, so the size passed in plays
    // no part for it.
    if (IsBoat(object->type)) {
      if (!IsWaterBlock(x, y)) return 4;
      return FindFreeCellNear(object, x, y, blocker);
    }
  }
  const int l = x * 16 + 1, t = y * 16 + 1, r = (x + size) * 16 - 1, b = (y + size) * 16 - 1;
  // Four bits lead from fine units to map units, the map's own shift from there to grid cells.
  const int sx = GetShiftX() + 4, sy = GetShiftY() + 4;
  CGameObject* found = nullptr;
  // Cells by column then row, entries in depth order: peers find the same blocker.
  for (int column = l >> sx; column <= r >> sx && !found; ++column) {
    for (int row = t >> sy; row <= b >> sy && !found; ++row) {
      for (CMapObject* e = CellHead(column, row); e && !found; e = e->next) {
        CGameObject* o = e->Owner();
        // The mover itself, objects in pose kind 11 and spells never stand in the way.
        if (!o || o == object || PoseKind(o->pose) == 11 || IsSpell(o->type)) continue;
        if (IsFixed(o->type) && !IsHittable(o)) continue;
        int box[4];
        FootprintBox(o, box);
        if (RectsOverlap(box[0], box[1], box[2], box[3], l, t, r, b)) {
          int value = 0;
          // For buildings and boats the box is only a first sieve; open cells inside their
          // footprint do not block.
          if ((IsFixed(o->type) || IsBoat(o->type)) && !FootprintSolidAt(x, y, o, size, &value)) continue;
          found = o;
        } else if (IsCreature(o->type)) {
          // A creature also blocks the map unit in its start fields, even when its footprint lies
          // elsewhere, so two movers do not claim the same place.
          const int fx = o->startX * 16, fy = o->startY * 16;
          if (RectsOverlap(fx + 1, fy + 1, fx + 15, fy + 15, l, t, r, b)) found = o;
        }
      }
    }
  }
  if (!found) return 0;
  if (blocker) *blocker = found;
  const int cls = PoseKind(found->pose);
  // Pose kinds 2 and 3 give the passing answer 3, all others 4.
  const int answer = cls == 2 || cls == 3 ? 3 : 4;
  // The mover's unit agent may let it pass (a member of its own group).
  if (agentCheck && object && found->mailbox && UnitAgentOf(object)) {
    // When passing is granted the blocker stays set although the answer is 0, and when it is
    // refused the blocker is cleared although the answer is not 0. Callers using the agent check
    // must go by the answer.
    if (UnitMayPass(object, found)) return 0;
    if (blocker) *blocker = nullptr;
  }
  return answer;
}

// Tests a hull of 8 by 8 map units at x, y against boats, buildings and other objects from type 60
// on. Creatures are ignored. The answers are those of FindPlaceNear.
int CGameMap::FindFreeCellNear(CGameObject* object, int x, int y, CGameObject** blocker) {
  if (blocker) *blocker = nullptr;
  if (x + 4 >= GetMapWidth() || y + 4 >= GetMapHeight()) return 3;
  // Eight map units are 128 fine units; the bounds 1 to 127 let hulls lie edge to edge.
  const int l = x * 16 + 1, t = y * 16 + 1, r = x * 16 + 127, b = y * 16 + 127;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Objects are listed under their own position, so the search starts 8 units before the
      // place, where a hull reaching into it could stand.
      const int px = x - 8 + 4 * i, py = y - 8 + 4 * j;
      if (px < 0 || py < 0 || px >= GetMapWidth() || py >= GetMapHeight()) continue;
      for (CMapObject* e = CellHead(px >> GetShiftX(), py >> GetShiftY()); e; e = e->next) {
        CGameObject* o = e->Owner();
        if (!o || o == object || o->type < 60 || IsSpell(o->type)) continue;
        if (IsFixed(o->type) && !IsHittable(o)) continue;
        const int fx = o->fineX, fy = o->fineY, nx = o->startX * 16, ny = o->startY * 16;
        // Each object counts as a full hull twice, where it is now and at the place in its start
        // fields, so a place a moving boat is heading for is already taken.
        if (RectsOverlap(l, t, r, b, fx + 1, fy + 1, fx + 127, fy + 127) ||
            RectsOverlap(l, t, r, b, nx + 1, ny + 1, nx + 127, ny + 127)) {
          if (blocker) *blocker = o;
          return PoseKind(o->pose) == 2 ? 3 : 4;
        }
      }
    }
  }
  return 0;
}

// Sets an object down elsewhere while keeping occupancy and grid in step. The occupancy is
// released before the position changes and counted again afterwards, even if the object stays
// where it was.
CGameObject* CGameMap::MoveObjectTo(CGameObject* object, int x, int y) {
  if (!object) return nullptr;
  ReleaseOccupancy(object);
  // Boats and moored hulls stand on multiples of 4: x = 14 becomes 12.
  if (IsBoat(object->type) || (IsFixed(object->type) && IsBoatHullType(object->type))) {
    x &= ~3;
    y &= ~3;
  }
  if (object->x != x || object->y != y) {
    // An object that was off the grid stays off it. One on the grid must be taken out while x and
    // y still name its old cell.
    const bool onGrid = !(object->stateFlags & kObjOffGrid);
    if (onGrid) MarkObjectRemoved(object);  // off its cell and footprint cells
    object->x = static_cast<int16_t>(x);
    object->y = static_cast<int16_t>(y);
    object->fineX = x * 16;
    object->fineY = y * 16;
    // Only in a pose that can move do the start fields follow; otherwise they keep their values.
    if (CanMoveInPose(object->type, object->pose)) {
      object->startX = static_cast<int16_t>(x);
      object->startY = static_cast<int16_t>(y);
    }
    if (onGrid) PlaceObjectInCell(object);
  }
  UpdateOccupancyCounters(object);
  return object;
}

bool CGameMap::PointInRect(int x, int y, int left, int top, int right, int bottom) {
  return left <= x && x <= right && top <= y && y <= bottom;
}

// Bounds are inclusive, so rectangles that merely share an edge overlap; callers that allow
// touching shrink theirs by one.
bool CGameMap::RectOverlapsOneWay(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2) {
  return r2 >= l1 && r1 >= l2 && b2 >= t1 && b1 >= t2;
}

bool CGameMap::RectsOverlap(int l1, int t1, int r1, int b1, int l2, int t2, int r2, int b2) {
  return RectOverlapsOneWay(l1, t1, r1, b1, l2, t2, r2, b2) || RectOverlapsOneWay(l2, t2, r2, b2, l1, t1, r1, b1);
}

bool CGameMap::ObjectsOverlap(const CGameObject* first, const CGameObject* second, int full) const {
  if (!first || !second) return false;
  auto rect = [this, full](const CGameObject* o, int r[4]) {
    // In a pose that can move the object's current bounds count; otherwise the box is built from
    // its map position and footprint.
    if (CanMoveInPose(o->type, o->pose)) {
      GetObjectBounds(o, &r[0], &r[1], &r[2], &r[3]);
      return;
    }
    const int fx = o->x * 16, fy = o->y * 16;
    int a = 0, b = 0, c = 0, d = 0;
    if (full) {
      Footprint_GetRect(o->type, o->pose, a, b, c, d);
    } else {
      Footprint_GetAnchor(o->type, o->pose, a, b);
      Footprint_GetSize(o->type, o->pose, c, d, false);
    }
    r[0] = fx + a * 16;
    r[1] = fy + b * 16;
    r[2] = r[0] + c * 16;
    r[3] = r[1] + d * 16;
  };
  int a[4], b[4];
  rect(first, a);
  rect(second, b);
  return RectsOverlap(a[0], a[1], a[2], a[3], b[0], b[1], b[2], b[3]);
}

// Tells on which side of x, y the object lies, as a number from 0 to 7, or -1 if it is not at one
// of the listed offsets. Objects wider than 2 always give -1.
int CGameMap::GetAdjacentSide(int x, int y, const CGameObject* object) {
  static constexpr int8_t kSmall[4][4] = {{-1, 7, 7, -1}, {5, -1, -1, 1}, {5, -1, -1, 1}, {4, 3, 3, -1}};
  static constexpr int8_t kLarge[5][5] = {
      {-1, 6, -1, 0, -1}, {6, -1, -1, -1, 0}, {-1, -1, -1, -1, -1}, {4, -1, -1, -1, 2}, {-1, 4, -1, 2, -1}};
  if (!object) return -1;
  // Offsets run from the point to the object and are shifted to start at 0 in the tables: a width
  // 2 object at dx = -1, dy = -2 reads row 0, column 1, which is 6.
  const int dx = object->x - x, dy = object->y - y;
  int w = 1, h = 1;
  Footprint_GetSize(object->type, object->pose, w, h, false);
  if (w == 1) return dx >= -1 && dx <= 2 && dy >= -1 && dy <= 2 ? kSmall[dy + 1][dx + 1] : -1;
  if (w == 2) return dx >= -2 && dx <= 2 && dy >= -2 && dy <= 2 ? kLarge[dy + 2][dx + 2] : -1;
  return -1;
}
