#pragma once
// The creature crossing table ("OrloGenetic.gen"): one row per parent type,
// each row the same number of (child type, weight) entries. The world picks
// an offspring's type from two parents' rows by weighted chance.
//
// File layout (little-endian): row count n (int32), row size m (int32), then
// n rows of m entries, each child type (uint16) and weight (uint16).

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {
class File;
}

namespace data {

struct GeneticEntry {
  uint16_t childType = 0;
  uint16_t weight = 0;
};

class CGeneticTable {
 public:
  // Rows are numbered 1..RowCount() (row n belongs to parent type n).
  int RowCount() const { return static_cast<int>(rows_.size()); }
  int RowSize() const { return rowSize_; }
  // Row r (1-based), or null outside 1..RowCount().
  const GeneticEntry* Row(int r) const;
  GeneticEntry* Row(int r);

  // A table of n rows of m zeroed entries (negative sizes give an empty table).
  void Resize(int rowCount, int rowSize);
  void Clear() { Resize(0, 0); }

 private:
  int rowSize_ = 0;
  std::vector<std::vector<GeneticEntry>> rows_;
};

// The offspring of parents of types `firstRow` and `secondRow`: per entry
// index the child type of the second row (of the first when the second row
// does not exist) weighted by the sum of both rows' weights there; `draw` is
// the caller's random value (the world's synchronised generator in a network
// game), taken modulo the total weight. The entry whose weight range holds
// the draw wins, so an entry of weight 0 is never picked. A parent without
// a row leaves the other's row alone; 0 when neither row exists or the
// total weight is 0.
uint16_t Genetic_PickChild(const CGeneticTable& table, int firstRow, int secondRow, uint32_t draw);

// Reads the file into `out`. On any error (missing file, negative sizes,
// sizes that do not fit the file) `out` is left as it was, `error` says why
// (with the file name) and the result is false. Trailing bytes after the
// rows are ignored with a warning.
bool Genetic_ReadFile(const std::filesystem::path& path, CGeneticTable& out, std::string* error = nullptr);
// The same over bytes already in memory; `name` names them in messages.
bool Genetic_ReadBytes(const std::vector<uint8_t>& bytes, const std::string& name, CGeneticTable& out,
                       std::string* error = nullptr);

// The table's form inside another file (a world stream): for each row 1 to
// min(58, RowCount()), the row size as uint16 and then the row's m entries of
// four bytes. Reading needs a table already sized like the written one; a
// row whose size differs, or a short stream, is an error and leaves the
// table's rows as they were.
inline constexpr int kGeneticStreamRows = 58;
bool Genetic_SaveRows(platform::File& file, const CGeneticTable& table);
bool Genetic_LoadRows(platform::File& file, CGeneticTable& table, std::string* error = nullptr);

}  // namespace data
