#pragma once
// Best-first grid search for one mover, from a start point to a goal point in
// map units, spread over as many calls as the caller likes. The search sees
// the world only through IPathPlaces, so it runs on mazes written as text.
//
// Path bytes (what FindPath, Run and Continue answer): one byte per step, the
// LAST step first (byte 0 reaches the goal, the highest byte leaves the
// start). Bits 0-2: direction 0 (1,-1), 1 (1,0), 2 (1,1), 3 (0,1), 4 (-1,1),
// 5 (-1,0), 6 (-1,-1), 7 (0,-1), in units (tiles for boats). Bits 6-7: ground
// class of the place the step leaves: 1 (0x40) ice, marsh and water, 2 (0x80)
// heath, sand and snow, 0 other. An empty vector is "no path".

#include <array>
#include <cstdint>
#include <vector>

class CGameObject;

// The world as the search sees it.
class IPathPlaces {
 public:
  virtual ~IPathPlaces() = default;
  // Map size in units.
  virtual int PlacesWidth() const = 0;
  virtual int PlacesHeight() const = 0;
  // Whether something stands in the way of a mover of `kind` at (x, y) for
  // `requester` (may be null); *ground gets the place's ground code.
  virtual bool TestPlace(int x, int y, int kind, CGameObject* requester, int* ground) = 0;
};

class CPathFinder {
 public:
  using Path = std::vector<uint8_t>;

  // Result states of a run.
  static constexpr int kReached = 0, kSuspended = 1, kExhausted = 3, kOverBudget = 4, kNoSteps = 5;
  // Mover kinds as the world passes them.
  static constexpr int kSmallCreature = 1, kLargeCreature = 2, kBoat = 8, kTileWalker = 1024;
  static constexpr int kUnlimitedSteps = -1;
  static constexpr int kMarkSide = 512;
  static constexpr int kDefaultThreshold = 8;
  static constexpr double kDefaultNodeFactor = 30.0;

  explicit CPathFinder(IPathPlaces& places);
  ~CPathFinder();
  CPathFinder(const CPathFinder&) = delete;
  CPathFinder& operator=(const CPathFinder&) = delete;

  // Begin, then Run unless the node budget is 0.
  Path FindPath(int startX, int startY, int goalX, int goalY, int steps, int kind, CGameObject* object);
  void Begin(int startX, int startY, int goalX, int goalY, int steps, int kind, CGameObject* object);
  Path Run();
  // The world's per-frame continuation of a suspended search.
  Path Continue(int steps);
  // Drops the search in progress; generation and result fields stay.
  void Reset();

  bool TestCell(int x, int y, int kind, int* ground);
  static int DirectionOf(int dx, int dy);
  int Heuristic(int x, int y) const;

  // ---- results of the last run
  int State() const { return state_; }
  int PathLastIndex() const { return lastIndex_; }  // path length minus one, -1 none
  int EndX() const { return endX_; }
  int EndY() const { return endY_; }
  // Whether a search keeps its lists for a later run.
  bool Searching() const { return !nodes_.empty(); }
  CGameObject* Requester() const { return object_; }

  // ---- settings the world changes around a run
  double NodeFactor() const { return nodeFactor_; }
  void SetNodeFactor(double factor) { nodeFactor_ = factor; }
  // Steps onto ground costing more are not taken: 8, or 14 for a walker
  // that must first leave the water it stands in.
  int CostThreshold() const { return threshold_; }
  void SetCostThreshold(int threshold) { threshold_ = threshold; }
  int RequestWord() const { return requestWord_; }
  void SetRequestWord(int word) { requestWord_ = word; }

  // ---- inspection (tests, benchmark)
  int NodeBudget() const { return budget_; }
  int StepsLeft() const { return stepsLeft_; }
  int NodeCapacity() const { return static_cast<int>(nodes_.capacity()); }
  int NodesUsed() const { return static_cast<int>(nodes_.size()); }
  int MarkShiftX() const { return shiftX_; }
  int MarkShiftY() const { return shiftY_; }
  uint32_t Generation() const { return generation_; }
  void SetGeneration(uint32_t generation) { generation_ = generation; }
  static int GroundCost(int code);

 private:
  // Nodes, list entries and marks refer to one another by index.
  struct Node {
    int32_t parent = -1;
    int16_t x = 0, y = 0;
    int16_t steps = 0;
    int32_t f = 0;
    uint8_t cost = 0;
    int32_t g = 0;
  };
  struct Entry {
    uint8_t state = 0;  // 8 open, 4 closed, 0 being expanded
    int32_t node = -1;
    uint32_t arrival = 0;  // of its current open item; older items are stale
  };
  struct MarkEntry {
    int32_t entry = -1;
    int32_t next = -1;
  };
  struct MarkCell {
    uint32_t generation = 0;
    int32_t head = -1;
  };
  struct OpenItem {
    int32_t f;
    uint32_t arrival;
    int32_t entry;
    // Heap order: the lowest f first, equal f by arrival.
    bool operator<(const OpenItem& o) const { return f != o.f ? f > o.f : arrival > o.arrival; }
  };

  void AllocMarkTable();
  void SetMarkShifts();
  int NewNode();
  int ExpandStep(int node, int parent, int index);
  int FindMark(int x, int y) const;
  void InsertOpen(int entry);
  int PopOpen();
  void Mark(int entry);
  void CloseEntry(int entry);
  Path BuildPath(int node);
  Path Finish(int node);

  IPathPlaces& places_;
  int state_ = kReached;
  int stepsLeft_ = 0;
  int lastIndex_ = -1, endX_ = -1, endY_ = -1;
  double nodeFactor_ = kDefaultNodeFactor;
  int startX_ = -1, startY_ = -1, goalX_ = -1, goalY_ = -1;
  int current_ = -1, best_ = -1;
  std::vector<Node> nodes_;
  std::vector<MarkEntry> marks_;
  std::vector<Entry> entries_;
  uint32_t generation_ = 0;
  int kind_ = 0;
  int budget_ = 0;
  int threshold_ = kDefaultThreshold;
  int32_t bestF_ = 100000000;
  CGameObject* object_ = nullptr;
  int requestWord_ = 0;
  // Open list: f ascending, equal f in order of arrival (a sequence number).
  std::vector<OpenItem> open_;
  uint32_t arrival_ = 0;
  std::vector<MarkCell> markTable_;
  int shiftX_ = 0, shiftY_ = 0;
};
