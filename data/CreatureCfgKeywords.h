#pragma once
// Every keyword of Creature.cfg, described once: its spelling, the records
// (bands) it fills, the field it fills in each, the values the field keeps and
// the form of its value. The reader dispatches on it, IsKeyword knows the list
// ends from it and the writer spells and writes from it, so they cannot drift.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data/TypeTableRecords.h"

namespace typedb {

enum class Kw : uint8_t {
  // header and section words
  Creation,
  Type,
  Nom,
  Racine,
  Animation,
  Stand,
  Rot,
  Nager,
  Move,
  Tomber,
  Attack,
  Achever,
  Parade,
  Abreviation,
  Rep,
  Work,
  Mort,
  Plonger,
  EndDef,
  CommentOpen,
  CommentClose,
  Define,
  // one value per entry
  Dim,
  NbrStock,
  Vitesse,
  ParadeA,
  RacialMili,
  RacialCivile,
  ValTestStand,
  BonuseContre,
  CoupBarre,
  DelayAssomer,
  Ia,
  Prix,
  Armure,
  Hiver,
  Ete,
  Accueil,
  Race,
  TypeIa,
  InfoId,
  Rameur,
  Passager,
  Delay,
  Frames,
  Hauteur,
  Calage,
  TypeRessource,
  Batisse,
  RameG,
  RameD,
  RameLeverG,
  RameLeverD,
  Voile,
  RefType,
  Navigation,
  GlobalOrdre,
  Mobile,
  Resevoir,
  Capitale,
  ActionPerso,
  ActionBetaille,
  Gestion,
  Marchandise,
  BateauType,
  PingPong,
  TypeObjet,
  Categorie,
  BlasonMagie,
  TypeMagie,
  BatoMort,
  // texts up to the next keyword
  Interface,
  InterfaceOrdre,
  Releveur,
  InterfaceIco,
  InterfaceInt,
  InterfaceExt,
  // lists and values of their own form
  Inventaire,
  Projectile,
  Cargaison,
  MortObj,
  Sound,
  SoundOrdre,
  SillageMv,
  SillageSt,
  Editeur,
  EditeurIcon,
  // blocks
  ActionCycle,
  Stock,
  Fabrication,
  Acteurs,
  DefObjName,
  DefObj,
  DefObjInterface,
  DefObjType,
  DefDataType,
  DefFogRang,
  DefineGenerique,
  SoundDefine,
  BlasonDefine,
  // words that only end lists (read inside blocks or by the spell table)
  TypeProduction,
  Foret,
  Mer,
  Marais,
  Mont,
  NbrActeur,
  Acteur,
  Brut,
  NbreCycleFabrication,
  ProduitFini,
  Next,
  ValueWorkProduitFini,
  ArmurWorkProduitFini,
  Clipping,
  Production,
  UninitTimer,
  Dead,
  Perso,
  Collision,
  Naval,
  AnimDepart,
  AnimDepl,
  AnimDebCol,
  AnimCol,
  AnimFinCol,
  AnimFin,
  DureeSort,
  DureeAnimCol,
  TestAttack,
  Degats,
  Tirages,
  Perimetre,
  TypeJet,
  TypeDepl,
  TypeCol,
  TypeDeplCol,
  Icon,
  Son,
  Mana,
  ModifCarac,
  Cibles,
  TypeEnflamme,
  Proprietes,
  ListeSorts,
  BeginListeSort,
  EndListeSort,
  MaxMana,
  MinAddMana,
  AnimContre,
  AnimMiss,
  AnimAura,
  // words read inside blocks only (they end no list)
  NbrEtape,
  Etape,
  NextCEtape,
  NextDEtape,
  NextTEtape,
  Frame,
  VWork,
  WorkArmure,
  ArmeArmure,
  VArme,
  Ordre,
  Objet,
  CreatureStep,
  Vie,
  EtapeType,
  BlasonMagie1,
  BlasonMagie2,
  BlasonAmagie1,
  BlasonAmagie2,
  Count
};

// Bands of records, as bits of a keyword's band set.
inline constexpr uint8_t kKwCreature = 1, kKwObject = 2, kKwBoat = 4, kKwGoods = 8, kKwGeneric = 16;

enum class KwForm : uint8_t {
  Number,         // a decimal number
  TypeName,       // a type name, kept as its id
  AnyTypeName,    // the next word whatever it is, as a type name
  ItemCode,       // an item code word
  OrderName,      // an order name
  Flag,           // the word sets `bit` in the field
  Choice,         // one of `words`, kept as its position + 1
  GenericSprite,  // "GENERIQUE<n>", kept as n (0-199)
  Text,           // words up to the next keyword; the last one stays
  Special,        // read and written by a handler of its own
  Marker,         // ends lists; its reader is a block, a header scan or the spell table
  BlockWord,      // read inside a block only; it ends no list
};

// How a Flag keyword's value is matched against its word.
enum class KwMatch : uint8_t { Exact, Contains, Any };

// Where one band keeps a keyword's value: numbers through get/set (the setter
// cuts to the field's width as the reader always has), texts as a member.
template <class R>
struct KwField {
  int32_t (*get)(const R&) = nullptr;
  void (*set)(R&, int32_t) = nullptr;
  std::string R::*text = nullptr;
  bool Has() const { return get != nullptr || text != nullptr; }
};

struct CfgKeyword {
  Kw id = Kw::Count;
  std::string_view word;
  KwForm form = KwForm::Marker;
  // A keyword where the value should stand ends the whole reading (otherwise
  // that keyword is read next).
  bool stops = false;
  int32_t lo = 0, hi = 0;  // values the field keeps through a write and a read
  // Choice: the words of values 1, 2, ...; Flag: the word the writer puts.
  std::array<const char*, 6> words{};
  uint8_t bit = 0;                 // Flag
  KwMatch match = KwMatch::Exact;  // Flag
  bool keepOnUnknown = false;      // Choice: an unknown word leaves the field as it was
  KwField<CreatureTypeDef> creature;
  KwField<ObjectTypeDef> object;
  KwField<BoatTypeDef> boat;
  KwField<GoodsTypeDef> goods;
  KwField<GenericTypeDef> generic;

  uint8_t Bands() const;
  int WordCount() const;
  bool IsScalar() const { return form != KwForm::Special && form != KwForm::Marker && form != KwForm::BlockWord; }
  bool EndsLists() const { return form != KwForm::BlockWord; }
};

// The table in Kw order.
std::span<const CfgKeyword> CfgKeywords();
const CfgKeyword& CfgKeywordOf(Kw id);
inline std::string_view CfgWord(Kw id) { return CfgKeywordOf(id).word; }
// The row of an upper-case word; null when the word is none of the table's.
const CfgKeyword* FindCfgKeyword(std::string_view word);

// The words of the twelve animation-section slots ("_NO_ANIME_" for slot 0);
// empty outside 0-11.
inline constexpr int kCfgActionWords = 12;
std::string_view CfgActionWord(int slot);

// The words of a DEF_OBJ_TYPE: row: a category word, or a word with a number
// right after it (PRIX25, UPG_MELEE2, UPG_VALUE_MELEE3, SORT4, ASORT5,
// IA_PARAM1, IA_IMPO2), or a bare flag word.
std::string_view ItemCategoryWord(int category);  // 0 UNDEFINI .. 7 BRUT; empty outside
std::string_view UpgradeWord(int category);       // 1 CIVILE .. 6 ARMURE; empty outside
inline constexpr std::string_view kItemUpgradePrefix = "UPG_";
inline constexpr std::string_view kItemUpgradeValuePrefix = "UPG_VALUE_";
inline constexpr std::string_view kItemPriceWord = "PRIX";
inline constexpr std::string_view kItemMagicWord = "SORT";
inline constexpr std::string_view kItemAntiMagicWord = "ASORT";
inline constexpr std::string_view kItemMagicIndexWord = "INDEX_TABLE_MAGIE";
inline constexpr std::string_view kItemAiParamWord = "IA_PARAM";
inline constexpr std::string_view kItemAiImportanceWord = "IA_IMPO";
inline constexpr std::string_view kItemWorkWord = "WORK";
inline constexpr std::string_view kItemClippingWord = "CLIPPING";

// A band's field of a row, by record type.
template <class R>
const KwField<R>& FieldOf(const CfgKeyword& k);
template <>
inline const KwField<CreatureTypeDef>& FieldOf(const CfgKeyword& k) {
  return k.creature;
}
template <>
inline const KwField<ObjectTypeDef>& FieldOf(const CfgKeyword& k) {
  return k.object;
}
template <>
inline const KwField<BoatTypeDef>& FieldOf(const CfgKeyword& k) {
  return k.boat;
}
template <>
inline const KwField<GoodsTypeDef>& FieldOf(const CfgKeyword& k) {
  return k.goods;
}
template <>
inline const KwField<GenericTypeDef>& FieldOf(const CfgKeyword& k) {
  return k.generic;
}

}  // namespace typedb
