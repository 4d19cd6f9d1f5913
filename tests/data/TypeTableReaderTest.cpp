// The words of Creature.cfg: names, keywords, entry headers and the keywords
// that fill one entry.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "tests/data/TypeTableTestUtil.h"

using typetest::Cfg;
using typetest::LoadCfg;

// The search is case-sensitive and answers 0 for an unknown name, which is also the id of
// INERTE_OBET. Numbers in names do not map to ids by a fixed offset: CREATURE_033 is absent, so
// CREATURE_034 is 33, and RESSOURCE_058 follows 053 directly. X9BATISSE_XX_1 and _2 are eight ids
// apart, 246 and 254, but _9 to _13 run from 310 to 314 without gaps.
TEST(TypeNames, FirstMatchOfTheFixedTable) {
  const std::pair<const char*, int> cases[] = {{"INERTE_OBET", 0},
                                               {"CREATURE_001", 1},
                                               {"CREATURE_032", 32},
                                               {"CREATURE_033", 0},
                                               {"CREATURE_034", 33},
                                               {"CREATURE_060", 59},
                                               {"BATO_DRAKAR", 60},
                                               {"BATO_TYPE_ELFE_XX2", 71},
                                               {"RAME_G", 72},
                                               {"RAME_G_L_4", 81},
                                               {"RAME_D", 82},
                                               {"RAME_D_L_4", 91},
                                               {"VOILE", 92},
                                               {"SILLAGE_MV_01", 97},
                                               {"SILLAGE_ST_04", 104},
                                               {"VOILE_5", 105},
                                               {"VATELIER", 106},
                                               {"VTEMPLE", 112},
                                               {"SBATISSE_XX_6", 141},
                                               {"X1BATISSE_XX_1", 142},
                                               {"X8BATISSE_XX_13", 245},
                                               {"X9BATISSE_XX_1", 246},
                                               {"_X9xxxxxxxxxx_", 247},
                                               {"X9BATISSE_XX_2", 254},
                                               {"X9BATISSE_XX_8", 302},
                                               {"X9BATISSE_XX_9", 310},
                                               {"X9BATISSE_XX_13", 314},
                                               {"MAREE_FLAC", 315},
                                               {"MAREE_ILLO", 316},
                                               {"MAREE_ROSO", 319},
                                               {"RESSOURCE_001", 320},
                                               {"RESSOURCE_053", 372},
                                               {"RESSOURCE_054", 0},
                                               {"RESSOURCE_058", 373},
                                               {"RESSOURCE_137", 452},
                                               {"BUISSON_A", 453},
                                               {"ARBRE_XX_10", 471},
                                               {"INERT_01", 472},
                                               {"INERT_59", 530},
                                               {"MARCHANDISE_00", 531},
                                               {"MARCHANDISE_19", 550},
                                               {"FREE_00", 551},
                                               {"FREE_49", 600},
                                               {"GENERIQUE_000", 601},
                                               {"GENERIQUE_099", 700},
                                               {"PROJECTILE_001", 701},
                                               {"PROJECTILE_048", 748},
                                               {"ZONE", 749},
                                               {"MARKMOVE", 750},
                                               {"PONT", 751},
                                               {"creature_001", 0},
                                               {"", 0}};
  for (const auto& [name, id] : cases) EXPECT_EQ(CTypeTable::FindTypeName(name), id) << name;
  // Ids 316 and 317 carry the same name, and the search by name returns the lower one. Going from
  // id to name and back therefore does not lead home for 317.
  EXPECT_STREQ(CTypeTable::TypeNameOf(317), "MAREE_ILLO");
  // PONT at 751 is the last name; ids outside the table give null instead of reading past its
  // ends.
  EXPECT_EQ(CTypeTable::TypeNameOf(752), nullptr);
  EXPECT_EQ(CTypeTable::TypeNameOf(-1), nullptr);
}

// Code 0 is both the entry for __ and the answer for an unknown word. C24 is absent, so C23 is 24
// and C25 is 25, and by C29 the code is one below the number. Item words match in either case,
// unlike type names.
TEST(TypeNames, ItemCodesOrderNamesAndKeywords) {
  const std::pair<const char*, int> items[] = {
      {"util03", 45}, {"__", 0},      {"MA", 1},      {"MC", 8},     {"C08", 9},     {"C23", 24},
      {"C24", 0},     {"C25", 25},    {"C29", 28},    {"C30", 29},   {"SA", 30},     {"HR", 42},
      {"UTIL01", 43}, {"UTIL16", 58}, {"ME", 59},     {"BO", 60},    {"BRUT01", 61}, {"BRUT16", 76},
      {"AL", 77},     {"PROD01", 78}, {"PROD15", 92}, {"UPG01", 93}, {"UPG16", 108}, {"BEBE", 109}};
  for (const auto& [w, c] : items) EXPECT_EQ(CTypeTable::FindItemCode(w), c) << w;
  // This form wants the word exactly as it stands in the text, with a single colon at its end;
  // with none or with two it does not match.
  EXPECT_EQ(CTypeTable::FindItemCodeIndex("brut01:"), 61);
  EXPECT_EQ(CTypeTable::FindItemCodeIndex("BRUT01"), 0);
  EXPECT_EQ(CTypeTable::FindItemCodeIndex("BRUT01::"), 0);
  EXPECT_EQ(CTypeTable::IsItemCode("ep:"), 1);
  EXPECT_EQ(CTypeTable::IsItemCode("EP"), 0);
  EXPECT_EQ(CTypeTable::FindOrderName("cueillir"), 13);
  EXPECT_EQ(CTypeTable::FindOrderName("BAISER"), 16);
  EXPECT_EQ(CTypeTable::FindOrderName("NOTHING"), 0);
  EXPECT_EQ(typedb::OrderSoundIndex("reparer"), 6);
  EXPECT_EQ(typedb::OrderSoundIndex("DETRUIR"), 0);
  // Several orders may share one group of voices: 5 and 38 both use slot 4. Code 39 is past the
  // last order and gives -1, since 0 is a valid slot.
  const std::pair<int, int> slots[] = {{0, 0}, {4, 0}, {5, 4}, {6, 9}, {12, 8}, {15, 7}, {23, 1}, {38, 4}, {39, -1}};
  for (const auto& [code, slot] : slots) EXPECT_EQ(CTypeTable::OrderSoundSlotOf(code), slot) << code;

  // A keyword ends the value before it. The comment opener counts as one, and so do item codes
  // with a colon. ETAPE: and DEF_EDITEUR_ICON: do not, so they have to be handled where they may
  // occur.
  const std::pair<const char*, bool> words[] = {{"dim:", true},       {"DATA15:", true},           {"DATA16:", false},
                                                {"ANIM_AURA:", true}, {"ETAPE:", false},           {"brut01:", true},
                                                {"/*", true},         {"DEF_EDITEUR_ICON:", false}};
  for (const auto& [w, k] : words) {
    // The test needs a string of its own, because IsKeyword turns its argument into upper case in
    // place, as the check on vitesse: shows.
    std::string t = w;
    EXPECT_EQ(CTypeTable::IsKeyword(t), k) << w;
  }
  std::string lower = "vitesse:";
  CTypeTable::IsKeyword(lower);
  EXPECT_EQ(lower, "VITESSE:");
  EXPECT_EQ(CTypeTable::GetActionIndex("PLONGER:"), 11);
  // An index of 0 is given to the word for no animation; the slot test further down shows what
  // that does to the scan.
  EXPECT_EQ(CTypeTable::GetActionIndex("_NO_ANIME_"), 0);
  EXPECT_EQ(CTypeTable::FindSectionWord("REP:"), 2);
  EXPECT_EQ(CTypeTable::GetTreeStateOfWord("CENDRE"), 5);
  EXPECT_EQ(CTypeTable::GetTreeStateOfWord("INTERMEDIAIRE"), 2);
}

// The comparison has the signature that qsort asks for and looks at the second byte alone.
TEST(TypeNames, ByteRecordsSortBySecondByte) {
  uint8_t records[5][3] = {{1, 9, 0}, {2, 3, 0}, {3, 200, 0}, {4, 3, 1}, {5, 0, 0}};
  EXPECT_EQ(CTypeTable::CompareBySecondByte(records[1], records[0]), -1);
  EXPECT_EQ(CTypeTable::CompareBySecondByte(records[0], records[1]), 1);
  EXPECT_EQ(CTypeTable::CompareBySecondByte(records[1], records[3]), 0);
  // Read as a signed char, 200 would be -56 and would sort first.
  EXPECT_EQ(CTypeTable::CompareBySecondByte(records[2], records[0]), 1);  // unsigned bytes
  EXPECT_EQ(CTypeTable::CompareBySecondByte(nullptr, records[0]), 0);
  // Two records share the key 3, and qsort does not promise an order among equals, so the check
  // below looks at the keys and not at the whole records.
  std::qsort(records, 5, sizeof records[0], CTypeTable::CompareBySecondByte);
  std::string order;
  for (const auto& r : records) order += std::to_string(r[1]) + " ";
  EXPECT_EQ(order, "0 3 3 9 200 ");
}

TEST(TypeTableReader, KeywordsInAnyCaseAndNamesKeepTheirCase) {
  auto t = LoadCfg("CREATION_DES_CREATURES\nTYPE: CREATURE_002 NOM: Red Fox RACINE: rf\n dim: 2 Vitesse: 3\n");
  // Each word of a name is stored with a space after it, so even a one-word name ends in a space.
  // The root is turned into upper case, the name is not.
  EXPECT_STREQ(t->table->GetTypeName(2, false), "Red Fox ");
  EXPECT_EQ(t->table->Creature(2)->root, "RF");
  EXPECT_EQ(t->table->GetDim(2), 2);
  EXPECT_EQ(t->table->GetSpeed(2), 3);
  EXPECT_TRUE(t->log.warnings.empty());
  // The stream is gone once the reading is done; queries work from the tables alone.
  EXPECT_FALSE(t->table->HasStream());
}

TEST(TypeTableReader, StopKeywordWithAKeywordValueEndsTheReading) {
  // DIM: takes VITESSE: as its value: nothing after is read, the work after
  // reading still happens (shore copies, resource count).
  auto t = LoadCfg(Cfg("DIM: VITESSE: 3 TYPE: X9BATISSE_XX_1 NOM: P RACINE: P"));
  // Creature 1 is the entry that Cfg puts in front of the text. Its speed stays at 0 because the
  // reading ended at VITESSE:.
  EXPECT_EQ(t->table->GetSpeed(1), 0);
  EXPECT_EQ(t->table->GetTypeName(246, false), nullptr);
  EXPECT_EQ(t->table->GetResourceCount(), 1);
  EXPECT_EQ(t->table->GetEditorFlag(250), 0);
}

// The counterpart of the test above: HAUTEUR: also finds a keyword in place of its value, but
// gives up its own value and lets VITESSE: be read as usual.
TEST(TypeTableReader, NoStopKeywordHandsItsKeywordValueOn) {
  auto t = LoadCfg(Cfg("HAUTEUR: VITESSE: 3 INTERFACE: A B C TYPE: CREATURE_002 NOM: S RACINE: S"));
  EXPECT_EQ(t->table->GetHeight(1), 0);
  EXPECT_EQ(t->table->GetSpeed(1), 3);
  std::string text = "old";
  t->table->GetInterfaceText(1, text);
  // Of the three words after INTERFACE: the last one is kept, and it replaces the text the caller
  // passed in.
  EXPECT_EQ(text, "C");
  EXPECT_STREQ(t->table->GetTypeName(2, false), "S ");
}

TEST(TypeTableReader, CommentedEntryIsSkipped) {
  auto t =
      LoadCfg(Cfg("/* TYPE: CREATURE_002 NOM: X RACINE: XX DIM: 5 */\n"
                  "TYPE: CREATURE_003 NOM: Y RACINE: YY DIM: 4\n"));
  EXPECT_EQ(t->table->GetTypeName(2, false), nullptr);
  // The creature record exists with its default dim of 0 even though its entry was skipped; a null
  // name is what shows that no entry was read.
  EXPECT_EQ(t->table->GetDim(2), 0);
  EXPECT_STREQ(t->table->GetTypeName(3, false), "Y ");
  EXPECT_EQ(t->table->GetDim(3), 4);
}

// Words between TYPE: and the end of the header are passed over while NOM: and RACINE: are looked
// for. DIM: 5 stands inside the header and is lost, VITESSE: 2 stands after it and is applied.
TEST(TypeTableReader, HeaderWordsAreNeverDispatched) {
  auto t = LoadCfg(Cfg("TYPE: CREATURE_002 DIM: 5 NOM: A RACINE: AA VITESSE: 2"));
  EXPECT_EQ(t->table->GetDim(2), 0);
  EXPECT_EQ(t->table->GetSpeed(2), 2);
}

TEST(TypeTableReader, AnimationSlotsFollowTheScanOfActionWords) {
  auto t =
      LoadCfg(Cfg("TYPE: CREATURE_002 NOM: A RACINE: AB\n"
                  "STAND: ABREVIATION: ST REP: F1\\ RIEN\n"
                  "ACHEVER: ABREVIATION: ACH\n"));
  const auto* c = t->table->Creature(2);
  // STAND: fills slot 1, with the abbreviation and the REP: folder stored separately so that a
  // sprite name can be put together from them.
  EXPECT_EQ(c->actions[1].abbreviation, "ST");
  EXPECT_EQ(c->actions[1].folder, "F1\\");
  EXPECT_EQ(t->table->HasFinishAnimation(2), 3);
  // A _NO_ANIME_ word takes a slot of its own in the scan: the word after
  // it fills slot 0.
  auto u =
      LoadCfg(Cfg("TYPE: CREATURE_002 NOM: A RACINE: AB\n"
                  "STAND: ABREVIATION: ST _NO_ANIME_ MOVE: ABREVIATION: MV\n"));
  const auto* d = u->table->Creature(2);
  EXPECT_EQ(d->actions[1].abbreviation, "ST");
  // MOVE: comes right after _NO_ANIME_, whose index is 0, so its abbreviation goes to slot 0 and
  // slot 2 stays empty.
  EXPECT_EQ(d->actions[0].abbreviation, "MV");
  EXPECT_EQ(d->actions[2].abbreviation, "");
}

TEST(TypeTableReader, ListsOfValues) {
  auto t =
      LoadCfg(Cfg("PROJECTILE: PROJECTILE_001 PROJECTILE_002 PROJECTILE_003 PROJECTILE_004 PROJECTILE_005 "
                  "PROJECTILE_006 VITESSE: 7\n"
                  "INVENTAIRE: VALU9 EP VALU3 brut01 MA VALU2\n"
                  "SOUND: 4 5 6\n"
                  "SOUND_ORDRE_DEFINE: MOVE_TO: 11 12 arret: 13 ENDDEF\n"
                  "TYPE: BATO_DRAKAR NOM: B RACINE: B CARGAISON: MARCHANDISE_00 MARCHANDISE_01 "
                  "MORTOBJ: MARCHANDISE_02 RAMEUR: 4\n"));
  const auto* c = t->table->Creature(1);
  // Six projectiles are listed and five are kept, ids 701 to 705. The sixth must still be read
  // past, which the speed of 7 after it confirms.
  EXPECT_EQ(c->projectiles[0], 701);
  EXPECT_EQ(c->projectiles[4], 705);
  EXPECT_EQ(t->table->GetSpeed(1), 7);
  // Inventory is addressed by item code, not by position. A VALU word belongs to the item before
  // it: EP gets 3, not the 9 that stands in front of it, and BRUT01 has no VALU and holds 0.
  EXPECT_EQ(t->table->GetInventoryItem(1, 2), 2);
  EXPECT_EQ(t->table->GetInventoryValue(1, 2), 3);
  EXPECT_EQ(t->table->GetInventoryItem(1, 61), 61);
  EXPECT_EQ(t->table->GetInventoryValue(1, 61), 0);
  EXPECT_EQ(t->table->GetInventoryValue(1, 1), 2);
  // An item with a value of 0 still counts as present; code 62 was not listed at all.
  EXPECT_EQ(t->table->HasInventoryItem(1, 61), 1);
  EXPECT_EQ(t->table->HasInventoryItem(1, 62), 0);
  // The assertion stops the test here, since the next lines follow the pointer.
  ASSERT_NE(t->table->GetCycleSounds(1), nullptr);
  EXPECT_EQ((*t->table->GetCycleSounds(1))[2], 6);
  // The list has eight places whatever the number of sounds in the text, so its size does not tell
  // how many were given.
  EXPECT_EQ(t->table->GetCycleSounds(1)->size(), 8u);
  const auto* move = t->table->GetOrderSounds(1, 23);  // order 23 plays the MOVE_TO voices
  ASSERT_NE(move, nullptr);
  EXPECT_EQ((*move)[1], 12);
  ASSERT_NE(t->table->GetOrderSounds(1, 2), nullptr);
  EXPECT_EQ((*t->table->GetOrderSounds(1, 2))[0], 13);
  // Order 5 belongs to voice slot 4, for which the text gives no sounds, so the answer is null and
  // not an empty list.
  EXPECT_EQ(t->table->GetOrderSounds(1, 5), nullptr);
  EXPECT_EQ(t->table->GetCargoTypeCount(60), 2);
  // Cargo entries are type ids counted from 0: MARCHANDISE_01 is 532. An index past the two stored
  // entries gives 0.
  EXPECT_EQ(t->table->GetCargoType(60, 1), 532);
  EXPECT_EQ(t->table->GetCargoType(60, 2), 0);
  EXPECT_EQ(t->table->GetWreckType(60, 0), 533);
  EXPECT_EQ(t->table->GetBoatRowers(60), 4);
}

TEST(TypeTableReader, WordValuedKeywords) {
  // The first line has no TYPE: of its own and applies to creature 1 from Cfg. The others cover
  // one type each from the creatures, buildings, goods, free sprites and boats.
  auto t =
      LoadCfg(Cfg("TYPE_OBJET: SAUVAGE CATEGORIE: FORT BLASON_MAGIE: BLASON_AMAGIE\n"
                  "TYPE: CREATURE_002 NOM: B RACINE: B TYPE_OBJET: VOLANT CATEGORIE: FORT\n"
                  "TYPE: CREATURE_003 NOM: C RACINE: C TYPE_OBJET: UNKNOWN CATEGORIE: FAIBLE\n"
                  "TYPE: VFERME NOM: F RACINE: F TYPE_MAGIE: MARAIS MOBILE: CREATURE_005 RESEVOIR: LIFE "
                  "CAPITALE: OK GESTION_POTENTIELLE: OK ACTION_PERSO: NO GLOBALORDRE: reparer\n"
                  "TYPE: MARCHANDISE_03 NOM: G RACINE: G MARCHANDISE: OK DELAY: 9\n"
                  "TYPE: FREE_02 NOM: H RACINE: H PINGPONG: ANY REFTYPE: CHENE FRAMES: 6 DELAY: 4\n"
                  "TYPE: BATO_KNORD NOM: K RACINE: K BATEAU_TYPE: XGUERRIERX SILLAGE_MV: SILLAGE_MV_01 "
                  "GENERIQUE7 BATO_MORT: GENERIQUE9 NAVIGATION_UTIL: util02 BATISSE: VBATISSE_XX_1\n"));
  EXPECT_EQ(t->table->GetCreatureKind(1), 3);
  EXPECT_TRUE(t->table->IsAnimal(1));
  EXPECT_EQ(t->table->GetCreatureKind(2), 5);
  // VOLANT has a kind of its own, 5, but does not count as an animal, while SAUVAGE does. An
  // unknown word leaves the kind at 0.
  EXPECT_FALSE(t->table->IsAnimal(2));
  EXPECT_EQ(t->table->GetCreatureKind(3), 0);
  EXPECT_EQ(t->table->Creature(1)->emblem, 2);
  EXPECT_EQ(t->table->StrongCount(), 2);
  EXPECT_EQ(t->table->WeakCount(), 1);
  // The lists hold creature ids in the order in which their CATEGORIE: words were read.
  EXPECT_EQ(t->table->StrongList(), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(t->table->WeakList(), (std::vector<int32_t>{3}));
  EXPECT_EQ(t->table->GetMagicTerrain(109), 4);
  // Despite its name the query returns the creature id given after MOBILE:, here 5, so callers can
  // use it as more than a yes or no.
  EXPECT_EQ(t->table->IsMobile(109), 5);
  EXPECT_EQ(t->table->IsLifeReservoir(109), 1);
  EXPECT_EQ(t->table->IsCapital(109), 1);
  EXPECT_EQ(t->table->HasResourceManagement(109), 1);
  EXPECT_EQ(t->table->HasPersonAction(109), 0);
  EXPECT_EQ(t->table->GetGlobalOrder(109), 10);
  EXPECT_EQ(t->table->IsMerchandise(534), 1);
  EXPECT_EQ(t->table->GetDelay(534), 9);
  EXPECT_EQ(t->table->GetGenericFlags(553), 1);
  // A reference is stored as a type id; CHENE is 455.
  EXPECT_EQ(t->table->GetGenericRefType(553), 455);
  EXPECT_EQ(t->table->GetGenericFrameCount(553), 6);
  // Free sprite 554 has no entry but lies inside its range, so it reads 0; an id outside the range
  // reads -1.
  EXPECT_EQ(t->table->GetGenericFrameCount(554), 0);
  EXPECT_EQ(t->table->IsWarship(61), 1);
  EXPECT_EQ(t->table->Boat(61)->movingWake, 97);
  // SILLAGE_MV: takes two words: the wake as a type id, 97, and the sprite as the bare number of
  // GENERIQUE7, without the 601 that turns it into a type id.
  EXPECT_EQ(t->table->Boat(61)->movingWakeSprite, 7);
  EXPECT_EQ(t->table->Boat(61)->wreckSprite, 9);
  // The item word is stored as its code, and util02 is 44.
  EXPECT_EQ(t->table->GetBoatNavigation(61), 44);
  // The last argument is added to the stored type: VBATISSE_XX_1 is 113, and 113 + 2 = 115.
  EXPECT_EQ(t->table->GetBoatBuildingType(61, 0, 2), 115);
}

TEST(TypeTableReader, EditorFlagsAndIcons) {
  auto t = LoadCfg(
      "CREATION_DES_CREATURES DEF_EDITEUR_ICON: ico_def TYPE: CREATURE_001 NOM: A RACINE: A\n"
      "EDITEUR: NO EDITEUR_ICON: ico_a TYPE: CREATURE_002 NOM: B RACINE: B EDITEUR: YES\n");
  EXPECT_EQ(t->table->GetEditorFlag(1), 0);
  // EDITEUR: NO hides the name from a caller that asks on behalf of the editor and leaves it
  // readable for the rest.
  EXPECT_EQ(t->table->GetTypeName(1, true), nullptr);
  EXPECT_STREQ(t->table->GetTypeName(1, false), "A ");
  EXPECT_STREQ(t->table->GetTypeName(2, true), "B ");
  EXPECT_STREQ(t->table->GetEditorIcon(1), "ICO_A");
  // Creature 2 has no EDITEUR_ICON: and gets the file's default. Icon names are stored in upper
  // case.
  EXPECT_STREQ(t->table->GetEditorIcon(2), "ICO_DEF");
}

TEST(TypeTableReader, EditorIconMayComeBeforeTheOpeningWord) {
  auto t = LoadCfg(
      "DEF_EDITEUR_ICON: ico_def\nCREATION_DES_CREATURES\nTYPE: CREATURE_001 NOM: A RACINE: A DIM: 3\n"
      "TYPE: CREATURE_002 NOM: B RACINE: B DIM: 4\n");
  // Both entries must be read in full, so the icon word in front may not use up the opening word
  // or the first header.
  EXPECT_EQ(t->table->GetDim(1), 3);
  EXPECT_EQ(t->table->GetDim(2), 4);
  EXPECT_STREQ(t->table->GetEditorIcon(2), "ICO_DEF");
  // The icon word alone, or followed by anything but the opening word, holds no types.
  for (const char* text : {"DEF_EDITEUR_ICON: ico", "DEF_EDITEUR_ICON: ico TYPE: CREATURE_001 NOM: A RACINE: A"}) {
    auto u = LoadCfg(text);
    // The stream is dropped when the opening word is not found where it may stand, and creature 1
    // gets no name although the second text describes it.
    EXPECT_FALSE(u->table->HasStream()) << text;
    EXPECT_EQ(u->table->GetTypeName(1, false), nullptr) << text;
  }
}

// BOGUS resolves to code 0, so VALU7 is stored under item 0. Without that, 7 would overwrite the 3
// of EP, the last valid item before it. MA shows that the list goes on after an unknown word.
TEST(TypeTableReader, InventoryWordThatIsNoCodeTakesTheNextValue) {
  auto t = LoadCfg(Cfg("INVENTAIRE: EP VALU3 BOGUS VALU7 MA\n"));
  EXPECT_EQ(t->table->GetInventoryValue(1, 2), 3);
  EXPECT_EQ(t->table->GetInventoryValue(1, 0), 7);
  EXPECT_EQ(t->table->GetInventoryItem(1, 1), 1);
}

// A list holds eight sounds, so the ninth value triggers a warning. Inside SOUND_ORDRE_DEFINE: the
// warning has to name the order word, as the outer keyword would not tell which of its lists is
// too long.
TEST(TypeTableReader, OverlongSoundListsNameTheirKeyword) {
  auto t = LoadCfg(Cfg("SOUND_ORDRE_DEFINE: MOVE_TO: 1 2 3 4 5 6 7 8 9 ENDDEF\nSOUND: 1 2 3 4 5 6 7 8 9\n"));
  // The count is asserted first because the lines below index both warnings, which arrive in the
  // order of the text.
  ASSERT_EQ(t->log.warnings.size(), 2u);
  EXPECT_NE(t->log.warnings[0].find("MOVE_TO:"), std::string::npos) << t->log.warnings[0];
  EXPECT_EQ(t->log.warnings[0].find("SOUND:"), std::string::npos) << t->log.warnings[0];
  EXPECT_NE(t->log.warnings[1].find("SOUND:"), std::string::npos) << t->log.warnings[1];
}

// NOT_A_TYPE resolves to id 0 and GENERIQUE_005 to 606. Neither entry may write its fields to a
// creature: not to record 0, and not to creature 1, which was read just before.
TEST(TypeTableReader, EntriesOutsideEveryBandFillNothing) {
  auto t =
      LoadCfg(Cfg("TYPE: NOT_A_TYPE NOM: X RACINE: XX DIM: 7 VITESSE: 9\n"
                  "TYPE: GENERIQUE_005 NOM: G RACINE: G DIM: 7\n"));
  // Id 0 is part of the loop because it is what an unknown name resolves to.
  for (int id = 0; id <= 59; ++id) EXPECT_NE(t->table->GetDim(id), 7) << id;
  EXPECT_EQ(t->table->GetSpeed(1), 0);
}

TEST(TypeTableReader, FilesThatHoldNoTypes) {
  // Not beginning with the opening word: the stream is dropped and the
  // table stays empty but safe to query.
  auto t = LoadCfg("TYPE: CREATURE_001 NOM: A RACINE: A DIM: 3\n");
  EXPECT_FALSE(t->table->HasStream());
  EXPECT_EQ(t->table->CurrentIndex(), 0);
  EXPECT_EQ(t->table->GetTypeName(1, false), nullptr);
  // LoadCfg has run the parse here, so the creature table exists and an unread creature reads 0.
  EXPECT_EQ(t->table->GetDim(1), 0);
  auto empty = LoadCfg("");
  EXPECT_EQ(empty->table->GetTypeName(1, false), nullptr);
  testsupport::TempDir dir;
  CTypeTable missing(dir / "absent.cfg");
  EXPECT_FALSE(missing.HasStream());
  // Before the parse these queries answer 1 instead of 0, so a caller can get a plausible dim or
  // speed from a table that holds no data.
  EXPECT_EQ(missing.GetDim(5), 1);  // no creature table yet
  EXPECT_EQ(missing.GetSpeed(5), 1);
  // Parsing without a stream is allowed: it sets up the tables with their defaults and reads
  // nothing, so the same query now gives 0.
  missing.Parse();
  EXPECT_EQ(missing.GetDim(5), 0);
}

TEST(TypeTableReader, ConstructorReadsTheFirstHeaderAndCountsEntries) {
  // The second argument keeps LoadCfg from parsing, so the checks see what the constructor alone
  // has done.
  auto t = LoadCfg(Cfg("TYPE: VFERME NOM: F RACINE: R1\n/* TYPE: VFORGE NOM: X RACINE: X */ TYPE: CHENE NOM: C "
                       "RACINE: C"),
                   false);
  EXPECT_EQ(t->table->CurrentIndex(), 1);
  EXPECT_EQ(t->table->CurrentName(), "First ");
  EXPECT_EQ(t->table->CurrentRoot(), "FI");
  // The four are the entry from Cfg, VFERME, the commented VFORGE and CHENE, so the count can be
  // higher than the number of types a parse would fill.
  EXPECT_EQ(t->table->CountEntries(), 4);  // the header scan does not know comments
}

// A block counts when its keyword is followed by eight words. STAND: has all eight, MOVE: has
// three before the next keyword and gives nothing, and a block that is not in the text gives
// nothing either.
TEST(TypeTableReader, AnimationBlocksOfTheReaderInterface) {
  auto t = LoadCfg(Cfg("ANIMATION: STAND: a b c d e f g h MOVE: a b c DIM: 1 2 3 4 5"), false);
  auto stand = t->table->ReadStandAnimations();
  ASSERT_TRUE(stand);
  // The eighth word has index 7 and comes back in upper case.
  EXPECT_EQ((*stand)[7], "H");
  EXPECT_FALSE(t->table->ReadMoveAnimations());
  EXPECT_FALSE(t->table->ReadFallAnimations());
  t->table->Parse();  // the reading position was left alone
  // DIM: stands after the blocks and is still read, with the first of its five numbers as the
  // value.
  EXPECT_EQ(t->table->GetDim(1), 1);
}
