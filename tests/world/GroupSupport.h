/*
 * Gives group tests a small creature type table of their own. The constructor writes a
 * configuration into a temporary directory, parses it, makes the result the global type table and
 * builds the footprint and pose tables from it. The destructor frees those two and reinstates the
 * previous table, so an instance has to outlive the objects created from its types.
 */
#pragma once
// Creature types whose tags put them in linked categories, for group tests.
#include <memory>
#include <string>
#include <utility>

#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "tests/support/TempDir.h"

namespace grouptest {

// Creature types 1-4 tagged fighter, archer, caster and worker (linked
// categories 1, 2, 0 and none).
enum Type { kFighter = 1, kArcher = 2, kCaster = 3, kWorker = 4 };

class CategoryTypes {
 public:
  CategoryTypes() {
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    const std::pair<const char*, int> kinds[] = {{"Fighter", 1}, {"Archer", 4}, {"Caster", 17}, {"Worker", 0}};
    int n = 1;
    // The order of kinds must match the Type enum: n starts at 1, so Fighter becomes CREATURE_001,
    // the number of kFighter.
    for (auto [name, ai] : kinds) {
      typedb::CreatureTypeDef c;
      c.name = name;
      c.root = std::string(name).substr(0, 2);
      c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
      c.size = 1;
      c.speed = 1;
      c.kindFlags = typedb::kComplexe << 2;
      c.ai = static_cast<uint8_t>(ai);
      w.Creature("CREATURE_00" + std::to_string(n++), c);
    }
    w.Save(dir_.path() / "Creature.cfg");
    table_ = std::make_unique<CTypeTable>(dir_.path() / "Creature.cfg");
    table_->Parse();
    // Read before the swap, since the destructor needs it to undo the change.
    previous_ = TypeTable_Instance();
    TypeTable_SetInstance(table_.get());
    Footprint_Init(table_.get());
    Pose_BuildFrameTable(table_.get());
  }
  ~CategoryTypes() {
    Footprint_Free();
    Pose_FreeFrameTable();
    TypeTable_SetInstance(previous_);
  }

 private:
  testsupport::TempDir dir_;
  std::unique_ptr<CTypeTable> table_;
  CTypeTable* previous_ = nullptr;
};

}  // namespace grouptest
