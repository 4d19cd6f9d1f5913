// Nearest-object searches and square counts over the quadtrees.
#include <cstdlib>

#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/QuadTree.h"

namespace {
// An object scoring 65536 or more is never taken, because Offer accepts only values below the
// current best.
constexpr int kNoBest = 0x10000;

// The Manhattan distance from a point to a quarter (0 on an axis where the
// point lies within).
int LowerBound(const std::array<int32_t, 4>& r, int x, int y) {
  // The far edge is exclusive, so the result may fall one short of the true distance but never
  // exceeds it: with x0 = 0 and x1 = 64, x = 70 gives 6, though the last x inside is 63.
  const int dx = x < r[0] ? r[0] - x : (x >= r[2] ? x - r[2] : 0);
  const int dy = y < r[1] ? r[1] - y : (y >= r[3] ? y - r[3] : 0);
  return dx + dy;
}

bool Contains(const std::array<int32_t, 4>& r, int x, int y) {
  // Far edges are exclusive, so a point on the border of two neighbouring quarters belongs to one
  // of them only.
  return r[0] != -1 && x >= r[0] && x < r[2] && y >= r[1] && y < r[3];
}

bool HasChild(const CQuadTree* node, int q) {
  // leafFlags decides which array holds the child. An empty quarter has flag 0 and no node, so the
  // answer is false, and callers may dereference the child once this is true.
  return node->leafFlags[static_cast<size_t>(q)] ? node->leaves[static_cast<size_t>(q)] != nullptr
                                                 : node->nodes[static_cast<size_t>(q)] != nullptr;
}
}  // namespace

// The best values of one search and the objects that hold them.
struct CGameMap::QuadSearch {
  std::array<int, 3> best{kNoBest, kNoBest, kNoBest};
  std::array<CGameObject*, 3> found{};
  // Quarters whose lower bound cannot beat slot 1 are skipped. Slot-1
  // scores of the three-slot search are scaled by condition and may fall to
  // `factor` / 16 of the distance.
  int factor = 16;
  // Equality prunes too, since Offer needs a strictly smaller value. With factor 8 a bound of 100
  // becomes 50: skipped when best[0] is 50, visited when it is 60. Only slot 1 counts here, so the
  // other slots hold the best of the quarters visited, not necessarily of the whole tree.
  bool Prunes(int bound) const { return (factor * bound >> 4) >= best[0]; }
  void Offer(int slot, int value, CGameObject* o) {
    // On a tie the object offered first stays, so the order in which quarters and leaf ids are
    // visited decides between equals.
    if (value < best[static_cast<size_t>(slot)]) {
      best[static_cast<size_t>(slot)] = value;
      found[static_cast<size_t>(slot)] = o;
    }
  }
};

// Ids outlive the moment the tree was built, so every scan resolves them here and gets null for an
// object that has since gone or begun dying.
CGameObject* CGameMap::QuadObject(uint16_t id) const {
  CGameObject* o = GetObjectById(id);
  return o && !(o->stateFlags & kObjDying) ? o : nullptr;
}

namespace {
// Walks a tree nearest quarter first, calling `scan` on each leaf that the
// search cannot rule out.
template <class Search, class Scan>
void Descend(const CQuadTree* node, int x, int y, const Search& s, const Scan& scan) {
  if (!node || node->count == 0) return;
  // Stays -1 when the point lies in no filled quarter; all the quarters then go through the
  // pruning test.
  int first = -1;
  for (int q = 0; q < 4 && first < 0; ++q)
    if (HasChild(node, q) && Contains(node->rects[static_cast<size_t>(q)], x, y)) first = q;
  auto visit = [&](int q) {
    if (node->leafFlags[static_cast<size_t>(q)])
      scan(*node->leaves[static_cast<size_t>(q)]);
    else
      Descend(node->nodes[static_cast<size_t>(q)].get(), x, y, s, scan);
  };
  // The quarter around the point goes first because it is likely to give a small best[0], which
  // lets the loop below skip more.
  if (first >= 0) visit(first);
  for (int q = 0; q < 4; ++q) {
    if (q == first || !HasChild(node, q)) continue;
    // The search `s` is the same object that the scan writes to, so each test uses the best found
    // so far. A copy would go stale and cause needless visits. The remaining quarters come in
    // index order, not by distance.
    if (s.Prunes(LowerBound(node->rects[static_cast<size_t>(q)], x, y))) continue;
    visit(q);
  }
}
}  // namespace

void CGameMap::QuadNearestSeen3(const CQuadTree* node, int x, int y, int clan, QuadSearch& s) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  // Must be set before the descent: slot-1 scores here can be smaller than the distance, and
  // pruning with the default 16 could skip a quarter holding the winner.
  if (node) s.factor = node->minFactor;
  Descend(node, x, y, s, [&](const CQuadLeaf& leaf) {
    // The limit is `held`, not `count`: a crowded single cell may count 20 objects while its leaf
    // stores only 16 ids.
    for (int i = 0; i < leaf.held; ++i) {
      CGameObject* o = QuadObject(leaf.ids[static_cast<size_t>(i)]);
      if (!o || !IsVisibleToClan(o, clan)) continue;
      ScheduleTimedPose(o);
      const int v = std::abs(x - o->x) + std::abs(y - o->y);
      int step = 0;
      types->FindRawMaterialStep(o->type, o->pose, step);
      const int work = types->GetRemainingWork(o->type, o->secondBar);
      // Each object is offered to exactly one slot. Work left and no timer on the pose gives slot
      // 1; otherwise a pose equal to the raw material step gives slot 2, and the rest go to slot
      // 3. So an object with work left but a timed pose can only reach slots 2 and 3.
      if (work != 0 && !types->StepHasTimer(o->type, o->pose))
        s.Offer(0, ScaleByCondition(o, v), o);
      else if (step == o->pose)
        s.Offer(1, v, o);
      else
        s.Offer(2, v, o);
    }
  });
}

// Offers plain distances, so the factor stays at 16 and pruning compares the bound unscaled.
void CGameMap::QuadNearestSeen2(const CQuadTree* node, int x, int y, int clan, QuadSearch& s) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  Descend(node, x, y, s, [&](const CQuadLeaf& leaf) {
    for (int i = 0; i < leaf.held; ++i) {
      CGameObject* o = QuadObject(leaf.ids[static_cast<size_t>(i)]);
      if (!o || !IsVisibleToClan(o, clan)) continue;
      const int v = std::abs(x - o->x) + std::abs(y - o->y);
      int step = 0;
      types->FindRawMaterialStep(o->type, o->pose, step);
      // The pose is tested before the work, so an object that meets both conditions goes to slot
      // 1. One that meets neither is offered nowhere.
      if (step == o->pose)
        s.Offer(0, v, o);
      else if (types->GetRemainingWork(o->type, o->secondBar) == 0)
        s.Offer(1, v, o);
    }
  });
}

int CGameMap::FindNearestTarget3(int category, int x, int y, int clan, int zone, CGameObject** slot1,
                                 CGameObject** slot2, CGameObject** slot3) {
  QuadSearch s;
  // QuadRoot rebuilds stale trees first and gives null for a category or zone out of range; the
  // search then finds nothing.
  QuadNearestSeen3(QuadRoot(category, zone), x, y, clan, s);
  CGameObject** out[3] = {slot1, slot2, slot3};
  // Each slot pointer may be null. Those given are overwritten even when nothing was found, with
  // null.
  for (size_t i = 0; i < 3; ++i)
    if (out[i]) *out[i] = s.found[i];
  return s.found[0] || s.found[1] || s.found[2] ? 1 : 0;
}

int CGameMap::FindNearestTarget(int category, int x, int y, int clan, int zone, CGameObject** slot1,
                                CGameObject** slot2) {
  QuadSearch s;
  QuadNearestSeen2(QuadRoot(category, zone), x, y, clan, s);
  if (slot1) *slot1 = s.found[0];
  if (slot2) *slot2 = s.found[1];
  return s.found[0] || s.found[1] ? 1 : 0;
}

namespace {
// Sums `value` over the leaf objects inside the square, skipping quarters
// that lie wholly beside it.
template <class Value>
int SumInSquare(const CQuadTree* node, const int sq[4], const Value& value) {
  if (!node) return 0;
  int sum = 0;
  for (int q = 0; q < 4; ++q) {
    if (!HasChild(node, q)) continue;
    const auto& r = node->rects[static_cast<size_t>(q)];
    // This test only saves work; `value` must check each object's position itself. A square ending
    // at 64 still enters a quarter that starts at 64.
    if (sq[0] >= r[2] || sq[2] < r[0] || sq[1] >= r[3] || sq[3] < r[1]) continue;
    if (node->leafFlags[static_cast<size_t>(q)]) {
      const CQuadLeaf& leaf = *node->leaves[static_cast<size_t>(q)];
      for (int i = 0; i < leaf.held; ++i) sum += value(leaf.ids[static_cast<size_t>(i)]);
    } else {
      sum += SumInSquare(node->nodes[static_cast<size_t>(q)].get(), sq, value);
    }
  }
  return sum;
}
}  // namespace

// Adds up the total raw work of the types present, not the number of objects.
int CGameMap::QuadCount(const CQuadTree* node, const int square[4]) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  return SumInSquare(node, square, [&](uint16_t id) {
    const CGameObject* o = QuadObject(id);
    if (!o || o->x < square[0] || o->x >= square[2] || o->y < square[1] || o->y >= square[3]) return 0;
    return types->GetTotalRawWork(o->type);
  });
}

// Returns a sum of remaining work, not a yes or no. Objects whose pose has a timer add 0, the same
// condition that keeps them out of slot 1 in QuadNearestSeen3.
int CGameMap::QuadAnyMatching(const CQuadTree* node, const int square[4]) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return 0;
  return SumInSquare(node, square, [&](uint16_t id) {
    const CGameObject* o = QuadObject(id);
    if (!o || o->x < square[0] || o->x >= square[2] || o->y < square[1] || o->y >= square[3]) return 0;
    return types->StepHasTimer(o->type, o->pose) ? 0 : types->GetRemainingWork(o->type, o->secondBar);
  });
}

int CGameMap::CountTargetsInSquare(int category, int x, int y, int halfSize, int zone, int mode) {
  const CQuadTree* root = QuadRoot(category, zone);
  if (!root) return 0;
  // With x = 100 and halfSize 10 the square takes 90 up to 109. A halfSize of 0 makes it empty.
  const int square[4] = {x - halfSize, y - halfSize, x + halfSize, y + halfSize};
  return mode == 0 ? QuadCount(root, square) : QuadAnyMatching(root, square);
}
