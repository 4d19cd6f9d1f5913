// A game saved while spells are under way: loaded, it goes on frame for
// frame as the game that was never saved, saves again to the same bytes,
// and damaged spell bytes are refused before anything is made.
#include <gtest/gtest.h>

#include <functional>

#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "tests/support/TerrainPicture.h"
#include "tests/world/SpellSupport.h"
#include "world/MapFile.h"
#include "world/SpellSave.h"

namespace {

using spelltest::SpellObjects;

const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Arrow RACINE: - TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE TYPE_COL: SUBLIFE VITESSE: 100
  ANIM_FIN: E3.wsk DUREE_SORT: 1 TIRAGES: 1 DEGATS: 0 CIBLES: PERSONNES NO_MAGICIEN MANA: 0
TYPE: PROJECTILE_002 NOM: Lob RACINE: - TYPE_JET: CLOCHE TYPE_DEPL: CLOCHE VITESSE: 200 ANIM_FIN: F2.wsk
  DUREE_SORT: 1 CIBLES: TERRAIN MANA: 0
TYPE: PROJECTILE_003 NOM: Shadow RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: OMBRE DUREE_SORT: 30
  ANIM_DEB_COL: B2.wsk ANIM_FIN_COL: D4.wsk MODIF_CARAC: ARMURE -2 MELEE 3 DISTANCE 4 CIVIL 5 CIBLES: PERSONNES
  MANA: 10
TYPE: PROJECTILE_004 NOM: Control RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: CONTROLE DUREE_SORT: 40 MANA: 0
TYPE: PROJECTILE_005 NOM: Eye RACINE: - TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE VITESSE: 125 ANIM_FIN: F2.wsk
  DUREE_SORT: 1 CIBLES: TERRAIN PROPRIETES: VISION 2 MANA: 0
TYPE: ZONE NOM: Aura RACINE: - DUREE_SORT: INFINI MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_003 END_LISTE_SORT
ANIM_CONTRE: K4.wsk ANIM_MISS: M2.wsk MAX_MANA: 255 MIN_ADD_MANA: 2
)";

const std::vector<std::string> kIsland = {
    "~~~~~~~~~~~~~~~~", "~~..........~~~~", "~~..........~~~~", "~~..........~~~~",
    "~~..........~~~~", "~~..........~~~~", "~~..........~~~~", "~~..........~~~~",
    "~~..........~~~~", "~~..........~~~~", "~~..........~~~~", "~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
};

// The fog grid's viewer counts, tile by tile.
std::vector<uint32_t> Sight(const CGameMap& w) {
  std::vector<uint32_t> counts;
  for (int y = 0; y < w.GetTileRows(); ++y)
    for (int x = 0; x < w.GetTileColumns(); ++x) counts.push_back((w.GetTileWord(x, y) >> 16) & 0x7FFF);
  return counts;
}

std::vector<uint8_t> FileBytes(const std::filesystem::path& path) {
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(platform::ReadWholeFile(path, bytes)) << path;
  return bytes;
}

// Where the spell section's payload starts in a saved file, and its size.
std::pair<size_t, size_t> SpellSection(const std::vector<uint8_t>& f) {
  platform::ByteReader r(f.data(), f.size());
  const size_t offset = r.U32At(352), size = r.U32At(356);
  size_t at = offset + 4;  // past the block's version
  while (at + 8 <= offset + size) {
    const uint32_t tag = r.U32At(at), bytes = r.U32At(at + 4);
    if (tag == mapfile::kSpellSectionTag) return {at + 8, bytes};
    at += 8 + bytes;
  }
  return {0, 0};
}

class SpellSaveTest : public spelltest::SpellWorld {
 protected:
  void SetUp() override {
    SpellWorld::SetUp();
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, kIsland));
    world->BuildZones();
    Spells(kSpells);
    mage = Put(kMage, 14, 14, kPlayer);
    enemy = Put(kStrong, 30, 14, kEnemy);
    other = Put(kWeak, 30, 24, kEnemy);
    ASSERT_TRUE(mage && enemy && other);
    // The clans get their controllers as a loaded game gives them. (The
    // map file keeps no hostility: the clans stay at peace, which the
    // spells here do not ask about.)
    world->RebuildControllers(0);
    world->GetClan(kPlayer)->special = mage;
    world->GetClan(kPlayer)->mana = 200;
    CClan* enemies = world->GetClan(kEnemy);
    enemies->counterRank = 2;
    enemies->manaRate = 3;
    enemies->magicSwitches = {1, 0, 1, 0};
  }
  // Every kind of spell state under way: an arrow in flight, a lob on its
  // arc, a shadow and a control on their targets, the aura.
  void CastEverything() {
    ASSERT_EQ(world->CastSpell(701, mage, enemy, 0, 0, 0, 0), 2);
    ASSERT_EQ(world->CastSpell(702, mage, nullptr, 0, 0, 20, 30), 2);
    ASSERT_EQ(world->CastSpell(703, mage, enemy, 0, 0, 0, 0), 2);
    ASSERT_EQ(world->CastSpell(704, mage, other, 0, 0, 0, 0), 2);
    ASSERT_EQ(world->SpawnOrbitingSpellObjects(mage), 16);
  }
  std::unique_ptr<CGameMap> Load(const std::filesystem::path& path) {
    auto loaded = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr);
    loaded->SetSpellTable(spells.get());
    EXPECT_EQ(loaded->LoadMap(path.string().c_str()), kMapFileOk) << loaded->LoadError();
    return loaded;
  }
  std::filesystem::path Saved(const char* name) { return dir.path() / name; }

  CGameObject *mage = nullptr, *enemy = nullptr, *other = nullptr;
};

TEST_F(SpellSaveTest, ASaveMidSpellGoesOnAsTheGameThatWasNeverSaved) {
  CastEverything();
  for (int i = 0; i < 4; ++i) world->RunFrame();
  ASSERT_EQ(SpellObjects(*world).size(), 4u);
  EXPECT_EQ(other->clan, kPlayer);
  EXPECT_EQ(enemy->spellModifiers[0], -2);
  const auto first = Saved("MidSpell.ter");
  ASSERT_EQ(world->SaveMap(first.string().c_str()), kMapFileOk);
  auto loaded = Load(first);
  world->ReloadControllers();  // the controllers a load gives, on both
  EXPECT_EQ(loaded->ComputeStateHash(), world->ComputeStateHash());
  // Saved again at once: the same bytes.
  const auto second = Saved("Again.ter");
  ASSERT_EQ(loaded->SaveMap(second.string().c_str()), kMapFileOk);
  EXPECT_EQ(FileBytes(second), FileBytes(first));
  // Through the arrow's strike, the lob's fall, the shadow and the control
  // running out: frame for frame alike.
  for (int frame = 1; frame <= 90; ++frame) {
    world->RunFrame();
    loaded->RunFrame();
    ASSERT_EQ(loaded->ComputeStateHash(), world->ComputeStateHash()) << "frame " << frame;
  }
  EXPECT_EQ(SpellObjects(*loaded).size(), 0u);
  EXPECT_EQ(SpellObjects(*loaded, 116).size(), 16u);
  const CGameObject* given = loaded->GetObjectById(other->id);
  ASSERT_NE(given, nullptr);
  EXPECT_EQ(given->clan, kEnemy) << "the control ran out and gave it back";
}

// Once its spells have ended the spells' clan stays, empty: a save made
// then loads with it and writes the same bytes again.
TEST_F(SpellSaveTest, ASaveAfterTheSpellsEndedKeepsTheirEmptyClan) {
  ASSERT_EQ(world->CastSpell(701, mage, enemy, 0, 0, 0, 0), 2);
  for (int i = 0; i < 60 && !SpellObjects(*world).empty(); ++i) world->RunFrame();
  ASSERT_TRUE(SpellObjects(*world).empty());
  ASSERT_NE(world->GetClan(115), nullptr);
  const auto first = Saved("Ended.ter");
  ASSERT_EQ(world->SaveMap(first.string().c_str()), kMapFileOk);
  auto loaded = Load(first);
  world->ReloadControllers();
  ASSERT_NE(loaded->GetClan(115), nullptr);
  EXPECT_EQ(loaded->ComputeStateHash(), world->ComputeStateHash());
  const auto second = Saved("EndedAgain.ter");
  ASSERT_EQ(loaded->SaveMap(second.string().c_str()), kMapFileOk);
  EXPECT_EQ(FileBytes(second), FileBytes(first));
  // A new spell joins the kept clan alike.
  for (CGameMap* w : {world.get(), loaded.get()})
    ASSERT_EQ(w->CastSpell(701, w->GetObjectById(mage->id), w->GetObjectById(enemy->id), 0, 0, 0, 0), 2);
  for (int frame = 1; frame <= 20; ++frame) {
    world->RunFrame();
    loaded->RunFrame();
    ASSERT_EQ(loaded->ComputeStateHash(), world->ComputeStateHash()) << "frame " << frame;
  }
}

TEST_F(SpellSaveTest, DamagedSpellBytesAreRefusedBeforeAnythingIsMade) {
  CastEverything();
  world->RunFrame();
  const auto path = Saved("Spells.ter");
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  const std::vector<uint8_t> good = FileBytes(path);
  const size_t at = SpellSection(good).first;
  ASSERT_GT(at, 0u);
  // The first spell object: count (2), id (2), fine place (8), words (8),
  // arc (8), timers (8), then its phase.
  constexpr size_t kPhase = 2 + 2 + 8 + 8 + 8 + 8, kObjectBytes = 49;
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const Case cases[] = {
      {"a phase no spell has", [&](auto& f) { f[at + kPhase] = 7; }},
      {"an id outside the spell ids", [&](auto& f) { platform::StoreLe16(f.data() + at + 2, 12); }},
      {"more objects than the section holds", [&](auto& f) { platform::StoreLe16(f.data() + at, 200); }},
      {"the same object twice",
       [&](auto& f) { platform::StoreLe16(f.data() + at + 2 + kObjectBytes, platform::LoadLe16(f.data() + at + 2)); }},
  };
  const uint32_t fresh = CGameMap(64, 64, 0, nullptr, nullptr).ComputeStateHash();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bad = good;
    c.damage(bad);
    const auto damaged = Saved("Damaged.ter");
    ASSERT_TRUE(platform::WriteWholeFile(damaged, bad));
    CGameMap loaded(64, 64, 0, nullptr, nullptr);
    loaded.SetSpellTable(spells.get());
    EXPECT_EQ(loaded.LoadMap(damaged.string().c_str()), kMapFileCorrupted);
    EXPECT_NE(loaded.LoadError().find("Damaged.ter"), std::string::npos) << loaded.LoadError();
    EXPECT_NE(loaded.LoadError().find("record 40"), std::string::npos) << loaded.LoadError();
    EXPECT_EQ(loaded.ComputeStateHash(), fresh);
    EXPECT_EQ(FileBytes(damaged), bad) << "the file is left as it was";
  }
  // Unchanged bytes load.
  Load(path);
}

TEST_F(SpellSaveTest, TheSightOfASpellComesBackWithItsGame) {
  for (int c : {kPlayer, kEnemy}) world->RevealForClan(c);
  const std::vector<uint32_t> unitsOnly = Sight(*world);
  ASSERT_EQ(world->CastSpell(705, mage, nullptr, 0, 0, 46, 14), 2);
  for (int i = 0; i < 10; ++i) world->RunFrame();
  ASSERT_EQ(SpellObjects(*world).size(), 1u);
  const auto path = Saved("Eye.ter");
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  auto loaded = Load(path);
  // The game shows its clans' sight as it starts; the spell's comes with it.
  for (int c : {kPlayer, kEnemy}) loaded->RevealForClan(c);
  EXPECT_EQ(Sight(*loaded), Sight(*world));
  loaded->RevealClanSpells(kPlayer);  // showing already: once only
  EXPECT_EQ(Sight(*loaded), Sight(*world));
  EXPECT_NE(Sight(*loaded), unitsOnly);
  for (int frame = 1; frame <= 60; ++frame) {
    world->RunFrame();
    loaded->RunFrame();
    ASSERT_EQ(Sight(*loaded), Sight(*world)) << "frame " << frame;
  }
  EXPECT_TRUE(SpellObjects(*loaded).empty());
  EXPECT_EQ(Sight(*loaded), unitsOnly) << "gone, the spell takes its sight with it";
}

TEST_F(SpellSaveTest, AGameWithoutSpellsWritesNoSection) {
  // The clans' magic as made, no spell object, no trace: the block is
  // what it was before spells were saved.
  for (int c : {kPlayer, kEnemy}) {
    CClan* clan = world->GetClan(c);
    clan->counterRank = 0;
    clan->manaRate = 1;
    clan->magicSwitches = {1, 1, 1, 1};
  }
  const auto path = Saved("Plain.ter");
  ASSERT_EQ(world->SaveMap(path.string().c_str()), kMapFileOk);
  EXPECT_EQ(SpellSection(FileBytes(path)).first, 0u);
}

}  // namespace
