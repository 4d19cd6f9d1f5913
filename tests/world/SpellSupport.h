#pragma once
// Spells on a small world: an install of our own (the standard tile tables
// and a type table: a caster holding a magic and an anti-magic item, weak,
// normal and strong creatures, a raised-dead type 22, a building and an oak
// that is a source of forest magic; no art), a spell table written from
// text, and two hostile clans.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/SpellTable.h"
#include "platform/File.h"
#include "tests/world/InstallSupport.h"
#include "world/GameMap.h"
#include "world/SpellObject.h"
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

class SpellWorld : public worldtest::OwnInstallTest {
 protected:
  static constexpr int kMage = 1, kWeak = 2, kStrong = 3, kBig = 4, kRaised = 22;
  static constexpr int kBuilding = 106, kTree = 455;
  static constexpr int kPlayer = 0, kEnemy = 1;

  void SetUp() override {
    OpenInstall();
    WriteTypes();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, session);
  }
  void TearDown() override {
    world.reset();
    spells.reset();
    CloseInstall();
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

  // Set before SetUp for a network game (peeks of the generator then do
  // not draw).
  IWorldSession* session = nullptr;
  std::unique_ptr<CSpellTable> spells;
  std::unique_ptr<CGameMap> world;

 private:
  // A complex creature of the size and creature category.
  static typedb::CreatureTypeDef Creature(const char* name, const char* root, int size, int category) {
    typedb::CreatureTypeDef c = OwnInstallTest::Creature(name, root, typedb::kComplexe);
    c.size = uint8_t(size);
    c.category = uint8_t(category);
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
    LoadTypes(w);
  }
};

}  // namespace spelltest
