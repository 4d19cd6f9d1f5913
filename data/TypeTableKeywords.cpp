// The keywords that fill one entry's record, and the dispatch of every
// keyword of the main loop to its handler.

#include <string>
#include <unordered_map>

#include "data/CfgStream.h"
#include "data/TypeTable.h"
#include "data/TypeTableText.h"

using namespace typedb;

namespace {
enum K {
  kType,
  kDim,
  kNbrStock,
  kVitesse,
  kParadeA,
  kRacialMili,
  kRacialCivile,
  kValTestStand,
  kBonuseContre,
  kCoupBarre,
  kDelayAssomer,
  kIa,
  kPrix,
  kArmure,
  kHiver,
  kEte,
  kAccueil,
  kRace,
  kTypeIa,
  kInfoId,
  kRameur,
  kPassager,
  kDelay,
  kFrames,
  kHauteur,
  kCalage,
  kTypeRessource,
  kBatisse,
  kRameG,
  kRameD,
  kRameLeverG,
  kRameLeverD,
  kVoile,
  kRefType,
  kNavigation,
  kGlobalOrdre,
  kSillageMv,
  kSillageSt,
  kBatoMort,
  kMobile,
  kResevoir,
  kCapitale,
  kActionPerso,
  kActionBetaille,
  kGestion,
  kMarchandise,
  kBateauType,
  kPingPong,
  kTypeObjet,
  kBlasonMagie,
  kCategorie,
  kTypeMagie,
  kInterface,
  kInterfaceOrdre,
  kReleveur,
  kInterfaceIco,
  kInterfaceInt,
  kInterfaceExt,
  kInventaire,
  kProjectile,
  kCargaison,
  kMortObj,
  kSound,
  kSoundOrdre,
  kEditeur,
  kEditeurIcon,
  // blocks
  kActionCycle,
  kStock,
  kFabrication,
  kActeurs,
  kDefObjName,
  kDefObj,
  kDefObjInterface,
  kDefObjType,
  kDefDataType,
  kDefFogRang,
  kDefineGenerique,
  kSoundDefine,
  kBlasonDefine
};

const std::unordered_map<std::string, int>& Handlers() {
  static const std::unordered_map<std::string, int> m = {{"TYPE:", kType},
                                                         {"DIM:", kDim},
                                                         {"NBRSTOCK:", kNbrStock},
                                                         {"VITESSE:", kVitesse},
                                                         {"PARADE_A:", kParadeA},
                                                         {"RACIAL_MILI:", kRacialMili},
                                                         {"RACIAL_CIVILE:", kRacialCivile},
                                                         {"VAL_TEST_STAND:", kValTestStand},
                                                         {"BONUSE_CONTRE:", kBonuseContre},
                                                         {"COUP_BARRE:", kCoupBarre},
                                                         {"DELAY_ASSOMER:", kDelayAssomer},
                                                         {"IA:", kIa},
                                                         {"PRIX:", kPrix},
                                                         {"ARMURE:", kArmure},
                                                         {"HIVER:", kHiver},
                                                         {"ETE:", kEte},
                                                         {"ACCUEIL:", kAccueil},
                                                         {"RACE:", kRace},
                                                         {"TYPE_IA:", kTypeIa},
                                                         {"INFO_ID:", kInfoId},
                                                         {"RAMEUR:", kRameur},
                                                         {"PASSAGER:", kPassager},
                                                         {"DELAY:", kDelay},
                                                         {"FRAMES:", kFrames},
                                                         {"HAUTEUR:", kHauteur},
                                                         {"CALAGE_PROJECTILE:", kCalage},
                                                         {"TYPE_RESSOURCE:", kTypeRessource},
                                                         {"BATISSE:", kBatisse},
                                                         {"RAME_G:", kRameG},
                                                         {"RAME_D:", kRameD},
                                                         {"RAME_LEVER_G:", kRameLeverG},
                                                         {"RAME_LEVER_D:", kRameLeverD},
                                                         {"VOILE:", kVoile},
                                                         {"REFTYPE:", kRefType},
                                                         {"NAVIGATION_UTIL:", kNavigation},
                                                         {"GLOBALORDRE:", kGlobalOrdre},
                                                         {"SILLAGE_MV:", kSillageMv},
                                                         {"SILLAGE_ST:", kSillageSt},
                                                         {"BATO_MORT:", kBatoMort},
                                                         {"MOBILE:", kMobile},
                                                         {"RESEVOIR:", kResevoir},
                                                         {"CAPITALE:", kCapitale},
                                                         {"ACTION_PERSO:", kActionPerso},
                                                         {"ACTION_BETAILLE:", kActionBetaille},
                                                         {"GESTION_POTENTIELLE:", kGestion},
                                                         {"MARCHANDISE:", kMarchandise},
                                                         {"BATEAU_TYPE:", kBateauType},
                                                         {"PINGPONG:", kPingPong},
                                                         {"TYPE_OBJET:", kTypeObjet},
                                                         {"BLASON_MAGIE:", kBlasonMagie},
                                                         {"CATEGORIE:", kCategorie},
                                                         {"TYPE_MAGIE:", kTypeMagie},
                                                         {"INTERFACE:", kInterface},
                                                         {"INTERFACE_ORDRE:", kInterfaceOrdre},
                                                         {"RELEVEURTYPE:", kReleveur},
                                                         {"INTERFACE_ICO:", kInterfaceIco},
                                                         {"INTERFACE_INT:", kInterfaceInt},
                                                         {"INTERFACE_EXT:", kInterfaceExt},
                                                         {"INVENTAIRE:", kInventaire},
                                                         {"PROJECTILE:", kProjectile},
                                                         {"CARGAISON:", kCargaison},
                                                         {"MORTOBJ:", kMortObj},
                                                         {"SOUND:", kSound},
                                                         {"SOUND_ORDRE_DEFINE:", kSoundOrdre},
                                                         {"EDITEUR:", kEditeur},
                                                         {"EDITEUR_ICON:", kEditeurIcon},
                                                         {"DEFINE_ACTION_CYCLE", kActionCycle},
                                                         {"STOCK:", kStock},
                                                         {"DEFINE_CYCLE_FABRICATION", kFabrication},
                                                         {"DEFINE_ACTEUR_LISTE", kActeurs},
                                                         {"DEF_OBJ_NAME:", kDefObjName},
                                                         {"DEF_OBJ:", kDefObj},
                                                         {"DEF_OBJ_INTERFACE:", kDefObjInterface},
                                                         {"DEF_OBJ_TYPE:", kDefObjType},
                                                         {"DEF_DATA_TYPE:", kDefDataType},
                                                         {"DEF_FOG_RANG:", kDefFogRang},
                                                         {"DEFINEGENERIQUE", kDefineGenerique},
                                                         {"SOUND_DEFINE:", kSoundDefine},
                                                         {"BLASON_MAGIE_DEFINE:", kBlasonDefine}};
  return m;
}
}  // namespace

ObjectTypeDef* CTypeTable::CurrentObject() {
  return rs_.band == Band::Object && rs_.index >= 0 && rs_.index < int(objects_.size()) ? &objects_[rs_.index]
                                                                                        : nullptr;
}

CTypeTable::Next CTypeTable::Dispatch(std::string& tok) {
  if (!IsKeyword(tok)) return Next::Continue;
  auto it = Handlers().find(tok);
  if (it != Handlers().end()) return DispatchEntryKeyword(it->second, tok);
  // Action words come last; keywords without a handler only end lists.
  if (IsActionKeyword(tok) && rs_.band == Band::Creature) return ReadAnimationSection(tok);
  return Next::Continue;
}

CTypeTable::Next CTypeTable::DispatchEntryKeyword(int code, std::string& tok) {
  CreatureTypeDef* cre = rs_.band == Band::Creature ? &creatures_[rs_.index] : nullptr;
  ObjectTypeDef* obj = CurrentObject();
  BoatTypeDef* boat = rs_.band == Band::Boat ? &boats_[rs_.index] : nullptr;
  GoodsTypeDef* goods = rs_.band == Band::Goods ? &goods_[rs_.index] : nullptr;
  GenericTypeDef* gen = rs_.band == Band::Generic ? &generics_[rs_.index] : nullptr;
  std::string v;
  // Reads the one value of a keyword. A keyword in its place ends the whole
  // reading (stop) or is dispatched next.
  auto value = [&](bool stop, Next& out) -> bool {
    if (!ReadToken(v)) {
      out = Next::Continue;
      return false;
    }
    if (IsKeyword(v)) {
      if (stop) {
        out = Next::Stop;
      } else {
        tok = v;
        out = Next::Redispatch;
      }
      return false;
    }
    return true;
  };
  Next out = Next::Continue;
  switch (code) {
    case kType:
      // Re-opening the same entry would wipe its animation slots.
      if (NextEntry()) OpenEntry();
      return Next::Continue;
#define NUM_STOP(K, APPLY)              \
  case K:                               \
    if (value(true, out)) {             \
      const int32_t n = ParseNumber(v); \
      (void)n;                          \
      APPLY;                            \
    }                                   \
    return out;
      NUM_STOP(kDim, if (cre) cre->size = uint8_t(n); if (obj) obj->size = uint8_t(n))
      NUM_STOP(kNbrStock, if (cre) cre->stockSize = uint8_t(n); if (obj) obj->stockSize = uint8_t(n))
      NUM_STOP(kVitesse, if (cre) cre->speed = uint8_t(n))
      NUM_STOP(kParadeA, if (cre) cre->parry = uint8_t(n))
      NUM_STOP(kRacialMili, if (cre) cre->militaryRacial = uint8_t(n))
      NUM_STOP(kRacialCivile, if (cre) cre->civilRacial = uint8_t(n))
      NUM_STOP(kValTestStand, if (cre) cre->standTestValue = uint8_t(n))
      NUM_STOP(kBonuseContre, if (cre) cre->counterBonus = uint8_t(n))
      NUM_STOP(kCoupBarre, if (cre) cre->blowValue = uint8_t(n))
      NUM_STOP(kDelayAssomer, if (cre) cre->stunDelay = int16_t(n))
      NUM_STOP(kIa, if (cre) cre->ai = uint8_t(n))
      NUM_STOP(kPrix, if (cre) cre->price = int16_t(n))
      NUM_STOP(kArmure, if (cre) cre->armour = uint8_t(n); if (boat) boat->armour = uint8_t(n))
      NUM_STOP(kHiver, if (obj) obj->winterStep = int8_t(n))
      NUM_STOP(kEte, if (obj) obj->summerStep = int8_t(n))
      NUM_STOP(kAccueil, if (obj) obj->housing = uint8_t(n))
      NUM_STOP(kRace, if (obj) obj->race = int8_t(n); if (boat) boat->race = int8_t(n))
      NUM_STOP(kTypeIa, if (obj) obj->aiType = int8_t(n); if (boat) boat->aiType = int8_t(n))
      NUM_STOP(kInfoId, if (obj) obj->infoId = uint8_t(n); if (boat) boat->infoId = uint8_t(n))
      NUM_STOP(kRameur, if (boat) boat->rowers = uint8_t(n))
      NUM_STOP(kPassager, if (boat) boat->passengers = uint8_t(n))
      NUM_STOP(kDelay, if (boat) boat->delay = n; if (goods) goods->delay = n; if (gen) gen->delay = n)
      NUM_STOP(kFrames, if (gen) gen->frameCount = uint8_t(n))
      NUM_STOP(kTypeRessource, if (cre) cre->resourceType = uint16_t(FindTypeName(v)))
      NUM_STOP(kBatisse, if (boat) boat->building = uint16_t(FindTypeName(v)))
      NUM_STOP(kRameG, if (boat) boat->leftOars = uint16_t(FindTypeName(v)))
      NUM_STOP(kRameD, if (boat) boat->rightOars = uint16_t(FindTypeName(v)))
      NUM_STOP(kRameLeverG, if (boat) boat->raisedLeftOars = uint16_t(FindTypeName(v)))
      NUM_STOP(kRameLeverD, if (boat) boat->raisedRightOars = uint16_t(FindTypeName(v)))
      NUM_STOP(kVoile, if (boat) boat->sail = uint16_t(FindTypeName(v)))
      NUM_STOP(kRefType, if (gen) gen->refType = int16_t(FindTypeName(v)))
      NUM_STOP(kNavigation, if (boat) boat->navigationItem = uint16_t(FindItemCode(v)))
      NUM_STOP(kGlobalOrdre, if (obj) obj->globalOrder = uint8_t(FindOrderName(v)))
      NUM_STOP(kResevoir, if (obj && v == "LIFE") obj->lifeReservoir = 1)
      NUM_STOP(kCapitale, if (obj && v == "OK") obj->flags |= 1)
      NUM_STOP(kActionPerso, if (obj && v == "OK") obj->flags |= 2)
      NUM_STOP(kActionBetaille, if (obj && v == "OK") obj->flags |= 4)
      NUM_STOP(kGestion, if (obj && v == "OK") obj->flags |= 8)
      NUM_STOP(kMarchandise, if (goods && v == "OK") goods->merchandise = 1)
      NUM_STOP(kBateauType, if (boat && Contains(v, "GUERRIER")) boat->warship = 1)
      NUM_STOP(kPingPong, if (gen) gen->flags |= 1)
#undef NUM_STOP
    case kTypeObjet:
      if (value(true, out) && cre) {
        static const char* const kKinds[] = {"COMPLEXE",          "DOMESTIQUE", "SAUVAGE",
                                             "SAUVAGE_COMBATANT", "VOLANT",     "MARINE"};
        for (int k = 0; k < 6; ++k)
          if (v == kKinds[k]) cre->kindFlags = uint8_t((cre->kindFlags & ~0x3C) | ((k + 1) << 2));
      }
      return out;
    case kBatoMort:
      if (value(true, out) && boat && Contains(v, "GENERIQUE")) {
        const int32_t n = NumberAfter(v, 9);
        if (n < 0 || n >= kGenericSpriteNames)
          Warn("BATO_MORT:", "generic sprite " + std::to_string(n) + " outside 0-199 refused");
        else
          boat->wreckSprite = uint16_t(n);
      }
      return out;
    case kSillageMv:
    case kSillageSt: {
      const bool moving = code == kSillageMv;
      const char* keyword = moving ? "SILLAGE_MV:" : "SILLAGE_ST:";
      if (!value(true, out)) return out;
      if (boat) (moving ? boat->movingWake : boat->stillWake) = uint16_t(FindTypeName(v));
      if (!value(true, out)) return out;
      if (boat && Contains(v, "GENERIQUE")) {
        const int32_t n = NumberAfter(v, 9);
        if (n < 0 || n >= kGenericSpriteNames)
          Warn(keyword, "generic sprite " + std::to_string(n) + " outside 0-199 refused");
        else
          (moving ? boat->movingWakeSprite : boat->stillWakeSprite) = uint16_t(n);
      }
      return out;
    }
    case kHauteur:
      if (value(false, out)) {
        const int16_t n = int16_t(ParseNumber(v));
        if (cre) cre->height = n;
        if (obj) obj->height = n;
        if (boat) boat->height = n;
      }
      return out;
    case kCalage:
      if (value(false, out) && cre) cre->projectileOffset = int16_t(ParseNumber(v));
      return out;
    case kMobile:
      // Takes whatever comes: a type name marks the object mobile.
      if (ReadToken(v) && obj) obj->mobile = uint8_t(FindTypeName(v));
      return Next::Continue;
    case kBlasonMagie:
      if (value(false, out) && cre) cre->emblem = v == "BLASON_MAGIE" ? 1 : v == "BLASON_AMAGIE" ? 2 : 0;
      return out;
    case kCategorie:
      if (value(false, out) && cre) {
        cre->category = 0;
        if (v == "FAIBLE") cre->category = 2, ++weakCount_;
        if (v == "NORMAL") cre->category = 1, ++normalCount_;
        if (v == "FORT") cre->category = 3, ++strongCount_;
      }
      return out;
    case kTypeMagie:
      if (value(false, out) && obj) {
        obj->magicTerrain = v == "MER"          ? 1
                            : v == "FORET"      ? 2
                            : v == "MONTAGNE"   ? 3
                            : v == "MARAIS"     ? 4
                            : v == "ANTI_MAGIE" ? 5
                                                : 0;
      }
      return out;
    case kInterface:
      return ReadTextList(cre    ? &cre->interfaceText
                          : obj  ? &obj->interfaceText
                          : boat ? &boat->interfaceText
                                 : nullptr,
                          tok);
    case kInterfaceOrdre:
      return ReadTextList(cre    ? &cre->orderPanelName
                          : obj  ? &obj->orderPanelName
                          : boat ? &boat->orderPanelName
                                 : nullptr,
                          tok);
    case kReleveur:
      return ReadTextList(cre     ? &cre->collectorText
                          : obj   ? &obj->collectorText
                          : boat  ? &boat->collectorText
                          : goods ? &goods->collectorText
                          : gen   ? &gen->collectorText
                                  : nullptr,
                          tok);
    case kInterfaceIco:
      return ReadTextList(obj ? &obj->iconName : boat ? &boat->iconName : nullptr, tok);
    case kInterfaceInt:
      return ReadTextList(cre ? &cre->interiorPanelName : nullptr, tok);
    case kInterfaceExt:
      return ReadTextList(cre ? &cre->exteriorPanelName : nullptr, tok);
    case kInventaire:
      return ReadInventory(tok);
    case kProjectile:
      return ReadProjectiles(tok);
    case kCargaison:
      return ReadTypeList(boat ? &boat->cargoTypes : nullptr, tok, "CARGAISON:");
    case kMortObj:
      return ReadTypeList(boat ? &boat->wreckTypes : nullptr, tok, "MORTOBJ:");
    case kSound: {
      std::vector<int16_t> scratch;
      ReadShortList(cre ? cre->sounds : obj ? obj->sounds : boat ? boat->sounds : scratch, 8, "SOUND:");
      return Next::Continue;
    }
    case kSoundOrdre: {
      std::vector<std::vector<int16_t>> scratch;
      ReadNameLists(cre ? cre->orderSounds : boat ? boat->orderSounds : scratch, 8);
      return Next::Continue;
    }
    case kEditeur:
      if (value(false, out) && rs_.typeId >= 1 && rs_.typeId <= 529 && v == "NO") shared_->editorFlags[rs_.typeId] = 0;
      return out;
    case kEditeurIcon:
      if (value(false, out) && rs_.typeId >= 1 && rs_.typeId <= 529) shared_->editorIcons[rs_.typeId] = v;
      return out;
    case kActionCycle:
      return ReadActionCycle(tok);
    case kStock:
      return ReadStock(tok);
    case kFabrication:
      return ReadFabrication(tok);
    case kActeurs:
      return ReadActorLists(tok);
    case kDefObjName:
      return ReadItemNames(tok);
    case kDefObj:
      return ReadItemShortNames(tok);
    case kDefObjInterface:
      return ReadItemInterface(tok);
    case kDefObjType:
      return ReadItemTypes(tok);
    case kDefDataType:
      return ReadDataArrays(tok);
    case kDefFogRang:
      return ReadFogRanks(tok);
    case kDefineGenerique:
      return ReadGenericNames(tok);
    case kSoundDefine:
      return ReadAmbientSoundSets(tok);
    case kBlasonDefine:
      return ReadEmblemBlock(tok);
    default:
      return Next::Continue;
  }
}
