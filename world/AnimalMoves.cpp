// What a land animal does when a draw selects it: wander, join a herd, flee,
// or look around for prey and threats.
#include <algorithm>
#include <vector>

#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

using namespace animalcfg;

namespace {
constexpr int kOrderMove = 23, kOrderAttack = 5;
constexpr int kPlayerRouting = 0x8000;
constexpr int kLookRings = 4;

// Adding 8 after the first remainder keeps negative turns in 0..7: d 1 turned by -3 gives -2, then
// 6.
int Turn(int d, int by) { return ((d + by) % 8 + 8) % 8; }

// The cells of the square ring of radius k around (0, 0): top row left to
// right, right column downward, bottom row right to left, left column upward.
std::vector<std::pair<int, int>> Ring(int k) {
  // Each side starts one past the corner already listed, so no cell appears twice: ring 1 has 3 +
  // 2 + 2 + 1 = 8 cells, ring k has 8k.
  std::vector<std::pair<int, int>> cells;
  if (k == 0) return {{0, 0}};
  for (int c = -k; c <= k; ++c) cells.emplace_back(c, -k);
  for (int r = -k + 1; r <= k; ++r) cells.emplace_back(k, r);
  for (int c = k - 1; c >= -k; --c) cells.emplace_back(c, k);
  for (int r = k - 1; r > -k; --r) cells.emplace_back(-k, r);
  return cells;
}
}  // namespace

void CGameMap::AnimalWander(CGameObject* o) {
  if (IsSeaAnimal(o)) {
    AnimalSeaStep(o);
    return;
  }
  const Row* row = AnimalRowOf(o);
  if (!row || o->linked) return;
  const Row& r = *row;
  const int s = AnimalSize(o), rot = r[kRotation];
  // With a rotation of 2, the draw modulo 5 less 2 turns the animal by -2 to 2 eighths. The
  // direction is drawn before the length, and peers must keep that order to stay alike.
  const int d = Turn(GetObjectDirection(o), SyncRandom(1) % (2 * rot + 1) - rot);
  const int len = SyncRandom(1) % r[kMoveLength] + 1;
  const int gx = o->x + len * kDirections[size_t(d)][0], gy = o->y + len * kDirections[size_t(d)][1];
  // Three outcomes: walk to the target if its ground matches at all, only turn round if matching
  // ground lies within 3 units of it, or else try another direction.
  if (TerrainMatch(o, TerrainMaskAt(gx, gy, s)) != 0) {
    GiveOrder(kOrderMove, o, nullptr, gx, gy, 0, kPlayerRouting);
  } else if (TerrainMatch(o, TerrainMaskAt(gx - 3, gy - 3, s + 6)) != 0) {
    // Turn away: toward the opposite direction, for every d.
    TurnTowards(o, Turn(d, 4));
  } else {
    // May draw 0 and keep d. This target is clamped to the map but its terrain is not tested here.
    const int e = Turn(d, SyncRandom(1) % 8);
    const int x = std::clamp(o->x + len * kDirections[size_t(e)][0], 0, std::max(0, GetMapWidth() - 1));
    const int y = std::clamp(o->y + len * kDirections[size_t(e)][1], 0, std::max(0, GetMapHeight() - 1));
    GiveOrder(kOrderMove, o, nullptr, x, y, 0, kPlayerRouting);
  }
}

// Searches ring by ring outward from the animal's own cell for another object of the same type, so
// a mate in a nearer ring wins.
void CGameMap::AnimalJoinHerd(CGameObject* o) {
  const Row* species = AnimalRowOf(o);
  if (!species) return;
  const Row& r = *species;
  const int sx = GetShiftX(), sy = GetShiftY();
  // Twice the move length, turned into cells by the larger shift: length 20 with shifts 3 and 4
  // gives 40 >> 4 = 2 rings.
  const int reach = (r[kMoveLength] * 2) >> std::max(sx, sy);
  const int column = o->x >> sx, row = o->y >> sy;
  CGameObject* mate = nullptr;
  for (int k = 0; k <= reach && !mate; ++k) {
    // A random start on the ring: the drawn offsets pushed out to it.
    int dr = SyncRandom(1) % (2 * k + 1) - k, dc = SyncRandom(1) % (2 * k + 1) - k;
    // The larger offset is pushed to the edge, ties moving the column: on ring 2, dr 1 and dc -1
    // become dr 1 and dc -2. The result always lies on the ring, so the find below succeeds.
    if (std::abs(dc) >= std::abs(dr))
      dc = dc < 0 ? -k : k;
    else
      dr = dr < 0 ? -k : k;
    const auto ring = Ring(k);
    const size_t start = size_t(std::find(ring.begin(), ring.end(), std::make_pair(dc, dr)) - ring.begin());
    for (size_t i = 0; i < ring.size() && !mate; ++i) {
      const auto [c, rr] = ring[(start + i) % ring.size()];
      for (CMapObject* e = CellHead(column + c, row + rr); e && !mate; e = e->next) {
        CGameObject* other = e->Owner();
        if (other && other != o && other->type == o->type) mate = other;
      }
    }
  }
  if (!mate) return;
  // A sea animal only remembers its mate; AnimalSeaStep swims towards it and drops the link once
  // beside it.
  if (IsSeaAnimal(o))
    o->linked = mate;
  else
    GiveOrder(kOrderMove, o, mate, -1, -1, 0, kPlayerRouting);
}

void CGameMap::AnimalFlee(CGameObject* o, int direction) {
  const Row* row = AnimalRowOf(o);
  if (!row) return;
  const Row& r = *row;
  // Up to two eighths either side of the given direction: 6 with a draw of 4 becomes 0.
  const int d = Turn(direction & 7, SyncRandom(1) % 5 - 2);
  // Takes the base pose in the direction it already faces, not that of the flight.
  SetObjectPose(o, GetObjectDirection(o) + 1);
  const int len = r[kMoveLength];
  const int x = std::clamp(o->x + len * kDirections[size_t(d)][0], 0, std::max(0, GetMapWidth() - 1));
  const int y = std::clamp(o->y + len * kDirections[size_t(d)][1], 0, std::max(0, GetMapHeight() - 1));
  GiveOrder(kOrderMove, o, nullptr, x, y, 0, kPlayerRouting);
}

// Scans outward from the animal's cell. A land animal acts on the first object that qualifies and
// stops; a sea animal scans every ring and only sets its link.
void CGameMap::AnimalLookAround(CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  const bool sea = IsSeaAnimal(o), shark = IsSharkKind(o) != 0, serpent = IsSerpentKind(o) != 0;
  const bool fighter = types && types->GetCreatureKind(o->type) == typedb::kSauvageCombatant;
  const int s = AnimalSize(o);
  const int column = o->x >> GetShiftX(), row = o->y >> GetShiftY();
  for (int k = 0; k <= kLookRings; ++k) {
    for (const auto& [c, r] : Ring(k)) {
      for (CMapObject* e = CellHead(column + c, row + r); e; e = e->next) {
        CGameObject* other = e->Owner();
        if (!other || other == o || other->clan == o->clan || other->life == 0 || (other->stateFlags & kObjDying))
          continue;
        if (sea) {
          // No cell decides: the last prey of the last cell scanned wins.
          if (TerrainMatch(o, TerrainMaskAt(other->x, other->y, s)) == 2 &&
              ((shark && other->type < 60) || (serpent && IsBoatType(other->type))))
            o->linked = other;
        } else if (fighter) {
          // A fighter attacks only what can move in its present pose and stands on ground that
          // gives the animal a full match of 2.
          if (CanMoveInPose(other->type, other->pose) && TerrainMatch(o, TerrainMaskAt(other->x, other->y, s)) == 2) {
            GiveOrder(kOrderAttack, o, other, -1, -1, 0, kPlayerRouting);
            return;
          }
        } else if (other->type < 72 || IsBuildingType(other->type)) {
          // The direction runs from the intruder to the animal, so it leads away.
          AnimalFlee(o, DirectionToObject(other, o));
          return;
        }
      }
    }
  }
}
