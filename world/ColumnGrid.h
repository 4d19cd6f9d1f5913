#pragma once
// A grid kept as one block of cells plus one pointer per column: column x
// holds the run of cells along y, so cell (x, y) is block[x * rows + y]. The
// terrain grids and the minimap read cells through the column pointers.
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T>
class ColumnGrid {
 public:
  ColumnGrid() = default;
  ColumnGrid(int columns, int rows, T fill) { Assign(columns, rows, fill); }
  ColumnGrid(const ColumnGrid&) = delete;
  ColumnGrid& operator=(const ColumnGrid&) = delete;

  void Assign(int columns, int rows, T fill) {
    columns_ = columns > 0 ? columns : 0;
    rows_ = rows > 0 ? rows : 0;
    block_.assign(size_t(columns_) * size_t(rows_), fill);
    pointers_.resize(size_t(columns_));
    for (int x = 0; x < columns_; ++x) pointers_[size_t(x)] = block_.data() + size_t(x) * size_t(rows_);
  }

  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < columns_ && y < rows_; }

  // The caller checks Contains first.
  T& At(int x, int y) { return pointers_[size_t(x)][y]; }
  const T& At(int x, int y) const { return pointers_[size_t(x)][y]; }

  T* const* ColumnPointers() const { return pointers_.data(); }
  T* Block() { return block_.data(); }
  const T* Block() const { return block_.data(); }
  size_t Size() const { return block_.size(); }

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<T> block_;
  std::vector<T*> pointers_;
};
