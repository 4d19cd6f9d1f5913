#pragma once
// A type table of one creature, written to a temporary folder for a
// benchmark's run and installed as the process's.
#include <filesystem>
#include <memory>
#include <string>

#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"

struct OneCreatureType {
  // The creature is CREATURE_001: type 1; its walking frames and footprint
  // come from the table's defaults.
  OneCreatureType(const std::string& folder, typedb::CreatureTypeDef c) {
    dir = std::filesystem::temp_directory_path() / folder;
    std::filesystem::create_directories(dir);
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.kindFlags = typedb::kComplexe << 2;
    w.Creature("CREATURE_001", c);
    w.Save(dir / "Creature.cfg");
    table = std::make_unique<CTypeTable>(dir / "Creature.cfg");
    table->Parse();
  }
  ~OneCreatureType() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  void Install() const {
    TypeTable_SetInstance(table.get());
    Footprint_Init(table.get());
    Pose_BuildFrameTable(table.get());
  }
  std::filesystem::path dir;
  std::unique_ptr<CTypeTable> table;
};
