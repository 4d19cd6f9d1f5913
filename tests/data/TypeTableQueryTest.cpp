// Queries of the type database: band boundaries, texts, sprite names, cycle
// steps and the item table.

#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "tests/data/TypeTableTestUtil.h"

using typetest::Cfg;
using typetest::LoadCfg;

namespace {
// One record at each edge of each band.
const char* const kBands =
    "TYPE: CREATURE_060 NOM: C59 RACINE: CA DIM: 2 ARMURE: 4 HAUTEUR: 7 DELAY_ASSOMER: 40 IA: 9\n"
    "TYPE: BATO_DRAKAR NOM: B60 RACINE: B60 ARMURE: 5 DELAY: 60 HAUTEUR: 8 INFO_ID: 3\n"
    "TYPE: BATO_TYPE_ELFE_XX2 NOM: B71 RACINE: B71 DELAY: 71\n"
    "TYPE: VOILE_5 NOM: S105 RACINE: S105\n"
    "TYPE: VATELIER NOM: O106 RACINE: O106 DIM: 3 HAUTEUR: 9 INFO_ID: 4 SOUND: 5\n"
    "TYPE: X9BATISSE_XX_13 NOM: O314 RACINE: O314 DIM: 4 INFO_ID: 5 SOUND: 6\n"
    "TYPE: MAREE_FLAC NOM: O315 RACINE: O315 DIM: 5 INFO_ID: 6 SOUND: 7\n"
    "TYPE: INERT_59 NOM: O530 RACINE: O530 DIM: 6\n"
    "TYPE: MARCHANDISE_00 NOM: G531 RACINE: G531 DELAY: 531\n"
    "TYPE: MARCHANDISE_19 NOM: G550 RACINE: G550 DELAY: 550\n"
    "TYPE: FREE_00 NOM: F551 RACINE: F551 DELAY: 551 FRAMES: 3\n"
    "TYPE: FREE_49 NOM: F600 RACINE: F600 DELAY: 600 FRAMES: 4\n";
}  // namespace

// Each id range keeps its own kind of record, so a query has a real answer for some ranges and a
// fallback for the rest. The ids sit on both sides of the range edges, where an off-by-one in a
// range check would show.
TEST(TypeTableQueries, BandBoundaries) {
  auto t = LoadCfg(Cfg(kBands));
  const CTypeTable& q = *t->table;
  struct Row {
    int id, dim, armour, delay, height, frames, infoId;
    bool named;
  };
  // Fallbacks differ by query: -1 for dim, armour, delay and frame count, 0 for height and info
  // id. A dim or armour of 0 therefore means a record that exists but was given no value, as for
  // id 0. Some rows expect the fallback although the text sets the field: 105 and 530 have a NOM,
  // 315 has INFO_ID: 6, and none of these comes back. The last two ids are the limits of a signed
  // 16-bit number.
  const Row rows[] = {
      {-1, -1, -1, -1, 0, -1, 0, false},   {0, 0, 0, -1, 0, -1, 0, false},       {59, 2, 4, -1, 7, -1, 0, true},
      {60, -1, 5, 60, 8, -1, 3, true},     {71, -1, 0, 71, 0, -1, 0, true},      {72, -1, -1, -1, 0, -1, 0, false},
      {105, -1, -1, -1, 0, -1, 0, false},  {106, 3, -1, -1, 9, -1, 4, true},     {314, 4, -1, -1, 0, -1, 5, true},
      {315, 5, -1, -1, 0, -1, 0, true},    {530, 6, -1, -1, 0, -1, 0, false},    {531, -1, -1, 531, 0, -1, 0, false},
      {550, -1, -1, 550, 0, -1, 0, false}, {551, -1, -1, 551, 0, 3, 0, false},   {600, -1, -1, 600, 0, 4, 0, false},
      {601, -1, -1, -1, 0, -1, 0, false},  {700, -1, -1, -1, 0, -1, 0, false},   {701, -1, -1, -1, 0, -1, 0, false},
      {749, -1, -1, -1, 0, -1, 0, false},  {750, -1, -1, -1, 0, -1, 0, false},   {748, -1, -1, -1, 0, -1, 0, false},
      {751, -1, -1, -1, 0, -1, 0, false},  {32767, -1, -1, -1, 0, -1, 0, false}, {-32768, -1, -1, -1, 0, -1, 0, false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    EXPECT_EQ(q.GetDim(r.id), r.dim);
    EXPECT_EQ(q.GetArmour(r.id), r.armour);
    EXPECT_EQ(q.GetDelay(r.id), r.delay);
    EXPECT_EQ(q.GetHeight(r.id), r.height);
    EXPECT_EQ(q.GetGenericFrameCount(r.id), r.frames);
    EXPECT_EQ(q.GetInfoId(r.id), r.infoId);
    // With false the name is returned whatever the editor flag says; with true an entry marked
    // EDITEUR: NO answers null.
    EXPECT_EQ(q.GetTypeName(r.id, false) != nullptr, r.named);
  }
  // Sounds: creatures, buildings up to 314 and boats.
  EXPECT_NE(q.GetCycleSounds(314), nullptr);
  // MAREE_FLAC is written with SOUND: 7, yet its id is one past the last building that answers
  // with sounds.
  EXPECT_EQ(q.GetCycleSounds(315), nullptr);
  EXPECT_EQ(q.GetStunDelay(59), 40);
  EXPECT_EQ(q.GetStunDelay(60), 0);
  // No entry describes creature 58, so 255 is how an AI field reads when nothing has set it, as
  // opposed to the -1 of an id the query does not cover.
  EXPECT_EQ(q.GetCreatureAi(58), 255);
  EXPECT_EQ(q.GetCreatureAi(59), -1);  // the ai query stops below 59
  // The 9 in the text belongs to creature 59, which the reverse search does not reach either.
  EXPECT_EQ(q.FindCreatureByAi(9), -1);
  EXPECT_EQ(q.GetSpeed(60), 0);
  EXPECT_EQ(q.GetSeasonStep(106, 1), -1);
}

// In lists that mix types and items, an item is written as 782 plus its item code: __ is code 0
// and gives 782, EP is code 2 and gives 784, C23 is code 24 and gives 806.
TEST(TypeTableQueries, ItemIdsInMixedLists) {
  // Each code is followed by three words, in this order: item name, interface text, collector
  // name.
  auto t = LoadCfg(Cfg("DEF_OBJ_INTERFACE: __: Z0 Z1 Z2 EP: E0 E1 E2 C23: X0 X1 X2 ENDDEF"));
  const CTypeTable& q = *t->table;
  struct Row {
    int id;
    const char* name;
    const char* iface;
    const char* collector;
  };
  // For ids without texts the three queries behave differently: the name and the interface text
  // are emptied, while the collector name leaves the caller's string as it was.
  const Row rows[] = {{781, "", "", "keep"},        {782, "Z0", "Z1", "Z2"}, {784, "E0", "E1", "E2"},
                      {782 + 24, "X0", "X1", "X2"}, {883, "", "", "keep"},   {884, "", "", "keep"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id);
    // The seed word tells a string that was emptied from one that was not touched.
    std::string n = "keep", i = "keep", c = "keep";
    q.GetItemName(r.id, n);
    q.GetInterfaceText(r.id, i);
    q.GetCollectorName(r.id, c);
    EXPECT_EQ(n, r.name);
    EXPECT_EQ(i, r.iface);
    EXPECT_EQ(c, r.collector);
  }
}

TEST(TypeTableQueries, PricesRaceAndAi) {
  auto t =
      LoadCfg(Cfg("PRIX: 101 TYPE: VFERME NOM: F RACINE: F RACE: 40 TYPE_IA: 5\n"
                  "TYPE: VFORGE NOM: G RACINE: G RACE: 3 TYPE_IA: 6\n"
                  "DEF_OBJ_TYPE: EP: PRIX101 ENDDEF"));
  const CTypeTable& q = *t->table;
  // The price 101 gives 146 to buy and 75 to sell, which matches 145 and 75 percent with the
  // fraction dropped (146.45 and 75.75). The margin is sell minus buy, so it is negative here.
  EXPECT_EQ(q.GetCreatureBuyPrice(1), 146);
  EXPECT_EQ(q.GetCreatureSellPrice(1), 75);
  EXPECT_EQ(q.GetCreatureTradeMargin(1), 75 - 146);
  // The same two numbers come back for item 2, because EP gets its 101 from the word PRIX101.
  EXPECT_EQ(q.GetItemBuyPrice(2), 146);
  EXPECT_EQ(q.GetItemSellPrice(2), 75);
  // VFERME is written with RACE: 40 and is still found by a query for race 3 with its AI 5. VFORGE
  // has race 3, so race 4 with its AI 6 finds nothing.
  EXPECT_EQ(q.GetTypeByRaceAndAi(3, 5), 109);
  EXPECT_EQ(q.GetTypeByRaceAndAi(3, 6), 110);
  EXPECT_EQ(q.GetTypeByRaceAndAi(4, 6), -1);
}

// Queries name a step by 153 plus its ETAPE number, so the five steps of this cycle are 153 to
// 157. NEXT... values in the text are ETAPE numbers and come back with the same 153 added.
TEST(TypeTableQueries, CycleSteps) {
  auto t =
      LoadCfg(Cfg("TYPE: VATELIER NOM: A RACINE: A\n"
                  "DEFINE_ACTION_CYCLE NBRETAPE: 0\n"
                  " ETAPE: 0 DELAY: 10 NEXTTETAPE: 1 VWORK: 3 VARME: 7 WORKARMURE: 2 ARMEARMURE: 6 NEXTCETAPE: 2 "
                  "NEXTDETAPE: 3 OBJET: UTIL01 PERSO: IN\n"
                  " ETAPE: 1 DELAY: 5 NEXTTETAPE: 2 VWORK: 4 OBJET: BRUT01 UNINITTIMER: YES\n"
                  " ETAPE: 2 DELAY: 5 NEXTTETAPE: 0 VWORK: 9 OBJET: BRUT01 CREATURE: CREATURE_002\n"
                  " ETAPE: 3 FRAME: GENERIQUE3 PRODUCTION: ON DEAD: YES\n"
                  " ETAPE: 4 DELAY: 0 NEXTTETAPE: 4 ORDRE: CUEILLIR\n"
                  "ENDDEF\n"
                  "DEFINE_CYCLE_FABRICATION ETAPE: 0 BRUT: BRUT01 VALU2 ENDDEF\n"
                  "DEF_OBJ_TYPE: EP: ARME_NORMAL UTIL01: OUTIL CLIPPING BRUT01: BRUT IA_PARAM3 ENDDEF\n"
                  "DEFINEGENERIQUE GENERIQUE3 GEN\\X.WSK ENDDEF\n"));
  const CTypeTable& q = *t->table;
  EXPECT_EQ(q.GetStepItem(106, 153), 43);
  // Type 105 is one below the first building and has no cycle; the item query answers 0 there,
  // while the delay query answers -1 for a type or step it cannot find.
  EXPECT_EQ(q.GetStepItem(105, 153), 0);
  EXPECT_EQ(q.GetStepDelay(106, 153), 10);
  EXPECT_EQ(q.GetStepDelay(106, 160), -1);
  EXPECT_EQ(q.GetStepDelay(531, 153), -1);
  EXPECT_EQ(q.StepHasTimer(106, 153), 1);
  // Step 154 has a delay of 5 and still answers 0, so a delay alone does not give a step a timer.
  EXPECT_EQ(q.StepHasTimer(106, 154), 0);
  EXPECT_EQ(q.StepUninitTimer(106, 154), 1);
  EXPECT_EQ(q.StepIsDead(106, 156), 1);
  EXPECT_EQ(q.StepProduces(106, 156), 1);
  // Step 153 has PERSO: IN and the item UTIL01, code 43. Asked with that item it takes the person;
  // asked with no item, -1, it does not.
  EXPECT_EQ(q.StepTakesPerson(106, 153, 43), 1);
  EXPECT_EQ(q.StepTakesPerson(106, 153, -1), 0);
  // A GENERIQUE frame is returned as a type id: generic ids begin at 601, so GENERIQUE3 is 604.
  EXPECT_EQ(q.GetStepFrame(106, 156), 43 + 561);
  // A type that has no cycle gets its own id back instead of an error value, as does the building
  // step without a FRAME in the sprite query below.
  EXPECT_EQ(q.GetStepFrame(60, 153), 60);
  EXPECT_EQ(q.GetStepSprite(106, 156), 604);
  EXPECT_EQ(q.GetStepSprite(106, 153), 106);
  // item of category 0: the step number itself; weapons use the armed values
  EXPECT_EQ(q.GetStepWorkValue(106, 153, 5), 153);
  // With no item, -1, the plain VWORK of 3 is used; item 2 is EP, declared ARME_NORMAL, and so
  // selects VARME, 7.
  EXPECT_EQ(q.GetStepWorkValue(106, 153, -1), 3);
  EXPECT_EQ(q.GetStepWorkValue(106, 153, 6), 153);
  EXPECT_EQ(q.GetStepWorkValue(106, 153, 2), 7);
  EXPECT_EQ(q.GetStepWorkValue(60, 153, 2), -1);
  // The raw query skips the rule for category 0 and returns VWORK even for item 5.
  EXPECT_EQ(q.GetStepWorkValueRaw(106, 153, 5), 3);
  // Armour follows the same split: the weapon EP selects ARMEARMURE, 6, and the tool 43 gets
  // WORKARMURE, 2.
  EXPECT_EQ(q.GetStepArmour(106, 153, 2), 6);
  EXPECT_EQ(q.GetStepArmour(106, 153, 43), 2);
  // No item follows NEXTCETAPE (2, so 155), a weapon follows NEXTDETAPE (3, so 156), and an item
  // of category 0 stays on the current step.
  EXPECT_EQ(q.GetNextStep(106, 153, -1), 155);
  EXPECT_EQ(q.GetNextStep(106, 153, 2), 156);
  EXPECT_EQ(q.GetNextStep(106, 153, 5), 153);
  EXPECT_EQ(q.GetNextStepForItem(106, 153, 5), 153);
  // This variant sends the weapon along NEXTCETAPE to 155, where the query above sent it to 156.
  EXPECT_EQ(q.GetNextStepForItem(106, 153, 2), 155);
  EXPECT_EQ(q.StepHasItem(106, 154, 43), 0);
  EXPECT_EQ(q.StepHasItem(106, 153, 43), 1);
  int out = 0;
  // The result is the code of the raw material, 61 for BRUT01, and the step that uses it goes into
  // the out parameter. Of the two steps with BRUT01, the nearer one, 154, is reported.
  EXPECT_EQ(q.FindRawMaterialStep(106, 153, out), 61);
  EXPECT_EQ(out, 154);
  // Searching from 156 finds nothing and does not come round to the earlier steps; the out
  // parameter is reset to 0 rather than keeping 154.
  EXPECT_EQ(q.FindRawMaterialStep(106, 156, out), 0);
  EXPECT_EQ(out, 0);
  // Each raw material step adds its VWORK minus that of the step before it: 4 - 3 for step 154 and
  // 9 - 4 for step 155, 6 in total.
  EXPECT_EQ(q.GetTotalRawWork(106), 4 - 3 + 9 - 4);
  EXPECT_EQ(q.GetRemainingWork(106, 0), 6);  // b − 0 + work(0), clamped to b
  // With b = 6 and work(0) = 3 this is 6 - 5 + 3 = 4. At 0 the sum would be 9 and is held to 6; at
  // 50 it would be negative and is held to 0.
  EXPECT_EQ(q.GetRemainingWork(106, 5), 4);
  EXPECT_EQ(q.GetRemainingWork(106, 50), 0);
  // The tool is recognised by its item category, OUTIL, which DEF_OBJ_TYPE gives to UTIL01.
  EXPECT_EQ(q.GetToolItem(106), 43);
  int16_t amounts[79];
  EXPECT_EQ(q.GetStockResourceAmounts(106, 0, amounts), 1);
  // The index is the resource slot of the item, not its code: BRUT01 has IA_PARAM3, so its VALU2
  // lands in slot 3. The array is not initialised here, so this value has to come from the call.
  EXPECT_EQ(amounts[3], 2);
  int step = 0;
  // ETAPE 2 names CREATURE_002 outright, so a draw of 0 has no influence on the result.
  EXPECT_EQ(q.FindCreatureStepType(106, step, [] { return 0; }), 2);
  EXPECT_EQ(step, 155);
  // Cycle advance: not yet, one step, several steps, and a zero-delay loop.
  int work = 0;
  // The work value is filled in even when the cycle does not move on: 3 is the VWORK of step 153.
  EXPECT_EQ(q.AdvanceCycleStep(106, 153, 9, work), -1);
  EXPECT_EQ(work, 3);
  EXPECT_EQ(q.AdvanceCycleStep(106, 153, 15, work), 154);
  // The results fit one step for each full 10 of elapsed time, the delay of the starting step: 15
  // gives one step, 22 two and 30 three, which is back at 153. Adding up the delays 10, 5 and 5
  // would already reach 153 at 22.
  EXPECT_EQ(q.AdvanceCycleStep(106, 153, 22, work), 155);
  EXPECT_EQ(q.AdvanceCycleStep(106, 153, 30, work), 153);
  // Step 157 has no delay and names itself as next, so nothing is used up by advancing; the call
  // must still return.
  EXPECT_EQ(q.AdvanceCycleStep(106, 157, 100, work), 157);
  // Step 152 lies before the first step and 531 is no building; both answer -1, the same value as
  // a step whose time is not up.
  EXPECT_EQ(q.AdvanceCycleStep(106, 152, 100, work), -1);
  EXPECT_EQ(q.AdvanceCycleStep(531, 153, 100, work), -1);
}

TEST(TypeTableQueries, RandomCreatureOfACycleStep) {
  auto t =
      LoadCfg(Cfg("TYPE: CREATURE_002 NOM: B RACINE: B TYPE_OBJET: VOLANT\n"
                  "TYPE: CREATURE_003 NOM: C RACINE: C TYPE_OBJET: SAUVAGE\n"
                  "TYPE: CREATURE_004 NOM: D RACINE: D\n"
                  "TYPE: VATELIER NOM: A RACINE: A DEFINE_ACTION_CYCLE NBRETAPE: 0 ETAPE: 2 CREATURE: RND "
                  "ENDDEF\n"));
  // The counter makes the first draw 99 and later ones 0. Creature 3 wins, so that first draw was
  // spent on it and not on the fallback 1 or the flying creature 2.
  int step = 0, calls = 0;
  // The first qualifying creature (1) is the fallback; a draw above 60 picks
  // a later one; flying creatures never qualify.
  EXPECT_EQ(t->table->FindCreatureStepType(106, step, [&] { return ++calls == 1 ? 99 : 0; }), 3);
  EXPECT_EQ(step, 155);
  // Draws of 10 stay below the limit, so the fallback is kept.
  EXPECT_EQ(t->table->FindCreatureStepType(106, step, [] { return 10; }), 1);
}

// A creature's file name is folder, root, gear mark, action abbreviation and number, in that
// order. Boats, wakes, goods and buildings use shorter forms built from their root or name.
TEST(TypeTableQueries, SpriteNames) {
  auto t =
      LoadCfg(Cfg("STAND: ABREVIATION: ST REP: CREA\\ ROT: ABREVIATION: ST WORK: ABREVIATION: WK ATTACK: "
                  "ABREVIATION: AT INVENTAIRE: UTIL01 EP MA\n"
                  "TYPE: CREATURE_002 NOM: T RACINE: TT ROT: ABREVIATION: RT\n"
                  "TYPE: BATO_DRAKAR NOM: Boat RACINE: BATO\\DRAK BATO_MORT: GENERIQUE10 SILLAGE_MV: "
                  "SILLAGE_MV_01 GENERIQUE11 SILLAGE_ST: SILLAGE_ST_01 GENERIQUE12\n"
                  "TYPE: RAME_G NOM: RameG RACINE: R TYPE: RAME_D NOM: RameD RACINE: R TYPE: VOILE NOM: Voile "
                  "RACINE: V\n"
                  "TYPE: VATELIER NOM: BATIS\\ATELIER.WSK RACINE: AT\n"
                  "DEFINE_ACTION_CYCLE NBRETAPE: -4 ETAPE: 0 FRAME: 2 ENDDEF\n"
                  "TYPE: VBATISSE_XX_1 NOM: COQUE RACINE: C MOBILE: CREATURE_001\n"
                  "DEFINE_ACTION_CYCLE NBRETAPE: -4 ETAPE: 0 FRAME: GENERIQUE0 ENDDEF\n"
                  "TYPE: MARCHANDISE_00 NOM: W RACINE: MARCH\\BOIS.WSK TYPE: FREE_00 NOM: F RACINE: GEN\\F.WSK\n"
                  "DEF_OBJ_TYPE: UTIL01: OUTIL WORK EP: ARME_ESCRIME MA: MAGIE ENDDEF\n"
                  "DEF_OBJ: EP: SW ENDDEF\n"
                  "DEFINEGENERIQUE GENERIQUE10 EPAVE GENERIQUE11 SILMV GENERIQUE12 SILST ENDDEF\n"));
  const CTypeTable& q = *t->table;
  struct Row {
    int id, code, gear;
    const char* name;
  };
  // Without visible gear the mark is two underscores. Tool 43 shows as UTIL01 when working (code
  // 33) but not when standing; EP shows as SW, its DEF_OBJ short name; MA shows in the attack (41)
  // alone of its two rows. Code 17 gives RT81 for creature 2, and just ST8 for creature 1, whose
  // ROT repeats the ST of STAND. An action without a description leaves its abbreviation out
  // (105), and codes 239 and 400 fall back to ST1.
  const Row rows[] = {{1, 1, 0, "CREA\\FI__ST1.Wsk"},
                      {1, 8, 0, "CREA\\FI__ST8.Wsk"},
                      {1, 17, 0, "CREA\\FI__ST8.Wsk"},
                      {1, 18, 0, "CREA\\FI__ST1.Wsk"},
                      {1, 33, 43,
                       "FI"
                       "UTIL01WK1.Wsk"},
                      {1, 1, 43, "CREA\\FI__ST1.Wsk"},
                      {1, 1, 2, "CREA\\FISWST1.Wsk"},
                      {1, 41, 1, "FIMAAT1.Wsk"},
                      {1, 1, 1, "CREA\\FI__ST1.Wsk"},
                      {1, 105, 0, "FI__1.Wsk"},
                      {1, 239, 0, "CREA\\FI__ST1.Wsk"},
                      {1, 400, 0, "CREA\\FI__ST1.Wsk"},
                      {2, 17, 0, "TT__RT81.Wsk"},
                      {2, 20, 0, "TT__RT23.Wsk"},
                      {60, 3, 0, "BATO\\DRAK3.WSK"},
                      {60, 90, 0, "EPAVE2.WSK"},
                      {531, 0, 0, "MARCH\\BOIS.WSK"},
                      {551, 0, 0, "GEN\\F.WSK"},
                      {106, 0, 0, "AT"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.id * 1000 + r.code);
    // The leading P shows that the builders append to the string, which is why it is cleared
    // between the calls further down.
    std::string s = "P";
    EXPECT_EQ(q.BuildSpriteName(r.id, r.code, s, r.gear), 1);
    EXPECT_EQ(s, std::string("P") + r.name);
  }
  std::string s;
  EXPECT_EQ(q.BuildSpriteName(59, 1, s, 0), 0);  // no animation slots
  EXPECT_EQ(q.BuildSpriteName(61, 1, s, 0), 0);  // no boat there
  EXPECT_EQ(s, "");
  // The oar query returns 0 although the name is built, so its result is no sign of failure. The
  // space comes from the stored name, which keeps one after each word.
  EXPECT_EQ(q.BuildOarName(72, 3, s), 0);
  EXPECT_EQ(s, "RameG 3G.WSK");
  s.clear();
  q.BuildOarName(82, 4, s);
  EXPECT_EQ(s, "RameD 4D.WSK");
  s.clear();
  EXPECT_EQ(q.BuildWakeSailName(92, 5, s), 1);
  EXPECT_EQ(s, "Voile 5.WSK");
  s.clear();
  int wake = 0;
  EXPECT_EQ(q.BuildMovingWakeName(60, 2, s, wake), 1);
  EXPECT_EQ(s, "SILMV2.WSK");
  // The wake number is a type id: 97 is SILLAGE_MV_01, and 101 below is SILLAGE_ST_01.
  EXPECT_EQ(wake, 97);
  s.clear();
  EXPECT_EQ(q.BuildStillWakeName(60, 2, s, wake), 1);
  EXPECT_EQ(s, "SILST2.WSK");
  EXPECT_EQ(wake, 101);
  s.clear();
  int sprite = 0;
  EXPECT_EQ(q.BuildStepSpriteName(106, 153, s, sprite, 0), 3);
  EXPECT_EQ(s, "BATIS\\ATELIER.WSK ");
  // A plain FRAME number yields the building's own name and leaves the sprite at -1; a GENERIQUE
  // frame yields the generic number instead, as for type 113 below.
  EXPECT_EQ(sprite, -1);
  s.clear();
  EXPECT_EQ(q.BuildStepSpriteName(113, 153, s, sprite, 4), 40);
  EXPECT_EQ(s, "");  // generic sprite 0 has no name
  EXPECT_EQ(sprite, 0);
  EXPECT_EQ(q.BuildStepSpriteName(1, 153, s, sprite, 4), -1);
}

TEST(TypeTableItems, DefaultsAndProgressions) {
  auto fresh = LoadCfg(Cfg(""));
  // Codes run from 0 to 109, so the loop checks each item record against its value before any
  // definition is read.
  for (int code = 0; code < 110; ++code) {
    const auto& r = fresh->table->Shared()->items[code];
    EXPECT_EQ(r.category, 0);
    EXPECT_EQ(r.workFlag, 1);
    EXPECT_EQ(r.aiParam, -1);
    EXPECT_EQ(r.resourceSlot, 11);
    EXPECT_EQ(r.upgradeProgressionIndex, 100);
    EXPECT_EQ(r.magicProgressionIndex, 100);
    EXPECT_EQ(r.price, 0);
  }
  // The default progression index 100 refers to no list, and such a lookup answers 0.
  EXPECT_EQ(fresh->table->GetMagicProgression(1), 0);
  // Item tables are shared between instances, so the first table is released before the second
  // text is loaded.
  fresh.reset();

  auto t =
      LoadCfg(Cfg("DEF_DATA_TYPE: DATA02: 10 20 30 DATA04: 1 2 ENDDEF\n"
                  "DEF_OBJ_TYPE: EP: UPG_MELEE2 UPG_VALUE_MELEE4 MA: MAGIE UPG_MAGIE2 SORT4 AL: ASORT5 ENDDEF\n"));
  const CTypeTable& q = *t->table;
  // The level is the number of list entries not above the value. For 10 20 30, a value of 5 gives
  // 0, 25 gives 2 and 40 gives 3. The pairs are out of order so that no result can lean on the one
  // before.
  const std::pair<int, int> levels[] = {{20, 2}, {25, 2}, {5, 0}, {40, 3}, {10, 1}, {30, 3}, {0, 0}};
  for (const auto& [v, l] : levels) EXPECT_EQ(q.GetItemLevelFor(2, v), l) << v;
  // Levels count from 1 here: level 3 is the third entry, 30, while 0 and 4 are outside the list
  // and answer 0.
  EXPECT_EQ(q.GetItemProgression(2, 3), 30);
  EXPECT_EQ(q.GetItemProgression(2, 4), 0);
  EXPECT_EQ(q.GetItemProgression(2, 0), 0);
  EXPECT_EQ(q.GetItemMaxProgression(2), 30);
  EXPECT_EQ(q.GetItemMaxProgression(3), 0);
  // This index counts from 0 and is held to the end of the list, so 7 gives the last entry, 30.
  EXPECT_EQ(q.GetUpgradeProgression(2, 7), 30);
  EXPECT_EQ(q.GetUpgradeProgression(2, 0), 10);
  EXPECT_EQ(q.GetUpgradeProgression(7, 0), 0);
  // UPG_VALUE_MELEE4 points to DATA04, 1 2. Levels count from 1 again, but one past the end gives
  // the last value while 0 gives 0.
  EXPECT_EQ(q.GetUpgradeValue(2, 1), 1);
  EXPECT_EQ(q.GetUpgradeValue(2, 5), 2);
  EXPECT_EQ(q.GetUpgradeValue(2, 0), 0);
  EXPECT_EQ(q.GetUpgradeLevelFor(2, 25), 2);
  EXPECT_EQ(q.GetUpgradeLevelFor(2, 99), 2);  // the last entry is out of its reach
  EXPECT_EQ(q.GetUpgradeLevelFor(2, 0), 0);
  // SORT4 points MA at DATA04, so index 0 gives 1 and index 9 is held to the last entry, 2.
  EXPECT_EQ(q.GetMagicProgression(0), 1);
  EXPECT_EQ(q.GetMagicProgression(9), 2);
  EXPECT_EQ(q.GetAntiMagicProgression(0), 0);  // array 5 is empty
  EXPECT_EQ(q.GetMagicLevelFor(2), 2);
  EXPECT_EQ(q.GetAntiMagicLevelFor(2), 0);
  t->table->SetSpellCount(1);
  // The second argument is the item. MA reads 20 at level 2 of DATA02 and gains 2, the magic
  // progression at spell count 1; EP below gets 20 alone, and item 3 has no list.
  EXPECT_EQ(q.GetItemValueWithMagic(2, 1), 20 + 2);
  // The magic part is taken off before the search: 20 - 2 = 18 reaches level 1 and 30 - 2 = 28
  // reaches level 2.
  EXPECT_EQ(q.GetItemLevelWithoutMagic(20, 1), 1);
  EXPECT_EQ(q.GetItemLevelWithoutMagic(30, 1), 2);
  EXPECT_EQ(q.GetItemLevelWithoutMagic(5, 1), 0);
  EXPECT_EQ(q.GetItemValueWithMagic(2, 2), 20);
  EXPECT_EQ(q.GetItemValueWithMagic(2, 3), 0);
  EXPECT_EQ(CTypeTable::LevelSearch(7, {}, 0), 0);
  EXPECT_EQ(CTypeTable::LevelSearch(7, {30, 20, 10}, 3), 0);  // unsorted input still ends
}

TEST(TypeTableShared, ASecondInstanceSharesTheItemTables) {
  auto t = LoadCfg(Cfg("DEF_OBJ: EP: SW ENDDEF DEFINEGENERIQUE GENERIQUE3 G ENDDEF DEF_OBJ_TYPE: EP: PRIX9 ENDDEF"));
  testsupport::TempDir dir;
  // No file exists at this path, so whatever the second table knows about items must come from the
  // first one's text.
  CTypeTable second(dir / "none.cfg");
  EXPECT_STREQ(second.GetItemShortName(2), "SW");
  EXPECT_EQ(second.GetItemPrice(2), 9);
  EXPECT_STREQ(second.GetGenericSpriteName(3), "G");
  EXPECT_EQ(second.Object(106), nullptr);  // no band tables of its own
  EXPECT_EQ(second.Boat(60), nullptr);
  // The object table belongs to one instance, so a building id falls back to -1 here.
  EXPECT_EQ(second.GetDim(106), -1);
  second.SetCodePairValue(5, 1);
  EXPECT_EQ(second.FindCodePairSlot(0), 0);
  EXPECT_EQ(second.GetCodePairValue(7), -1);
  // Both instances hold the same shared block, not equal copies of it.
  EXPECT_EQ(t->table->Shared(), second.Shared());
}
