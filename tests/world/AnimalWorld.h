/*
 * Gives a test its own temporary install folder and points the process-wide type table,
 * footprints, pose frames and install folder at it. The constructor fills `rows` with quiet
 * species; a test edits these through RowOf, and MakeWorld then writes them to the tuning file,
 * constructs the world that reads it and paints the terrain. Place puts animals on the finished
 * map. The destructor puts the old table and folder back, so worlds belong inside the lifetime of
 * the AnimalTypes that made them.
 */
#pragma once
// Wild animals on a small world: a type table with a walker and one species
// of every animal kind, System\Animaux.cfg written by our writer, and a
// world of heath with deep sea from a tile column on.
#include <filesystem>
#include <memory>
#include <vector>

#include "data/AnimalCfg.h"
#include "data/CreatureCfgWriter.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace testsupport {

class AnimalTypes {
 public:
  // kDeer2 is of the same kind as kDeer but has the highest number, so an order by kind (2, 7, 3,
  // ...) differs from an order by number.
  static constexpr int kWalker = 1, kDeer = 2, kWolf = 3, kShark = 4, kSerpent = 5, kFish = 6, kDeer2 = 7;
  static constexpr int kWildClan = 132;

  AnimalTypes() {
    using namespace typedb;
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    w.Creature(CTypeTable::TypeNameOf(kWalker), Creature("Walker", "WK", kComplexe));
    w.Creature(CTypeTable::TypeNameOf(kDeer), Creature("Deer", "DE", kSauvage));
    w.Creature(CTypeTable::TypeNameOf(kWolf), Creature("Wolf", "WO", kSauvageCombatant));
    w.Creature(CTypeTable::TypeNameOf(kShark), Creature("Shark", "SH", kSauvageCombatant));
    w.Creature(CTypeTable::TypeNameOf(kSerpent), Creature("Serpent", "SE", kSauvageCombatant));
    w.Creature(CTypeTable::TypeNameOf(kFish), Creature("Fish", "FI", kMarine));
    w.Creature(CTypeTable::TypeNameOf(kDeer2), Creature("Elk", "EL", kSauvage));
    // The folder has to exist before the files below are written into it.
    std::filesystem::create_directories(dir_.path() / "System");
    const auto path = dir_.path() / "System" / "Creature.cfg";
    w.Save(path);
    table_ = std::make_unique<CTypeTable>(path);
    table_->Parse();
    // Kept before the new table is installed, for the destructor to put back. The footprints and
    // pose frames are built from the parsed table, so they come after Parse.
    previous_ = TypeTable_Instance();
    TypeTable_SetInstance(table_.get());
    Footprint_Init(table_.get());
    Pose_BuildFrameTable(table_.get());
    TileTypeTable_Write((dir_.path() / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                        TileFrame_StandardTable(1));
    previousFolder_ = GetInstallFolder();
    SetInstallFolder(dir_.path().string() + "/");
    // Defaults: quiet animals; each test tunes what it looks at.
    for (int t : {kDeer, kWolf, kShark, kSerpent, kFish, kDeer2}) {
      animalcfg::Row r = animalcfg::DefaultRow(t);
      r[animalcfg::kMoveFrequency] = r[animalcfg::kMealFrequency] = r[animalcfg::kAttackFrequency] = 0;
      r[animalcfg::kDiveFrequency] = 0;
      r[animalcfg::kTerrain] = 2;  // heath
      // Sea species swap the heath bit for the deep sea bit; they do not get both.
      if (t == kShark || t == kSerpent || t == kFish) r[animalcfg::kTerrain] = 64;
      if (t == kShark) r[animalcfg::kAttackKind] = 1;
      if (t == kSerpent) r[animalcfg::kAttackKind] = 2;
      rows.push_back(r);
    }
  }
  // The body runs before the members are destroyed, so `table_` still exists while the footprints
  // and pose frames are freed and the global pointer is moved off it.
  ~AnimalTypes() {
    SetInstallFolder(previousFolder_);
    Footprint_Free();
    Pose_FreeFrameTable();
    TypeTable_SetInstance(previous_);
  }
  // A copy would undo the same global setup a second time.
  AnimalTypes(const AnimalTypes&) = delete;
  AnimalTypes& operator=(const AnimalTypes&) = delete;

  // The result refers into `rows`, so edits go into the next WriteConfig; adding rows may
  // invalidate it.
  animalcfg::Row& RowOf(int type) {
    for (auto& r : rows)
      if (r[animalcfg::kType] == type) return r;
    // Reached for a type without a row, such as kWalker: the caller then gets the deer's row.
    return rows.front();
  }
  void WriteConfig() const {
    // Every species gets the same name in the file; the rows are told apart by their type number.
    WriteConfigText(animalcfg::Write(rows, [](int) { return std::string("Beast"); }));
  }
  void WriteConfigText(const std::string& text) const {
    platform::WriteWholeFile(dir_.path() / "System" / "Animaux.cfg", text);
  }
  const std::filesystem::path& Root() const { return dir_.path(); }

  // A heath world (map units) with deep sea from tile column `seaColumn` on
  // (-1: none), or left of it; the tuning file is written first.
  std::unique_ptr<CGameMap> MakeWorld(int width, int height, int seaColumn, uint32_t seed = 7,
                                      bool seaLeft = false) const {
    // Has to come before the constructor below, which reads the file.
    WriteConfig();
    auto world = std::make_unique<CGameMap>(width, height, 0, nullptr, nullptr, seed);
    static const TileTypeTableBytes summer = TileFrame_StandardTable(0);
    world->SetTileTypeTable(summer);
    // A tile is 4 x 4 map units, so a 64 x 64 world has 16 x 16 tiles.
    for (int ty = 0; ty < height / 4; ++ty)
      for (int tx = 0; tx < width / 4; ++tx) {
        // With seaColumn 8 the sea starts at x = 32, or with seaLeft fills columns 0 to 7. A
        // negative column gives heath everywhere, whatever seaLeft says.
        const bool sea = seaColumn >= 0 && (seaLeft ? tx < seaColumn : tx >= seaColumn);
        world->SetTileWord(tx, ty, uint32_t(TileType_Plain(sea ? kGroupDeepSea : kGroupHeath, 0)));
      }
    // Zones come from the painted ground, so this follows the last tile.
    world->BuildZones();
    return world;
  }

  static CGameObject* Place(CGameMap& world, int type, int x, int y, int direction = 0, int clan = kWildClan) {
    // Directions count from 0 here but are handed on one higher: direction 0 goes in as 1.
    return CWorldBuilder(world).Place(type, x, y, direction + 1, clan);
  }

  std::vector<animalcfg::Row> rows;

 private:
  static typedb::CreatureTypeDef Creature(const char* name, const char* root, int kind) {
    typedb::CreatureTypeDef c;
    c.name = name;
    c.root = root;
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.size = 1;
    c.speed = 1;
    // The kind sits above the two lowest bits, which stay 0.
    c.kindFlags = uint8_t(kind << 2);
    return c;
  }

  // Members are destroyed in reverse order, so the table goes before the folder it was read from.
  TempDir dir_;
  std::unique_ptr<CTypeTable> table_;
  CTypeTable* previous_ = nullptr;
  std::string previousFolder_;
};

}  // namespace testsupport
