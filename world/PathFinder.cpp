#include "world/PathFinder.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {
// Ground cost by ground code; codes above the table cost as much as its end.
constexpr std::array<uint8_t, 20> kGroundCost = {0,  1,  8,  1,  1,  12, 14, 0,  15, 15,
                                                 15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
constexpr int kBlockedCost = 100000;
constexpr int32_t kNoEstimate = 100000000;
// Expansion order (index 1 to 8) and the cost each step adds to g.
constexpr int kStepX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kStepY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
constexpr int kStepCost[8] = {2, 3, 2, 3, 2, 3, 2, 3};
constexpr uint8_t kOpen = 8, kClosed = 4, kExpanding = 0;

int GroundClass(int cost) {
  switch (cost) {
    case 0:
    case 8:
    case 12:
    case 14:
      return 0x40;
    case 1:
      return 0x80;
    case 2:
      return 0xC0;
    default:
      return 0;
  }
}

// Smallest shift that brings a size in units into the mark table's side:
// the ceiling of log2(size / 512), so sizes that are no power of two fit.
int ShiftFor(int size) {
  int shift = 0;
  while (shift < 16 && ((size - 1) >> shift) >= CPathFinder::kMarkSide) ++shift;
  return shift;
}

// f = h + g, held below overflow for goals far off the map.
int32_t Estimate(int h, int g) { return static_cast<int32_t>(std::min<int64_t>(int64_t(h) + g, INT32_MAX)); }

bool StepsByTile(int kind) { return kind == CPathFinder::kBoat || kind == CPathFinder::kTileWalker; }
}  // namespace

CPathFinder::CPathFinder(IPathPlaces& places) : places_(places) {
  SetMarkShifts();
  AllocMarkTable();
}

CPathFinder::~CPathFinder() = default;

int CPathFinder::GroundCost(int code) {
  if (code < 0 || code >= static_cast<int>(kGroundCost.size())) return kGroundCost.back();
  return kGroundCost[code];
}

void CPathFinder::AllocMarkTable() { markTable_.assign(size_t(kMarkSide) * kMarkSide, MarkCell{}); }

void CPathFinder::SetMarkShifts() {
  shiftX_ = ShiftFor(places_.PlacesWidth());
  shiftY_ = ShiftFor(places_.PlacesHeight());
}

void CPathFinder::Reset() {
  nodes_.clear();
  nodes_.shrink_to_fit();
  marks_.clear();
  marks_.shrink_to_fit();
  entries_.clear();
  entries_.shrink_to_fit();
  open_.clear();
  open_.shrink_to_fit();
  arrival_ = 0;  // numbered per search, so it never wraps within a game
  current_ = best_ = -1;
  object_ = nullptr;
}

int CPathFinder::DirectionOf(int dx, int dy) {
  static constexpr int kDirections[3][3] = {{6, 5, 4}, {7, 0, 3}, {0, 1, 2}};  // [dx + 1][dy + 1]
  if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return 0;
  return kDirections[dx + 1][dy + 1];
}

int CPathFinder::Heuristic(int x, int y) const {
  const int64_t dx = goalX_ - x, dy = goalY_ - y;
  int64_t h = (dx * dx + dy * dy) * 10;
  if (kind_ == kBoat) h >>= 2;
  return static_cast<int>(std::min<int64_t>(h, INT32_MAX));
}

bool CPathFinder::TestCell(int x, int y, int kind, int* ground) {
  int code = 0;
  const bool blocked = places_.TestPlace(x, y, kind, object_, &code);
  // Ground that costs nothing extra reads as code 0.
  if (ground) *ground = GroundCost(code) > GroundCost(0) ? code : 0;
  return blocked;
}

CPathFinder::Path CPathFinder::FindPath(int startX, int startY, int goalX, int goalY, int steps, int kind,
                                        CGameObject* object) {
  Begin(startX, startY, goalX, goalY, steps, kind, object);
  bestF_ = kNoEstimate;
  if (budget_ == 0) return {};
  return Run();
}

void CPathFinder::Begin(int startX, int startY, int goalX, int goalY, int steps, int kind, CGameObject* object) {
  Reset();
  if (generation_ == 0xFFFFFFFFu) {
    AllocMarkTable();
    generation_ = 0;
  } else {
    ++generation_;
  }
  SetMarkShifts();
  stepsLeft_ = steps;
  startX_ = startX;
  startY_ = startY;
  goalX_ = goalX;
  goalY_ = goalY;
  kind_ = kind;
  object_ = object;
  endX_ = goalX;
  endY_ = goalY;
  state_ = kReached;
  const double dx = startX - goalX, dy = startY - goalY;
  const double budget = std::floor(std::floor(std::sqrt(dx * dx + dy * dy)) * nodeFactor_);
  // No search expands a place twice, so a budget above the map's places
  // (and the start's twin) changes no answer: it only sizes the arrays.
  const double places = double(places_.PlacesWidth()) * places_.PlacesHeight() + 2;
  budget_ = budget > 0 ? static_cast<int>(std::min(budget, places)) : 0;
  if (budget_ <= 0) {
    budget_ = 0;
    return;
  }
  // Each expansion may keep 8 nodes, and the budget allows budget + 1 of
  // them, besides the start: 8 x (budget + 2) always suffice.
  const size_t capacity = size_t(8) * (size_t(budget_) + 2);
  try {
    nodes_.reserve(capacity);
    entries_.reserve(capacity);
    marks_.reserve(capacity);
  } catch (const std::bad_alloc&) {
    Reset();
    return;
  }
  int ground = 0;
  TestCell(startX, startY, kind, &ground);
  Node start;
  start.x = static_cast<int16_t>(startX);
  start.y = static_cast<int16_t>(startY);
  start.cost = static_cast<uint8_t>(GroundCost(ground));
  start.f = Heuristic(startX, startY);
  nodes_.push_back(start);
  entries_.push_back(Entry{kOpen, 0, 0});
  InsertOpen(0);
}

CPathFinder::Path CPathFinder::Continue(int steps) {
  state_ = kReached;
  stepsLeft_ = steps;
  return Run();
}

int CPathFinder::NewNode() {
  if (nodes_.size() >= nodes_.capacity()) return -1;  // cannot happen within the capacity above
  nodes_.emplace_back();
  return static_cast<int>(nodes_.size()) - 1;
}

int CPathFinder::ExpandStep(int node, int parent, int index) {
  const int scale = StepsByTile(kind_) ? 4 : 1;
  const int x = nodes_[parent].x + kStepX[index] * scale, y = nodes_[parent].y + kStepY[index] * scale;
  if (x < 0 || y < 0 || x >= places_.PlacesWidth() || y >= places_.PlacesHeight()) return kBlockedCost;
  Node& n = nodes_[node];
  n.x = static_cast<int16_t>(x);
  n.y = static_cast<int16_t>(y);
  n.parent = parent;
  int ground = 0;
  if (TestCell(x, y, kind_, &ground)) return kBlockedCost;
  return GroundCost(ground);
}

int CPathFinder::FindMark(int x, int y) const {
  const MarkCell& cell = markTable_[size_t(y >> shiftY_) * kMarkSide + size_t(x >> shiftX_)];
  if (cell.generation != generation_) return -1;
  for (int m = cell.head; m >= 0; m = marks_[m].next) {
    const Node& n = nodes_[entries_[marks_[m].entry].node];
    if (n.x == x && n.y == y) return marks_[m].entry;
  }
  return -1;
}

void CPathFinder::Mark(int entry) {
  const Node& n = nodes_[entries_[entry].node];
  MarkCell& cell = markTable_[size_t(n.y >> shiftY_) * kMarkSide + size_t(n.x >> shiftX_)];
  if (cell.generation != generation_) {
    cell.generation = generation_;
    cell.head = -1;
  }
  marks_.push_back(MarkEntry{entry, cell.head});
  cell.head = static_cast<int32_t>(marks_.size()) - 1;
}

// Arrival numbers are unique, so the head is the same whatever the heap's
// inner layout: peers expand nodes in the same order.
void CPathFinder::InsertOpen(int entry) {
  Entry& e = entries_[entry];
  e.state = kOpen;
  e.arrival = arrival_++;
  open_.push_back(OpenItem{nodes_[e.node].f, e.arrival, entry});
  std::push_heap(open_.begin(), open_.end());
}

int CPathFinder::PopOpen() {
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end());
    const OpenItem item = open_.back();
    open_.pop_back();
    const Entry& e = entries_[item.entry];
    if (e.state == kOpen && e.arrival == item.arrival) return item.entry;  // else moved or taken out
  }
  return -1;
}

void CPathFinder::CloseEntry(int entry) { entries_[entry].state = kClosed; }

CPathFinder::Path CPathFinder::Run() {
  if (!Searching()) {
    // Nothing to continue (reset, or arrays never made): no path, and no
    // caller waits for one.
    state_ = kExhausted;
    return {};
  }
  for (;;) {
    // A run without steps leaves the open list whole for the next one.
    if (stepsLeft_ == 0) {
      state_ = kNoSteps;
      return {};
    }
    const int head = PopOpen();
    if (head < 0) {
      state_ = kExhausted;
      current_ = best_;
      return Finish(best_);
    }
    entries_[head].state = kExpanding;
    current_ = entries_[head].node;
    if (budget_-- < 0) {
      state_ = kOverBudget;
      current_ = best_;
      CloseEntry(head);
      return Finish(best_);
    }
    if (nodes_[current_].x == goalX_ && nodes_[current_].y == goalY_) {
      state_ = kReached;
      CloseEntry(head);
      return Finish(current_);
    }
    for (int i = 0; i < 8; ++i) {
      const int node = NewNode();
      if (node < 0) break;
      const int cost = ExpandStep(node, current_, i);
      if (cost > threshold_) {
        nodes_.pop_back();
        continue;
      }
      Node& n = nodes_[node];
      const Node& parent = nodes_[current_];
      n.g = parent.g + kStepCost[i];
      n.f = Estimate(Heuristic(n.x, n.y), n.g);
      n.steps = static_cast<int16_t>(parent.steps + 1);
      n.cost = static_cast<uint8_t>(cost);
      const int found = FindMark(n.x, n.y);
      if (found >= 0 && entries_[found].state != kOpen) {
        nodes_.pop_back();
        continue;
      }
      if (found >= 0) {
        Node& old = nodes_[entries_[found].node];
        if (n.g < old.g) {
          old.f = n.f;
          old.g = n.g;
          old.steps = n.steps;
          old.parent = current_;
          if (old.f < bestF_) {
            best_ = entries_[found].node;
            bestF_ = old.f;
          }
          InsertOpen(found);  // the older open item goes stale
        }
        nodes_.pop_back();
        continue;
      }
      entries_.push_back(Entry{kOpen, node, 0});
      const int entry = static_cast<int>(entries_.size()) - 1;
      InsertOpen(entry);
      Mark(entry);
      if (n.f < bestF_) {
        best_ = node;
        bestF_ = n.f;
      }
    }
    CloseEntry(head);
    if (--stepsLeft_ == 0) {
      state_ = kSuspended;
      return {};
    }
  }
}

CPathFinder::Path CPathFinder::BuildPath(int node) {
  if (node < 0) {
    lastIndex_ = -1;
    endX_ = endY_ = -1;
    return {};
  }
  const Node& end = nodes_[node];
  if (end.steps <= 0) {
    lastIndex_ = -1;
    return {};
  }
  Path path;
  path.reserve(size_t(end.steps));
  endX_ = end.x;
  endY_ = end.y;
  const int d = StepsByTile(kind_) ? 4 : 1;  // both kinds that step whole tiles
  for (int n = node; nodes_[n].parent >= 0 && path.size() < size_t(end.steps); n = nodes_[n].parent) {
    const Node& child = nodes_[n];
    const Node& parent = nodes_[child.parent];
    const int direction = DirectionOf((child.x - parent.x) / d, (child.y - parent.y) / d);
    path.push_back(static_cast<uint8_t>(direction | GroundClass(parent.cost)));
  }
  lastIndex_ = static_cast<int>(path.size()) - 1;
  return path;
}

CPathFinder::Path CPathFinder::Finish(int node) {
  Path path = BuildPath(node);
  Reset();
  return path;
}
