// Fixed name tables of the type database: type names, item code words,
// order names, keywords and the words of animation sections.

#include <array>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "data/TypeTableText.h"
#include "platform/ProcessContext.h"

namespace typedb {
namespace {

// Formats one number into a name, so "CREATURE_%03d" with 7 gives CREATURE_007. snprintf cuts off
// what does not fit into the 32 bytes.
std::string Num(const char* fmt, int n) {
  char buf[32];
  std::snprintf(buf, sizeof buf, fmt, n);
  return buf;
}

// The position of a name is its type id, so the order of the lines below is data. A name added or
// removed in the middle shifts the id of each one after it.
std::array<std::string, kTypeNameCount> MakeTypeNames() {
  std::array<std::string, kTypeNameCount> t;
  int id = 0;
  // put does not check its index. The names must add up to exactly kTypeNameCount: more would
  // write past the array, fewer would leave empty names at the end.
  auto put = [&](std::string s) { t[id++] = std::move(s); };
  put("INERTE_OBET");
  for (int i = 1; i <= 32; ++i) put(Num("CREATURE_%03d", i));
  // Number 33 is left out, so from here the id is one below the number: CREATURE_034 has id 33 and
  // CREATURE_060 has id 59.
  for (int i = 34; i <= 60; ++i) put(Num("CREATURE_%03d", i));
  put("BATO_DRAKAR");
  put("BATO_KNORD");
  for (int i = 1; i <= 7; ++i) put(Num("BATO_XX_%d", i));
  put("BATO_ELFE");
  put("BATO_TYPE_ELFE_XX1");
  put("BATO_TYPE_ELFE_XX2");
  put("RAME_G");
  for (int i = 1; i <= 5; ++i) put(Num("RAME_G_%d", i));
  for (int i = 1; i <= 4; ++i) put(Num("RAME_G_L_%d", i));
  put("RAME_D");
  for (int i = 1; i <= 5; ++i) put(Num("RAME_D_%d", i));
  for (int i = 1; i <= 4; ++i) put(Num("RAME_D_L_%d", i));
  put("VOILE");
  for (int i = 1; i <= 4; ++i) put(Num("VOILE_%d", i));
  for (int i = 1; i <= 4; ++i) put(Num("SILLAGE_MV_%02d", i));
  for (int i = 1; i <= 4; ++i) put(Num("SILLAGE_ST_%02d", i));
  // This name stands apart from VOILE_1 to VOILE_4: they have ids 93 to 96, and this one comes
  // after the SILLAGE names with id 105.
  put("VOILE_5");
  for (const char* s : {"VATELIER", "VENTROPO", "VETABLE", "VFERME", "VFORGE", "VHANGARD", "VTEMPLE"}) put(s);
  for (int i = 1; i <= 6; ++i) put(Num("VBATISSE_XX_%d", i));
  for (const char* s : {"EATELIER", "EENTROPO", "EMAISON", "EFORGE", "ETEMPLE"}) put(s);
  for (int i = 1; i <= 6; ++i) put(Num("EBATISSE_XX_%d", i));
  for (const char* s : {"SATELIER", "SENTROPO", "SETABLE", "SFERME", "SFORGE", "STEMPLE"}) put(s);
  for (int i = 1; i <= 6; ++i) put(Num("SBATISSE_XX_%d", i));
  // Eight groups of 13 names fill ids 142 to 245. X2BATISSE_XX_1, for instance, is 142 + 13 = 155.
  for (int x = 1; x <= 8; ++x)
    for (int i = 1; i <= 13; ++i) put("X" + std::to_string(x) + Num("BATISSE_XX_%d", i));
  // Each of the first eight X9 names is followed by seven filler entries, so these names lie eight
  // ids apart: X9BATISSE_XX_1 is 246 and X9BATISSE_XX_2 is 254. The fillers share one name, and a
  // search for it gives only the first, 247.
  for (int k = 1; k <= 8; ++k) {
    put(Num("X9BATISSE_XX_%d", k));
    for (int j = 0; j < 7; ++j) put("_X9xxxxxxxxxx_");
  }
  for (int i = 9; i <= 13; ++i) put(Num("X9BATISSE_XX_%d", i));
  // The repeated MAREE_ILLO takes up an id of its own; dropping it would move every later id down
  // by one.
  for (const char* s : {"MAREE_FLAC", "MAREE_ILLO", "MAREE_ILLO", "MAREE_ROCHE", "MAREE_ROSO"}) put(s);
  for (int i = 1; i <= 53; ++i) put(Num("RESSOURCE_%03d", i));
  // Numbers 54 to 57 are skipped, so the offset changes: RESSOURCE_053 has id 372 and
  // RESSOURCE_058 has id 373.
  for (int i = 58; i <= 137; ++i) put(Num("RESSOURCE_%03d", i));
  for (const char* s : {"BUISSON_A", "BUISSON_B", "CHENE", "PALMIER", "PEUPLIER", "POMMIER", "SAPIN_1", "SAPIN_2"})
    put(s);
  for (int i = 0; i <= 10; ++i) put(Num("ARBRE_XX_%02d", i));
  for (int i = 1; i <= 59; ++i) put(Num("INERT_%02d", i));
  for (int i = 0; i <= 19; ++i) put(Num("MARCHANDISE_%02d", i));
  for (int i = 0; i <= 49; ++i) put(Num("FREE_%02d", i));
  for (int i = 0; i <= 99; ++i) put(Num("GENERIQUE_%03d", i));
  for (int i = 1; i <= 48; ++i) put(Num("PROJECTILE_%03d", i));
  put("ZONE");
  put("MARKMOVE");
  put("PONT");
  return t;
}

// The position is the item code, with the same rule as for type names: the order must stay, and
// the count must equal kItemCodeCount. Entry 0, "__", shares its code with the answer for an
// unknown word.
std::array<std::string, kItemCodeCount> MakeItemWords() {
  std::array<std::string, kItemCodeCount> t;
  int c = 0;
  auto put = [&](std::string s) { t[c++] = std::move(s); };
  for (const char* s : {"__", "MA", "EP", "HC", "CT", "RO", "AR", "LA", "MC"}) put(s);
  for (int i = 8; i <= 23; ++i) put(Num("C%02d", i));
  // C24 and C28 are missing, so the code does not follow from the number in the word: C23 is code
  // 24, C25 is 25 and C29 is 28.
  for (const char* s : {"C25", "C26", "C27", "C29", "C30", "SA", "MU", "CA", "BE", "FA", "HA", "MT", "BA", "VN", "VT",
                        "AG", "PO", "HR"})
    put(s);
  for (int i = 1; i <= 16; ++i) put(Num("UTIL%02d", i));
  put("ME");
  put("BO");
  for (int i = 1; i <= 16; ++i) put(Num("BRUT%02d", i));
  put("AL");
  for (int i = 1; i <= 15; ++i) put(Num("PROD%02d", i));
  for (int i = 1; i <= 16; ++i) put(Num("UPG%02d", i));
  put("BEBE");
  return t;
}

// A word in this list ends whatever value list is being read, even if no handler exists for it.
// The colon is part of the spelling, so a word without it is a plain value unless it is listed
// that way.
const char* const kKeywords[] = {
    "REFTYPE:", "EDITEUR_ICON:", "EDITEUR:", "FRAMES:", "PINGPONG:", "DELAY:", "CREATION_DES_CREATURES",
    "TYPE:", "NOM:", "RACINE:", "ANIMATION:", "STAND:", "ROT:", "NAGER:", "MOVE:", "TOMBER:", "ATTACK:", "ACHEVER:",
    "PARADE:", "ABREVIATION:", "REP:", "DIM:", "CAPITALE:", "ACTION_PERSO:", "ACTION_BETAILLE:", "ACCUEIL:",
    "GESTION_POTENTIELLE:", "IA:", "RACE:", "TYPE_IA:", "VITESSE:", "WORK:", "INVENTAIRE:", "DEF_OBJ:", "DEF_OBJ_NAME:",
    "ENDDEF", "DEF_OBJ_TYPE:", "DEF_FOG_RANG:", "PARADE_A:", "RACIAL_CIVILE:", "RACIAL_MILI:", "VAL_TEST_STAND:",
    "TYPE_OBJET:", "ARMURE:", "BONUSE_CONTRE:", "/*", "*/", "COUP_BARRE:", "DELAY_ASSOMER:", "MORT:", "DEFINE",
    "NBRSTOCK:", "TYPEPRODUCTION:", "TYPE_RESSOURCE:", "INTERFACE:", "RELEVEURTYPE:", "INTERFACE_ORDRE:",
    "INTERFACE_INT:", "INTERFACE_EXT:", "DEF_OBJ_INTERFACE:", "INTERFACE_ICO:", "PLONGER:", "INFO_ID:", "SOUND_DEFINE:",
    "SOUND_ORDRE_DEFINE:", "SOUND:", "HIVER:", "ETE:", "PRIX:", "RESEVOIR:", "GLOBALORDRE:", "FORET:", "MER:",
    "MARAIS:", "MONT:", "DEFINEGENERIQUE", "DEFINE_ACTION_CYCLE", "STOCK:", "DEFINE_ACTEUR_LISTE",
    "NBR_ACTEUR:", "ACTEUR:", "DEFINE_CYCLE_FABRICATION", "BRUT:", "NBRE_CYCLE_FABRICATION:", "PRODUIT_FINI:", "NEXT:",
    "VALUE_WORK_PRODUIT_FINI:", "ARMUR_WORK_PRODUIT_FINI:", "CLIPPING:", "PRODUCTION:", "UNINITTIMER:", "DEAD:",
    "PERSO:", "COLLISION:", "NAVIGATION_UTIL:", "BATEAU_TYPE:", "BATO_MORT:", "MARCHANDISE:", "CARGAISON:", "MORTOBJ:",
    "RAME_G:", "RAME_D:", "RAME_LEVER_G:", "RAME_LEVER_D:", "VOILE:", "RAMEUR:", "PASSAGER:", "BATISSE:", "NAVAL:",
    "MOBILE:", "SILLAGE_MV:", "SILLAGE_ST:", "TYPE_MAGIE:", "BLASON_MAGIE:", "BLASON_MAGIE_DEFINE:", "PROJECTILE:",
    "CALAGE_PROJECTILE:", "HAUTEUR:", "CATEGORIE:", "DEF_DATA_TYPE:",
    // words of the spell file end lists here too
    "ANIM_DEPART:", "ANIM_DEPL:", "ANIM_DEB_COL:", "ANIM_COL:", "ANIM_FIN_COL:", "ANIM_FIN:", "DUREE_SORT:",
    "DUREE_ANIM_COL:", "TEST_ATTACK:", "DEGATS:", "TIRAGES:", "PERIMETRE:", "TYPE_JET:", "TYPE_DEPL:", "TYPE_COL:",
    "TYPE_DEPL_COL:", "ICON:", "SON:", "MANA:", "MODIF_CARAC:", "CIBLES:", "TYPE_ENFLAMME:", "PROPRIETES:",
    "LISTE_DES_SORTS_PAR_ORDRE_DE_PUISSANCE:", "BEGIN_LISTE_SORT", "END_LISTE_SORT",
    "MAX_MANA:", "MIN_ADD_MANA:", "ANIM_CONTRE:", "ANIM_MISS:", "ANIM_AURA:"};

// The position is the order code that FindOrderName returns, so new names may only go at the end,
// with the size and the loop limits raised to match.
const char* const kOrderNames[17] = {"NULL_ORDRE", "MOVE_TO", "ARRET",           "CONSTRUIR",        "DETRUIR",
                                     "TUER",       "GARDER",  "TRAVAILLER_BETE", "TRAVAILLER_CHAMP", "WORK",
                                     "REPARER",    "RAVAGER", "DECHARGER",       "CUEILLIR",         "PILLER",
                                     "COMMERCE",   "BAISER"};

// The sounds have a shorter list with its own numbering, so the two indexes must not be mixed:
// WORK is 9 among the orders and 5 here.
const char* const kOrderSoundNames[10] = {"NULL_ORDRE", "MOVE_TO", "ARRET",    "CONSTRUIR", "TUER",
                                          "WORK",       "REPARER", "COMMERCE", "DECHARGER", "GARDER"};

// GetActionIndex returns the position in this list. Entry 0 is also the answer for a word that is
// not found.
const char* const kActionWords[12] = {"_NO_ANIME_", "STAND:",  "MOVE:", "ATTACK:", "ACHEVER:", "ROT:",
                                      "TOMBER:",    "PARADE:", "WORK:", "MORT:",   "NAGER:",   "PLONGER:"};

const char* const kSectionWords[3] = {"RIEN", "ABREVIATION:", "REP:"};

}  // namespace

// The table is built on the first call and lives until the program ends, so pointers into its
// strings stay valid. Later calls only return the reference.
const std::array<std::string, kTypeNameCount>& TypeNames() {
  static const auto t = MakeTypeNames();
  return t;
}

const std::array<std::string, kItemCodeCount>& ItemWords() {
  static const auto t = MakeItemWords();
  return t;
}

// The sink is kept in the platform hooks and not in a variable here; setting goes through
// EditHooks and reading through Hooks.
void SetAmbientSoundSink(IAmbientSoundSink* sink) { platform::EditHooks().ambientSound = sink; }
IAmbientSoundSink* GetAmbientSoundSink() { return platform::Hooks().ambientSound; }

// Ignores case. The result 0 means either NULL_ORDRE or an unknown name.
int OrderSoundIndex(std::string_view name) {
  std::string up = ToUpper(name);
  for (int i = 0; i < 10; ++i)
    if (up == kOrderSoundNames[i]) return i;
  return 0;
}
const char* OrderSoundName(int index) { return index >= 0 && index < 10 ? kOrderSoundNames[index] : nullptr; }

}  // namespace typedb

using namespace typedb;

// Unlike the order and item lookups, this one compares the case as given, so the name must already
// be in capitals. Values that went through IsKeyword are.
int CTypeTable::FindTypeName(std::string_view name) {
  // First match wins: 317 repeats the name of 316 and can never be found.
  static const auto index = [] {
    std::unordered_map<std::string, int> m;
    const auto& t = TypeNames();
    for (int i = 0; i < kTypeNameCount; ++i) m.emplace(t[i], i);
    return m;
  }();
  auto it = index.find(std::string(name));
  // Unknown names share id 0 with INERTE_OBET.
  return it == index.end() ? 0 : it->second;
}

const char* CTypeTable::TypeNameOf(int id) {
  return id >= 0 && id < kTypeNameCount ? TypeNames()[id].c_str() : nullptr;
}

// Ignores case, and an unknown name gives 0, the code of NULL_ORDRE.
int CTypeTable::FindOrderName(std::string_view name) {
  std::string up = ToUpper(name);
  for (int i = 0; i < 17; ++i)
    if (up == kOrderNames[i]) return i;
  return 0;
}
const char* CTypeTable::OrderNameOf(int code) { return code >= 0 && code < 17 ? kOrderNames[code] : nullptr; }

// Looks up the bare word without a colon, ignoring case: "ma" gives 1, while "MA:" gives 0 because
// it is not a word of the table. The map is built once, on the first call.
int CTypeTable::FindItemCode(std::string_view word) {
  static const auto index = [] {
    std::unordered_map<std::string, int> m;
    const auto& t = ItemWords();
    for (int i = 0; i < kItemCodeCount; ++i) m.emplace(t[i], i);
    return m;
  }();
  auto it = index.find(ToUpper(word));
  return it == index.end() ? 0 : it->second;
}

// The same lookup for words written with a colon: "MA:" gives 1 and plain "MA" gives 0.
int CTypeTable::FindItemCodeIndex(std::string_view word) {
  static const auto index = [] {
    std::unordered_map<std::string, int> m;
    const auto& t = ItemWords();
    for (int i = 0; i < kItemCodeCount; ++i) m.emplace(t[i] + ":", i);
    return m;
  }();
  auto it = index.find(ToUpper(word));
  return it == index.end() ? 0 : it->second;
}

// Separates a real code 0 from an unknown word, which FindItemCodeIndex cannot do: "__:" answers 1
// here, and "MA" without its colon answers 0.
int CTypeTable::IsItemCode(std::string_view token) {
  std::string up = ToUpper(token);
  // The emptiness test must come first, because back() is undefined on an empty string.
  if (up.empty() || up.back() != ':') return 0;
  up.pop_back();
  const auto& t = ItemWords();
  for (int i = 0; i < kItemCodeCount; ++i)
    if (t[i] == up) return 1;
  return 0;
}

const char* CTypeTable::ItemCodeWord(int code) {
  return code >= 0 && code < kItemCodeCount ? ItemWords()[code].c_str() : nullptr;
}

// Changes its argument: the token is in capitals afterwards, whether or not it is a keyword.
// Callers go on to compare and store that form.
bool CTypeTable::IsKeyword(std::string& token) {
  static const auto set = [] {
    std::unordered_set<std::string> s(std::begin(kKeywords), std::end(kKeywords));
    // Item words with a colon and DATA00: to DATA15: count as keywords too. A bare item word does
    // not, which lets ReadInventory take it as a value.
    for (const auto& w : ItemWords()) s.insert(w + ":");
    for (int i = 0; i < 16; ++i) s.insert(Num("DATA%02d:", i));
    return s;
  }();
  UpperInPlace(token);
  return set.count(token) != 0;
}

// Compares the case as given, so the token should come out of IsKeyword first, as it does in
// Dispatch.
bool CTypeTable::IsActionKeyword(std::string_view token) {
  for (const char* w : kActionWords)
    if (token == w) return true;
  return false;
}

// "MOVE:" gives 2. A word outside the list gives 0, so IsActionKeyword is the way to tell it from
// _NO_ANIME_.
int CTypeTable::GetActionIndex(std::string_view token) {
  for (int i = 0; i < 12; ++i)
    if (token == kActionWords[i]) return i;
  return 0;
}

bool CTypeTable::IsSectionWord(std::string_view token) {
  for (const char* w : kSectionWords)
    if (token == w) return true;
  return false;
}

// Both RIEN and an unknown word give 0; IsSectionWord tells them apart.
int CTypeTable::FindSectionWord(std::string_view token) {
  for (int i = 0; i < 3; ++i)
    if (token == kSectionWords[i]) return i;
  return 0;
}

int CTypeTable::GetTreeStateOfWord(std::string_view word) {
  // Words and states are matched by position, so both lists must change together. The first match
  // wins: CENDRE stands here three times, and the search gives the state of the first, 5.
  static const char* const kWords[15] = {"RIEN",      "ARBRE",         "SOUCHE", "TRONCON", "RIEN",
                                         "DETRUIT",   "CENDRE",        "CENDRE", "CENDRE",  "GRAINE",
                                         "FONDATION", "INTERMEDIAIRE", "FRICHE", "HAUT",    "FIN"};
  // Several words share a state: SOUCHE, INTERMEDIAIRE and HAUT all give 2. RIEN, FIN and unknown
  // words all give 0.
  static const int kStates[15] = {0, 1, 2, 3, 0, 4, 5, 6, 6, 7, 8, 2, 1, 2, 0};
  for (int i = 0; i < 15; ++i)
    if (word == kWords[i]) return kStates[i];
  return 0;
}
