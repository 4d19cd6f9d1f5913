// The Creature.cfg writer: records written, read back and written again give
// the same text, so every field the writer knows survives the round trip.

#include <gtest/gtest.h>

#include "data/CreatureCfgWriter.h"
#include "data/TypeTable.h"
#include "tests/data/TypeTableTestUtil.h"

using namespace typedb;

namespace {

// Neighbouring fields get different numbers so that a writer which puts two of them in each
// other's place shows up: the reader would store them swapped, and the second text would no longer
// match the first.
CreatureTypeDef FullCreature() {
  CreatureTypeDef c;
  c.name = "Grey Wolf";
  c.root = "GW";
  // The slots must exist before the indexed assignments below; slots left as {} are the unused
  // actions between the filled ones. Slot 2 has an empty first string, so an action with only one
  // of its two parts goes through as well.
  c.actions.assign(kActionSlots, {});
  c.actions[1] = {"ANIM\\", "ST"};
  c.actions[2] = {"", "MV"};
  c.actions[9] = {"DEAD\\", "MOR"};
  c.size = 2, c.speed = 7, c.parry = 3, c.militaryRacial = 4, c.civilRacial = 5, c.standTestValue = 6;
  c.armour = 8, c.counterBonus = 9, c.blowValue = 10, c.stunDelay = 33, c.stockSize = 4;
  c.interfaceText = "LOUP", c.collectorText = "CHASSEUR", c.resourceType = 321;
  c.orderPanelName = "ORD", c.interiorPanelName = "IN", c.exteriorPanelName = "EX";
  // The kind value is stored above the two low bits of kindFlags, hence the shift.
  c.kindFlags = kSauvage << 2;
  c.sounds = {3, 4, 0, 0, 0, 0, 0, 0};
  c.orderSounds.assign(10, {});
  c.orderSounds[5] = {9, 8, 0, 0, 0, 0, 0, 0};
  c.orderSounds[9] = {7, 0, 0, 0, 0, 0, 0, 0};
  c.projectiles = {701, 702, 0, 0, 0};
  c.category = 3, c.height = 12, c.projectileOffset = -4, c.ai = 6, c.price = 250, c.emblem = 2;
  c.inventory[2] = 2, c.inventoryValue[2] = 5;
  // Slot 61 is given an item but no value, and slot 0 below a value but no item, so the two arrays
  // are shown to be written independently of each other.
  c.inventory[61] = 61;
  c.inventoryValue[0] = 4;  // its bare-handed blow
  return c;
}

// Covers the object record with its optional stock part. Only steps 2 and 3 are filled; the other
// four stay at their defaults and must come back as such.
ObjectTypeDef FullObject() {
  ObjectTypeDef o;
  o.name = "BATIS\\FORGE.WSK";
  o.root = "FO";
  o.size = 3, o.stockSize = 9, o.globalOrder = 10, o.lifeReservoir = 1, o.winterStep = 2, o.summerStep = 1;
  o.mobile = 4, o.collectorText = "FORGERON", o.sounds = {5, 0, 0, 0, 0, 0, 0, 0};
  o.interfaceText = "FORGE", o.iconName = "ICO", o.infoId = 8, o.orderPanelName = "ORDF", o.height = -3;
  o.magicTerrain = 5, o.race = 2, o.aiType = 7, o.flags = 1 | 4 | 8, o.housing = 3;
  o.steps.assign(6, CycleStep{});
  // The count is a field of its own beside the vector, so it has to be set to the same six.
  o.stepCount = 6;
  // The reference stays good only while steps is not resized, so the assign above has to come
  // first.
  auto& s = o.steps[2];
  s.nextIfCivil = 1, s.nextIfArmed = 3, s.nextOnTimer = 4, s.frame = 45, s.workValue = 6, s.workArmour = 7;
  s.weaponArmour = 8, s.order = 13, s.item = 61, s.creature = kRandomCreature, s.delay = 40, s.life = 127;
  s.weaponValue = 9, s.flags = kStepProduction | kStepPerson | kStepNaval | kStepDead | kStepKeepTimer;
  s.sound = 12;
  // A sparse step after a full one: it has a plain creature number where step 2 has
  // kRandomCreature, and a negative life that would not fit in eight bits.
  o.steps[3].frame = 5, o.steps[3].creature = 2, o.steps[3].life = -255;
  // stock is empty until emplace, and the lines below write through it.
  o.stock.emplace();
  // One plain number and one counted from kItemIdBase, so both forms of id pass through the
  // writer.
  o.stock->stock = {455, int16_t(kItemIdBase + 2)};
  FabricationStage a, b;
  a.rawInputs = {{61, 2}, {62, 3}};
  a.product = int16_t(kItemIdBase + 78), a.productValue = 4, a.nextStage = 1, a.workValue = 5;
  a.armourWorkValue = 6, a.sound = 7;
  b.product = 455, b.casterKind = 2;
  o.stock->stages = {a, b};
  // Two lists of different lengths, so the border between them has to survive too.
  o.stock->actorLists = {ActorList{{1, 2}}, ActorList{{3}}};
  return o;
}

BoatTypeDef FullBoat() {
  BoatTypeDef b;
  b.name = "Knorr";
  b.root = "KN";
  b.leftOars = 72, b.rightOars = 82, b.raisedLeftOars = 73, b.raisedRightOars = 83, b.sail = 93;
  b.rowers = 6, b.passengers = 9, b.building = 114, b.movingWake = 98, b.stillWake = 102;
  b.movingWakeSprite = 21, b.stillWakeSprite = 22, b.navigationItem = 44, b.cargoTypes = {531, 532};
  b.wreckTypes = {533}, b.warship = 1, b.armour = 4, b.wreckSprite = 23, b.collectorText = "MARIN";
  b.delay = 77, b.orderPanelName = "OB", b.interfaceText = "KNORR", b.iconName = "IK", b.height = 20;
  b.infoId = 2, b.sounds = {1, 0, 0, 0, 0, 0, 0, 0}, b.race = 3, b.aiType = 4;
  b.orderSounds.assign(10, {});
  b.orderSounds[1] = {5, 0, 0, 0, 0, 0, 0, 0};
  return b;
}

// Writes one record of each kind in a fixed order under fixed keys, so two calls can be compared
// as text. The first call passes null for shared and gets the literal tables below; the second
// passes what the reader made of them. The boat part is the same literal in both calls, so for it
// the test shows only that it loads without a warning.
std::string WriteAll(const CreatureTypeDef& c, const ObjectTypeDef& o, const BoatTypeDef& b, const GoodsTypeDef& g,
                     const GenericTypeDef& gen, const std::vector<std::pair<int, ItemKindDef>>& items,
                     const TypeTableShared* shared, const std::string (&emblems)[4]) {
  CCreatureCfgWriter w;
  w.Creature("CREATURE_007", c);
  w.Object("VFORGE", o);
  w.Boat("BATO_KNORD", b);
  w.BoatPart("RAME_G", BoatPartTypeDef{std::string("Oar"), "OR"});
  w.Goods("MARCHANDISE_04", g);
  w.Generic("FREE_03", gen);
  w.ItemTypes(items);
  if (shared) {
    // These must be the same two progression numbers as in the other branch, or the texts differ
    // for a reason that has nothing to do with the writer.
    w.DataArrays({{1, shared->progressions[1]}, {7, shared->progressions[7]}});
    w.FogRanks(shared->fogRows);
    w.SoundSets(shared->ambient);
  } else {
    w.DataArrays({{1, {1, 2, 3}}, {7, {-5, 40}}});
    w.FogRanks({{0, 1, 2, 3}, {50, 4, 5, 6}});
    AmbientSoundData snd;
    snd.folder = "SND\\";
    // Only rows 2 and 7 have sounds, and only row 2 sets a gain; row 7 goes out with the default
    // one.
    snd.rows[2] = {"A", "B"};
    snd.gains[2] = 0.5f;
    snd.rows[7] = {"C"};
    w.SoundSets(snd);
  }
  w.Emblems(emblems);
  return w.Text();
}

}  // namespace

TEST(CreatureCfgWriter, RecordsSurviveTheRoundTrip) {
  GoodsTypeDef g{std::string("Fish"), "MARCH\\POISSON.WSK", "PECHEUR", 1, 90};
  GenericTypeDef gen{std::string("Smoke"), "GEN\\S.WSK", "X", 1, 455, 7, 3};
  ItemKindDef sword;
  sword.category = kArmeEscrime, sword.workFlag = 0, sword.clipping = 1, sword.price = 30, sword.aiParam = 2;
  sword.aiImportance = 4, sword.upgradeCategory = 2, sword.upgradeProgressionIndex = 1;
  sword.upgradeValueIndex = 7, sword.magicProgressionIndex = 3, sword.antiMagicProgressionIndex = 5;
  ItemKindDef wood;
  wood.category = kBrut, wood.aiParam = 0;
  const std::vector<std::pair<int, ItemKindDef>> items = {{2, sword}, {61, wood}};
  // The empty second name checks that a gap does not shift the names after it.
  const std::string emblems[4] = {"E1", "", "E3", "E4"};
  const std::string text = WriteAll(FullCreature(), FullObject(), FullBoat(), g, gen, items, nullptr, emblems);

  auto t = typetest::LoadCfg(text);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(t->log.warnings.empty()) << t->log.warnings.front();
  // q refers to a table owned by t, so t has to live until the last use of q.
  const CTypeTable& q = *t->table;
  ASSERT_NE(q.Creature(7), nullptr);
  std::vector<std::pair<int, ItemKindDef>> readItems = {{2, q.Shared()->items[2]}, {61, q.Shared()->items[61]}};
  readItems[1].second.resourceSlot = 11;  // derived after reading, not written
  const std::string readEmblems[4] = {q.EmblemName(0), q.EmblemName(1), q.EmblemName(2), q.EmblemName(3)};
  EXPECT_EQ(q.GetInventoryValue(7, 0), 4) << "the bare-handed blow is kept";
  EXPECT_EQ(q.GetInventoryValue(7, 2), 5);
  CreatureTypeDef c = *q.Creature(7);
  // The numbers are where the reader puts the keys used in WriteAll: CREATURE_007 is creature 7,
  // VFORGE object 110, BATO_KNORD boat 61, MARCHANDISE_04 goods 535 and FREE_03 generic 554.
  const std::string again =
      WriteAll(c, *q.Object(110), *q.Boat(61), *q.Goods(535), *q.Generic(554), readItems, q.Shared(), readEmblems);
  EXPECT_EQ(again, text);
  // The returned name ends in a blank that FullCreature did not put there.
  EXPECT_STREQ(q.GetTypeName(7, false), "Grey Wolf ");
}
