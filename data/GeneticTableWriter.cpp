#include "data/GeneticTableWriter.h"

#include "platform/File.h"

namespace data {

namespace {
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v));
  Put16(out, static_cast<uint16_t>(v >> 16));
}
}  // namespace

std::vector<uint8_t> Genetic_Encode(const CGeneticTable& table) {
  std::vector<uint8_t> out;
  const int n = table.RowCount(), m = table.RowSize();
  out.reserve(8 + static_cast<size_t>(n) * static_cast<size_t>(m) * 4);
  Put32(out, static_cast<uint32_t>(n));
  Put32(out, static_cast<uint32_t>(m));
  for (int r = 1; r <= n; ++r) {
    const GeneticEntry* row = table.Row(r);
    for (int e = 0; e < m; ++e) {
      Put16(out, row[e].childType);
      Put16(out, row[e].weight);
    }
  }
  return out;
}

bool Genetic_WriteFile(const std::filesystem::path& path, const CGeneticTable& table) {
  return platform::WriteWholeFile(path, Genetic_Encode(table));
}

}  // namespace data
