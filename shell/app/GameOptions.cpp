// The options file: seven keys of section "CONFIG". It is written to the
// config folder (install folders may be read-only) and read from there,
// else from the install's own copy.
#include "shell/GameOptions.h"

#include <algorithm>
#include <climits>
#include <string>

#include "data/DataFolders.h"
#include "data/Parser.h"
#include "platform/IniFile.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

namespace {
constexpr const char* kSection = "CONFIG";
constexpr const char* kFileName = "Orlo.ini";
constexpr int32_t kMissing = -1;
}  // namespace

const std::array<OptionKey, 7>& OptionKeys() {
  // Values are meant to lie in 0-255; a hand-edited 300 would make the
  // frame period negative and stop every frame, so reads are clamped.
  static const std::array<OptionKey, 7> keys = {{
      {"SoundFX", &CGameOptions::soundFx, 0, 255},
      {"Music", &CGameOptions::music, 0, 255},
      {"Ambiance", &CGameOptions::ambiance, 0, 255},
      {"Stereo", &CGameOptions::stereo, 0, 1},
      {"Resolution", &CGameOptions::resolution, INT32_MIN, INT32_MAX},
      {"GameSpeed", &CGameOptions::gameSpeed, 0, 255},
      {"ScrollSpeed", &CGameOptions::scrollSpeed, 0, 255},
  }};
  return keys;
}

bool ReadOptions(CGameOptions& options, const std::filesystem::path& path) {
  data::CParser parser;
  if (!parser.Open(path)) return false;
  bool all = true;
  for (const OptionKey& key : OptionKeys()) {
    const int value = parser.GetInt(kSection, key.name, kMissing);
    // -1 is "missing" whether absent or stored.
    if (value == kMissing) {
      all = false;
      continue;
    }
    options.*key.field = std::clamp<int32_t>(value, key.low, key.high);
  }
  parser.Close();
  return all;
}

bool WriteOptions(const CGameOptions& options, const std::filesystem::path& path) {
  for (const OptionKey& key : OptionKeys())
    if (!platform::WritePrivateProfileString(path, kSection, key.name, std::to_string(options.*key.field)))
      return false;
  return true;
}

std::filesystem::path OptionsWritePath() { return platform::ConfigDirectory() / kFileName; }

std::filesystem::path OptionsReadPath() {
  std::filesystem::path own = OptionsWritePath();
  if (platform::FileExists(own)) return own;
  const std::string folder = GetInstallFolder();
  if (folder.empty()) return own;
  if (auto installed = platform::ResolvePath(folder, std::string("System\\") + kFileName)) return *installed;
  return own;
}
