// Damaged Creature.cfg files: values missing, oversized or out of range,
// fixed bounds overflowed, truncated and binary files. The reader warns,
// keeps going and never reads or writes out of bounds.

#include <gtest/gtest.h>

#include <random>

#include "data/TypeTable.h"
#include "tests/data/TypeTableTestUtil.h"
#include "tools/sample/SampleCatalog.h"

using typetest::Cfg;
using typetest::LoadCfg;

namespace {

// Fields of entries, openers of blocks, the words that start an entry and an unclosed comment. The
// list is kept by hand and is also the base vocabulary of RandomWordSequences, so a keyword added
// here is covered by both tests.
const char* const kKeywords[] = {"DIM:",
                                 "NBRSTOCK:",
                                 "VITESSE:",
                                 "PARADE_A:",
                                 "RACIAL_MILI:",
                                 "RACIAL_CIVILE:",
                                 "VAL_TEST_STAND:",
                                 "BONUSE_CONTRE:",
                                 "COUP_BARRE:",
                                 "DELAY_ASSOMER:",
                                 "IA:",
                                 "PRIX:",
                                 "ARMURE:",
                                 "HIVER:",
                                 "ETE:",
                                 "ACCUEIL:",
                                 "RACE:",
                                 "TYPE_IA:",
                                 "INFO_ID:",
                                 "RAMEUR:",
                                 "PASSAGER:",
                                 "DELAY:",
                                 "FRAMES:",
                                 "HAUTEUR:",
                                 "CALAGE_PROJECTILE:",
                                 "TYPE_RESSOURCE:",
                                 "BATISSE:",
                                 "RAME_G:",
                                 "RAME_D:",
                                 "RAME_LEVER_G:",
                                 "RAME_LEVER_D:",
                                 "VOILE:",
                                 "REFTYPE:",
                                 "NAVIGATION_UTIL:",
                                 "GLOBALORDRE:",
                                 "SILLAGE_MV:",
                                 "SILLAGE_ST:",
                                 "BATO_MORT:",
                                 "MOBILE:",
                                 "RESEVOIR:",
                                 "CAPITALE:",
                                 "ACTION_PERSO:",
                                 "ACTION_BETAILLE:",
                                 "GESTION_POTENTIELLE:",
                                 "MARCHANDISE:",
                                 "BATEAU_TYPE:",
                                 "PINGPONG:",
                                 "TYPE_OBJET:",
                                 "BLASON_MAGIE:",
                                 "CATEGORIE:",
                                 "TYPE_MAGIE:",
                                 "INTERFACE:",
                                 "INTERFACE_ORDRE:",
                                 "RELEVEURTYPE:",
                                 "INTERFACE_ICO:",
                                 "INTERFACE_INT:",
                                 "INTERFACE_EXT:",
                                 "INVENTAIRE:",
                                 "PROJECTILE:",
                                 "CARGAISON:",
                                 "MORTOBJ:",
                                 "SOUND:",
                                 "SOUND_ORDRE_DEFINE:",
                                 "EDITEUR:",
                                 "EDITEUR_ICON:",
                                 "DEFINE_ACTION_CYCLE",
                                 "STOCK:",
                                 "DEFINE_CYCLE_FABRICATION",
                                 "DEFINE_ACTEUR_LISTE",
                                 "DEF_OBJ_NAME:",
                                 "DEF_OBJ:",
                                 "DEF_OBJ_INTERFACE:",
                                 "DEF_OBJ_TYPE:",
                                 "DEF_DATA_TYPE:",
                                 "DEF_FOG_RANG:",
                                 "DEFINEGENERIQUE",
                                 "SOUND_DEFINE:",
                                 "BLASON_MAGIE_DEFINE:",
                                 "STAND:",
                                 "MOVE:",
                                 "ROT:",
                                 "WORK:",
                                 "ABREVIATION:",
                                 "REP:",
                                 "TYPE:",
                                 "NOM:",
                                 "RACINE:",
                                 "/*"};

// Entry kinds each keyword is tried in.
const char* const kEntries[] = {"TYPE: CREATURE_002 NOM: C RACINE: CC", "TYPE: VATELIER NOM: O RACINE: O",
                                "TYPE: BATO_DRAKAR NOM: B RACINE: B",   "TYPE: MARCHANDISE_00 NOM: G RACINE: G",
                                "TYPE: FREE_00 NOM: F RACINE: F",       "TYPE: RAME_G NOM: R RACINE: R",
                                "TYPE: NOT_A_TYPE NOM: N RACINE: N"};

// Values that break something: nothing, huge, negative, a keyword, a word
// far too long, an index past every table.
std::vector<std::string> BadValues() {
  // Each string is placed right after a keyword. The empty one makes the next TYPE: line stand
  // where the value should be, and ENDDEF and DIM: put a reserved word there. The longer strings
  // are aimed at the blocks: they mix step, item, data and sound words with indexes that are
  // negative or too large, and they only have full effect behind the keyword that opens the
  // matching block.
  return {"",
          "99999999999999999999",
          "-99999999999999999999",
          "-1",
          "ENDDEF",
          "DIM:",
          std::string(700, 'W'),
          "GENERIQUE99999 VALU-300 BRUT01 VALU99999 ETAPE: 99999 NBRETAPE: 250 ETAPE: 255",
          "NBRETAPE: -4 ETAPE: 0 FRAME: GENERIQUE-1 ETAPE: -3 OBJET: BEBE CREATURE: RND",
          "DATA15: 1 DATA99: 2 GENERIQUE-5 x ACTEUR: ACTEUR: ENDDEF",
          "MA: IA_PARAM127 BRUT PRIX-99999 SORT255 ASORT-1 UPG_MAGIE200 UPG_VALUE_AMAGIE99 ENDDEF",
          "( (1e9999) (-.) (..) MOVE_TO: 1 2 3 4 5 6 7 8 9 10 11 ARRET: ENDDEF"};
}

// Every query family over every id that matters, to prove the tables stay
// safe to read whatever the file held.
void QueryEverything(const CTypeTable& q) {
  std::string s;
  // These are not set back to 0 between calls, so what one query writes can be the starting value
  // of a later one.
  int a = 0, b = 0, c = 0;
  // The array is passed without its length, so 79 has to cover everything that the call writes.
  int16_t amounts[79];
  // The ids mix entries that the tests define, such as 106 and 246, with values at the edges: -1,
  // 0, the item offset 782 and the largest 16-bit number. No result is checked; the queries only
  // have to return.
  for (int id : {-1,  0,   1,   2,   59,  60,  61,  71,  72,  82,  92,  105, 106, 107,
                 246, 250, 314, 320, 530, 531, 551, 600, 601, 751, 782, 883, 884, 32767}) {
    q.GetDim(id);
    q.GetSpeed(id);
    q.GetArmour(id);
    q.GetTypeName(id, true);
    q.GetInterfaceText(id, s);
    q.GetOrderPanelName(id, s);
    q.GetCollectorName(id, s);
    q.GetIconName(id, s);
    q.GetEditorIcon(id);
    q.GetCycleSounds(id);
    for (int order = -1; order < 40; order += 7) q.GetOrderSounds(id, order);
    // Codes run from -1 to 259 in steps of 13, which goes past both ends of a byte without trying
    // every value.
    for (int code = -1; code < 260; code += 13) {
      s.clear();
      // The remainder keeps the sign in C++, so code -1 also passes -1 as the last argument, while
      // 259 passes 19.
      q.BuildSpriteName(id, code, s, code % 120);
      q.BuildStepSpriteName(id, code, s, a, 3);
      q.GetNextStep(id, code, code % 112);
      q.GetStepWorkValue(id, code, -1);
      q.AdvanceCycleStep(id, code, 1000, b);
      q.StepHasItem(id, code, 61);
      q.FindRawMaterialStep(id, code, c);
    }
    q.BuildOarName(id, 1, s);
    q.BuildWakeSailName(id, 1, s);
    q.BuildMovingWakeName(id, 1, s, a);
    q.BuildStillWakeName(id, 1, s, a);
    q.GetStockResourceAmounts(id, 0, amounts);
    q.CreateStockState(id, 0);
    // The second call asks for stage 500, far beyond what the sample texts define.
    q.CreateStockState(id, 500);
    q.GetTotalRawWork(id);
    q.GetRemainingWork(id, 5);
    q.GetToolItem(id);
    // The callback returns a constant, so a run can be repeated exactly.
    q.FindCreatureStepType(id, a, [] { return 77; });
    // These indexes are chosen to lie above or below the lists that an entry normally holds.
    q.GetInventoryItem(id, 200);
    q.GetInventoryValue(id, -1);
    q.GetStockItem(id, 300);
    q.GetCargoType(id, 300);
    q.GetWreckType(id, -1);
  }
  // Starts below zero and runs up to 114, so codes on both sides of the valid range are tried.
  for (int code = -2; code < 115; ++code) {
    q.GetItemProgression(code, 999);
    q.GetItemLevelFor(code, 12345);
    q.GetItemValueWithMagic(3, code);
    q.GetItemLevelWithoutMagic(7, code);
    q.GetRawMaterialSlot(code);
  }
  for (int cat = -1; cat < 9; ++cat) {
    q.GetUpgradeProgression(cat, 500);
    q.GetUpgradeValue(cat, 500);
    q.GetUpgradeLevelFor(cat, 500);
  }
  q.GetMagicProgression(1000);
  q.GetAntiMagicLevelFor(1000);
  q.GetFogRank(300, a, b, c);
  // There are 16 resource slots, so -1, 16 and 17 fall outside.
  for (int slot = -1; slot < 18; ++slot) q.GetResourceItem(slot);
  // Visits -1, 49, 99, 149 and 199. The last is just below 200, the first generic number that is
  // refused.
  for (int n = -1; n < 202; n += 50) q.GetGenericSpriteName(n);
}

// The queries that read what a damaged entry may have left behind.
void QueryEntries(const CTypeTable& q) {
  std::string s;
  int a = 0;
  // A much shorter walk than QueryEverything, because it runs after every one of the many small
  // files. The ids belong mainly to the kinds of entry that those files define.
  for (int id : {1, 2, 3, 60, 72, 106, 531, 551}) {
    q.GetTypeName(id, true);
    q.GetInterfaceText(id, s);
    q.GetCycleSounds(id);
    q.GetOrderSounds(id, 1);
    for (int code : {1, 17, 33, 41, 90, 153, 154, 160}) {
      s.clear();
      q.BuildSpriteName(id, code, s, 1);
      q.BuildStepSpriteName(id, code, s, a, 3);
      // The step found by one call is left in a and handed to the next, also across codes and ids.
      q.AdvanceCycleStep(id, code, 1000, a);
    }
    q.CreateStockState(id, 0);
    q.GetRemainingWork(id, 5);
  }
}

}  // namespace

// Each keyword gets 19 files: one for each of the 7 kinds of entry with nothing after the keyword,
// then one for each of the 12 bad values.
TEST(TypeTableDamage, EveryKeywordWithBadValues) {
  testsupport::TempDir dir;
  const auto path = dir / "Creature.cfg";
  // Damaged files are expected to warn, so the log is captured only to keep the test output
  // readable.
  typetest::CapturedLog quiet;
  // The same path is overwritten for every text, and the table is destroyed when the lambda
  // returns, so one file is read at a time and nothing stays alive for the next one.
  auto load = [&](const std::string& text) {
    platform::WriteWholeFile(path, text);
    CTypeTable t(path);
    t.Parse();
    QueryEntries(t);
  };
  const auto values = BadValues();
  const size_t entries = std::size(kEntries);
  // The counter is not reset for each keyword. With 12 values and 7 entries a keyword meets every
  // kind of entry at least once, and the next keyword starts five kinds further on, since 12 % 7 =
  // 5. The pairing of values and entries therefore shifts from keyword to keyword.
  size_t round = 0;
  for (const char* kw : kKeywords) {
    // Each keyword at the very end of the file, in every kind of entry.
    for (const char* entry : kEntries) {
      SCOPED_TRACE(std::string(entry) + " / " + kw);
      load(Cfg(std::string(entry) + "\n" + kw));
    }
    // Each bad value, in turn in each kind of entry, followed by more file.
    for (const std::string& value : values) {
      const char* entry = kEntries[round++ % entries];
      // The value is cut to 40 characters, or the word of 700 letters would fill the message.
      SCOPED_TRACE(std::string(entry) + " / " + kw + " " + value.substr(0, 40));
      load(Cfg(std::string(entry) + "\n" + kw + " " + value + "\nTYPE: CREATURE_003 NOM: Z RACINE: ZZ DIM: 2\n"));
    }
  }
}

TEST(TypeTableDamage, TruncatedAndBinaryFiles) {
  const std::string text = sample::BuildSampleCreatureCfg();
  // The first cut is at 0, an empty file. A step of 97 has no relation to the length of words or
  // lines, so the cuts fall inside words, between them and in open blocks.
  for (size_t cut = 0; cut < text.size(); cut += 97) {
    SCOPED_TRACE(cut);
    auto t = LoadCfg(text.substr(0, cut));
    QueryEverything(*t->table);
  }
  // The seed is constant and the standard defines the output of mt19937, so a failing round can be
  // repeated on any machine.
  std::mt19937 rng(12345);
  for (int round = 0; round < 20; ++round) {
    std::string bytes(2000 + round * 100, '\0');
    // All 256 byte values can occur, among them zero bytes, line ends and characters above 127.
    for (char& ch : bytes) ch = char(rng() & 0xFF);
    // Plain noise, and noise behind a valid opening so the reader gets far.
    auto t = LoadCfg(bytes);
    QueryEverything(*t->table);
    auto u = LoadCfg(Cfg(bytes));
    QueryEverything(*u->table);
    // Noise spliced into the sample file.
    std::string spliced = text;
    // The noise starts at a third of the text and replaces at most 200 bytes, so the reader enters
    // it in the middle of real entries and meets real entries again behind it. The limit keeps the
    // replaced part inside a short sample.
    spliced.replace(spliced.size() / 3, std::min<size_t>(200, spliced.size() / 3), bytes.substr(0, 200));
    auto v = LoadCfg(spliced);
    QueryEverything(*v->table);
  }
}

// Each fixed bound of the format: refused or cut with a warning that names
// the file and the keyword, and the words after it still read.
TEST(TypeTableDamage, BoundsAreWarnedAndReadingGoesOn) {
  auto repeat = [](const std::string& unit, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += unit;
    return s;
  };
  // The leading space separates each id from the word before it, which lets the string follow
  // ACTEUR: directly.
  std::string manyIds;
  for (int i = 0; i < 101; ++i) manyIds += " CREATURE_001";
  // The body holds the damage, and the keyword is the text that a warning must contain. A word
  // that is too long is reported as a token, because the length check does not depend on the
  // keyword before it.
  struct Case {
    std::string body;
    const char* keyword;
  };
  // Several cases lie just past their bound. NBRETAPE 0 gives five steps, 0 to 4, so ETAPE: 5 is
  // the first one refused, and 301 numbers are one more than a data array keeps.
  const Case cases[] = {
      {"INTERFACE: " + std::string(400, 'L'), "token"},
      {"TYPE: CREATURE_002 NOM: A RACINE: ABC", "RACINE:"},
      {"STAND: ABREVIATION: ABCD", "ABREVIATION:"},
      {"DEF_OBJ: EP: ABCDEFGHIJKL ENDDEF", "DEF_OBJ:"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTION_CYCLE NBRETAPE: -5 ENDDEF", "NBRETAPE:"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTION_CYCLE NBRETAPE: 0 ETAPE: 5 VWORK: 3 ENDDEF", "ETAPE:"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTION_CYCLE NBRETAPE: 0 ETAPE: 0 FRAME: GENERIQUE200 ENDDEF", "FRAME:"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_CYCLE_FABRICATION ETAPE: 100 NEXT: 3 ENDDEF",
       "DEFINE_CYCLE_FABRICATION"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_CYCLE_FABRICATION BRUT:" + repeat(" BRUT01 VALU1", 21) + " ENDDEF",
       "BRUT:"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTEUR_LISTE" + repeat(" ACTEUR: CREATURE_001", 21) + " ENDDEF",
       "DEFINE_ACTEUR_LISTE"},
      {"TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTEUR_LISTE ACTEUR:" + manyIds + " ENDDEF", "ACTEUR:"},
      {"DEF_DATA_TYPE: DATA01:" + repeat(" 7", 301) + " ENDDEF", "DEF_DATA_TYPE:"},
      {"DEF_FOG_RANG:" + repeat(" 1 2 3 4", 301) + " ENDDEF", "DEF_FOG_RANG:"},
      {"DEFINEGENERIQUE GENERIQUE200 NAME ENDDEF", "DEFINEGENERIQUE"},
      {"DEF_OBJ_TYPE: BRUT01: BRUT IA_PARAM16 ENDDEF", "DEF_OBJ_TYPE:"},
      {"TYPE: BATO_DRAKAR NOM: B RACINE: B BATO_MORT: GENERIQUE-1", "BATO_MORT:"},
      {"TYPE: BATO_DRAKAR NOM: B RACINE: B SILLAGE_ST: SILLAGE_ST_01 GENERIQUE400", "SILLAGE_ST:"},
      {"TYPE: VATELIER NOM: A RACINE: A STOCK:" + repeat(" BRUT01", 256), "STOCK:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keyword);
    // A keyword after the damage proves the reader went on.
    auto t = LoadCfg(Cfg(c.body + "\nTYPE: CREATURE_005 NOM: After RACINE: AF VITESSE: 9\n"));
    // This has to stop the test: the messages below read warnings[0], which does not exist in an
    // empty list.
    ASSERT_FALSE(t->log.warnings.empty());
    EXPECT_TRUE(t->log.Has(t->path)) << t->log.warnings[0];
    EXPECT_TRUE(t->log.Has(c.keyword)) << t->log.warnings[0];
    // The speed comes from the entry after the damage, so 9 shows that the reader found its way
    // back to normal fields. In the STOCK: case no ENDDEF helps it, and TYPE: itself has to end
    // the list.
    EXPECT_EQ(t->table->GetSpeed(5), 9);
    QueryEverything(*t->table);
  }
}

// The test above shows that bounds are reported; this one shows which part of the data survives
// them.
TEST(TypeTableDamage, WhatTheBoundsKeep) {
  std::string sevens;
  // Five numbers more than a data array holds.
  for (int i = 0; i < 305; ++i) sevens += " 7";
  auto t =
      LoadCfg(Cfg("TYPE: CREATURE_002 NOM: A RACINE: ABC STAND: ABREVIATION: ABCD\n"
                  "DEF_OBJ: EP: ABCDEFGHIJKL ENDDEF\n"
                  "TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTION_CYCLE NBRETAPE: 0 ETAPE: 9 VWORK: 3 ETAPE: 1 "
                  "VWORK: 4 ENDDEF\n"
                  "DEF_OBJ_TYPE: BRUT01: BRUT IA_PARAM16 ENDDEF\n"
                  "DEF_DATA_TYPE: DATA01:" +
                  sevens + " ENDDEF\n"));
  // Texts that are too long are cut, not dropped: a root keeps two letters, an abbreviation three
  // and an item's short name nine.
  EXPECT_EQ(t->table->Creature(2)->root, "AB");
  EXPECT_EQ(t->table->Creature(2)->actions[1].abbreviation, "ABC");
  EXPECT_STREQ(t->table->GetItemShortName(2), "ABCDEFGHI");
  // The refused ETAPE: 9 must not block the rest of the cycle, so the next ETAPE: 1 still gets its
  // 4.
  EXPECT_EQ(t->table->Object(106)->steps[1].workValue, 4);
  // Step 4 is the last of the five, the place where the 3 would land if the index were only pulled
  // back into range.
  EXPECT_EQ(t->table->Object(106)->steps[4].workValue, 0);  // nothing went to a refused step
  // The count would be 16 + 1 = 17 and is held at the 16 slots that exist. The item itself was
  // refused, so none of those slots is in use.
  EXPECT_EQ(t->table->GetResourceCount(), 16);
  for (int slot = 0; slot < 16; ++slot) EXPECT_EQ(t->table->IsResourceSlotUsed(slot), 0);
  EXPECT_EQ(t->table->Shared()->progressions[1].size(), 300u);
}

// Word soup: random sequences of keywords, names, numbers and block words.
TEST(TypeTableDamage, RandomWordSequences) {
  // Starts from the keywords and adds what usually follows them: block words, type and item names,
  // numbers and words that are valid only in some places. Because the words are real, the reader
  // gets much deeper into its blocks than it does with random bytes.
  std::vector<std::string> words(std::begin(kKeywords), std::end(kKeywords));
  for (const char* w : {"ENDDEF",
                        "ETAPE:",
                        "NBRETAPE:",
                        "FRAME:",
                        "OBJET:",
                        "CREATURE:",
                        "VIE:",
                        "DELAY:",
                        "NEXTTETAPE:",
                        "ACTEUR:",
                        "BRUT:",
                        "PRODUIT_FINI:",
                        "NEXT:",
                        "GENERIQUE3",
                        "GENERIQUE250",
                        "VALU4",
                        "VALU-9",
                        "CREATURE_002",
                        "VATELIER",
                        "BATO_DRAKAR",
                        "RAME_G",
                        "MARCHANDISE_00",
                        "FREE_00",
                        "X9BATISSE_XX_1",
                        "EP",
                        "EP:",
                        "BRUT01",
                        "BRUT01:",
                        "DATA03:",
                        "IA_PARAM99",
                        "SORT3",
                        "MAGICIEN",
                        "RND",
                        "NO",
                        "OK",
                        "LIFE",
                        "(0.5)",
                        "*/",
                        "_NO_ANIME_",
                        "0",
                        "1",
                        "7",
                        "-4",
                        "255",
                        "99999",
                        "MOVE_TO:",
                        "TUER:",
                        "WORK"})
    words.emplace_back(w);
  testsupport::TempDir dir;
  const auto path = dir / "Creature.cfg";
  typetest::CapturedLog quiet;
  // A constant seed gives the same 300 files on every run.
  std::mt19937 rng(2024);
  for (int file = 0; file < 300; ++file) {
    // The valid header and first entry are always there, so the random words are read as fields
    // and not skipped for lack of a header.
    std::string text = "CREATION_DES_CREATURES TYPE: CREATURE_001 NOM: A RACINE: AB";
    // Between 20 and 219 words, so some files end soon after a block opens and others pass through
    // several.
    const int n = 20 + int(rng() % 200);
    for (int i = 0; i < n; ++i) text += ' ' + words[rng() % words.size()];
    // The whole text goes into the trace, so a reported failure carries the file needed to repeat
    // it.
    SCOPED_TRACE(text);
    platform::WriteWholeFile(path, text);
    CTypeTable t(path);
    // Counting goes through the same damaged text before the real reading, so Parse also has to
    // work on a table that has already been used once.
    t.CountEntries();
    t.Parse();
    QueryEntries(t);
  }
}
