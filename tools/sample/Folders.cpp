// First step: the install folder's sub-folders, and the settings an
// installer leaves behind so the game and the editor find this install.
#include <cstdio>
#include <filesystem>
#include <string>

#include "net/PlayLink.h"
#include "platform/Settings.h"
#include "tools/sample/SampleStep.h"

namespace sample {

namespace {

// Folders the game and the editor read from or write to.
// Custom\ holds custom maps and saved games; Campagne\ the campaign maps.
constexpr const char* kFolders[] = {"System", "Scenario", "Custom", "Campagne", "ZQS"};

// Names the install registers; fixed so every install of this build agrees.
constexpr const char* kSemaphoreName = "ORLO_1_00_SINGLE_INSTANCE";
constexpr const char* kApplicationGuid = "{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C}";
constexpr uint32_t kSetupTypeFull = 1;

bool MakeFolders(const SampleContext& ctx) {
  for (const char* name : kFolders) {
    std::error_code ec;
    std::filesystem::create_directories(ctx.root / name, ec);
    if (ec) {
      std::fprintf(stderr, "cannot create %s: %s\n", (ctx.root / name).c_str(), ec.message().c_str());
      return false;
    }
  }
  return true;
}

// Network play: where sessions are looked for (the LAN broadcast) and the
// game's TCP port (0: any free one), as the game assumes without them, so
// a player sees what to change.
bool RegisterNetwork() {
  const PlayLinkSettings defaults;
  return platform::Registry::SetString(platform::kGameKey, "NetDiscoveryAddress", defaults.discoveryAddress) &&
         platform::Registry::SetString(platform::kGameKey, "NetDiscoveryPort",
                                       std::to_string(defaults.discoveryPort)) &&
         platform::Registry::SetString(platform::kGameKey, "NetGamePort", std::to_string(defaults.gamePort));
}

bool Register(const SampleContext& ctx) {
  // The folder is stored without a trailing separator: readers add their own.
  const std::string folder = ctx.root.string();
  bool ok = platform::Registry::SetString(platform::kGameKey, "Semaphore", kSemaphoreName) &&
            platform::Registry::SetDword(platform::kGameKey, "SetupType", kSetupTypeFull) &&
            platform::Registry::SetString(platform::kGameKey, "GUID", kApplicationGuid) &&
            platform::Registry::SetString(platform::kAppPathKey, "Path", folder) &&
            platform::WriteProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", folder) && RegisterNetwork();
  if (!ok) {
    std::fprintf(stderr, "cannot write the settings in %s\n", platform::ConfigDirectory().c_str());
    return false;
  }
  std::printf("  registered %s (settings in %s)\n", folder.c_str(), platform::ConfigDirectory().c_str());
  return true;
}

const SampleStepRegistrar kFoldersStep("folders and registration", kOrderFolders,
                                       [](const SampleContext& ctx) { return MakeFolders(ctx) && Register(ctx); });

}  // namespace

}  // namespace sample
