// A map's scenario: the trigger file it names is read into the program's
// trigger block, and its message texts become the objectives text. Clans
// without members have their scenario statistics reset.
#include <filesystem>
#include <optional>

#include "ai/Scenario.h"
#include "data/DataFolders.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "world/GameMap.h"

namespace {
constexpr size_t kMaxNameLength = 255;
// Twice the file is allocated, as saved games have always stored it.
constexpr uintmax_t kMaxScenarioBytes = kScenarioMaxFileBytes;

// A name taken from a map names one file: no folder, no way out of it.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameLength && name != "." && name != ".." &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

// The map's scenario folder may have several levels, each a plain name.
bool IsPlainFolder(const std::string& folder) {
  if (folder.size() > kMaxNameLength) return false;
  size_t start = 0;
  while (start <= folder.size()) {
    const size_t end = folder.find_first_of("/\\", start);
    const std::string_view part =
        std::string_view(folder).substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!IsPlainName(part)) return false;
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return true;
}

// The path below the install folder, or none for a name or folder that
// would leave it.
std::optional<std::string> ScenarioTail(const std::string& folder, const std::string& name) {
  if (!IsPlainName(name)) return std::nullopt;
  if (folder.empty()) return "Scenario\\" + name;
  if (!IsPlainFolder(folder)) return std::nullopt;
  return folder + "\\" + name;
}

// The file's bytes in a block of twice its length; none when it cannot be
// read. The size is checked before anything is allocated.
std::optional<std::vector<uint8_t>> ReadTriggerFile(const std::string& tail) {
  const auto path = platform::ResolvePath(GetInstallFolder(), tail);
  if (!path || !platform::FileExists(*path)) return std::nullopt;
  std::error_code ec;
  const uintmax_t length = std::filesystem::file_size(*path, ec);
  if (ec || length > kMaxScenarioBytes) return std::nullopt;
  platform::File file;
  if (!file.Open(*path, platform::FileMode::Read)) return std::nullopt;
  std::vector<uint8_t> block(static_cast<size_t>(length) * 2, 0);
  if (length > 0 && file.Read(block.data(), static_cast<size_t>(length)) != static_cast<int64_t>(length))
    return std::nullopt;
  return block;
}
}  // namespace

std::string CGameMap::BuildScenarioPath(const std::string& name) const {
  const auto tail = ScenarioTail(fileState_.scenarioFolder, name);
  return tail ? GetInstallFolder() + *tail : std::string();
}

int CGameMap::LoadScenario() {
  objectivesText_.clear();
  // A bad block is a missing file: the game ends on the message naming the
  // file and the fault.
  auto refuse = [this](const std::string& message) {
    worldMessage_ = message;
    FreeTriggerBlock();
    triggerSize_ = 0;
    // Cell 49 of player 0 ends the game with the message.
    MarkChange(0, 49);
    return -1;
  };
  auto collect = [this] {
    int human = -1;
    for (int c = 0; c < 32 && human < 0; ++c)
      if (const CClan* clan = GetClan(c); clan && clan->kind == 0) human = c;
    objectivesText_ = SeamCollectScenarioTexts(human);
  };
  // A saved game carries its own triggers: they are bound as saved.
  if (fileState_.triggersFromFile && fileState_.triggers) {
    triggerSize_ = static_cast<uint32_t>(fileState_.triggers->size());
    if (std::string fault = SeamBindScenario(*fileState_.triggers); !fault.empty())
      return refuse(mapFileName_ + ": scenario block: " + fault);
    collect();
    scenario_.MarkFiredLevelEnds(*this);
    return 1;
  }
  const std::string& name = fileState_.scenarioName;
  if (name.empty()) return 0;
  const auto tail = ScenarioTail(fileState_.scenarioFolder, name);
  std::optional<std::vector<uint8_t>> block;
  if (tail) block = ReadTriggerFile(*tail);
  const std::string path = BuildScenarioPath(name);
  if (!block) return refuse("Can't open file " + (path.empty() ? name : path));
  triggerSize_ = static_cast<uint32_t>(block->size());
  if (std::string fault = SeamBindScenario(std::move(*block)); !fault.empty()) return refuse(path + ": " + fault);
  collect();
  return 1;
}

void CGameMap::ResetClanStatistics(int index) {
  const CClan* clan = GetClan(index);
  if (clan && clan->allMembers.Count() > 0) return;
  for (int s = 20; s <= 40; ++s) Scenario_NotifyEvent(*this, -1, 2, index, s, 0);
  for (int s = 2; s <= 6; ++s) Scenario_NotifyEvent(*this, -1, 2, index, s, 0);
  Scenario_NotifyEvent(*this, index, 4, index, 7, 0);
  Scenario_NotifyEvent(*this, index, 9, index, 0, 0);
}

void CGameMap::ResetAllClanStatistics() {
  for (int c = 0; c < 16; ++c) ResetClanStatistics(c);
}
