#pragma once
// A world test on an install of its own: a temporary folder made the install
// folder, holding the standard tile tables and a type table the test writes
// (no art). The type table is the process's while the fixture lives (one at
// a time: no other install beside it); the test's world must go before it.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "data/CreatureCfgWriter.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/support/TempDir.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"

namespace worldtest {

class OwnInstallTest : public ::testing::Test {
 protected:
  // The folder and its tile tables, made the install folder.
  void OpenInstall() {
    CGameMap::ResetStubCalls();
    std::filesystem::create_directories(dir.path() / "System");
    TileTypeTable_Write((dir.path() / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                        TileFrame_StandardTable(1));
    previousFolder = GetInstallFolder();
    SetInstallFolder(dir.path().string() + "/");
    previousTypes = TypeTable_Instance();
  }
  // Gives back what the install took; after the world is gone.
  void CloseInstall() {
    Footprint_Free();
    Pose_FreeFrameTable();
    TypeTable_SetInstance(previousTypes);
    types.reset();
    SetInstallFolder(previousFolder);
  }
  // Writes the type table the writer holds (with two clan emblems), reads
  // it and makes it the process's, with its footprints and frame counts.
  void LoadTypes(CCreatureCfgWriter& w) {
    static const std::string kEmblems[4] = {"Emb1.wsk", "Emb1s.wsk", "Emb2.wsk", "Emb2s.wsk"};
    w.Emblems(kEmblems);
    const auto path = dir.path() / "System" / "Creature.cfg";
    w.Save(path);
    types = std::make_unique<CTypeTable>(path);
    types->Parse();
    TypeTable_SetInstance(types.get());
    Footprint_Init(types.get());
    Pose_BuildFrameTable(types.get());
  }
  // A creature of size 1 that stands and moves, of the kind (creature kind
  // bits of its flags).
  static typedb::CreatureTypeDef Creature(const char* name, const char* root, int kind) {
    typedb::CreatureTypeDef c;
    c.name = name;
    c.root = root;
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.actions[1] = {"CREA\\", "ST"};
    c.actions[2] = {"CREA\\", "MV"};
    c.size = 1;
    c.speed = 1;
    c.kindFlags = uint8_t(kind << 2);
    c.height = 20;
    return c;
  }
  const CTypeTable& Types() const { return *types; }

  testsupport::TempDir dir;
  std::string previousFolder;
  CTypeTable* previousTypes = nullptr;
  std::unique_ptr<CTypeTable> types;
};

}  // namespace worldtest
