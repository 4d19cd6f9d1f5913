#pragma once
// The sample install made current while the sample maps are built in code.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "tools/sample/SampleCatalog.h"
#include "world/GameMap.h"
#include "world/MapFile.h"

namespace sample {

// The sample install made current for the worlds: folder, type table,
// footprints, pose frames and archives; put back as they were afterwards.
class InstallScope {
 public:
  explicit InstallScope(const std::filesystem::path& root) : previousFolder_(GetInstallFolder()) {
    types_ = LoadSampleTypeTable(root);
    if (!types_) return;
    previousTypes_ = TypeTable_Instance();
    TypeTable_SetInstance(types_.get());
    Footprint_Init(types_.get());
    Pose_BuildFrameTable(types_.get());
    SetInstallFolder(root.string() + "/");
    ok_ = ArchiveSet_Create() == 1;
  }
  ~InstallScope() {
    if (!types_) return;
    ArchiveSet_Destroy();
    SetInstallFolder(previousFolder_);
    Pose_FreeFrameTable();
    Footprint_Free();
    TypeTable_SetInstance(previousTypes_);
  }
  InstallScope(const InstallScope&) = delete;
  InstallScope& operator=(const InstallScope&) = delete;
  bool Ok() const { return ok_; }

 private:
  std::string previousFolder_;
  std::unique_ptr<CTypeTable> types_;
  CTypeTable* previousTypes_ = nullptr;
  bool ok_ = false;
};

// A world built in code counts its clans' housing as loading will.
inline void CountBuiltHousing(CGameMap& world) {
  for (int i = 0; i < CGameMap::kClanSlots; ++i)
    if (world.GetClan(i)) world.CountHousing(i, false);
}

// Saves a world built in code as a map: the save's extension, which makes a
// file a saved game, is left out, and the file must read back.
inline bool SaveBuiltMap(CGameMap& world, const std::filesystem::path& path) {
  CountBuiltHousing(world);
  if (const int saved = world.SaveMap(path.string().c_str()); saved != kMapFileOk) {
    std::fprintf(stderr, "sample maps: cannot save %s (%d)\n", path.c_str(), saved);
    return false;
  }
  MapFileData data;
  std::string error;
  if (ReadMapFile(path, &data, &error) != kMapFileOk) {
    std::fprintf(stderr, "sample maps: %s\n", error.c_str());
    return false;
  }
  data.extension.reset();
  if (WriteMapFile(path, data, &error) != kMapFileOk) {
    std::fprintf(stderr, "sample maps: %s\n", error.c_str());
    return false;
  }
  CGameMap loaded(path.string().c_str(), 0, nullptr, nullptr);
  if (!loaded.LoadError().empty()) {
    std::fprintf(stderr, "sample maps: %s does not read back: %s\n", path.c_str(), loaded.LoadError().c_str());
    return false;
  }
  return true;
}

}  // namespace sample
