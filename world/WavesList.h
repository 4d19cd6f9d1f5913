#pragma once
// The water cells around the first view, in screen rows, some with an
// animated wave. Decoration only: never part of the world state.
#include <cstdint>
#include <memory>
#include <vector>

#include "world/GameObject.h"

class CWaveList {
 public:
  struct Node {
    int16_t cx = 0, cy = 0;             // wave cell (2 x 2 map units)
    std::unique_ptr<CGameObject> wave;  // null when the cell has none
  };

  // Frees every node with its wave, and the rows.
  void Free() { rows_.clear(); }
  void Reset(int rowCount) {
    Free();
    rows_.resize(rowCount > 0 ? size_t(rowCount) : 0);
  }
  int RowCount() const { return int(rows_.size()); }
  std::vector<Node>& Row(int i) { return rows_[size_t(i)]; }
  const std::vector<std::vector<Node>>& Rows() const { return rows_; }

 private:
  std::vector<std::vector<Node>> rows_;
};

// A wave object standing on wave cell (cx, cy).
std::unique_ptr<CGameObject> Wave_Make(int cx, int cy);
// One animation step of a wave: every fourth call the frame advances, wrapping to 0
// past lastFrame (the sprite's frame count).
void Wave_Advance(CGameObject* wave, int lastFrame);
