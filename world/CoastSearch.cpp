// Searches along the border of land and water: the two-handed coast walk,
// the landing place of a boat heading for a point on land, the walk toward
// the shore, the line trace from land toward water and the mooring ring.
#include <array>
#include <cstdlib>

#include "world/GameMap.h"
#include "world/TileTypes.h"

namespace {
constexpr auto& kDir = CTerrainMap::kDirections;

struct Point {
  int x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

int Distance2(int ax, int ay, int bx, int by) {
  const int dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

// One hand of the coast walk: its place, its heading and its last eight
// places (newest first), all the start at first.
struct Walker {
  Point place;
  int direction = 0;
  std::array<Point, 8> history{};
  // With the history full of the start, the start counts as visited until eight moves have pushed
  // it out. A hand can therefore close its loop on the ninth move at the earliest, and cannot
  // simply step back and forth at the beginning.
  Walker(Point start, int d) : place(start), direction(d) { history.fill(start); }
  bool Visited(Point p) const {
    for (const Point& h : history)
      if (h == p) return true;
    return false;
  }
  void MoveTo(Point p) {
    for (size_t i = history.size() - 1; i > 0; --i) history[i] = history[i - 1];
    history[0] = p;
    place = p;
  }
};

// Four cells make one tile, so this holds for the eight tiles around a place but not for the place
// itself.
bool OneStepApart(Point a, Point b) { return !(a == b) && std::abs(a.x - b.x) <= 4 && std::abs(a.y - b.y) <= 4; }
}  // namespace

// One walker's cycle: up to eight turns by `turn`, the first shore tile of
// the zone not among its last places becomes its place; then it turns back.
// True when it moved.
static bool StepWalker(const CTerrainMap& t, Walker& w, int turn, int landZone) {
  bool moved = false;
  for (int k = 0; k < 8 && !moved; ++k) {
    // The turn comes before the probe, so the heading left by the last cycle is itself tried last.
    // Adding 8 keeps the sum from going negative: heading 0 with turn -1 becomes 7.
    w.direction = (w.direction + turn + 8) & 7;
    const Point c{w.place.x + 4 * kDir[size_t(w.direction)][0], w.place.y + 4 * kDir[size_t(w.direction)][1]};
    if (c.x < 0 || c.y < 0 || c.x >= t.GetMapWidth() || c.y >= t.GetMapHeight()) continue;
    if (w.Visited(c) || !t.IsShoreOfZone(c.x, c.y, landZone)) continue;
    w.MoveTo(c);
    moved = true;
  }
  return moved;
}

// Swings the heading three eighths against the turn, so that the next cycle starts probing on the
// far side and keeps to the border. A hand turning by +1 that moved with heading 2 goes back to 7
// and probes 0 first.
static void TurnBack(Walker& w, int turn) { w.direction = (w.direction - 3 * turn + 16) & 7; }

// Sends two hands along the shore in opposite senses from the start and keeps the land place
// belonging to the shore tile nearest the target. The results are written only when a candidate is
// accepted, so the caller must fill them beforehand or be ready for them to stay as they were.
void CGameMap::SearchFreeCell(int startX, int startY, int startDirection, int targetX, int targetY, int* resultX,
                              int* resultY, int wantedWaterZone, int wantedLandZone) {
  const Point start{startX, startY};
  Walker a(start, startDirection), b(start, startDirection);
  int best = 1000000;
  bool found = false;
  auto consider = [&](const Walker& w) {
    int ax = w.place.x, ay = w.place.y;
    if (!FindNearestLandTile(&ax, &ay) || FindFreeCellNear(nullptr, ax, ay, nullptr) != 0) return;
    if (GetWaterZoneOfTile(w.place.x >> 2, w.place.y >> 2) != wantedWaterZone) return;
    // The distance is taken from the shore tile, not from the land place that is returned. Ties
    // keep the earlier find, and the initial best of 1000000 shuts out a tile 1000 cells or more
    // away.
    const int d = Distance2(w.place.x, w.place.y, targetX, targetY);
    if (d >= best) return;
    best = d;
    *resultX = ax;
    *resultY = ay;
    found = true;
  };
  for (int cycle = 1; cycle <= 1001; ++cycle) {
    const bool movedA = StepWalker(*this, a, -1, wantedLandZone);
    if (movedA) consider(a);
    TurnBack(a, -1);
    const bool movedB = StepWalker(*this, b, +1, wantedLandZone);
    if (movedB) consider(b);
    TurnBack(b, +1);
    // A hand still at the start also ends the search, so both must move in the first cycle for it
    // to go on.
    if (a.place == start || b.place == start || a.place == b.place) return;
    // After their first move both hands are naturally one tile from the start, so nearness counts
    // as having come round only from the fourth cycle, and only once a place is known.
    if (cycle >= 4 && found && (OneStepApart(a.place, start) || OneStepApart(b.place, start))) return;
    if (!movedA && !movedB) return;
  }
}

// Walks the coast as SearchFreeCell does but only counts: the result is the cycle in which the
// hands met, closed the loop or stuck. It is 1 when a hand cannot leave the start and 3002 when
// the limit runs out.
int CGameMap::TraceCoast(int x, int y, int direction) {
  const Point start{x, y};
  const int landZone = GetLandZoneOfTile(x >> 2, y >> 2);
  Walker a(start, direction), b(start, direction);
  int cycle = 1;
  for (; cycle <= 3001; ++cycle) {
    const bool movedA = StepWalker(*this, a, -1, landZone);
    TurnBack(a, -1);
    const bool movedB = StepWalker(*this, b, +1, landZone);
    TurnBack(b, +1);
    if (a.place == start || b.place == start || a.place == b.place || (!movedA && !movedB)) break;
  }
  return cycle;
}

// Finds where a boat at the from point can land for a destination on land. It settles the land and
// water zones first, tries the direct shore point, and only then walks from the destination toward
// the boat and along the coast. The results may have been written even when 0 is returned.
int CGameMap::FindFreeCellAround(int destinationX, int destinationY, int fromX, int fromY, int* resultX, int* resultY) {
  const int tx = destinationX >> 2, ty = destinationY >> 2;
  if (destinationX < 0 || destinationY < 0 || tx >= GetTileColumns() || ty >= GetTileRows()) return 0;
  const int destinationClass = GetTileClass(tx, ty);
  if (destinationClass == 0 || destinationClass == kTileClassWater) return 0;
  const int landZone = GetLandZoneOfTile(tx, ty);

  // The boat's water: the first water neighbour, or a shore neighbour that
  // touches water.
  int waterZone = -1;
  const int fx = fromX >> 2, fy = fromY >> 2;
  for (const auto& d : kDir) {
    const int nx = fx + d[0], ny = fy + d[1];
    const int c = GetTileClass(nx, ny);
    if (c == kTileClassWater) {
      waterZone = GetWaterZoneOfTile(nx, ny);
      break;
    }
    if (c != kTileClassShore) continue;
    bool touches = false;
    for (const auto& e : kDir) touches = touches || GetTileClass(nx + e[0], ny + e[1]) == kTileClassWater;
    if (touches) {
      waterZone = GetWaterZoneOfTile(nx, ny);
      break;
    }
  }
  if (waterZone < 0) return 0;

  // Clearing the low two bits gives the first cell of the tile: 13 becomes 12.
  const int cutX = destinationX & ~3, cutY = destinationY & ~3;
  int px = cutX, py = cutY;
  if (FindShorePoint(&px, &py, landZone, waterZone) && FindFreeCellNear(nullptr, px, py, nullptr) == 0) {
    *resultX = px;
    *resultY = py;
    return 1;
  }
  int sx = 0, sy = 0;
  if (!FindShoreToward(cutX, cutY, fromX & ~3, fromY & ~3, &sx, &sy, waterZone, landZone)) return 0;
  *resultX = sx;
  *resultY = sy;
  // The first direction with water or shore beside the shore tile starts the coast walk, and no
  // other is tried. If that walk accepts nothing, the results still hold the shore tile set above.
  for (int d = 0; d < 8; ++d) {
    const int nx = sx + 4 * kDir[size_t(d)][0], ny = sy + 4 * kDir[size_t(d)][1];
    if (nx < 0 || ny < 0 || nx >= GetMapWidth() || ny >= GetMapHeight()) continue;
    const int c = GetTileClass(nx >> 2, ny >> 2);
    if (c != kTileClassWater && c != kTileClassShore) continue;
    SearchFreeCell(sx & ~3, sy & ~3, d, cutX, cutY, resultX, resultY, waterZone, landZone);
    // Copies are passed because the call moves its arguments; only its verdict is wanted here.
    int ax = *resultX, ay = *resultY;
    return FindNearestLandTile(&ax, &ay);
  }
  return 0;
}

// Steps greedily from tile to tile toward the target until a neighbour is shore of the wanted
// zones. The first match in direction order wins, not the nearest. The results stay untouched when
// 0 is returned.
int CGameMap::FindShoreToward(int fromX, int fromY, int targetX, int targetY, int* resultX, int* resultY,
                              int wantedWaterZone, int wantedLandZone) {
  // Kept across steps, not reset: each step must beat the smallest distance so far, so the walk
  // cannot circle.
  int smallest = 100000000;
  int x = fromX, y = fromY;
  for (;;) {
    bool reached = false;
    int nextX = x, nextY = y;
    int previousClass = -1, landZone = -1, waterZone = -1;
    for (const auto& d : kDir) {
      const int nx = x + 4 * d[0], ny = y + 4 * d[1];
      if (nx < 0 || ny < 0 || nx >= GetMapWidth() || ny >= GetMapHeight()) continue;
      const int dist = Distance2(nx, ny, targetX, targetY);
      if (dist < smallest) smallest = dist, nextX = nx, nextY = ny;
      if (dist == 0) reached = true;
      const int c = GetTileClass(nx >> 2, ny >> 2);
      if (c != previousClass) {
        landZone = GetLandZoneOfTile(nx >> 2, ny >> 2);
        waterZone = GetWaterZoneOfTile(nx >> 2, ny >> 2);
        previousClass = c;
      }
      // A shore tile without a water zone of its own, negative or 0xFFFF, is accepted for any
      // wanted water.
      const bool noWater = waterZone < 0 || waterZone == 0xFFFF;
      if (c == kTileClassShore && landZone == wantedLandZone && (waterZone == wantedWaterZone || noWater)) {
        *resultX = nx;
        *resultY = ny;
        return 1;
      }
    }
    // No neighbour came nearer: the walk would stand here for ever.
    if (reached || (nextX == x && nextY == y)) return 0;
    x = nextX;
    y = nextY;
  }
}

// Walks over tiles that are not boat places toward the target until a landing point lies beside
// the walk. On success the landing is set, and the beyond point too if a boat place adjoins it;
// otherwise beyond keeps its old value. On failure the landing is -1, -1.
int CGameMap::TraceLine(int targetX, int targetY, int fromX, int fromY, int* beyondX, int* beyondY, int* landingX,
                        int* landingY) {
  int x = fromX & ~3, y = fromY & ~3;
  // A walk among boat places only would never end: bounded by the map's span.
  const int limit = GetMapWidth() + GetMapHeight();
  for (int steps = 0; !(x == targetX && y == targetY) && steps < limit; ++steps) {
    // The best distance starts afresh at each step, so the walk may also move away from the target
    // to get round an obstacle.
    int best = -1, nextX = x, nextY = y;
    for (const auto& d : kDir) {
      const int nx = x + 4 * d[0], ny = y + 4 * d[1];
      if (nx < 0 || ny < 0 || nx >= GetMapWidth() || ny >= GetMapHeight() || IsBoatPlace(nx, ny, 0)) continue;
      const int dist = Distance2(nx, ny, targetX, targetY);
      if (best < 0 || dist < best) best = dist, nextX = nx, nextY = ny;
      if (!IsLandingPoint(nx, ny)) continue;
      *landingX = nx;
      *landingY = ny;
      for (const auto& e : kDir) {
        const int bx = nx + 4 * e[0], by = ny + 4 * e[1];
        if (bx < 0 || by < 0 || bx >= GetMapWidth() || by >= GetMapHeight() || !IsBoatPlace(bx, by, 0)) continue;
        *beyondX = bx;
        *beyondY = by;
        break;
      }
      return 1;
    }
    if (best < 0) break;
    x = nextX;
    y = nextY;
  }
  *landingX = *landingY = -1;
  return 0;
}

// The first object is the target and the second the start of the walk. A null object returns 0
// without setting the landing to -1.
int CGameMap::TraceLineBetween(const CGameObject* object, const CGameObject* other, int* beyondX, int* beyondY,
                               int* landingX, int* landingY) {
  if (!object || !other) return 0;
  return TraceLine(object->x, object->y, other->x, other->y, beyondX, beyondY, landingX, landingY);
}

// Tries each direction two tiles out before one tile out and takes the first free water place. The
// result is the direction plus 1, leaving 0 to mean none.
int CGameMap::FindMooringPlace(CGameObject* boat, int x, int y, int* outX, int* outY) {
  x &= ~3;
  y &= ~3;
  for (int d = 0; d < 8; ++d)
    for (const int reach : {8, 4}) {
      const int px = x + reach * kDir[size_t(d)][0], py = y + reach * kDir[size_t(d)][1];
      if (px < 0 || py < 0 || !IsWaterBlock(px, py) || FindFreeCellNear(boat, px, py, nullptr) != 0) continue;
      *outX = px;
      *outY = py;
      return d + 1;
    }
  return 0;
}
