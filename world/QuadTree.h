#pragma once
// The quadtrees of resource objects: for every zone and category a tree of
// quarters, split until a quarter holds at most 16 objects.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

// A leaf holds object ids: a leaf never names an object that is gone.
struct CQuadLeaf {
  static constexpr int kHeld = 16;
  int32_t count = 0;  // objects counted for it
  int32_t held = 0;
  std::array<uint16_t, kHeld> ids{};
  // Objects beyond the 16th are ignored.
  void AddToLeaf(uint16_t id) {
    if (held < kHeld) ids[static_cast<size_t>(held++)] = id;
  }
};

class CQuadTree {
 public:
  int32_t count = 0;
  std::array<std::unique_ptr<CQuadTree>, 4> nodes;
  std::array<std::unique_ptr<CQuadLeaf>, 4> leaves;
  // Quarter rectangles {x0, y0, x1, y1} in map units; -1 for a quarter
  // outside the grid.
  std::array<std::array<int32_t, 4>, 4> rects{{{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}}};
  std::array<uint8_t, 4> leafFlags{};
  // A root's smallest condition factor (16 - (condition >> 4)) that an
  // object with work left can have, by its type: what a slot-1 score may
  // fall to, for pruning.
  uint8_t minFactor = 1;

  CQuadTree* GetChildNode(int quarter, int n) {
    auto& child = nodes[static_cast<size_t>(quarter)];
    if (!child) child = std::make_unique<CQuadTree>();
    child->count = n;
    return child.get();
  }
  CQuadLeaf* GetChildLeaf(int quarter, int n) {
    auto& child = leaves[static_cast<size_t>(quarter)];
    if (!child) child = std::make_unique<CQuadLeaf>();
    child->count = n;
    leafFlags[static_cast<size_t>(quarter)] = 1;
    return child.get();
  }
};

// One season's trees: per zone (entry zone - 1) the 16 category roots.
class CQuadSet {
 public:
  std::vector<std::array<std::unique_ptr<CQuadTree>, 16>> zones;
  // The zone each examined object was filed under (0xFFFF: none), by id,
  // to see whether an object's zone has left the set behind.
  std::vector<uint16_t> filedZone;
  bool stale = false;
};
