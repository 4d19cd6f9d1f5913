#include "data/CreatureCfgWriter.h"

#include <cstdio>

#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "platform/File.h"

using namespace typedb;

namespace {
std::string TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}
std::string TypeWord(int id) {
  const char* n = CTypeTable::TypeNameOf(id);
  return n ? n : "INERTE_OBET";
}
std::string ItemWord(int code) {
  const char* w = CTypeTable::ItemCodeWord(code);
  return w ? w : "__";
}
}  // namespace

std::string CfgTypeOrItemWord(int value) {
  if (value >= kItemIdBase && value < kItemIdBase + kItemCodeCount) return ItemWord(value - kItemIdBase);
  return TypeWord(value);
}

CCreatureCfgWriter::CCreatureCfgWriter() { text_ = "CREATION_DES_CREATURES\n"; }

CCreatureCfgWriter& CCreatureCfgWriter::Line(std::string_view text) {
  text_ += text;
  text_ += '\n';
  return *this;
}

CCreatureCfgWriter& CCreatureCfgWriter::Header(std::string_view typeName, std::string_view name,
                                               std::string_view root) {
  text_ += "\nTYPE: ";
  text_ += typeName;
  text_ += "\n  NOM: ";
  text_ += TrimRight(name);
  text_ += "\n  RACINE: ";
  text_ += root;
  text_ += '\n';
  return *this;
}

CCreatureCfgWriter& CCreatureCfgWriter::Key(std::string_view keyword, std::initializer_list<std::string_view> values) {
  text_ += "  ";
  text_ += keyword;
  for (auto v : values) {
    text_ += ' ';
    text_ += v;
  }
  text_ += '\n';
  return *this;
}

CCreatureCfgWriter& CCreatureCfgWriter::Key(std::string_view keyword, int value) {
  return Key(keyword, {std::to_string(value)});
}

void CCreatureCfgWriter::NumberKey(std::string_view keyword, int value, int unless) {
  if (value != unless) Key(keyword, value);
}

void CCreatureCfgWriter::TextKey(std::string_view keyword, const std::string& text) {
  if (!text.empty()) Key(keyword, {text});
}

void CCreatureCfgWriter::Values(std::string_view keyword, const std::vector<int16_t>& values, bool asTypeNames) {
  text_ += "  ";
  text_ += keyword;
  for (int16_t v : values) text_ += ' ' + (asTypeNames ? CfgTypeOrItemWord(v) : std::to_string(v));
  text_ += '\n';
}

void CCreatureCfgWriter::OrderSounds(const std::vector<std::vector<int16_t>>& lists) {
  if (lists.empty()) return;
  text_ += "  SOUND_ORDRE_DEFINE:\n";
  for (int k = 1; k < int(lists.size()) && k < 10; ++k) {
    if (lists[k].empty()) continue;
    text_ += "    ";
    text_ += OrderSoundName(k);
    text_ += ':';
    for (int16_t v : lists[k])
      if (v != 0) text_ += ' ' + std::to_string(v);
    text_ += '\n';
  }
  text_ += "  ENDDEF\n";
}

void CCreatureCfgWriter::Creature(std::string_view typeName, const CreatureTypeDef& c) {
  Header(typeName, c.name.value_or(""), c.root);
  NumberKey("DIM:", c.size);
  NumberKey("VITESSE:", c.speed);
  NumberKey("PARADE_A:", c.parry);
  NumberKey("RACIAL_MILI:", c.militaryRacial);
  NumberKey("RACIAL_CIVILE:", c.civilRacial);
  NumberKey("VAL_TEST_STAND:", c.standTestValue);
  NumberKey("ARMURE:", c.armour);
  NumberKey("BONUSE_CONTRE:", c.counterBonus);
  NumberKey("COUP_BARRE:", c.blowValue);
  NumberKey("DELAY_ASSOMER:", c.stunDelay);
  NumberKey("NBRSTOCK:", c.stockSize);
  NumberKey("IA:", c.ai, 255);
  NumberKey("PRIX:", c.price);
  NumberKey("HAUTEUR:", c.height);
  NumberKey("CALAGE_PROJECTILE:", c.projectileOffset);
  static const char* const kKinds[] = {"",       "COMPLEXE", "DOMESTIQUE", "SAUVAGE", "SAUVAGE_COMBATANT",
                                       "VOLANT", "MARINE"};
  const int kind = (c.kindFlags >> 2) & 0x0F;
  if (kind >= 1 && kind <= 6) Key("TYPE_OBJET:", {kKinds[kind]});
  static const char* const kCats[] = {"", "NORMAL", "FAIBLE", "FORT"};
  if (c.category >= 1 && c.category <= 3) Key("CATEGORIE:", {kCats[c.category]});
  if (c.emblem == 1) Key("BLASON_MAGIE:", {"BLASON_MAGIE"});
  if (c.emblem == 2) Key("BLASON_MAGIE:", {"BLASON_AMAGIE"});
  if (c.resourceType) Key("TYPE_RESSOURCE:", {TypeWord(c.resourceType)});
  TextKey("INTERFACE:", c.interfaceText);
  TextKey("RELEVEURTYPE:", c.collectorText);
  TextKey("INTERFACE_ORDRE:", c.orderPanelName);
  TextKey("INTERFACE_INT:", c.interiorPanelName);
  TextKey("INTERFACE_EXT:", c.exteriorPanelName);
  std::string inv;
  for (int code = 1; code < kItemCodeCount; ++code) {
    if (c.inventory[code] != code) continue;
    inv += ' ' + ItemWord(code);
    if (c.inventoryValue[code]) inv += " VALU" + std::to_string(c.inventoryValue[code]);
  }
  if (!inv.empty()) text_ += "  INVENTAIRE:" + inv + "\n";
  if (!c.sounds.empty()) Values("SOUND:", c.sounds, false);
  std::vector<int16_t> proj;
  for (int16_t p : c.projectiles)
    if (p) proj.push_back(p);
  if (!proj.empty()) Values("PROJECTILE:", proj, true);
  static const char* const kActions[12] = {"_NO_ANIME_", "STAND:",  "MOVE:", "ATTACK:", "ACHEVER:", "ROT:",
                                           "TOMBER:",    "PARADE:", "WORK:", "MORT:",   "NAGER:",   "PLONGER:"};
  for (int a = 1; a < 12 && a < int(c.actions.size()); ++a) {
    const auto& s = c.actions[a];
    if (s.folder.empty() && s.abbreviation.empty()) continue;
    text_ += "  ";
    text_ += kActions[a];
    if (!s.abbreviation.empty()) text_ += " ABREVIATION: " + s.abbreviation;
    if (!s.folder.empty()) text_ += " REP: " + s.folder;
    text_ += '\n';
  }
  // After the animation sections: a WORK: order list would otherwise take
  // an animation slot in the scan of action words.
  OrderSounds(c.orderSounds);
}

void CCreatureCfgWriter::Steps(const ObjectTypeDef& o) {
  if (o.steps.empty()) return;
  text_ += "  DEFINE_ACTION_CYCLE\n    NBRETAPE: " + std::to_string(int(o.steps.size()) - 5) + "\n";
  for (size_t i = 0; i < o.steps.size(); ++i) {
    const CycleStep& s = o.steps[i];
    const CycleStep fresh;
    std::string l = "    ETAPE: " + std::to_string(i);
    auto num = [&](const char* k, int v, int def) {
      if (v != def) l += std::string(" ") + k + " " + std::to_string(v);
    };
    num("NEXTCETAPE:", s.nextIfCivil, 0);
    num("NEXTDETAPE:", s.nextIfArmed, 0);
    num("NEXTTETAPE:", s.nextOnTimer, 0);
    if (s.frame >= 40)
      l += " FRAME: GENERIQUE" + std::to_string(s.frame - 40);
    else if (s.frame > 0)
      l += " FRAME: " + std::to_string(s.frame - 1);
    num("VWORK:", s.workValue, 0);
    num("WORKARMURE:", s.workArmour, 0);
    num("ARMEARMURE:", s.weaponArmour, 0);
    num("VARME:", s.weaponValue, 0);
    if (s.order) l += std::string(" ORDRE: ") + CTypeTable::OrderNameOf(s.order);
    if (s.item) l += " OBJET: " + ItemWord(s.item);
    if (s.creature == kRandomCreature)
      l += " CREATURE: RND";
    else if (s.creature)
      l += " CREATURE: " + TypeWord(s.creature);
    num("DELAY:", s.delay, -1);
    if (s.life) {
      // The file holds a percentage; find one that reads back as this life.
      int p = s.life * 100 / 255;
      for (int q = p - 2; q <= p + 2; ++q)
        if (q * 255 / 100 == s.life) p = q;
      l += " VIE: " + std::to_string(p);
    }
    if (s.flags & kStepProduction) l += " PRODUCTION: ON";
    if (s.flags & kStepKeepTimer) l += " UNINITTIMER: YES";
    if (s.flags & kStepDead) l += " DEAD: YES";
    if (s.flags & kStepNaval) l += " NAVAL: ON";
    if (s.flags & kStepPerson) l += " PERSO: IN";
    if (!(s.flags & kStepCollision)) l += " COLLISION: NO";
    if (!(s.flags & kStepClipping)) l += " CLIPPING: NO";
    num("SOUND:", s.sound, fresh.sound);
    text_ += l + "\n";
  }
  text_ += "  ENDDEF\n";
}

void CCreatureCfgWriter::Stock(const StockDef& s) {
  if (!s.stock.empty()) Values("STOCK:", s.stock, true);
  if (!s.stages.empty()) {
    text_ += "  DEFINE_CYCLE_FABRICATION\n";
    for (size_t i = 0; i < s.stages.size(); ++i) {
      const FabricationStage& f = s.stages[i];
      // BRUT: comes first: its list runs up to the next keyword, and ETAPE:
      // is none.
      std::string l = "    ETAPE: " + std::to_string(i);
      if (!f.rawInputs.empty()) {
        l += " BRUT:";
        for (const RawInput& in : f.rawInputs) l += ' ' + ItemWord(in.item) + " VALU" + std::to_string(in.amount);
      }
      if (f.product) l += " PRODUIT_FINI: " + CfgTypeOrItemWord(f.product) + " VALU" + std::to_string(f.productValue);
      if (f.casterKind == 1) l += " PRODUIT_FINI: MAGICIEN";
      if (f.casterKind == 2) l += " PRODUIT_FINI: AMAGICIEN";
      if (f.nextStage) l += " NEXT: " + std::to_string(f.nextStage);
      if (f.workValue) l += " VALUE_WORK_PRODUIT_FINI: " + std::to_string(f.workValue);
      if (f.armourWorkValue) l += " ARMUR_WORK_PRODUIT_FINI: " + std::to_string(f.armourWorkValue);
      if (f.sound) l += " SOUND: " + std::to_string(f.sound);
      text_ += l + "\n";
    }
    text_ += "  ENDDEF\n";
  }
  if (!s.actorLists.empty()) {
    text_ += "  DEFINE_ACTEUR_LISTE\n";
    for (const ActorList& a : s.actorLists) {
      text_ += "    ACTEUR:";
      for (uint8_t id : a.ids) text_ += ' ' + TypeWord(id);
      text_ += '\n';
    }
    text_ += "  ENDDEF\n";
  }
}

void CCreatureCfgWriter::Object(std::string_view typeName, const ObjectTypeDef& o) {
  Header(typeName, o.name.value_or(""), o.root);
  NumberKey("DIM:", o.size);
  NumberKey("NBRSTOCK:", o.stockSize);
  if (o.globalOrder) Key("GLOBALORDRE:", {CTypeTable::OrderNameOf(o.globalOrder)});
  NumberKey("HIVER:", o.winterStep, -1);
  NumberKey("ETE:", o.summerStep, -1);
  if (o.mobile) Key("MOBILE:", {TypeWord(o.mobile)});
  if (o.lifeReservoir) Key("RESEVOIR:", {"LIFE"});
  if (o.flags & 1) Key("CAPITALE:", {"OK"});
  if (o.flags & 2) Key("ACTION_PERSO:", {"OK"});
  if (o.flags & 4) Key("ACTION_BETAILLE:", {"OK"});
  if (o.flags & 8) Key("GESTION_POTENTIELLE:", {"OK"});
  NumberKey("ACCUEIL:", o.housing);
  NumberKey("RACE:", o.race, -1);
  NumberKey("TYPE_IA:", o.aiType, -1);
  NumberKey("INFO_ID:", o.infoId);
  NumberKey("HAUTEUR:", o.height);
  static const char* const kMagic[] = {"NULL", "MER", "FORET", "MONTAGNE", "MARAIS", "ANTI_MAGIE"};
  if (o.magicTerrain >= 1 && o.magicTerrain <= 5) Key("TYPE_MAGIE:", {kMagic[o.magicTerrain]});
  TextKey("INTERFACE:", o.interfaceText);
  TextKey("INTERFACE_ICO:", o.iconName);
  TextKey("INTERFACE_ORDRE:", o.orderPanelName);
  TextKey("RELEVEURTYPE:", o.collectorText);
  if (!o.sounds.empty()) Values("SOUND:", o.sounds, false);
  Steps(o);
  if (o.stock) Stock(*o.stock);
}

void CCreatureCfgWriter::Boat(std::string_view typeName, const BoatTypeDef& b) {
  Header(typeName, b.name.value_or(""), b.root);
  auto type = [&](const char* k, int id) {
    if (id) Key(k, {TypeWord(id)});
  };
  type("RAME_G:", b.leftOars);
  type("RAME_D:", b.rightOars);
  type("RAME_LEVER_G:", b.raisedLeftOars);
  type("RAME_LEVER_D:", b.raisedRightOars);
  type("VOILE:", b.sail);
  type("BATISSE:", b.building);
  NumberKey("RAMEUR:", b.rowers);
  NumberKey("PASSAGER:", b.passengers);
  if (b.movingWake || b.movingWakeSprite)
    Key("SILLAGE_MV:", {TypeWord(b.movingWake), "GENERIQUE" + std::to_string(b.movingWakeSprite)});
  if (b.stillWake || b.stillWakeSprite)
    Key("SILLAGE_ST:", {TypeWord(b.stillWake), "GENERIQUE" + std::to_string(b.stillWakeSprite)});
  if (b.navigationItem) Key("NAVIGATION_UTIL:", {ItemWord(b.navigationItem)});
  if (!b.cargoTypes.empty()) Values("CARGAISON:", b.cargoTypes, true);
  if (!b.wreckTypes.empty()) Values("MORTOBJ:", b.wreckTypes, true);
  if (b.warship) Key("BATEAU_TYPE:", {"GUERRIER"});
  NumberKey("ARMURE:", b.armour);
  if (b.wreckSprite) Key("BATO_MORT:", {"GENERIQUE" + std::to_string(b.wreckSprite)});
  TextKey("RELEVEURTYPE:", b.collectorText);
  NumberKey("DELAY:", b.delay, -1);
  TextKey("INTERFACE_ORDRE:", b.orderPanelName);
  TextKey("INTERFACE:", b.interfaceText);
  TextKey("INTERFACE_ICO:", b.iconName);
  NumberKey("HAUTEUR:", b.height);
  NumberKey("INFO_ID:", b.infoId);
  if (!b.sounds.empty()) Values("SOUND:", b.sounds, false);
  OrderSounds(b.orderSounds);
  NumberKey("RACE:", b.race);
  NumberKey("TYPE_IA:", b.aiType);
}

void CCreatureCfgWriter::BoatPart(std::string_view typeName, const BoatPartTypeDef& p) {
  Header(typeName, p.name.value_or(""), p.root);
}

void CCreatureCfgWriter::Goods(std::string_view typeName, const GoodsTypeDef& g) {
  Header(typeName, g.name.value_or(""), g.root);
  TextKey("RELEVEURTYPE:", g.collectorText);
  if (g.merchandise) Key("MARCHANDISE:", {"OK"});
  NumberKey("DELAY:", g.delay);
}

void CCreatureCfgWriter::Generic(std::string_view typeName, const GenericTypeDef& g) {
  Header(typeName, g.name.value_or(""), g.root);
  TextKey("RELEVEURTYPE:", g.collectorText);
  if (g.flags & 1) Key("PINGPONG:", {"YES"});
  if (g.refType) Key("REFTYPE:", {TypeWord(g.refType)});
  NumberKey("FRAMES:", g.frameCount);
  NumberKey("DELAY:", g.delay);
}

void CCreatureCfgWriter::EditorHidden() { Key("EDITEUR:", {"NO"}); }
void CCreatureCfgWriter::EditorIcon(std::string_view icon) { Key("EDITEUR_ICON:", {icon}); }

void CCreatureCfgWriter::ItemTexts(const std::vector<std::pair<int, std::string>>& texts) {
  text_ += "\nDEF_OBJ_NAME:\n";
  for (const auto& [code, t] : texts) text_ += "  " + ItemWord(code) + ": " + TrimRight(t) + "\n";
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::ItemShortNames(const std::vector<std::pair<int, std::string>>& names) {
  text_ += "\nDEF_OBJ:\n";
  for (const auto& [code, n] : names) text_ += "  " + ItemWord(code) + ": " + n + "\n";
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::ItemInterfaces(const std::vector<std::pair<int, std::array<std::string, 3>>>& strings) {
  text_ += "\nDEF_OBJ_INTERFACE:\n";
  for (const auto& [code, s] : strings) {
    text_ += "  " + ItemWord(code) + ":";
    for (const auto& v : s)
      if (!v.empty()) text_ += ' ' + v;
    text_ += '\n';
  }
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::ItemTypes(const std::vector<std::pair<int, ItemKindDef>>& rows) {
  static const char* const kCats[] = {"UNDEFINI",     "MAGIE",    "AMAGIE", "ARME_NORMAL",
                                      "ARME_ESCRIME", "ARME_JET", "OUTIL",  "BRUT"};
  static const char* const kUpg[] = {"", "CIVILE", "MELEE", "DISTANCE", "MAGIE", "AMAGIE", "ARMURE"};
  text_ += "\nDEF_OBJ_TYPE:\n";
  for (const auto& [code, r] : rows) {
    std::string l = "  " + ItemWord(code) + ":";
    if (r.category) l += std::string(" ") + kCats[r.category & 7];
    if (r.workFlag == 0) l += " WORK";
    if (r.clipping) l += " CLIPPING";
    if (r.price) l += " PRIX" + std::to_string(r.price);
    if (r.aiParam != -1) l += " IA_PARAM" + std::to_string(r.aiParam);
    if (r.aiImportance) l += " IA_IMPO" + std::to_string(r.aiImportance);
    if (r.upgradeCategory >= 1 && r.upgradeCategory <= 6) {
      l += std::string(" UPG_") + kUpg[r.upgradeCategory] + std::to_string(r.upgradeProgressionIndex);
      if (r.upgradeValueIndex != 100)
        l += std::string(" UPG_VALUE_") + kUpg[r.upgradeCategory] + std::to_string(r.upgradeValueIndex);
    }
    if (r.magicProgressionIndex != 100) l += " SORT" + std::to_string(r.magicProgressionIndex);
    if (r.antiMagicProgressionIndex != 100) l += " ASORT" + std::to_string(r.antiMagicProgressionIndex);
    text_ += l + "\n";
  }
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::DataArrays(const std::vector<std::pair<int, std::vector<int16_t>>>& arrays) {
  text_ += "\nDEF_DATA_TYPE:\n";
  for (const auto& [index, values] : arrays) {
    char label[16];
    std::snprintf(label, sizeof label, "  DATA%02d:", index);
    text_ += label;
    for (int16_t v : values) text_ += ' ' + std::to_string(v);
    text_ += '\n';
  }
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::FogRanks(const std::vector<FogRankRow>& rows) {
  text_ += "\nDEF_FOG_RANG:\n";
  for (const auto& r : rows)
    text_ += "  " + std::to_string(r.threshold) + ' ' + std::to_string(r.a) + ' ' + std::to_string(r.b) + ' ' +
             std::to_string(r.c) + '\n';
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::GenericSpriteNames(const std::vector<std::pair<int, std::string>>& names) {
  text_ += "\nDEFINEGENERIQUE\n";
  for (const auto& [n, name] : names) text_ += "  GENERIQUE" + std::to_string(n) + ' ' + name + '\n';
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::SoundSets(const AmbientSoundData& data) {
  static const char* const kRows[4] = {"FORET:", "MER:", "MARAIS:", "MONT:"};
  text_ += "\nSOUND_DEFINE:\n";
  if (!data.folder.empty()) text_ += "  REP: " + data.folder + '\n';
  for (int season = 0; season < 2; ++season) {
    text_ += season == 0 ? "  ETE:\n" : "  HIVER:\n";
    for (int k = 0; k < 4; ++k) {
      const int row = season * 4 + k;
      if (data.rows[row].empty() && data.gains[row] == 1.0f) continue;
      text_ += std::string("    ") + kRows[k];
      for (const auto& n : data.rows[row]) text_ += ' ' + n;
      if (data.gains[row] != 1.0f) {
        char g[32];
        std::snprintf(g, sizeof g, " (%.2f)", double(data.gains[row]));
        text_ += g;
      }
      text_ += '\n';
    }
  }
  text_ += "ENDDEF\n";
}

void CCreatureCfgWriter::Emblems(const std::string (&names)[4]) {
  static const char* const kKeys[4] = {"BLASON_MAGIE_1:", "BLASON_MAGIE_2:", "BLASON_AMAGIE_1:", "BLASON_AMAGIE_2:"};
  text_ += "\nBLASON_MAGIE_DEFINE:\n";
  for (int k = 0; k < 4; ++k)
    if (!names[k].empty()) text_ += std::string("  ") + kKeys[k] + ' ' + names[k] + '\n';
  text_ += "ENDDEF\n";
}

bool CCreatureCfgWriter::Save(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, text_); }
