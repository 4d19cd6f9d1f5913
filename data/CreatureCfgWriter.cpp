/*
 * Builds the text of a creature definitions file in memory and writes it out in one go with Save.
 * Every call appends to the same string, so the order of calls is the order in the file. An entry
 * starts with Header; Fields then writes its plain values from the keyword table, leaving out most
 * that equal a fresh record, and lists and blocks follow by hand. EditorHidden and EditorIcon add
 * a line to the entry written just before them. The item, sound and other global tables are blocks
 * of their own, each closed by the EndDef word.
 */
#include "data/CreatureCfgWriter.h"

#include <cstdio>

#include "data/CreatureCfgKeywords.h"
#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "platform/File.h"

using namespace typedb;

namespace {
// The token reader puts a blank after each word of a name; cutting the last one keeps names from
// carrying it back into the file.
std::string TrimRight(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return std::string(s);
}
// An id the table doesn't know still gets a word, so that the line keeps its number of values.
std::string TypeWord(int id) {
  const char* n = CTypeTable::TypeNameOf(id);
  return n ? n : "INERTE_OBET";
}
std::string ItemWord(int code) {
  const char* w = CTypeTable::ItemCodeWord(code);
  return w ? w : "__";
}
std::string OrderWord(int code) {
  const char* w = CTypeTable::OrderNameOf(code);
  return w ? w : "NULL_ORDRE";
}
std::string W(Kw id) { return std::string(CfgWord(id)); }
}  // namespace

// Item codes share the number range of type ids, shifted by kItemIdBase: kItemIdBase + 3 gives the
// word of item 3, and a value outside the item range is looked up as a type.
std::string CfgTypeOrItemWord(int value) {
  if (value >= kItemIdBase && value < kItemIdBase + kItemCodeCount) return ItemWord(value - kItemIdBase);
  return TypeWord(value);
}

CCreatureCfgWriter::CCreatureCfgWriter() { text_ = W(Kw::Creation) + "\n"; }

CCreatureCfgWriter& CCreatureCfgWriter::Line(std::string_view text) {
  text_ += text;
  text_ += '\n';
  return *this;
}

// The name needs no quotes because the reader takes words until the next keyword, here RACINE:. A
// name that contains a keyword would therefore end there when read back.
CCreatureCfgWriter& CCreatureCfgWriter::Header(std::string_view typeName, std::string_view name,
                                               std::string_view root) {
  text_ += "\n" + W(Kw::Type) + " ";
  text_ += typeName;
  text_ += "\n  " + W(Kw::Nom) + " ";
  text_ += TrimRight(name);
  text_ += "\n  " + W(Kw::Racine) + " ";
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

// A value equal to `unless` is left out, as the reader's fresh record already holds it.
void CCreatureCfgWriter::NumberKey(std::string_view keyword, int value, int unless) {
  if (value != unless) Key(keyword, value);
}

void CCreatureCfgWriter::TextKey(std::string_view keyword, const std::string& text) {
  if (!text.empty()) Key(keyword, {text});
}

// Writes the keyword even for an empty list, so the callers test for that first.
void CCreatureCfgWriter::Values(std::string_view keyword, const std::vector<int16_t>& values, bool asTypeNames) {
  text_ += "  ";
  text_ += keyword;
  for (int16_t v : values) text_ += ' ' + (asTypeNames ? CfgTypeOrItemWord(v) : std::to_string(v));
  text_ += '\n';
}

// Walks the whole keyword table and writes the rows that have a field in records of type R. Rows
// with a form of their own, list ends and block words are passed over; the methods for each record
// write those they need.
template <class R>
void CCreatureCfgWriter::Fields(const R& r) {
  // Supplies the unset value of each field, so the defaults are stated only in the record type.
  static const R fresh{};
  for (const CfgKeyword& k : CfgKeywords()) {
    const KwField<R>& f = FieldOf<R>(k);
    if (!k.IsScalar() || !f.Has()) continue;
    // Must come before the calls of `get`, which a text field doesn't have.
    if (k.form == KwForm::Text) {
      TextKey(k.word, r.*f.text);
      continue;
    }
    const int32_t v = f.get(r);
    const int32_t unset = f.get(fresh);
    switch (k.form) {
      case KwForm::Number:
        NumberKey(k.word, v, unset);
        break;
      case KwForm::TypeName:
      case KwForm::AnyTypeName:
        if (v != unset) Key(k.word, {TypeWord(v)});
        break;
      case KwForm::ItemCode:
        if (v != unset) Key(k.word, {ItemWord(v)});
        break;
      case KwForm::OrderName:
        if (v != unset) Key(k.word, {OrderWord(v)});
        break;
      case KwForm::Flag:
        // Only the bit of this row is tested, and a clear bit writes nothing.
        if (v & k.bit) Key(k.word, {k.words[0]});
        break;
      case KwForm::Choice:
        // Values count from 1, so 2 writes words[1]. A 0 or a value past the last word is left
        // out, while a valid one is written even if it equals the default.
        if (v >= 1 && v <= k.WordCount()) Key(k.word, {k.words[v - 1]});
        break;
      case KwForm::GenericSprite:
        if (v != unset) Key(k.word, {"GENERIQUE" + std::to_string(v)});
        break;
      default:
        break;
    }
  }
}

// Writes one line for each order from 1 to 9 that has sounds; list 0 is not written. Zeros are
// dropped: {12, 0, 7} becomes the order's name, a colon and "12 7".
void CCreatureCfgWriter::OrderSounds(const std::vector<std::vector<int16_t>>& lists) {
  if (lists.empty()) return;
  text_ += "  " + W(Kw::SoundOrdre) + "\n";
  for (int k = 1; k < int(lists.size()) && k < 10; ++k) {
    if (lists[k].empty()) continue;
    text_ += "    ";
    text_ += OrderSoundName(k);
    text_ += ':';
    for (int16_t v : lists[k])
      if (v != 0) text_ += ' ' + std::to_string(v);
    text_ += '\n';
  }
  text_ += "  " + W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::Creature(std::string_view typeName, const CreatureTypeDef& c) {
  // A missing name is written as an empty one.
  Header(typeName, c.name.value_or(""), c.root);
  Fields(c);
  std::string inv;
  // Item 0 is never carried, but its value is the bare-handed blow: written
  // under its own word so that the reader puts the value on item 0.
  if (c.inventoryValue[0]) inv += ' ' + ItemWord(0) + " VALU" + std::to_string(c.inventoryValue[0]);
  for (int code = 1; code < kItemCodeCount; ++code) {
    // A carried item holds its own code in its place: item 5 counts when inventory[5] is 5. With a
    // value of 20 its word is followed by VALU20, and without a value it stands alone.
    if (c.inventory[code] != code) continue;
    inv += ' ' + ItemWord(code);
    if (c.inventoryValue[code]) inv += " VALU" + std::to_string(c.inventoryValue[code]);
  }
  if (!inv.empty()) text_ += "  " + W(Kw::Inventaire) + inv + "\n";
  if (!c.sounds.empty()) Values(CfgWord(Kw::Sound), c.sounds, false);
  std::vector<int16_t> proj;
  // Empty places are closed up: {4, 0, 9} is written as two words.
  for (int16_t p : c.projectiles)
    if (p) proj.push_back(p);
  if (!proj.empty()) Values(CfgWord(Kw::Projectile), proj, true);
  for (int a = 1; a < kCfgActionWords && a < int(c.actions.size()); ++a) {
    const auto& s = c.actions[a];
    // An action without folder and abbreviation gets no line. Slot 0, which stands for no
    // animation, is outside the loop.
    if (s.folder.empty() && s.abbreviation.empty()) continue;
    text_ += "  ";
    text_ += CfgActionWord(a);
    if (!s.abbreviation.empty()) text_ += " " + W(Kw::Abreviation) + " " + s.abbreviation;
    if (!s.folder.empty()) text_ += " " + W(Kw::Rep) + " " + s.folder;
    text_ += '\n';
  }
  // After the animation sections: a WORK: order list would otherwise take
  // an animation slot in the scan of action words.
  OrderSounds(c.orderSounds);
}

// Writes the action cycle as one row per step, each starting with its index and naming only what
// differs from the defaults.
void CCreatureCfgWriter::Steps(const ObjectTypeDef& o) {
  if (o.steps.empty()) return;
  // The count written is five less than the number of rows: 12 steps give 7, followed by rows 0 to
  // 11.
  text_ +=
      "  " + W(Kw::ActionCycle) + "\n    " + W(Kw::NbrEtape) + " " + std::to_string(int(o.steps.size()) - 5) + "\n";
  for (size_t i = 0; i < o.steps.size(); ++i) {
    const CycleStep& s = o.steps[i];
    const CycleStep fresh;
    std::string l = "    " + W(Kw::Etape) + " " + std::to_string(i);
    auto num = [&](std::string_view k, int v, int def) {
      if (v != def) l += " " + std::string(k) + " " + std::to_string(v);
    };
    num(CfgWord(Kw::NextCEtape), s.nextIfCivil, 0);
    num(CfgWord(Kw::NextDEtape), s.nextIfArmed, 0);
    num(CfgWord(Kw::NextTEtape), s.nextOnTimer, 0);
    // One field holds two kinds of frame: 0 is none, 1 to 39 is a frame number plus 1, and from 40
    // on a generic sprite plus 40. So 5 is written as 4, and 43 as GENERIQUE3.
    if (s.frame >= 40)
      l += " " + W(Kw::Frame) + " GENERIQUE" + std::to_string(s.frame - 40);
    else if (s.frame > 0)
      l += " " + W(Kw::Frame) + " " + std::to_string(s.frame - 1);
    num(CfgWord(Kw::VWork), s.workValue, 0);
    num(CfgWord(Kw::WorkArmure), s.workArmour, 0);
    num(CfgWord(Kw::ArmeArmure), s.weaponArmour, 0);
    num(CfgWord(Kw::VArme), s.weaponValue, 0);
    if (s.order) l += " " + W(Kw::Ordre) + " " + OrderWord(s.order);
    if (s.item) l += " " + W(Kw::Objet) + " " + ItemWord(s.item);
    // Tested first, because the random mark is nonzero too and would otherwise be looked up as a
    // type.
    if (s.creature == kRandomCreature)
      l += " " + W(Kw::CreatureStep) + " RND";
    else if (s.creature)
      l += " " + W(Kw::CreatureStep) + " " + TypeWord(s.creature);
    // Here -1 means unset, so a delay of 0 is written.
    num(CfgWord(Kw::Delay), s.delay, -1);
    if (s.life) {
      // The file holds a percentage; find one that reads back as this life.
      int p = s.life * 100 / 255;
      // Both divisions round down, so the first guess can be one too low: life 127 gives 49, which
      // reads back as 124, while 50 gives 127 and is taken. A life that no percentage yields, such
      // as 128, keeps the first guess.
      for (int q = p - 2; q <= p + 2; ++q)
        if (q * 255 / 100 == s.life) p = q;
      l += " " + W(Kw::Vie) + " " + std::to_string(p);
    }
    if (s.flags & kStepProduction) l += " " + W(Kw::Production) + " ON";
    if (s.flags & kStepKeepTimer) l += " " + W(Kw::UninitTimer) + " YES";
    if (s.flags & kStepDead) l += " " + W(Kw::Dead) + " YES";
    if (s.flags & kStepNaval) l += " " + W(Kw::Naval) + " ON";
    if (s.flags & kStepPerson) l += " " + W(Kw::Perso) + " IN";
    // Collision and clipping work the other way round from the flags above: the word is written
    // when the bit is clear, and a row without it stands for a set bit.
    if (!(s.flags & kStepCollision)) l += " " + W(Kw::Collision) + " NO";
    if (!(s.flags & kStepClipping)) l += " " + W(Kw::Clipping) + " NO";
    num(CfgWord(Kw::Sound), s.sound, fresh.sound);
    text_ += l + "\n";
  }
  text_ += "  " + W(Kw::EndDef) + "\n";
}

// Writes up to three parts, each left out when empty: the stock list, the production stages and
// the actor lists.
void CCreatureCfgWriter::Stock(const StockDef& s) {
  if (!s.stock.empty()) Values(CfgWord(Kw::Stock), s.stock, true);
  if (!s.stages.empty()) {
    text_ += "  " + W(Kw::Fabrication) + "\n";
    for (size_t i = 0; i < s.stages.size(); ++i) {
      const FabricationStage& f = s.stages[i];
      // BRUT: comes first: its list runs up to the next keyword, and ETAPE:
      // is none.
      std::string l = "    " + W(Kw::Etape) + " " + std::to_string(i);
      if (!f.rawInputs.empty()) {
        l += " " + W(Kw::Brut);
        for (const RawInput& in : f.rawInputs) l += ' ' + ItemWord(in.item) + " VALU" + std::to_string(in.amount);
      }
      // The value follows the product even when it is 0.
      if (f.product)
        l += " " + W(Kw::ProduitFini) + " " + CfgTypeOrItemWord(f.product) + " VALU" + std::to_string(f.productValue);
      // A caster is written under the same keyword as a product, with a fixed word and no value; a
      // stage that has both gets the keyword twice.
      if (f.casterKind == 1) l += " " + W(Kw::ProduitFini) + " MAGICIEN";
      if (f.casterKind == 2) l += " " + W(Kw::ProduitFini) + " AMAGICIEN";
      if (f.nextStage) l += " " + W(Kw::Next) + " " + std::to_string(f.nextStage);
      if (f.workValue) l += " " + W(Kw::ValueWorkProduitFini) + " " + std::to_string(f.workValue);
      if (f.armourWorkValue) l += " " + W(Kw::ArmurWorkProduitFini) + " " + std::to_string(f.armourWorkValue);
      if (f.sound) l += " " + W(Kw::Sound) + " " + std::to_string(f.sound);
      text_ += l + "\n";
    }
    text_ += "  " + W(Kw::EndDef) + "\n";
  }
  if (!s.actorLists.empty()) {
    text_ += "  " + W(Kw::Acteurs) + "\n";
    for (const ActorList& a : s.actorLists) {
      text_ += "    " + W(Kw::Acteur);
      // A list without ids still gets its row, so the lists after it keep their places.
      for (uint8_t id : a.ids) text_ += ' ' + TypeWord(id);
      text_ += '\n';
    }
    text_ += "  " + W(Kw::EndDef) + "\n";
  }
}

void CCreatureCfgWriter::Object(std::string_view typeName, const ObjectTypeDef& o) {
  Header(typeName, o.name.value_or(""), o.root);
  Fields(o);
  if (!o.sounds.empty()) Values(CfgWord(Kw::Sound), o.sounds, false);
  Steps(o);
  if (o.stock) Stock(*o.stock);
}

void CCreatureCfgWriter::Boat(std::string_view typeName, const BoatTypeDef& b) {
  Header(typeName, b.name.value_or(""), b.root);
  Fields(b);
  // The two values are told apart by position, so either one being set writes both: wake type 0
  // with sprite 5 still names type 0 before GENERIQUE5.
  if (b.movingWake || b.movingWakeSprite)
    Key(CfgWord(Kw::SillageMv), {TypeWord(b.movingWake), "GENERIQUE" + std::to_string(b.movingWakeSprite)});
  if (b.stillWake || b.stillWakeSprite)
    Key(CfgWord(Kw::SillageSt), {TypeWord(b.stillWake), "GENERIQUE" + std::to_string(b.stillWakeSprite)});
  if (!b.cargoTypes.empty()) Values(CfgWord(Kw::Cargaison), b.cargoTypes, true);
  if (!b.wreckTypes.empty()) Values(CfgWord(Kw::MortObj), b.wreckTypes, true);
  if (!b.sounds.empty()) Values(CfgWord(Kw::Sound), b.sounds, false);
  OrderSounds(b.orderSounds);
}

void CCreatureCfgWriter::BoatPart(std::string_view typeName, const BoatPartTypeDef& p) {
  Header(typeName, p.name.value_or(""), p.root);
}

void CCreatureCfgWriter::Goods(std::string_view typeName, const GoodsTypeDef& g) {
  Header(typeName, g.name.value_or(""), g.root);
  Fields(g);
}

void CCreatureCfgWriter::Generic(std::string_view typeName, const GenericTypeDef& g) {
  Header(typeName, g.name.value_or(""), g.root);
  Fields(g);
}

void CCreatureCfgWriter::EditorHidden() { Key(CfgWord(Kw::Editeur), {"NO"}); }
void CCreatureCfgWriter::EditorIcon(std::string_view icon) { Key(CfgWord(Kw::EditeurIcon), {icon}); }

// The texts are not quoted; each runs from the colon after its item word to the end of the line.
void CCreatureCfgWriter::ItemTexts(const std::vector<std::pair<int, std::string>>& texts) {
  text_ += "\n" + W(Kw::DefObjName) + "\n";
  for (const auto& [code, t] : texts) text_ += "  " + ItemWord(code) + ": " + TrimRight(t) + "\n";
  text_ += W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::ItemShortNames(const std::vector<std::pair<int, std::string>>& names) {
  text_ += "\n" + W(Kw::DefObj) + "\n";
  for (const auto& [code, n] : names) text_ += "  " + ItemWord(code) + ": " + n + "\n";
  text_ += W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::ItemInterfaces(const std::vector<std::pair<int, std::array<std::string, 3>>>& strings) {
  text_ += "\n" + W(Kw::DefObjInterface) + "\n";
  for (const auto& [code, s] : strings) {
    text_ += "  " + ItemWord(code) + ":";
    for (const auto& v : s)
      if (!v.empty()) text_ += ' ' + v;
    text_ += '\n';
  }
  text_ += W(Kw::EndDef) + "\n";
}

// Writes one row per item. Numbers are joined to their word without a blank, as in PRIX25, and
// unset values are left out; what counts as unset differs by field: 0, -1 or 100.
void CCreatureCfgWriter::ItemTypes(const std::vector<std::pair<int, ItemKindDef>>& rows) {
  text_ += "\n" + W(Kw::DefObjType) + "\n";
  for (const auto& [code, r] : rows) {
    std::string l = "  " + ItemWord(code) + ":";
    auto word = [&](std::string_view w) { l += " " + std::string(w); };
    auto numbered = [&](std::string_view w, int n) { word(std::string(w) + std::to_string(n)); };
    // The mask keeps the lookup within the eight category words.
    if (r.category) word(ItemCategoryWord(r.category & 7));
    // Inverted: the word is written when the field is 0.
    if (r.workFlag == 0) word(kItemWorkWord);
    if (r.clipping) word(kItemClippingWord);
    if (r.price) numbered(kItemPriceWord, r.price);
    // 0 is a real parameter here and gives IA_PARAM0.
    if (r.aiParam != -1) numbered(kItemAiParamWord, r.aiParam);
    if (r.aiImportance) numbered(kItemAiImportanceWord, r.aiImportance);
    // Category 1 with progression index 2 and value index 3 gives UPG_CIVILE2 UPG_VALUE_CIVILE3. A
    // value index of 100 leaves out the second word.
    if (r.upgradeCategory >= 1 && r.upgradeCategory <= 6) {
      numbered(std::string(kItemUpgradePrefix) + std::string(UpgradeWord(r.upgradeCategory)),
               r.upgradeProgressionIndex);
      if (r.upgradeValueIndex != 100)
        numbered(std::string(kItemUpgradeValuePrefix) + std::string(UpgradeWord(r.upgradeCategory)),
                 r.upgradeValueIndex);
    }
    // 100 means no magic, so index 0 is written as SORT0.
    if (r.magicProgressionIndex != 100) numbered(kItemMagicWord, r.magicProgressionIndex);
    if (r.antiMagicProgressionIndex != 100) numbered(kItemAntiMagicWord, r.antiMagicProgressionIndex);
    text_ += l + "\n";
  }
  text_ += W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::DataArrays(const std::vector<std::pair<int, std::vector<int16_t>>>& arrays) {
  text_ += "\n" + W(Kw::DefDataType) + "\n";
  for (const auto& [index, values] : arrays) {
    char label[16];
    // Index 3 gives the label DATA03:, padded to two digits.
    std::snprintf(label, sizeof label, "  DATA%02d:", index);
    text_ += label;
    for (int16_t v : values) text_ += ' ' + std::to_string(v);
    text_ += '\n';
  }
  text_ += W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::FogRanks(const std::vector<FogRankRow>& rows) {
  text_ += "\n" + W(Kw::DefFogRang) + "\n";
  for (const auto& r : rows)
    text_ += "  " + std::to_string(r.threshold) + ' ' + std::to_string(r.a) + ' ' + std::to_string(r.b) + ' ' +
             std::to_string(r.c) + '\n';
  text_ += W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::GenericSpriteNames(const std::vector<std::pair<int, std::string>>& names) {
  text_ += "\n" + W(Kw::DefineGenerique) + "\n";
  for (const auto& [n, name] : names) text_ += "  GENERIQUE" + std::to_string(n) + ' ' + name + '\n';
  text_ += W(Kw::EndDef) + "\n";
}

// The eight rows are two seasons of four landscapes, summer first. The order of kRows must match
// that of the data: row 6 is 1 * 4 + 2, the winter row of Marais.
void CCreatureCfgWriter::SoundSets(const AmbientSoundData& data) {
  static const Kw kRows[4] = {Kw::Foret, Kw::Mer, Kw::Marais, Kw::Mont};
  text_ += "\n" + W(Kw::SoundDefine) + "\n";
  if (!data.folder.empty()) text_ += "  " + W(Kw::Rep) + " " + data.folder + '\n';
  for (int season = 0; season < 2; ++season) {
    text_ += "  " + W(season == 0 ? Kw::Ete : Kw::Hiver) + "\n";
    for (int k = 0; k < 4; ++k) {
      const int row = season * 4 + k;
      // A row without names is still written when its gain isn't 1, or the gain would be lost.
      if (data.rows[row].empty() && data.gains[row] == 1.0f) continue;
      text_ += "    " + W(kRows[k]);
      for (const auto& n : data.rows[row]) text_ += ' ' + n;
      if (data.gains[row] != 1.0f) {
        char g[32];
        // The gain follows the names in brackets, cut to two decimals: 0.75 gives (0.75).
        std::snprintf(g, sizeof g, " (%.2f)", double(data.gains[row]));
        text_ += g;
      }
      text_ += '\n';
    }
  }
  text_ += W(Kw::EndDef) + "\n";
}

void CCreatureCfgWriter::Emblems(const std::string (&names)[4]) {
  // The order matches the places in `names`, and an empty name leaves out its line.
  static const Kw kKeys[4] = {Kw::BlasonMagie1, Kw::BlasonMagie2, Kw::BlasonAmagie1, Kw::BlasonAmagie2};
  text_ += "\n" + W(Kw::BlasonDefine) + "\n";
  for (int k = 0; k < 4; ++k)
    if (!names[k].empty()) text_ += "  " + W(kKeys[k]) + ' ' + names[k] + '\n';
  text_ += W(Kw::EndDef) + "\n";
}

// The text is kept, so more can be appended and saved again; the result is false when the file
// can't be written.
bool CCreatureCfgWriter::Save(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, text_); }
