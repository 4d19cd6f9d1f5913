/*
 * Encodes a crossing table as two 32-bit counts and its rows in order, then writes the bytes as
 * one file.
 */
#include "data/GeneticTableWriter.h"

#include "platform/ByteSpan.h"
#include "platform/File.h"

namespace data {

std::vector<uint8_t> Genetic_Encode(const CGeneticTable& table) {
  std::vector<uint8_t> out;
  const int n = table.RowCount(), m = table.RowSize();
  // The exact final size: a table of two rows of three entries takes 32 bytes.
  out.reserve(8 + static_cast<size_t>(n) * static_cast<size_t>(m) * 4);
  platform::ByteWriter w(out);
  w.I32(n);
  w.I32(m);
  for (int r = 1; r <= n; ++r) {
    const GeneticEntry* row = table.Row(r);
    for (int e = 0; e < m; ++e) {
      w.U16(row[e].childType);
      w.U16(row[e].weight);
    }
  }
  return out;
}

bool Genetic_WriteFile(const std::filesystem::path& path, const CGeneticTable& table) {
  return platform::WriteWholeFile(path, Genetic_Encode(table));
}

}  // namespace data
