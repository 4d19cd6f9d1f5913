/*
 * Writes small spell scripts to a temporary folder, builds a CSpellTable from each one and
 * compares the records, lists and built names with values worked out by hand. The constructor does
 * the reading, so the fake frame counter, its map of counts and a LogCapture have to be in place
 * before Load is called. FakeCounter answers from Frames() and logs each question in Asked(), so
 * no sprite archive is needed. Two numberings are in play: PROJECTILE_002 is record 1 but type id
 * 702. Some tests also check the data that the table shares with CTypeTable.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>

#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "platform/File.h"
#include "tests/data/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

// The map sits behind a free function because FakeCounter is installed as a plain function and has
// no fixture object to reach into.
std::map<std::string, int>& Frames() {
  static std::map<std::string, int> frames;
  return frames;
}
std::vector<std::string>& Asked() {
  static std::vector<std::string> asked;
  return asked;
}
// A name missing from Frames() counts as one frame, so a test only lists the sprites whose length
// it checks.
int FakeCounter(int archive, const std::string& name) {
  Asked().push_back(std::to_string(archive) + ":" + name);
  auto it = Frames().find(name);
  return it == Frames().end() ? 1 : it->second;
}

class SpellTableTest : public ::testing::Test {
 protected:
  testsupport::TempDir dir;
  void SetUp() override {
    SpellTable_SetFrameCounter(FakeCounter);
    Frames().clear();
    Asked().clear();
  }
  // Uninstalls the fake so that tests outside this fixture do not run with it.
  void TearDown() override { SpellTable_SetFrameCounter(nullptr); }
  std::unique_ptr<CSpellTable> Load(const std::string& body, bool header = true) {
    const auto path = dir.path() / "ScriptMagie.cfg";
    // EXPECT is used because ASSERT returns without a value, which does not compile in a function
    // that returns a pointer.
    EXPECT_TRUE(platform::WriteWholeFile(path, (header ? "CREATION_DES_CREATURES\n" : "") + body));
    return std::make_unique<CSpellTable>(path);
  }
};

TEST_F(SpellTableTest, RecordsFromOneBlock) {
  Frames()["2NFEU1.WSK"] = 9;
  Frames()["2NBOUM.WSK"] = 12;
  testsupport::LogCapture log;
  auto t = Load(R"(TYPE: PROJECTILE_002 NOM: Grande boule Rouge RACINE: -
VITESSE: 5 ANIM_DEPART: INVERSE feu ANIM_COL: boum.wsk ANIM_FIN_COL: -
DUREE_SORT: ANIME DUREE_ANIM_COL: INFINI TEST_ATTACK: 300 DEGATS: 7 TIRAGES: 2 PERIMETRE: 3
TYPE_JET: CLOCHE TYPE_DEPL: 2 TYPE_COL: RISE_DEAD TYPE_DEPL_COL: SUR ICON: ico SON: -
MANA: 300 CIBLES: PERSONNES ENNEMIS FORT MODIF_CARAC: ARMURE -2 MELEE 3 DISTANCE 4 CIVIL 5 mystery
PROPRIETES: VISION 9 NOLIMIT TYPE_ENFLAMME: PROJECTILE_001
MAX_MANA: 200 MIN_ADD_MANA: 3
)");
  // The unknown word mystery after CIVIL 5 must be passed over without a warning.
  EXPECT_TRUE(log.warnings.empty());
  ASSERT_EQ(t->BlockCount(), 1);
  const SpellDef* r = t->Record(1);
  ASSERT_NE(r, nullptr);
  // Each word of a name is stored with a space after it, hence the trailing one.
  EXPECT_EQ(r->name, "Grande boule Rouge ");
  EXPECT_EQ(r->speed, 5);
  EXPECT_EQ(r->anims[SpellDef::kStart], "FEU");
  EXPECT_EQ(r->reverseFlags, 0x01);
  EXPECT_EQ(r->wholeNameFlags, 0x08 | 0x20);
  EXPECT_EQ(r->frameCounts[SpellDef::kStart], 9);
  EXPECT_EQ(r->frameCounts[SpellDef::kHit], 12);
  // ANIME takes the length from an animation: 12 is the count given for BOUM, not the 9 of FEU.
  EXPECT_EQ(r->duration, 12);
  EXPECT_EQ(r->impactDuration, -2);
  // Only the low byte is kept: 300 - 256 = 44.
  EXPECT_EQ(r->attackTest, 300 & 0xFF);
  EXPECT_EQ(r->throwKind, 5);
  EXPECT_EQ(r->travelKind, 2);
  EXPECT_EQ(r->impactKind, 11);
  EXPECT_EQ(r->impactTravelKind, 1);
  EXPECT_EQ(r->icon, "ICO");
  EXPECT_TRUE(r->sound.empty());
  // MANA 300 is first cut to 255, then scaled to 200. MAX_MANA stands after MANA in the script, so
  // the scaling has to wait until both are known.
  EXPECT_EQ(r->mana, 255 * 200 / 255);
  EXPECT_EQ(r->targets, 0x441u);
  EXPECT_EQ(r->modifiers[0], -2);
  EXPECT_EQ(r->modifiers[3], 5);
  EXPECT_EQ(r->properties, 3);
  EXPECT_EQ(r->visionRange, 7);
  // PROJECTILE_001 gives 1 here, one more than the index Record() takes for the same spell.
  EXPECT_EQ(r->ignited, 1);
  EXPECT_EQ(g_SpellMaxMana, 200);
  EXPECT_EQ(g_SpellMinManaGain, 3);
  // Frames are counted at zoom level 2 in archive 0.
  EXPECT_EQ(Asked()[0], "0:2NFEU1.WSK");

  std::string name;
  EXPECT_EQ(t->BuildStartAnimName(1, 3, &name), 1);
  EXPECT_EQ(name, "FEU2b.WSK");
  name.clear();
  EXPECT_EQ(t->BuildHitAnimName(1, 0, &name), 1);
  // A name written with .wsk is used whole, without the number and letter that FEU gets above.
  EXPECT_EQ(name, "BOUM.WSK");
  EXPECT_EQ(t->BuildHitEndAnimName(1, 0, &name), 0);
  EXPECT_EQ(t->BuildTravelAnimName(1, 0, nullptr), 0);
  // A null output is accepted: the return value alone tells whether the animation exists.
  EXPECT_EQ(t->BuildStartAnimName(1, 0, nullptr), 1);
  name.clear();
  EXPECT_EQ(t->BuildIconName(&name, 1, 4), 1);
  EXPECT_EQ(name, "ICOSG_Gr");
  EXPECT_EQ(t->BuildIconName(&name, 1, 7), 0);
  EXPECT_EQ(t->BuildIconName(&name, 0, 0), 0);
}

TEST_F(SpellTableTest, PowerListDefenceAndNoCost) {
  auto t = Load(R"(TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 0
TYPE: PROJECTILE_002 NOM: B RACINE: - MANA: 51
TYPE: PROJECTILE_003 NOM: C RACINE: - MANA: 0
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_003 PROJECTILE_002 AUTO_DEFENSE PROJECTILE_001
END_LISTE_SORT MAX_MANA: 100 ANIM_CONTRE: contre ANIM_MISS: rate.wsk
)");
  EXPECT_EQ(t->BlockCount(), 3);
  // These are record indexes, so the two spells with MANA 0, 001 and 003, appear as 0 and 2.
  EXPECT_EQ(t->NoCostList(), (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(t->NoCostCount(), 2);
  // GetPowerRank takes a type id and returns the position in the list, which starts with
  // PROJECTILE_003. Ids not in the list give -1.
  EXPECT_EQ(t->GetPowerRank(703), 0);
  EXPECT_EQ(t->GetPowerRank(702), 1);
  EXPECT_EQ(t->GetPowerRank(701), 2);
  EXPECT_EQ(t->GetPowerRank(704), -1);
  EXPECT_EQ(t->GetPowerRank(12), -1);
  // AUTO_DEFENSE marks the spell named before it, not the one after.
  EXPECT_EQ(t->DefenceList(), (std::vector<int16_t>{702}));
  EXPECT_EQ(t->Record(1)->mana, 51 * 100 / 255);
  // The cost is 51 * 100 / 255 = 20, so a caster with exactly 20 mana can still pay. 0xFFFF means
  // that no spell was found.
  EXPECT_EQ(t->PickSpellFor({20, 1}, 0, 5), 702);
  EXPECT_EQ(t->PickSpellFor({19, 1}, 0, 5), 0xFFFF);  // mana short
  EXPECT_EQ(t->PickSpellFor({20, 0}, 0, 5), 0xFFFF);  // spell level short
  EXPECT_EQ(t->PickSpellFor({20, 1}, 0, -1), 0xFFFF);
  EXPECT_EQ(t->AppendCounterAnimName(nullptr), 0);  // no ".WSK": dropped
  std::string name;
  EXPECT_EQ(t->AppendMissAnimName(&name), 1);
  EXPECT_EQ(name, "RATE.WSK");
}

TEST_F(SpellTableTest, NoFileOrNoHeaderGivesAnEmptyTable) {
  auto t = Load("TYPE: PROJECTILE_001 NOM: A RACINE: -\n", false);
  EXPECT_EQ(t->BlockCount(), 0);
  EXPECT_EQ(t->Record(0), nullptr);
  EXPECT_EQ(t->PickSpellFor({1000, 10}, 0, 0), 0xFFFF);
  // The global may still hold the maximum of an earlier test in the same process, so a table that
  // reads nothing has to reset it.
  EXPECT_EQ(g_SpellMaxMana, 0);
  CSpellTable none(dir.path() / "missing.cfg");
  EXPECT_EQ(none.BlockCount(), 0);
  EXPECT_EQ(none.BuildHitAnimName(0, 0, nullptr), 0);
}

TEST_F(SpellTableTest, NonSpellTypesAreRefusedWithARealWarning) {
  testsupport::LogCapture log;
  auto t = Load(R"(TYPE: PAYSAN NOM: Wrong RACINE: - MANA: 9
TYPE: NOTHING NOM: Wrong RACINE: -
TYPE: PROJECTILE_004 NOM: Right RACINE: - MANA: 7
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PAYSAN AUTO_DEFENSE PROJECTILE_004 END_LISTE_SORT
MAX_MANA: 255
)");
  // With MAX_MANA 255 the scaling changes nothing, so 7 also shows that the MANA 9 of the refused
  // entry did not end up here.
  EXPECT_EQ(t->Record(3)->mana, 7);
  EXPECT_EQ(t->Record(3)->name, "Right ");
  // PowerList holds record indexes, unlike DefenceList, which holds type ids such as 702.
  EXPECT_EQ(t->PowerList(), (std::vector<int16_t>{3}));
  // The name before AUTO_DEFENSE was refused, and the mark must not move on to PROJECTILE_004.
  EXPECT_TRUE(t->DefenceList().empty());
  // Three names are refused: two in TYPE: lines and PAYSAN in the power list.
  ASSERT_GE(log.boxes.size(), 3u);
  EXPECT_NE(log.boxes[0].text.find("PAYSAN"), std::string::npos);
  EXPECT_FALSE(log.boxes[0].text.empty());
}

TEST_F(SpellTableTest, DamagedFilesEndEveryLoop) {
  // Lists and values cut by the end of the file, junk words, huge numbers.
  const char* cases[] = {
      "TYPE: PROJECTILE_001 NOM: A",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - CIBLES: PERSONNES",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - MODIF_CARAC: ARMURE",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - PROPRIETES: VISION",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_001",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - ANIM_DEPART: INVERSE",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 99999999999999999999 VITESSE: -1",
      "TYPE: PROJECTILE_001 NOM: A RACINE: - TYPE:",
      "TYPE: MARKMOVE NOM: A RACINE: - TYPE: ZONE NOM: B RACINE: - MANA: 4",
  };
  for (const char* text : cases) {
    testsupport::LogCapture log;
    auto t = Load(text);
    // Getting here at all is the main check, since a loop that misses the end of the file would
    // never leave the constructor.
    EXPECT_LE(t->BlockCount(), 2) << text;
  }
}

// The spell table reads its file with the type files' token reader and shares
// their tables; the creature parser and its records are none of its business.
static_assert(std::is_base_of_v<CCfgTokenReader, CSpellTable>);
static_assert(!std::is_base_of_v<CTypeQueries, CSpellTable>);
static_assert(!std::is_base_of_v<CTypeTable, CSpellTable>);

TEST_F(SpellTableTest, HugeMaxManaScalesWithoutOverflow) {
  auto t = Load(R"(TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 200
TYPE: PROJECTILE_002 NOM: B RACINE: - MANA: 255
MAX_MANA: 2000000000
)");
  // 200 * 2000000000 is far beyond 32 bits, so the product needs 64; the quotient, 1568627450,
  // fits again.
  EXPECT_EQ(t->Record(0)->mana, int32_t(int64_t(200) * 2000000000 / 255));
  EXPECT_EQ(t->Record(1)->mana, 2000000000);
  EXPECT_EQ(g_SpellMaxMana, 2000000000);
}

TEST_F(SpellTableTest, SpellCountForItemsIsThePowerListLength) {
  auto t = Load(R"(TYPE: PROJECTILE_001 NOM: A RACINE: -
TYPE: PROJECTILE_002 NOM: B RACINE: -
TYPE: PROJECTILE_003 NOM: C RACINE: -
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_002 END_LISTE_SORT
)");
  EXPECT_EQ(t->BlockCount(), 3);
  ASSERT_NE(t->Shared(), nullptr);
  // Three spells are defined but only one is listed by power, and the shared count follows the
  // list.
  EXPECT_EQ(t->Shared()->spellCount, 1);
}

TEST_F(SpellTableTest, TheTypeTableSeesTheSpellCount) {
  const auto cfg = dir.path() / "Creature.cfg";
  ASSERT_TRUE(
      platform::WriteWholeFile(cfg, std::string("CREATION_DES_CREATURES\nTYPE: CREATURE_001 NOM: A RACINE: A\n")));
  CTypeTable types(cfg);
  // Unlike CSpellTable, the type table reads its file only when Parse is called.
  types.Parse();
  auto t = Load(R"(TYPE: PROJECTILE_001 NOM: A RACINE: -
LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE: BEGIN_LISTE_SORT PROJECTILE_001 END_LISTE_SORT
)");
  ASSERT_NE(types.Shared(), nullptr);
  EXPECT_EQ(types.Shared(), t->Shared());
  EXPECT_EQ(types.Shared()->spellCount, 1);
  EXPECT_EQ(types.GetDim(1), 0);  // the first reader keeps its band tables
  EXPECT_STREQ(types.GetTypeName(1, false), "A ");
}

TEST_F(SpellTableTest, EditorIconBeforeTheHeaderIsAllowed) {
  // The script carries its own header after the icon line, so Load is told not to put one in
  // front.
  auto t = Load(R"(DEF_EDITEUR_ICON: ICONE
CREATION_DES_CREATURES
TYPE: PROJECTILE_001 NOM: A RACINE: - MANA: 3
TYPE: PROJECTILE_002 NOM: B RACINE: - MANA: 4
)",
                false);
  EXPECT_EQ(t->BlockCount(), 2);
  ASSERT_NE(t->Record(1), nullptr);
  EXPECT_EQ(t->Record(1)->name, "B ");
}

}  // namespace
