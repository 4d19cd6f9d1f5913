// Blocks of Creature.cfg and the work done after reading.

#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "tests/data/TypeTableTestUtil.h"

using typetest::Cfg;
using typetest::LoadCfg;

// Covers how a cycle is sized, which defaults its steps start with and how each step keyword
// changes them.
TEST(TypeTableBlocks, ActionCycleSteps) {
  auto t =
      LoadCfg(Cfg("TYPE: VATELIER NOM: A RACINE: A\n"
                  "DEFINE_ACTION_CYCLE SOUND: 99 NBRETAPE: 3\n"
                  " ETAPE: 0 FRAME: GENERIQUE5 VIE: 50 OBJET: BRUT01 CREATURE: XRNDX DELAY: 12 ORDRE: work\n"
                  " ETAPE: 1 FRAME: 0 VIE: -50 OBJET: BRUT01: CREATURE: CREATURE_004 PRODUCTION: ON\n"
                  " ETAPE: 2 COLLISION: NO UNINITTIMER: YES DEAD: YES NAVAL: ON PERSO: IN ETAPETYPE: X\n"
                  " ETAPE: 3 CLIPPING: NO NEXTCETAPE: 4 NEXTDETAPE: 5 NEXTTETAPE: 6 VWORK: 7 VARME: 8 "
                  "WORKARMURE: 9 ARMEARMURE: 10 SOUND: 11\n"
                  "ENDDEF DIM: 3\n"));
  const auto* o = t->table->Object(106);
  // The table gets five steps more than NBRETAPE says: 3 + 5 = 8. That is why ETAPE: 3 is valid
  // here.
  ASSERT_EQ(o->steps.size(), 8u);
  EXPECT_EQ(o->stepCount, 8);
  // Steps 4 to 7 are not described in the text, so they show the defaults: flags 9 and delay -1.
  for (int i = 4; i < 8; ++i) {
    EXPECT_EQ(o->steps[i].flags, 9);
    EXPECT_EQ(o->steps[i].delay, -1);
  }
  // GENERIQUE5 is stored as 45, while the plain frame 0 of the next step is stored as 1, so frame
  // numbers are not kept as written.
  EXPECT_EQ(o->steps[0].frame, 45);
  // VIE 50 and -50 come out as 127 and -127.
  EXPECT_EQ(o->steps[0].life, 127);
  EXPECT_EQ(o->steps[0].item, 61);
  EXPECT_EQ(o->steps[0].creature, 885);
  EXPECT_EQ(o->steps[0].delay, 12);
  EXPECT_EQ(o->steps[0].order, 9);
  EXPECT_EQ(o->steps[1].frame, 1);
  EXPECT_EQ(o->steps[1].life, -127);
  EXPECT_EQ(o->steps[1].item, 0);  // looked up as BRUT01::
  EXPECT_EQ(o->steps[1].creature, 4);
  // PRODUCTION: ON adds bit 2 to the default 9.
  EXPECT_EQ(o->steps[1].flags, 9 | 2);
  // COLLISION: NO takes bit 8 away from the default 9, and the four switches after it each add a
  // bit of their own.
  EXPECT_EQ(o->steps[2].flags, 1 | 0x40 | 0x20 | 0x10 | 4);
  // Every value in this step is different, so two keywords that got swapped would show up.
  const auto& s3 = o->steps[3];
  EXPECT_EQ(s3.flags, 8);
  EXPECT_EQ(s3.nextIfCivil, 4);
  EXPECT_EQ(s3.nextIfArmed, 5);
  EXPECT_EQ(s3.nextOnTimer, 6);
  EXPECT_EQ(s3.workValue, 7);
  EXPECT_EQ(s3.weaponValue, 8);
  EXPECT_EQ(s3.workArmour, 9);
  EXPECT_EQ(s3.weaponArmour, 10);
  EXPECT_EQ(s3.sound, 11);
  // DIM stands after ENDDEF, so this proves that the reader went back to the fields of the entry.
  EXPECT_EQ(t->table->GetDim(106), 3);
  EXPECT_TRUE(t->log.warnings.empty());
}

TEST(TypeTableBlocks, StockFabricationAndActors) {
  auto t =
      LoadCfg(Cfg("TYPE: VATELIER NOM: A RACINE: A\n"
                  "STOCK: BRUT01 CHENE NOWORD DIM: 2\n"
                  "DEFINE_CYCLE_FABRICATION\n"
                  " ETAPE: 0 BRUT: BRUT01 VALU2 BRUT02 VALU3 PRODUIT_FINI: PROD01 VALU4 NEXT: 1\n"
                  " ETAPE: 1 PRODUIT_FINI: CHENE NEXT: 0 VALUE_WORK_PRODUIT_FINI: 6 ARMUR_WORK_PRODUIT_FINI: 7 "
                  "PRODUIT_FINI: MAGICIEN SOUND: 8\n"
                  "ENDDEF\n"
                  "DEFINE_ACTEUR_LISTE junk ACTEUR: CREATURE_001 CREATURE_002 ACTEUR: CREATURE_003 ENDDEF\n"));
  const auto* o = t->table->Object(106);
  ASSERT_TRUE(o->stock);
  // Items are stored as 782 plus their code and types by their own id, so BRUT01 is 843 and CHENE
  // 455. The unknown NOWORD still takes a place, as item 0.
  EXPECT_EQ(o->stock->stock, (std::vector<int16_t>{782 + 61, 455, 782}));
  EXPECT_EQ(t->table->GetStockCount(106), 3);
  EXPECT_EQ(t->table->GetStockItem(106, 1), 455);
  // Index 3 is one past the last of three entries and reads as 0.
  EXPECT_EQ(t->table->GetStockItem(106, 3), 0);
  EXPECT_EQ(t->table->IsStockItem(106, 782 + 61), 1);
  EXPECT_EQ(t->table->GetDim(106), 2);
  ASSERT_EQ(o->stock->stages.size(), 2u);
  const auto& s0 = o->stock->stages[0];
  ASSERT_EQ(s0.rawInputs.size(), 2u);
  // Raw inputs hold the bare item code, 62 for BRUT02, whereas the product below carries the 782
  // offset.
  EXPECT_EQ(s0.rawInputs[1].item, 62);
  // A VALU word belongs to the item just before it, so BRUT02 gets 3 and BRUT01 keeps 2.
  EXPECT_EQ(s0.rawInputs[1].amount, 3);
  EXPECT_EQ(s0.product, 782 + 78);
  EXPECT_EQ(s0.productValue, 4);
  EXPECT_EQ(s0.nextStage, 1);
  const auto& s1 = o->stock->stages[1];
  EXPECT_EQ(s1.product, 455);
  EXPECT_EQ(s1.nextStage, 0);  // the word after the product went on through the tests
  EXPECT_EQ(s1.workValue, 6);
  EXPECT_EQ(s1.armourWorkValue, 7);
  // The second PRODUIT_FINI: names a caster, which fills this field and leaves the product at 455.
  EXPECT_EQ(s1.casterKind, 1);
  EXPECT_EQ(s1.sound, 8);
  // Each ACTEUR: opens a new list, and the word junk before the first one is dropped.
  ASSERT_EQ(o->stock->actorLists.size(), 2u);
  EXPECT_EQ(o->stock->actorLists[0].ids, (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(o->stock->actorLists[1].ids, (std::vector<uint8_t>{3}));
  auto state = t->table->CreateStockState(106, 0);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->actorCounters.size(), 2u);
  EXPECT_EQ(state->rawInputBytes.size(), 2u);
  // Type 107 is not defined in this text, so there is no stock to build a state from.
  EXPECT_EQ(t->table->CreateStockState(107, 0), nullptr);
}

TEST(TypeTableBlocks, ItemBlocks) {
  auto t =
      LoadCfg(Cfg("DEF_OBJ_NAME: EP: Long Sword MA: Staff ENDDEF\n"
                  "DEF_OBJ: EP: lame UTIL01: AX ENDDEF\n"
                  "DEF_OBJ_INTERFACE: EP: a b c d MA: e ENDDEF\n"
                  "DEF_OBJ_TYPE: EP: ARME_ESCRIME PRIX25 UPG_MELEE2 UPG_VALUE_MELEE3 CLIPPING\n"
                  " MA: MAGIE SORT3 UTIL01: OUTIL WORK AL: ASORT2 BRUT01: BRUT IA_PARAM0 IA_IMPO4 ENDDEF\n"));
  EXPECT_STREQ(t->table->GetItemText(2), "Long Sword ");
  EXPECT_STREQ(t->table->GetItemText(1), "Staff ");
  EXPECT_STREQ(t->table->GetItemShortName(2), "LAME");
  EXPECT_STREQ(t->table->GetItemShortName(43), "AX");
  std::string s;
  t->table->GetItemName(782 + 2, s);
  // The three getters take the item id with its 782 offset and return the first, second and third
  // word of the entry, in capitals.
  EXPECT_EQ(s, "A");
  t->table->GetInterfaceText(782 + 2, s);
  EXPECT_EQ(s, "B");
  t->table->GetCollectorName(782 + 2, s);
  EXPECT_EQ(s, "C");
  t->table->GetInterfaceText(782 + 1, s);
  // MA has a single word, so its second text is empty and does not repeat the first.
  EXPECT_EQ(s, "");
  EXPECT_EQ(t->table->GetItemCategory(2), 4);
  // Numbers are glued to their word here: PRIX25 is a price of 25 and UPG_MELEE2 a progression
  // index of 2.
  EXPECT_EQ(t->table->GetItemPrice(2), 25);
  EXPECT_EQ(t->table->GetItemUpgradeCategory(2), 1);
  EXPECT_EQ(t->table->IsItemClipping(2), 1);
  const auto* sh = t->table->Shared();
  EXPECT_EQ(sh->items[2].upgradeProgressionIndex, 2);
  EXPECT_EQ(sh->items[2].upgradeValueIndex, 3);
  EXPECT_EQ(sh->upgradeProgressionIndex[2], 2);
  EXPECT_EQ(sh->upgradeValueIndex[2], 3);
  EXPECT_EQ(sh->items[1].magicProgressionIndex, 3);
  EXPECT_EQ(sh->magicArrayIndex, 3);
  EXPECT_EQ(sh->items[77].antiMagicProgressionIndex, 2);
  // AL has ASORT2 but no SORT word, and its magic index then reads 100, not 0.
  EXPECT_EQ(sh->items[77].magicProgressionIndex, 100);
  EXPECT_EQ(sh->antiMagicArrayIndex, 2);
  EXPECT_EQ(t->table->GetItemWorkFlag(43), 0);
  EXPECT_EQ(t->table->GetRawMaterialSlot(61), 0);
  EXPECT_EQ(t->table->GetItemImportance(61), 4);
  EXPECT_EQ(t->table->GetItemResourceSlot(61), 0);
  // An item that is not a raw material reports slot 11. The opposite lookup, from an empty slot to
  // its item, gives -1.
  EXPECT_EQ(t->table->GetItemResourceSlot(2), 11);
  EXPECT_EQ(t->table->GetResourceItem(0), 61);
  EXPECT_EQ(t->table->IsResourceSlotUsed(0), 1);
  EXPECT_EQ(t->table->IsResourceSlotUsed(1), 0);
  EXPECT_EQ(t->table->GetResourceItem(1), -1);
  EXPECT_EQ(t->table->GetResourceCount(), 1);
  EXPECT_STREQ(t->table->GetRawMaterialText(61), nullptr);
}

// The count is the IA_PARAM of the last raw material read plus one, not the number of materials
// and not the highest slot.
TEST(TypeTableBlocks, ResourceCountFollowsTheLastRawMaterial) {
  auto a = LoadCfg(Cfg("DEF_OBJ_TYPE: BRUT01: BRUT IA_PARAM0 BRUT02: BRUT IA_PARAM1 BRUT03: BRUT IA_PARAM2 ENDDEF"));
  EXPECT_EQ(a->table->GetResourceCount(), 3);
  // The first table is released before the second load, because tables alive at the same time can
  // share their data.
  a.reset();
  auto b = LoadCfg(Cfg("DEF_OBJ_TYPE: BRUT01: BRUT IA_PARAM2 BRUT02: BRUT IA_PARAM1 ENDDEF"));
  // The last material has IA_PARAM1, so the count is 1 + 1 = 2, although BRUT01 sits in slot 2.
  EXPECT_EQ(b->table->GetResourceCount(), 2);
  EXPECT_EQ(b->table->GetResourceItem(2), 61);  // filled, beyond the count
  EXPECT_EQ(b->table->GetItemResourceSlot(61), 11);
  EXPECT_EQ(b->table->GetItemResourceSlot(62), 1);
}

TEST(TypeTableBlocks, DataArraysAndFogRanks) {
  auto t =
      LoadCfg(Cfg("DEF_DATA_TYPE: 5 6 DATA02: 7 DATA03: 1 2 DATA03: DATA05: 9 ENDDEF\n"
                  "DEF_FOG_RANG: 0 0 2 3 10 1 1 1 ENDDEF\n"
                  "DEF_FOG_RANG: 10 1 2 3 20 4 5 ENDDEF\n"));
  const auto* sh = t->table->Shared();
  // The 5 and 6 written before any label are held and go to the first label, DATA02, in front of
  // its own 7.
  EXPECT_EQ(sh->progressions[2], (std::vector<int16_t>{5, 6, 7}));
  EXPECT_EQ(sh->progressions[3], (std::vector<int16_t>{1, 2}));  // an empty label keeps the array
  EXPECT_EQ(sh->progressions[5], (std::vector<int16_t>{9}));
  // A fog row is four numbers, a starting value and three ranks. The second block has seven, so
  // its last row is cut short and the block is refused as a whole.
  ASSERT_EQ(sh->fogRows.size(), 2u);  // the incomplete second block changed nothing
  int a, b, c;
  t->table->GetFogRank(10, a, b, c);
  EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{1, 1, 1}));
  // A row applies from its starting value up to the next one, so 9 still uses the row of 0. Values
  // below the first row use it too.
  t->table->GetFogRank(9, a, b, c);
  EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{0, 2, 3}));
  t->table->GetFogRank(-5, a, b, c);
  EXPECT_EQ((std::array<int, 3>{a, b, c}), (std::array<int, 3>{0, 2, 3}));
}

namespace {
// Records what the loader sends to the sound system. Names arrive as string_view and are copied
// into strings, so they can be compared after the load.
class FakeSink : public typedb::IAmbientSoundSink {
 public:
  void SetFolder(std::string_view f) override { folder = f; }
  int RowCount() const override { return 8; }
  void AddName(int row, std::string_view name) override { names.emplace_back(row, std::string(name)); }
  void SetRowGain(int row, float g) override { gains.emplace_back(row, g); }
  std::string folder;
  std::vector<std::pair<int, std::string>> names;
  std::vector<std::pair<int, float>> gains;
};
}  // namespace

TEST(TypeTableBlocks, GenericNamesSoundsAndEmblems) {
  FakeSink sink;
  // The sink has to be installed before LoadCfg, which makes the calls while it reads.
  typedb::SetAmbientSoundSink(&sink);
  auto t =
      LoadCfg(Cfg("DEFINEGENERIQUE first GENERIQUE5 gen\\smoke.wsk GENERIQUE6 a b ENDDEF\n"
                  "SOUND_DEFINE: REP: sons\\ FORET: vent (0.5) MER: vague HIVER: FORET: neige ENDDEF\n"
                  "BLASON_MAGIE_DEFINE: BLASON_MAGIE_2: bm2 other BLASON_AMAGIE_1: ba1 ENDDEF\n"));
  // The sink is a local object, so it is removed before the first ASSERT, which could leave the
  // test early with the pointer still set.
  typedb::SetAmbientSoundSink(nullptr);
  // A name before any GENERIQUE word goes to slot 0. With two names after GENERIQUE6 the later one
  // stays.
  EXPECT_STREQ(t->table->GetGenericSpriteName(0), "FIRST");
  EXPECT_STREQ(t->table->GetGenericSpriteName(5), "GEN\\SMOKE.WSK");
  EXPECT_STREQ(t->table->GetGenericSpriteName(6), "B");
  EXPECT_EQ(t->table->GetGenericSpriteName(7), nullptr);
  EXPECT_EQ(t->table->GetGenericSpriteName(200), nullptr);
  EXPECT_EQ(sink.folder, "SONS\\");
  ASSERT_EQ(sink.names.size(), 3u);
  EXPECT_EQ(sink.names[0], (std::pair<int, std::string>{0, "VENT"}));
  EXPECT_EQ(sink.names[1], (std::pair<int, std::string>{1, "VAGUE"}));
  // HIVER: in front of FORET: sends the name to row 4, where plain FORET: used row 0.
  EXPECT_EQ(sink.names[2], (std::pair<int, std::string>{4, "NEIGE"}));
  ASSERT_EQ(sink.gains.size(), 1u);
  EXPECT_FLOAT_EQ(sink.gains[0].second, 0.5f);
  EXPECT_EQ(t->table->Shared()->ambient.rows[4], (std::vector<std::string>{"NEIGE"}));
  // BLASON_MAGIE_2 fills place 1 and BLASON_AMAGIE_1 place 2; place 0 was never given. Here the
  // extra word other does not replace BM2.
  EXPECT_EQ(t->table->EmblemName(0), "");
  EXPECT_EQ(t->table->EmblemName(1), "BM2");
  EXPECT_EQ(t->table->EmblemName(2), "BA1");
}

TEST(TypeTableBlocks, ShoreBuildingGroupsShareTheirFirstRecord) {
  auto t =
      LoadCfg(Cfg("TYPE: X9BATISSE_XX_1 NOM: Port RACINE: P INTERFACE_ORDRE: ORD DIM: 3 RACE: 2 TYPE_IA: 5\n"
                  "DEFINE_ACTION_CYCLE NBRETAPE: 0 ETAPE: 1 DELAY: 4 ENDDEF\n"
                  "TYPE: X9BATISSE_XX_2 NOM: Quay RACINE: Q DIM: 4\n"));
  // The first entry has id 246, and the seven ids after it answer with its data. Step code 154
  // reads the delay given for ETAPE: 1.
  for (int id = 247; id <= 253; ++id) {
    EXPECT_EQ(t->table->GetDim(id), 3) << id;
    EXPECT_EQ(t->table->GetStepDelay(id, 154), 4) << id;
    // With true the name is given only for the id that was defined itself; with false the shared
    // name comes back.
    EXPECT_EQ(t->table->GetTypeName(id, true), nullptr) << id;
    EXPECT_STREQ(t->table->GetTypeName(id, false), "Port ") << id;
  }
  EXPECT_STREQ(t->table->GetTypeName(246, true), "Port ");
  for (int id = 255; id <= 261; ++id) EXPECT_EQ(t->table->GetDim(id), 4) << id;
  std::string s;
  t->table->GetOrderPanelName(250, s);
  EXPECT_EQ(s, "ORD");
  int race, ai;
  t->table->GetRaceAndAi(251, race, ai);
  EXPECT_EQ(race, 2);
  EXPECT_EQ(ai, 5);
}
