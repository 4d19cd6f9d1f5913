// Map files of fuzzed bytes: the reader must refuse or accept without
// reading out of bounds, and whatever it accepts must write back and read
// again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "world/MapFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  MapFileData map;
  std::string error;
  if (ParseMapFile(std::span<const uint8_t>(data, size), "fuzz.ter", &map, &error) != kMapFileOk) {
    if (error.empty()) std::abort();  // every refusal says why
    return 0;
  }
  std::vector<uint8_t> once, twice;
  if (!BuildMapFileBytes(map, &once, &error)) std::abort();
  MapFileData again;
  if (ParseMapFile(once, "fuzz.ter", &again, &error) != kMapFileOk) std::abort();
  if (!BuildMapFileBytes(again, &twice, &error) || twice != once) std::abort();
  return 0;
}
