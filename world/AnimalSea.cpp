// Sea animals: the one-step swim, the shark circling a swimmer and the sea
// serpent closing on a boat from one of its approach points.
#include <algorithm>

#include "world/GameMap.h"
#include "world/TypeBands.h"

using namespace animalcfg;

namespace {
constexpr int kApproachOffset[8][2] = {{6, 0}, {6, 3}, {6, 6}, {3, 6}, {0, 6}, {0, 3}, {0, 0}, {3, 0}};
constexpr int kApproachReach = 16, kEdgeMargin = 10, kInsideMargin = 20, kBoatWindow = 32;

int Turn(int d, int by) { return ((d + by) % 8 + 8) % 8; }
// Squared, so distances compare exactly without a root; limits must be squared too.
int Distance2(int x1, int y1, int x2, int y2) { return (x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1); }
}  // namespace

// Gives the point from which a serpent facing k meets the boat: 16 steps back along the opposite
// direction, plus an offset for k. The boat's position is first rounded down to a multiple of 8,
// so x 100 counts as 96. k must be 0..7, as it indexes the offset table unmasked.
void CGameMap::SerpentApproachPoint(const CGameObject* boat, int k, int* x, int* y) {
  const auto& step = kDirections[size_t((k + 4) & 7)];
  *x = (boat->x & ~7) + kApproachReach * step[0] + kApproachOffset[k][0];
  *y = (boat->y & ~7) + kApproachReach * step[1] + kApproachOffset[k][1];
}

int CGameMap::BestApproachPoint(const CGameObject* serpent, const CGameObject* boat) const {
  int best = 0, bestDistance = 0;
  for (int k = 0; k < 8; ++k) {
    int x = 0, y = 0;
    SerpentApproachPoint(boat, k, &x, &y);
    const int d = Distance2(serpent->x, serpent->y, x, y);
    // The strict comparison lets the lowest k win a tie.
    if (k == 0 || d < bestDistance) best = k, bestDistance = d;
  }
  return best;
}

bool CGameMap::IsApproachTaken(const CGameObject* serpent, const CGameObject* boat, int x, int y) const {
  // Other boats block a point only when it lies at least 20 units inside the map; nearer the edge,
  // only a serpent of the same type on the exact spot does.
  const bool inside = x >= kInsideMargin && y >= kInsideMargin && x < GetMapWidth() - kInsideMargin &&
                      y < GetMapHeight() - kInsideMargin;
  const int half = kBoatWindow / 2;
  const int c0 = (x - half) >> GetShiftX(), c1 = (x + half) >> GetShiftX();
  const int r0 = (y - half) >> GetShiftY(), r1 = (y + half) >> GetShiftY();
  for (int c = c0; c <= c1; ++c)
    for (int r = r0; r <= r1; ++r)
      for (CMapObject* e = CellHead(c, r); e; e = e->next) {
        const CGameObject* other = e->Owner();
        if (!other || other == serpent) continue;
        if (inside && other != boat && IsBoatType(other->type)) return true;
        if (other->type == serpent->type && other->x == x && other->y == y) return true;
      }
  return false;
}

// Plans a single step, and only once the previous path is used up: choose a direction from the
// target or a random turn, test the ground, then store a one-step path.
void CGameMap::AnimalSeaStep(CGameObject* o) {
  const Row* row = AnimalRowOf(o);
  if (!row || !o->path.empty()) return;
  const Row& r = *row;
  const int s = AnimalSize(o);
  int d = GetObjectDirection(o);
  CGameObject* t = o->linked && o->linked->life != 0 ? o->linked : nullptr;
  if (!t) {
    o->linked = nullptr;
    const int rot = r[kRotation];
    // The rotation is tested after the draw, so a species with none still advances the generator.
    if (r[kMoveFrequency] != 0 && SyncRandom(1) % r[kMoveFrequency] == 0 && rot != 0)
      d = Turn(d, SyncRandom(1) % (2 * rot + 1) - rot);
  } else {
    const int toward = DirectionTo(o->x, o->y, t->x, t->y);
    if (toward >= 0 && toward < 8) d = toward;
    if (IsSharkKind(o)) {
      // Prey that is inside a container or of type 60 and up is given up, and the shark turns
      // away.
      if (t->type < 60 && !t->container) {
        // Circles its prey.
        if (SyncRandom(1) % 3 == 0) d = Turn(d, 1);
      } else {
        d = Turn(d, 4);
        o->linked = nullptr;
      }
    } else if (IsSerpentKind(o)) {
      int k = BestApproachPoint(o, t), px = 0, py = 0;
      SerpentApproachPoint(t, k, &px, &py);
      if (o->x == px && o->y == py) {
        // The pose block starting at 41 holds the serpent in place facing k; no path is set.
        SetObjectPose(o, 41 + k);
        return;
      }
      if (IsApproachTaken(o, t, px, py)) {
        int ax = 0, ay = 0, bx = 0, by = 0;
        // Tries the neighbours k - 1 and k + 1, wrapping round: for k 0 they are 7 and 1. Only the
        // nearer is considered, and if it is taken or within 10 units of the edge the boat is
        // dropped.
        SerpentApproachPoint(t, (k + 7) & 7, &ax, &ay);
        SerpentApproachPoint(t, (k + 1) & 7, &bx, &by);
        const bool first = Distance2(o->x, o->y, ax, ay) <= Distance2(o->x, o->y, bx, by);
        px = first ? ax : bx, py = first ? ay : by;
        const bool nearEdge = px < kEdgeMargin || py < kEdgeMargin || px >= GetMapWidth() - kEdgeMargin ||
                              py >= GetMapHeight() - kEdgeMargin;
        if (nearEdge || IsApproachTaken(o, t, px, py)) {
          o->linked = nullptr;
          return;
        }
      }
      const int way = DirectionTo(o->x, o->y, px, py);
      // For size 2 the limit is a squared distance of 9.
      if (way >= 0 && way < 8) d = way;
    } else if (Distance2(o->x, o->y, t->x, t->y) <= (s + 1) * (s + 1)) {
      // Beside its herd mate.
      o->linked = nullptr;
      return;
    }
  }
  int nx = o->x + kDirections[size_t(d)][0], ny = o->y + kDirections[size_t(d)][1];
  if (TerrainMatch(o, TerrainMaskAt(nx, ny, s)) != 2) {
    // A turn of 1 to 7 never repeats the blocked direction. There is one retry, and the target is
    // forgotten even if that fails.
    d = Turn(d, SyncRandom(1) % 7 + 1);
    o->linked = nullptr;
    nx = o->x + kDirections[size_t(d)][0], ny = o->y + kDirections[size_t(d)][1];
    if (TerrainMatch(o, TerrainMaskAt(nx, ny, s)) != 2) return;
  }
  o->path.assign(1, uint8_t(d | 0x80));
  SetPathIndex(o, 0);
  // The destination must be the cell this one step reaches.
  o->destX = uint16_t(nx), o->destY = uint16_t(ny);
  o->stateFlags &= uint16_t(~(kObjTurnCcw | kObjTurnCw));
}
