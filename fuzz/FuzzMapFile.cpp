// Map files of fuzzed bytes: the reader must refuse or accept without
// reading out of bounds, and whatever it accepts must write back and read
// again to the same bytes. Then the world loads the file over a small
// install of the sample types: a refused load leaves the world as it was
// constructed, an accepted one gives a world that hashes and saves.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"
#include "platform/File.h"
#include "tools/sample/SampleCatalog.h"
#include "world/GameMap.h"
#include "world/MapFile.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

namespace {

std::filesystem::path InstallFolder() {
  return std::filesystem::temp_directory_path() / ("orlo-fuzz-install-" + fuzztemp::ProcessTag());
}

void RemoveInstall() {
  std::error_code ec;
  std::filesystem::remove_all(InstallFolder(), ec);
}

// The sample type database and tile tables, without archives: objects
// load without pictures, as on an install whose art is missing.
bool MakeInstall() {
  const auto root = InstallFolder();
  std::filesystem::create_directories(root / "System");
  std::atexit(RemoveInstall);
  if (!platform::WriteWholeFile(root / "System" / "Creature.cfg", sample::BuildSampleCreatureCfg()) ||
      !TileTypeTable_Write((root / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                           TileFrame_StandardTable(1)))
    return false;
  static std::unique_ptr<CTypeTable> types = sample::LoadSampleTypeTable(root);
  if (!types) return false;
  TypeTable_SetInstance(types.get());
  Footprint_Init(types.get());
  Pose_BuildFrameTable(types.get());
  SetInstallFolder(root.string() + "/");
  return true;
}

void LoadIntoWorld(const uint8_t* data, size_t size) {
  fuzztemp::ScopedFile file("mapfile", data, size);
  if (!file.Written()) return;
  CGameMap world(32, 32, 0, nullptr, nullptr, 1);
  const uint32_t constructed = world.ComputeStateHash();
  const int code = world.LoadMap(file.Path().string().c_str());
  if (code != kMapFileOk) {
    if (world.LoadError().empty() || world.ComputeStateHash() != constructed) std::abort();
    return;
  }
  (void)world.ComputeStateHash();
  fuzztemp::ScopedFile saved("mapfile-saved", nullptr, 0);
  const int save = world.SaveMap(saved.Path().string().c_str());
  if (save != kMapFileOk && save != kMapFileCannotSave) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzzquiet::Install();
  if (!MakeInstall()) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  MapFileData map;
  std::string error;
  if (ParseMapFile(std::span<const uint8_t>(data, size), "fuzz.ter", &map, &error) != kMapFileOk) {
    if (error.empty()) std::abort();  // every refusal says why
    LoadIntoWorld(data, size);
    return 0;
  }
  std::vector<uint8_t> once, twice;
  if (!BuildMapFileBytes(map, &once, &error)) std::abort();
  MapFileData again;
  if (ParseMapFile(once, "fuzz.ter", &again, &error) != kMapFileOk) std::abort();
  if (!BuildMapFileBytes(again, &twice, &error) || twice != once) std::abort();
  LoadIntoWorld(data, size);
  return 0;
}
