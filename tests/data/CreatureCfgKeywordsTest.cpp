// The keyword table of Creature.cfg: every one-value keyword of every band
// goes through the writer and the reader and keeps its value; every keyword
// of the table ends lists.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "data/CreatureCfgKeywords.h"
#include "data/CreatureCfgWriter.h"
#include "data/TypeTable.h"
#include "tests/data/TypeTableTestUtil.h"

using namespace typedb;

namespace {

// Values worth a round trip for a row: its bounds and a few inside them.
std::vector<int32_t> ValuesFor(const CfgKeyword& k) {
  // May stay empty for forms without numeric values; RoundTrip ignores the list when the field
  // holds text.
  std::vector<int32_t> v;
  // Candidates outside the row's bounds are dropped, not clamped, so the cases below can propose
  // values without checking them. The parameter is 64 bits wide so that a sum of two bounds can be
  // tested before it is narrowed.
  auto inside = [&](int64_t x) {
    if (x >= k.lo && x <= k.hi) v.push_back(int32_t(x));
  };
  switch (k.form) {
    case KwForm::Number:
      inside(k.lo);
      inside(k.hi);
      // The sum is taken in 64 bits because lo + hi may not fit in 32. Bounds 0 and 100 give 51;
      // with equal bounds the result is past hi and is dropped.
      inside((int64_t(k.lo) + k.hi) / 2 + 1);
      inside(1);
      break;
    case KwForm::TypeName:
    case KwForm::AnyTypeName:
      // Names that are unique in the type-name table.
      for (int id : {1, 60, 106, 245, 531, kTypeNameCount - 1}) inside(id);
      break;
    case KwForm::ItemCode:
    case KwForm::OrderName:
    case KwForm::GenericSprite:
      inside(1);
      inside(k.hi);
      break;
    case KwForm::Flag:
      // A flag has one value worth writing, its own bit.
      inside(k.bit);
      break;
    case KwForm::Choice:
      // Choices are numbered from 1, in the order of their words.
      for (int i = 1; i <= k.WordCount(); ++i) inside(i);
      break;
    default:
      break;
  }
  return v;
}

// Fetches the record under the id that belongs to the name the matching Write overload uses:
// CREATURE_001 is 1, VATELIER 106, BATO_DRAKAR 60, MARCHANDISE_00 531 and FREE_00 551. A name and
// its id have to be changed together, or RoundTrip finds no record.
template <class R>
const R* ReadBack(const CTypeTable& t);
template <>
const CreatureTypeDef* ReadBack(const CTypeTable& t) {
  return t.Creature(1);
}
template <>
const ObjectTypeDef* ReadBack(const CTypeTable& t) {
  return t.Object(106);
}
template <>
const BoatTypeDef* ReadBack(const CTypeTable& t) {
  return t.Boat(60);
}
template <>
const GoodsTypeDef* ReadBack(const CTypeTable& t) {
  return t.Goods(531);
}
template <>
const GenericTypeDef* ReadBack(const CTypeTable& t) {
  return t.Generic(551);
}

// Overloads on the record type let RoundTrip stay one template for all five bands.
void Write(CCreatureCfgWriter& w, const CreatureTypeDef& r) { w.Creature("CREATURE_001", r); }
void Write(CCreatureCfgWriter& w, const ObjectTypeDef& r) { w.Object("VATELIER", r); }
void Write(CCreatureCfgWriter& w, const BoatTypeDef& r) { w.Boat("BATO_DRAKAR", r); }
void Write(CCreatureCfgWriter& w, const GoodsTypeDef& r) { w.Goods("MARCHANDISE_00", r); }
void Write(CCreatureCfgWriter& w, const GenericTypeDef& r) { w.Generic("FREE_00", r); }

// Writes a fresh record of the band holding one value, reads the file and
// checks the value came back; returns the number of trips made.
template <class R>
int RoundTrip(const CfgKeyword& k) {
  const KwField<R>& f = FieldOf<R>(k);
  // A keyword that is not a single value, or that this band has no field for, is no failure here.
  // The caller adds up the bands and checks that at least one took it.
  if (!k.IsScalar() || !f.Has()) return 0;
  std::vector<int32_t> numbers = ValuesFor(k);
  // Text fields make one trip with a fixed word, numeric ones a trip per value.
  const int trips = f.text ? 1 : int(numbers.size());
  EXPECT_GT(trips, 0) << k.word;
  for (int i = 0; i < trips; ++i) {
    // Everything but the name, the root and the tested field stays at its initial value, so a
    // mismatch points to this keyword.
    R r{};
    r.name = "N";
    r.root = "RT";
    if (f.text)
      r.*f.text = "WORD_X";
    else
      f.set(r, numbers[i]);
    CCreatureCfgWriter w;
    Write(w, r);
    auto t = typetest::LoadCfg(w.Text());
    const R* back = ReadBack<R>(*t->table);
    // A warning counts as a failure even when the value comes back right.
    EXPECT_TRUE(t->log.warnings.empty()) << w.Text();
    if (!back) {
      // The fatal ASSERT macros need a function returning void, so a missing record is reported by
      // hand and the loop moves on before back is used.
      ADD_FAILURE() << k.word << ": no record read back";
      continue;
    }
    if (f.text)
      EXPECT_EQ(back->*f.text, "WORD_X") << w.Text();
    else
      EXPECT_EQ(f.get(*back), numbers[i]) << w.Text();
  }
  return trips;
}

}  // namespace

TEST(CreatureCfgKeywords, RowsAreInIdOrderAndEveryWordEndsLists) {
  const auto rows = CfgKeywords();
  ASSERT_EQ(rows.size(), size_t(Kw::Count));
  for (size_t i = 0; i < rows.size(); ++i) {
    // Ids must equal positions, so that a row can be reached by its id.
    EXPECT_EQ(size_t(rows[i].id), i) << rows[i].word;
    // Comparing addresses also catches a word listed twice, since the lookup could return only one
    // of the two rows.
    EXPECT_EQ(FindCfgKeyword(rows[i].word), &rows[i]) << rows[i].word;
    std::string word(rows[i].word);
    EXPECT_EQ(CTypeTable::IsKeyword(word), rows[i].EndsLists()) << word;
    if (rows[i].IsScalar()) EXPECT_NE(rows[i].Bands(), 0) << word;
    if (rows[i].form == KwForm::Flag || rows[i].form == KwForm::Choice) EXPECT_GT(rows[i].WordCount(), 0) << word;
  }
  EXPECT_EQ(FindCfgKeyword("NOT_A_KEYWORD:"), nullptr);
  EXPECT_EQ(CfgActionWord(0), "_NO_ANIME_");
  EXPECT_EQ(CfgActionWord(11), "PLONGER:");
  // 11 is the last index with a word; past it the answer is an empty string.
  EXPECT_EQ(CfgActionWord(12), "");
  for (int i = 0; i < kCfgActionWords; ++i) EXPECT_EQ(CTypeTable::GetActionIndex(CfgActionWord(i)), i);
}

TEST(CreatureCfgKeywords, EveryOneValueKeywordSurvivesTheWriterAndTheReader) {
  int trips = 0;
  for (const CfgKeyword& k : CfgKeywords()) {
    SCOPED_TRACE(std::string(k.word));
    // trips runs on over all keywords, so its value from before this one is needed to see whether
    // any band took it.
    const int before = trips;
    trips += RoundTrip<CreatureTypeDef>(k);
    trips += RoundTrip<ObjectTypeDef>(k);
    trips += RoundTrip<BoatTypeDef>(k);
    trips += RoundTrip<GoodsTypeDef>(k);
    trips += RoundTrip<GenericTypeDef>(k);
    if (k.IsScalar()) EXPECT_GT(trips, before) << "no band takes " << k.word;
  }
  // Guards against a table or filter that lets nearly everything through untested.
  EXPECT_GT(trips, 100);
}

TEST(CreatureCfgKeywords, TheWriterSpellsEveryEntryKeywordBlockAndBlockWordFromTheTable) {
  // The records and blocks below are filled so that the writer has a reason to emit each entry
  // keyword and block word. A new table row of either form fails the loop at the end until
  // something here makes the writer spell it.
  CreatureTypeDef c;
  c.sounds = {1};
  c.projectiles[0] = 701;
  c.inventory[2] = 2;
  c.orderSounds.assign(10, {});
  c.orderSounds[1] = {4};
  ObjectTypeDef o;
  o.steps.assign(6, CycleStep{});
  // Only the last of the six steps is filled; the five before it keep their defaults.
  CycleStep& s = o.steps[5];
  s.nextIfCivil = s.nextIfArmed = s.nextOnTimer = 1, s.frame = 2, s.workValue = s.workArmour = 1;
  s.weaponArmour = s.weaponValue = s.order = 1, s.item = 1, s.creature = 2, s.life = 10;
  o.stock.emplace();
  o.stock->stock = {455};
  o.stock->stages.resize(1);
  o.stock->actorLists = {ActorList{{1}}};
  BoatTypeDef b;
  b.movingWake = 98, b.stillWake = 102, b.cargoTypes = {531}, b.wreckTypes = {532};
  CCreatureCfgWriter w;
  w.Creature("CREATURE_001", c);
  w.EditorHidden();
  w.EditorIcon("ICO");
  w.Object("VATELIER", o);
  w.Boat("BATO_DRAKAR", b);
  w.ItemTexts({{1, "Staff"}});
  w.ItemShortNames({{1, "MA"}});
  w.ItemInterfaces({{1, {"A", "B", "C"}}});
  w.ItemTypes({{1, ItemKindDef{}}});
  w.DataArrays({{1, {1}}});
  w.FogRanks({{0, 1, 2, 3}});
  w.GenericSpriteNames({{1, "GEN\\A.WSK"}});
  w.SoundSets(AmbientSoundData{});
  const std::string names[4] = {"E1", "E2", "E3", "E4"};
  w.Emblems(names);
  // Scalar keywords are left to the round trip test. EtapeType is the one block word not expected
  // in this text.
  for (const CfgKeyword& k : CfgKeywords())
    if (k.form == KwForm::Special || (k.form == KwForm::BlockWord && k.id != Kw::EtapeType))
      EXPECT_NE(w.Text().find(k.word), std::string::npos) << k.word;
}

TEST(CreatureCfgKeywords, EveryItemCategoryAndUpgradeWordSurvivesTheRoundTrip) {
  std::vector<std::pair<int, ItemKindDef>> rows;
  for (int category = 0; category < 8; ++category) {
    ItemKindDef r;
    r.category = uint8_t(category);
    // Six upgrade categories are spread over eight rows: categories 0 to 5 give 1 to 6, then 6 and
    // 7 give 1 and 2 again.
    r.upgradeCategory = uint8_t(category % 6 + 1);
    // The numeric fields grow from different starting points, so two that were swapped on the way
    // would disagree in some row.
    r.upgradeProgressionIndex = uint8_t(category + 1);
    r.upgradeValueIndex = uint8_t(category + 2);
    r.price = int16_t(10 * category + 1);
    r.aiParam = int8_t(category == kBrut ? 2 : category);  // a raw material's is its resource slot
    r.aiImportance = uint8_t(category + 3);
    r.workFlag = uint8_t(category & 1);
    r.clipping = uint8_t(category & 1);
    // Item codes start at 1, one above the category, and index the shared items when the values
    // are read back.
    rows.push_back({category + 1, r});
  }
  CCreatureCfgWriter w;
  w.Header("CREATURE_001", "A", "A");  // blocks are read after a first entry
  w.ItemTypes(rows);
  auto t = typetest::LoadCfg(w.Text());
  EXPECT_TRUE(t->log.warnings.empty());
  for (const auto& [code, r] : rows) {
    SCOPED_TRACE(code);
    const ItemKindDef& back = t->table->Shared()->items[code];
    EXPECT_EQ(back.category, r.category);
    EXPECT_EQ(back.upgradeCategory, r.upgradeCategory);
    EXPECT_EQ(back.upgradeProgressionIndex, r.upgradeProgressionIndex);
    EXPECT_EQ(back.upgradeValueIndex, r.upgradeValueIndex);
    EXPECT_EQ(back.price, r.price);
    EXPECT_EQ(back.aiParam, r.aiParam);
    EXPECT_EQ(back.aiImportance, r.aiImportance);
    EXPECT_EQ(back.workFlag, r.workFlag);
    EXPECT_EQ(back.clipping, r.clipping);
  }
}
