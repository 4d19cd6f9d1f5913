#pragma once
// Spells on a small world: an install of our own (the standard tile tables
// and a type table: a caster holding a magic and an anti-magic item, weak,
// normal and strong creatures, a raised-dead type 22, a building and an oak
// that is a source of forest magic; no art), a spell table written from
// text, and two hostile clans. The type table is the process's while the
// fixture lives (one at a time: no world install beside it).
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "data/CreatureCfgWriter.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "world/GameMap.h"
#include "world/SpellObject.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"
#include "world/WorldBuilder.h"

namespace spelltest {

// Peers of a network game: this machine hosts and plays every clan.
struct Peers : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};

// A frame count written in the animation's name: "A3.WSK" has 3 frames.
inline int NameFrames(int, const std::string& name) {
  int n = 0;
  for (size_t i = 2; i < name.size() && name[i] != '.'; ++i)
    if (std::isdigit(static_cast<unsigned char>(name[i]))) n = 10 * n + (name[i] - '0');
  return n;
}

// A spell table from the blocks' text (without the header line).
inline std::unique_ptr<CSpellTable> MakeSpellTable(const std::filesystem::path& dir, const std::string& body) {
  SpellTable_SetFrameCounter(NameFrames);
  const auto path = dir / "ScriptMagie.cfg";
  platform::WriteWholeFile(path, "CREATION_DES_CREATURES\n" + body);
  auto table = std::make_unique<CSpellTable>(path);
  SpellTable_SetFrameCounter(nullptr);
  return table;
}

// The move marker the selection orders leave at a point (spell 750).
inline std::string MarkerSpell() {
  return "TYPE: MARKMOVE NOM: Marker RACINE: - TYPE_JET: SUR_CIBLE CIBLES: TERRAIN DUREE_SORT: 1 MANA: 0\n"
         "MAX_MANA: 255\n";
}

// Objects of the spell's list (clan slot 115), in list order.
inline std::vector<CGameObject*> SpellObjects(const CGameMap& world, int slot = 115) {
  std::vector<CGameObject*> out;
  if (const CClan* c = world.GetClan(slot))
    for (ClanListNode* n = c->allMembers.Head(); n; n = n->next)
      if (n->object) out.push_back(n->object);
  return out;
}

class SpellWorld : public ::testing::Test {
 protected:
  static constexpr int kMage = 1, kWeak = 2, kStrong = 3, kBig = 4, kRaised = 22;
  static constexpr int kBuilding = 106, kTree = 455;
  static constexpr int kPlayer = 0, kEnemy = 1;

  void SetUp() override {
    CGameMap::ResetStubCalls();
    std::filesystem::create_directories(dir.path() / "System");
    TileTypeTable_Write((dir.path() / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                        TileFrame_StandardTable(1));
    previousFolder = GetInstallFolder();
    SetInstallFolder(dir.path().string() + "/");
    previousTypes = TypeTable_Instance();
    WriteTypes();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, session);
  }
  void TearDown() override {
    world.reset();
    spells.reset();
    Footprint_Free();
    Pose_FreeFrameTable();
    TypeTable_SetInstance(previousTypes);
    types.reset();
    SetInstallFolder(previousFolder);
  }

  // Loads the spells (blocks, power list and limits) into the world.
  void Spells(const std::string& body) {
    spells = MakeSpellTable(dir.path(), body);
    world->SetSpellTable(spells.get());
  }

  // A creature of the clan, standing at (x, y) facing pose 1.
  CGameObject* Put(int type, int x, int y, int clan) {
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, 1, clan);
    EXPECT_NE(o, nullptr);
    return o;
  }
  // Clans 0 and 1 hostile both ways.
  void MakeHostile() {
    for (auto [a, b] : {std::pair{kPlayer, kEnemy}, std::pair{kEnemy, kPlayer}})
      if (CClan* c = world->GetClan(a); c && c->relations) c->relations->At(b)->hostility = 1.0f;
  }
  // One spell frame.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) world->StepSpells();
  }
  const CTypeTable& Types() const { return *types; }

  // Set before SetUp for a network game (peeks of the generator then do
  // not draw).
  IWorldSession* session = nullptr;
  testsupport::TempDir dir;
  std::string previousFolder;
  CTypeTable* previousTypes = nullptr;
  std::unique_ptr<CTypeTable> types;
  std::unique_ptr<CSpellTable> spells;
  std::unique_ptr<CGameMap> world;

 private:
  static typedb::CreatureTypeDef Creature(const char* name, const char* root, int size, int category) {
    typedb::CreatureTypeDef c;
    c.name = name;
    c.root = root;
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.actions[1] = {"CREA\\", "ST"};
    c.actions[2] = {"CREA\\", "MV"};
    c.size = uint8_t(size);
    c.speed = 1;
    c.kindFlags = uint8_t(typedb::kComplexe << 2);
    c.category = uint8_t(category);
    c.height = 20;
    return c;
  }
  static typedb::ObjectTypeDef Building() {
    typedb::ObjectTypeDef o;
    o.name = "BATIS\\ATELIER.WSK";
    o.root = "AT";
    o.size = 2;
    typedb::CycleStep step;
    step.frame = 1;
    o.steps = {step};
    o.stepCount = 1;
    return o;
  }
  // An oak: a source of forest magic.
  static typedb::ObjectTypeDef Tree() {
    typedb::ObjectTypeDef o;
    o.name = "ARBRES\\CHENE.WSK";
    o.root = "CH";
    o.size = 1;
    typedb::CycleStep step;
    step.frame = 1;
    o.steps = {step};
    o.stepCount = 1;
    o.steps[0].flags = typedb::kStepCollision;
    o.magicTerrain = 2;
    return o;
  }
  void WriteTypes() {
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    typedb::CreatureTypeDef mage = Creature("Mage", "PA", 1, 1);
    mage.inventory[1] = 1;  // the staff: magic
    mage.inventory[3] = 3;  // the amulet: anti-magic
    w.Creature("CREATURE_001", mage);
    w.Creature("CREATURE_002", Creature("Scout", "EC", 1, 2));
    w.Creature("CREATURE_003", Creature("Runner", "CO", 1, 3));
    w.Creature("CREATURE_004", Creature("Bear", "OU", 2, 1));
    w.Creature("CREATURE_022", Creature("Risen", "CO", 1, 1));
    w.Object("VATELIER", Building());
    w.Object("CHENE", Tree());
    typedb::ItemKindDef staff, amulet;
    staff.category = typedb::kMagie;
    amulet.category = typedb::kAmagie;
    w.ItemTypes({{1, staff}, {3, amulet}});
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
};

}  // namespace spelltest
