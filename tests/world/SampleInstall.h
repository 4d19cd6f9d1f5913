/*
 * Gives a derived test the process-wide state a world reads, as SetUp parses the sample set's type
 * table, makes it current, builds the footprints and frame table from it and then opens the
 * archives, and TearDown takes these down in reverse and puts the saved folder and type table
 * back.
 */
#pragma once
// The sample install made current for a world, as a map start has it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "tests/support/SampleSet.h"

class SampleInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    set_ = testsupport::SampleSet();
    ASSERT_FALSE(set_.empty());
    types_ = std::make_unique<CTypeTable>(set_ / "System" / "Creature.cfg");
    ASSERT_TRUE(types_->HasStream());
    types_->Parse();
    previousTypes_ = TypeTable_Instance();
    TypeTable_SetInstance(types_.get());
    Footprint_Init(types_.get());
    Pose_BuildFrameTable(types_.get());
    previousFolder_ = GetInstallFolder();
    SetInstallFolder(set_.string() + "/");
    ArchiveSet_Create();
  }
  void TearDown() override {
    // Null when the sample set was empty: SetUp returned before it installed anything, so there is
    // nothing to undo.
    if (!types_) return;
    ArchiveSet_Destroy();
    SetInstallFolder(previousFolder_);
    Pose_FreeFrameTable();
    Footprint_Free();
    TypeTable_SetInstance(previousTypes_);
  }

  std::filesystem::path set_;
  std::unique_ptr<CTypeTable> types_;
  CTypeTable* previousTypes_ = nullptr;
  std::string previousFolder_;
};
