// The wild animals' tuning file, fuzzed: whatever the text, every value read
// lies in its key's range, and what the writer makes of the rows reads back
// the same.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "data/AnimalCfg.h"

namespace {
// Types 0-9 are animals, every other number is not.
int RowOf(int type) { return type >= 0 && type < 10 ? type : -1; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace animalcfg;
  std::vector<Row> rows;
  for (int t = 0; t < 10; ++t) rows.push_back(DefaultRow(t));
  Parse(std::string_view(reinterpret_cast<const char*>(data), size), RowOf, rows);
  for (const Row& r : rows)
    for (int f = 1; f < kFieldCount; ++f)
      if (r[size_t(f)] != Clamp(f, r[size_t(f)])) std::abort();
  const std::string text = Write(rows, [](int type) { return "Beast " + std::to_string(type); });
  std::vector<Row> again;
  for (int t = 0; t < 10; ++t) again.push_back(DefaultRow(t));
  if (Parse(text, RowOf, again) != ReadResult::kOk || again != rows) std::abort();
  return 0;
}
