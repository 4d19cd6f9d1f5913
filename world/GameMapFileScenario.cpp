// A map's briefing for the file chooser, read without loading the map: the
// scenario block the map holds, or the scenario file it names, and the
// message texts of the first player that has some.
#include <algorithm>

#include "ai/Scenario.h"
#include "data/DataFolders.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"

namespace {

ScenarioTextCollector& Collector() {
  static ScenarioTextCollector collector;
  return collector;
}

// A scenario named by a map is a bare file name inside "Scenario\": a name
// taken from a file never reaches another folder.
bool IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string::npos;
}

constexpr uintmax_t kMaxScenarioBytes = kScenarioMaxFileBytes;

bool ReadNamedScenario(const std::string& name, std::vector<uint8_t>* block) {
  if (!IsBareName(name)) return false;
  const auto path = platform::ResolvePath(GetInstallFolder(), "Scenario\\" + name);
  std::error_code ec;
  if (!path || !platform::FileExists(*path) || std::filesystem::file_size(*path, ec) > kMaxScenarioBytes || ec)
    return false;
  return platform::ReadWholeFile(*path, *block);
}

}  // namespace

void SetScenarioTextCollector(ScenarioTextCollector collector) { Collector() = std::move(collector); }

std::string CollectScenarioTexts(const std::vector<uint8_t>& block, int player) {
  if (block.empty()) return {};
  return Collector() ? Collector()(block, player) : Scenario_CollectBlockTexts(block, player);
}

std::string LoadMapScenario(const std::filesystem::path& path) {
  const std::string blank = " ";
  MapFileData map;
  std::string error;
  if (ReadMapFile(path, &map, &error) != kMapFileOk) return blank;
  std::vector<uint8_t> block;
  if (map.triggers)
    block = *map.triggers;
  else if (map.scenarioFolder.empty() && !ReadNamedScenario(map.scenarioName, &block))
    return blank;
  if (block.empty()) return blank;
  for (int player = 0; player < 16; ++player) {
    std::string text = CollectScenarioTexts(block, player);
    if (text.empty()) continue;
    std::replace(text.begin(), text.end(), '|', '\n');
    return text;
  }
  return blank;
}
