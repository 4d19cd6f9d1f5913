/*
 * Holds the crossing table in memory, picks an offspring type from it, and moves it to and from
 * bytes. A whole file is loaded and then parsed by the in-memory reader, which checks the declared
 * sizes before it allocates rows. The stream pair handles at most the first 58 rows and relies on
 * a table already sized. Both readers fill a separate table and move it into place at the end, so
 * a failure leaves the caller's table untouched.
 */
#include "data/GeneticTable.h"

#include <algorithm>

#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "platform/Log.h"

namespace data {

namespace {

constexpr int64_t kMaxFileSize = 64 * 1024 * 1024;
constexpr int32_t kMaxGeneticRows = 0xFFFF;

// Logs the message even when the caller passed no error string, and returns false so that callers
// can return its result directly.
bool Fail(std::string* error, const std::string& message) {
  if (error) *error = message;
  platform::LogWarning(message);
  return false;
}

}  // namespace

// Rows are stored from index 0, so row 1 is rows_[0]; row 0 has no entries to point at and gives
// null.
const GeneticEntry* CGeneticTable::Row(int r) const {
  return r >= 1 && r <= RowCount() ? rows_[r - 1].data() : nullptr;
}
GeneticEntry* CGeneticTable::Row(int r) { return r >= 1 && r <= RowCount() ? rows_[r - 1].data() : nullptr; }

void CGeneticTable::Resize(int rowCount, int rowSize) {
  if (rowCount < 0 || rowSize < 0) rowCount = rowSize = 0;
  rowSize_ = rowSize;
  // Row by row: a table of no rows allocates nothing, whatever its row size.
  rows_.assign(static_cast<size_t>(rowCount), {});
  for (auto& row : rows_) row.assign(static_cast<size_t>(rowSize), GeneticEntry{});
}

// Sums the weights of both rows entry by entry, then walks the running sum until it passes the
// draw. With weights 1, 0, 3 and 1, 0, 1 the sums are 2, 0, 4 and the total 6; a draw of 8 gives r
// = 2, the running sum goes 2, 2, 6, and entry 2 wins. The strict comparison is what keeps entries
// of weight 0 out.
uint16_t Genetic_PickChild(const CGeneticTable& table, int firstRow, int secondRow, uint32_t draw) {
  const GeneticEntry* first = table.Row(firstRow);
  const GeneticEntry* second = table.Row(secondRow);
  // One parent without a row: the other's row alone decides.
  if (!first && !second) return 0;
  const int m = table.RowSize();
  auto weight = [&](int e) -> uint64_t { return (first ? first[e].weight : 0u) + (second ? second[e].weight : 0u); };
  uint64_t total = 0;
  for (int e = 0; e < m; ++e) total += weight(e);
  if (total == 0) return 0;
  const uint64_t r = draw % total;
  uint64_t running = 0;
  for (int e = 0; e < m; ++e) {
    running += weight(e);
    if (running > r) return second ? second[e].childType : first[e].childType;
  }
  return 0;  // not reached: the running sum ends at the total
}

bool Genetic_ReadBytes(const std::vector<uint8_t>& bytes, const std::string& name, CGeneticTable& out,
                       std::string* error) {
  if (bytes.size() < 8) return Fail(error, name + ": too short for a crossing table header");
  platform::ByteReader in(bytes);
  const int32_t n = in.I32();
  const int32_t m = in.I32();
  if (n < 0 || m < 0) {
    return Fail(error, name + ": negative table size (" + std::to_string(n) + " rows of " + std::to_string(m) + ")");
  }
  // Row r belongs to parent type r, and types are 16-bit numbers. The bound
  // matters for rows of no entries, which take memory but no file bytes.
  if (n > kMaxGeneticRows) {
    return Fail(error, name + ": " + std::to_string(n) + " rows, more than there are type numbers");
  }
  // Both sizes are below 2^31, so the product of entries fits in 64 bits.
  const uint64_t needed = 8 + static_cast<uint64_t>(n) * static_cast<uint64_t>(m) * 4;
  if (needed > bytes.size()) {
    return Fail(error, name + ": " + std::to_string(n) + " rows of " + std::to_string(m) + " entries need " +
                           std::to_string(needed) + " bytes, the file has " + std::to_string(bytes.size()));
  }
  if (needed < bytes.size()) {
    platform::LogWarning(name + ": " + std::to_string(bytes.size() - needed) + " bytes after the table ignored");
  }
  CGeneticTable table;
  table.Resize(n, m);
  for (int r = 1; r <= n; ++r) {
    GeneticEntry* row = table.Row(r);
    for (int e = 0; e < m; ++e) {
      const uint16_t child = in.U16();
      row[e] = {child, in.U16()};
    }
  }
  out = std::move(table);
  return true;
}

bool Genetic_ReadFile(const std::filesystem::path& path, CGeneticTable& out, std::string* error) {
  const std::string name = path.filename().string();
  platform::File file;
  if (!file.Open(path, platform::FileMode::Read)) return Fail(error, name + ": cannot open");
  const int64_t length = file.Length();
  if (length < 0) return Fail(error, name + ": cannot read its length");
  // Tested before the buffer is allocated, since the length sets its size.
  if (length > kMaxFileSize) return Fail(error, name + ": too large for a crossing table");
  std::vector<uint8_t> bytes(static_cast<size_t>(length));
  if (length > 0 && file.Read(bytes.data(), bytes.size()) != length) return Fail(error, name + ": read error");
  return Genetic_ReadBytes(bytes, name, out, error);
}

// Each row repeats the row size ahead of its entries so that the loader can check it. With three
// entries a row takes 14 bytes, and 58 rows take 812. A table without rows writes nothing and
// succeeds.
bool Genetic_SaveRows(platform::File& file, const CGeneticTable& table) {
  const int m = table.RowSize();
  if (m > 0xFFFF) return false;  // the row size is stored in 16 bits
  const int rows = std::min(kGeneticStreamRows, table.RowCount());
  std::vector<uint8_t> out;
  for (int r = 1; r <= rows; ++r) {
    platform::ByteWriter w(out);
    w.U16(static_cast<uint32_t>(m));
    const GeneticEntry* row = table.Row(r);
    for (int e = 0; e < m; ++e) {
      w.U16(row[e].childType);
      w.U16(row[e].weight);
    }
  }
  return out.empty() || file.Write(out.data(), out.size()) == static_cast<int64_t>(out.size());
}

bool Genetic_LoadRows(platform::File& file, CGeneticTable& table, std::string* error) {
  const std::string name = file.Path().filename().string();
  const int m = table.RowSize();
  const int rows = std::min(kGeneticStreamRows, table.RowCount());
  // Starting from a copy keeps the rows past the 58th, which the stream does not carry. On failure
  // the file position stays where reading stopped; only the table is preserved.
  CGeneticTable read = table;
  std::vector<uint8_t> buffer(static_cast<size_t>(m) * 4);
  for (int r = 1; r <= rows; ++r) {
    uint8_t size[2];
    if (file.Read(size, 2) != 2) return Fail(error, name + ": crossing table rows cut short");
    const uint16_t declared = platform::LoadLe16(size);
    // The size must match before the entries are read, because the buffer was sized from the table
    // and a different count would shift the rows that follow.
    if (declared != m) {
      return Fail(error, name + ": crossing table row of " + std::to_string(declared) + " entries, expected " +
                             std::to_string(m));
    }
    if (m > 0 && file.Read(buffer.data(), buffer.size()) != static_cast<int64_t>(buffer.size())) {
      return Fail(error, name + ": crossing table rows cut short");
    }
    GeneticEntry* row = read.Row(r);
    platform::ByteReader in(buffer);
    for (int e = 0; e < m; ++e) {
      const uint16_t child = in.U16();
      row[e] = {child, in.U16()};
    }
  }
  table = std::move(read);
  return true;
}

}  // namespace data
