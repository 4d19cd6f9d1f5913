#pragma once
// The sample install made current while the sample maps are built in code.

#include <filesystem>
#include <memory>
#include <string>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "tools/sample/SampleCatalog.h"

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

}  // namespace sample
