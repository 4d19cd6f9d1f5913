// The sample data set's Creature.cfg and its catalog of sprite and sound
// names, and the shell's start-up load.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "data/TypeTable.h"
#include "platform/MessageBox.h"
#include "tests/data/TypeTableTestUtil.h"
#include "tools/sample/SampleCatalog.h"

using typetest::LoadCfg;

namespace {
std::unique_ptr<typetest::Loaded> LoadSample() { return LoadCfg(sample::BuildSampleCreatureCfg()); }

// A type's race and AI type as the table answers both.
std::pair<int, int> RaceAndAi(const CTypeTable& q, int type) {
  int race = -9, ai = -9;
  q.GetRaceAndAi(type, race, ai);
  return {race, ai};
}

int Query(const CTypeTable& q, const std::string& what, int id) {
  std::string s;
  int a = 0, b = 0, c = 0;
  if (what == "dim") return q.GetDim(id);
  if (what == "speed") return q.GetSpeed(id);
  if (what == "armour") return q.GetArmour(id);
  if (what == "parry") return q.GetParry(id);
  if (what == "blow") return q.GetBlowValue(id);
  if (what == "barehanded") return q.GetInventoryValue(id, 0);
  if (what == "stun") return q.GetStunDelay(id);
  if (what == "kind") return q.GetCreatureKind(id);
  if (what == "ai") return q.GetCreatureAi(id);
  if (what == "price") return q.GetCreaturePrice(id);
  if (what == "finish") return q.HasFinishAnimation(id);
  if (what == "rowers") return q.GetBoatRowers(id);
  if (what == "leftoar") return q.GetLeftOarType(id);
  if (what == "sail") return q.GetSailType(id);
  if (what == "building") return q.GetBoatBuildingType(id, 0, 0);
  if (what == "delay") return q.GetDelay(id);
  if (what == "warship") return q.IsWarship(id);
  if (what == "cargo") return q.GetCargoTypeCount(id);
  if (what == "capital") return q.IsCapital(id);
  if (what == "housing") return q.GetHousing(id);
  if (what == "stock") return q.GetStockCount(id);
  if (what == "stockitem1") return q.GetStockItem(id, 1);
  if (what == "order") return q.GetGlobalOrder(id);
  if (what == "mobile") return q.IsMobile(id);
  if (what == "magic") return q.GetMagicTerrain(id);
  if (what == "step1delay") return q.GetStepDelay(id, 154);
  if (what == "step1next") return q.AdvanceCycleStep(id, 154, 25, a);
  if (what == "produces") return q.StepProduces(id, 154);
  if (what == "stepsprite") return q.GetStepSprite(id, 155);
  if (what == "tool") return q.GetToolItem(id);
  if (what == "rawwork") return q.GetTotalRawWork(id);
  if (what == "reservoir") return q.IsLifeReservoir(id);
  if (what == "summer") return q.GetSeasonStep(id, 0);
  if (what == "merch") return q.IsMerchandise(id);
  if (what == "frames") return q.GetGenericFrameCount(id);
  if (what == "flags") return q.GetGenericFlags(id);
  if (what == "editor") return q.GetEditorFlag(id);
  if (what == "raceai") return q.GetTypeByRaceAndAi(7, id);
  if (what == "itemcat") return q.GetItemCategory(id);
  if (what == "itemprice") return q.GetItemBuyPrice(id);
  if (what == "slot") return q.GetRawMaterialSlot(id);
  if (what == "resslot") return q.GetItemResourceSlot(id);
  if (what == "level") return q.GetItemLevelFor(id, 12);
  if (what == "magiclevel") return q.GetMagicLevelFor(id);
  if (what == "upgvalue") return q.GetUpgradeValue(2, id);
  if (what == "fog") return q.GetFogRank(id, a, b, c), a * 100 + b * 10 + c;
  if (what == "rescount") return q.GetResourceCount();
  if (what == "weak") return q.WeakList().empty() ? -1 : q.WeakList()[0];
  if (what == "strong") return q.StrongList().empty() ? -1 : q.StrongList()[0];
  if (what == "voice") return q.GetOrderSounds(id, 9) ? (*q.GetOrderSounds(id, 9))[0] : -1;
  ADD_FAILURE() << "unknown query " << what;
  return 0;
}
}  // namespace

TEST(SampleTypes, ReadWithoutWarningAndAnswerEveryBand) {
  auto t = LoadSample();
  EXPECT_TRUE(t->log.warnings.empty()) << t->log.warnings.front();
  const CTypeTable& q = *t->table;
  struct Row {
    const char* what;
    int id, value;
  };
  const Row rows[] = {{"dim", 1, 1},
                      {"dim", 4, 2},
                      {"speed", 2, 2},
                      {"speed", 4, 3},
                      {"armour", 2, 5},
                      {"parry", 3, 8},
                      {"parry", 2, 6},
                      {"blow", 4, 6},
                      {"blow", 2, 2},
                      {"barehanded", 8, 24},  // the sea serpent's jaws break hulls
                      {"stun", 2, 30},
                      {"kind", 4, 4},
                      {"ai", 3, 17},
                      {"ai", 5, 2},
                      {"ai", 1, 3},
                      {"itemcat", 5, 5},
                      {"price", 3, 90},
                      {"finish", 2, 2},
                      {"rowers", 60, 8},
                      {"leftoar", 60, 72},
                      {"sail", 60, 92},
                      {"building", 60, 113},
                      {"delay", 60, 60},
                      {"warship", 60, 1},
                      {"cargo", 60, 3},
                      {"armour", 60, 6},
                      {"capital", 112, 1},
                      {"housing", 109, 5},
                      {"stock", 107, 8},  // four goods and four creatures for the market
                      {"stockitem1", 106, 860},
                      {"order", 106, 9},
                      {"order", 109, 3},
                      {"tool", 246, 35},
                      {"mobile", 113, 60},
                      {"mobile", 120, 60},
                      {"magic", 246, 1},
                      {"magic", 253, 1},
                      {"editor", 253, 0},
                      {"step1delay", 106, 20},
                      {"step1next", 106, 155},
                      {"produces", 106, 1},
                      {"stepsprite", 106, 601},
                      {"tool", 106, 35},
                      {"rawwork", 455, 6},
                      {"rawwork", 320, 8},
                      {"reservoir", 322, 1},
                      {"reservoir", 320, 0},
                      {"summer", 455, -1},
                      {"merch", 533, 1},
                      {"delay", 531, 200},
                      {"frames", 554, 6},
                      {"frames", 555, 10},
                      {"delay", 551, 400},
                      {"delay", 552, 600},
                      {"delay", 553, 800},
                      {"flags", 554, 1},
                      {"raceai", 7, 112},
                      {"itemcat", 2, 4},
                      {"itemprice", 2, 29},
                      {"slot", 64, 1},
                      {"slot", 78, 5},
                      {"resslot", 60, 0},
                      {"level", 2, 2},
                      {"magiclevel", 45, 3},
                      {"upgvalue", 2, 2},
                      {"fog", 15, 111},
                      {"rescount", 0, 6},
                      {"weak", 0, 1},
                      {"strong", 0, 3},
                      {"voice", 1, 4}};
  for (const Row& r : rows) EXPECT_EQ(Query(q, r.what, r.id), r.value) << r.what << " of " << r.id;
  std::string s;
  q.GetInterfaceText(2, s);
  EXPECT_EQ(s, "GUERRIER");
  q.GetOrderPanelName(250, s);
  EXPECT_EQ(s, "ORDRES_PORT");
  q.GetIconName(106, s);
  EXPECT_EQ(s, "ICO_ATELIER");
  q.GetItemName(782 + 60, s);
  EXPECT_EQ(s, "BOIS");
  EXPECT_STREQ(q.GetTypeName(1, true), "Peasant ");
  EXPECT_STREQ(q.GetItemText(78), "Planks ");
  EXPECT_STREQ(q.GetGenericSpriteName(0), "GEN\\FUMEE.WSK");
  EXPECT_EQ(q.EmblemName(0), "SORTS\\BLASON_M1.WSK");
  EXPECT_EQ(q.Shared()->ambient.folder, "SONS\\");
  s.clear();
  EXPECT_EQ(q.BuildSpriteName(1, 33, s, 35), 1);
  EXPECT_EQ(s, "CREA\\PAHAWK1.Wsk");
  EXPECT_EQ(q.Creature(4)->root, "LO");
  EXPECT_EQ(q.Boat(60)->root, "BATO\\DRAK");
  ASSERT_TRUE(q.Object(106)->stock);
  const auto& stage = q.Object(106)->stock->stages.at(0);
  EXPECT_EQ(stage.product, 782 + 78);
  EXPECT_EQ(stage.rawInputs.at(0).item, 60);
  EXPECT_EQ(stage.rawInputs.at(0).amount, 2);
  EXPECT_EQ(q.Object(106)->stock->actorLists.at(0).ids, (std::vector<uint8_t>{1}));
  int16_t amounts[79];
  EXPECT_EQ(q.GetStockResourceAmounts(106, 0, amounts), 1);
  EXPECT_EQ(amounts[0], 2);
  s.clear();
  EXPECT_EQ(q.BuildSpriteName(532, 0, s, 0), 1);
  EXPECT_EQ(s, "MARCH\\PIERRE.WSK");
  EXPECT_STREQ(q.GetTypeName(60, false), "Longship ");
  EXPECT_EQ(q.GetTypeName(72, false), nullptr);  // boat parts have no shown name
  EXPECT_EQ(q.GetCycleSounds(2)->at(0), 5);
  EXPECT_EQ(q.GetStepSoundId(106, 154), 21);
}

TEST(SampleTypes, CatalogNamesAreNonEmptyAndUnique) {
  auto t = LoadSample();
  const auto sprites = sample::ListSampleSprites(*t->table);
  const auto sounds = sample::ListSampleSounds(*t->table);
  std::set<std::string> names;
  std::set<int> typesWithSprites;
  for (const auto& s : sprites) {
    EXPECT_FALSE(s.file.empty());
    // Archive names are compared in upper case.
    std::string upper = s.file;
    for (char& ch : upper) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_TRUE(names.insert(upper).second) << "twice: " << s.file;
    EXPECT_GE(s.frames, 1) << s.file;
    EXPECT_EQ(s.archive, s.zoom == 0 ? 1 : 0) << s.file;
    typesWithSprites.insert(s.typeId);
  }
  // Objects name their files by display name: hulls of every heading share
  // the files of the first.
  std::set<std::string> shownNames;
  for (const auto& type : sample::SampleTypes())
    if (typesWithSprites.count(type.typeId)) shownNames.insert(type.name);
  for (const auto& type : sample::SampleTypes())
    EXPECT_TRUE(typesWithSprites.count(type.typeId) || (type.typeId >= 106 && shownNames.count(type.name)))
        << "no sprite for " << type.typeName;
  std::set<std::string> soundNames;
  for (const auto& s : sounds) {
    EXPECT_FALSE(s.file.empty());
    EXPECT_TRUE(soundNames.insert(s.file).second) << "twice: " << s.file;
  }
  EXPECT_TRUE(names.count("0NCREA\\PA__ST1.WSK"));
  EXPECT_TRUE(names.count("2HBATIS\\HALLE.WSK "));
  EXPECT_TRUE(names.count("1EGEN\\FUMEE.WSK"));
  EXPECT_TRUE(names.count("0NBATO\\DRAK8.WSK"));
  EXPECT_TRUE(names.count("0HBATO\\EPAVE3.WSK"));
  EXPECT_TRUE(names.count("1NRAMEGL 5G.WSK"));
  EXPECT_TRUE(names.count("0EBATO\\COQUE 7.WSK"));
  EXPECT_TRUE(soundNames.count("_NSONS\\001.KSA"));
  EXPECT_TRUE(soundNames.count("_NSONS\\022.KSA"));
  EXPECT_TRUE(soundNames.count("_NSONS\\VAGUE01.KSA"));
  // Type names of the catalog are the database's own names of the ids.
  for (const auto& type : sample::SampleTypes())
    EXPECT_EQ(CTypeTable::FindTypeName(type.typeName), type.typeId) << type.typeName;
}

// The values a fight reads: parries come before the blow lands (frame 10),
// a blow can stagger, the archer shoots the arrow, a docked longship of any
// heading turns into a hull that names it again, and what a fight leaves
// behind expires.
TEST(SampleTypes, FightDataLetsDuelsBoatsAndRemainsHappen) {
  auto t = LoadSample();
  const CTypeTable& q = *t->table;
  using namespace sample::ids;
  for (int id : {kWorker, kFighter, kCaster, kArcher}) {
    EXPECT_GT(q.GetParry(id), 0) << id;
    EXPECT_LT(q.GetParry(id), 10) << id;
    // A sword (its value and the +1) with a clan's melee bonus of two staggers.
    EXPECT_LE(q.GetBlowValue(id), q.GetInventoryValue(kFighter, 2) + 3) << id;
    EXPECT_GT(q.GetStandTestValue(id), 0) << id;
  }
  EXPECT_GT(q.GetCounterBonus(kFighter), 0);
  // Warriors fell one another without a clan's bonus: a plain blow (at most
  // the sword's value, one under its strike) staggers, and a felled warrior
  // lies until its foe has ended its blow (frames 10 to 16) and wound up the
  // finishing blow (frames 1 to 20).
  EXPECT_LE(q.GetBlowValue(kFighter), q.GetInventoryValue(kFighter, 2));
  EXPECT_GT(q.GetStunDelay(kFighter), (16 - 10) + (20 - 1));
  // Warriors fell one another without a clan's bonus: a plain blow (at most
  // the sword's value, one under its strike) staggers, and a felled warrior
  // lies until its foe has ended its blow (frames 10 to 16) and wound up the
  // finishing blow (frames 1 to 20).
  EXPECT_LE(q.GetBlowValue(kFighter), q.GetInventoryValue(kFighter, 2));
  EXPECT_GT(q.GetStunDelay(kFighter), (16 - 10) + (20 - 1));
  EXPECT_EQ(q.Creature(kArcher)->projectiles[0], kArrow);
  EXPECT_EQ(q.GetItemCategory(1), 1);  // the caster's staff: its magic item
  EXPECT_EQ(q.Creature(kCaster)->inventory[1], 1);
  for (int d = 0; d < 8; ++d) {
    const int hull = q.GetBoatBuildingType(kLongship, 0, d);
    EXPECT_GE(hull, kFirstHull);
    EXPECT_LE(hull, kLastHull);
    EXPECT_EQ(q.IsMobile(hull), kLongship) << hull;
    ASSERT_NE(q.Object(hull), nullptr);
    EXPECT_TRUE(q.Object(hull)->steps.at(0).flags & typedb::kStepNaval) << hull;
  }
  ASSERT_EQ(q.GetWreckTypeCount(kLongship), 1);
  EXPECT_EQ(q.GetWreckType(kLongship, 0), kWreckage);
  for (int i = 0; i < q.GetCargoTypeCount(kLongship); ++i) EXPECT_NE(q.Goods(q.GetCargoType(kLongship, i)), nullptr);
  // Pieces and remains take a stamp of up to half their delay off: both above 0.
  for (int id : {kDrowned, kCarcass, kSerpentRemains, kWreckage, kWoodGood}) EXPECT_GE(q.GetDelay(id), 2) << id;
}

// Sources answer the item-to-source pairs the searches look for (item of
// the first raw step, tool), yield along rising work values and end dead;
// the sawmill rises on a site and takes two sawyers; the nursery gives a
// child, then ends; the storehouse stores every good.
TEST(SampleTypes, WorkDataGivesSourcesSitesAndProduction) {
  auto t = LoadSample();
  const CTypeTable& q = *t->table;
  using namespace sample::ids;
  const struct {
    int type, item, tool;
  } sources[] = {{kOak, kWoodItem, kAxeItem},
                 {kFir, kWoodItem, kAxeItem},
                 {kRocks, kStoneItem, kPickItem},
                 {kBerryBush, kFoodItem, kBasketItem}};
  for (const auto& c : sources) {
    int step = 0;
    EXPECT_EQ(q.FindRawMaterialStep(c.type, 153, step), c.item) << c.type;
    EXPECT_EQ(q.GetToolItem(c.type), c.tool) << c.type;
    EXPECT_EQ(q.GetSeasonStep(c.type, 0), -1) << c.type;
    EXPECT_EQ(q.GetSeasonStep(c.type, 1), -1) << c.type;
    const auto& steps = q.Object(c.type)->steps;
    EXPECT_TRUE(steps.back().flags & typedb::kStepDead) << c.type;
    for (size_t i = 1; i + 1 < steps.size(); ++i) EXPECT_GT(steps[i].workValue, steps[i - 1].workValue) << c.type;
  }
  // The bush dies in winter.
  const int winter = q.GetSeasonStep(kBush, 1);
  ASSERT_GE(winter, 153);
  EXPECT_TRUE(q.Object(kBush)->steps.at(size_t(winter - 153)).flags & typedb::kStepDead);
  // The sawmill: foundation waits for wood, the frame is raised with the axe
  // (a builder is sent to work it, order 9).
  const auto& mill = *q.Object(kSawmill);
  EXPECT_EQ(mill.steps.at(0).item, kWoodItem);
  EXPECT_EQ(mill.steps.at(1).item, kAxeItem);
  EXPECT_EQ(mill.steps.at(1).order, 9);
  EXPECT_TRUE(q.StepProduces(kSawmill, kSawmillAtWork));
  ASSERT_TRUE(mill.stock);
  EXPECT_EQ(mill.stock->actorLists.size(), 2u);
  EXPECT_EQ(mill.stock->stages.at(0).rawInputs.at(0).item, kWoodItem);
  EXPECT_EQ(mill.stock->stages.at(0).rawInputs.at(0).amount, 2);
  EXPECT_EQ(mill.stock->stages.at(0).product, 782 + kPlanksItem);
  const auto& nursery = *q.Object(kNursery)->stock;
  // A finished stage delivers the product of the stage it leads to: the
  // child first, then the end.
  EXPECT_EQ(nursery.stages.at(0).nextStage, 1);
  EXPECT_EQ(nursery.stages.at(1).product, 891);
  EXPECT_EQ(nursery.stages.at(1).nextStage, 2);
  EXPECT_EQ(nursery.stages.at(2).product, 782);
  EXPECT_EQ(nursery.actorLists.size(), 2u);
  const auto& kept = q.Object(kStorehouse)->stock->stock;
  for (int good : {kWoodItem, kFoodItem, kStoneItem, kPlanksItem}) {
    EXPECT_GE(q.GetRawMaterialSlot(good), 0) << good;  // stores keep it
    EXPECT_EQ(q.Creature(kWorker)->inventory[good], good) << good;
    EXPECT_NE(std::find(kept.begin(), kept.end(), 782 + good), kept.end()) << good;
  }
  EXPECT_TRUE(q.Object(kStorehouse)->steps.at(0).flags & typedb::kStepProduction);  // a store in use
  for (int tool : {kAxeItem, kPickItem, kBasketItem}) EXPECT_EQ(q.Creature(kWorker)->inventory[tool], tool);
}

// What computer clans need to grow and go to sea: a breeding house (a
// father and a mother, food in, a child out), a pen (one goat, stone in, a
// kid out), a shrine any race keeps, two transports that a warrior rows,
// and creatures of every kind the market prices.
TEST(SampleTypes, PopulationDataServesBreedingPensTheMarketAndTransports) {
  auto t = LoadSample();
  const CTypeTable& q = *t->table;
  using namespace sample::ids;
  const struct {
    int type, race, ai, slot, amount;
    size_t workerSlots;
  } houses[] = {{kBreedingHouse, 0, 0, 2, 2, 2}, {kPen, 0, 8, 1, 1, 1}, {kShrine, 40, 12, -1, 0, 1}};
  for (const auto& c : houses) {
    SCOPED_TRACE(c.type);
    EXPECT_EQ(RaceAndAi(q, c.type), std::make_pair(c.race, c.ai));
    int16_t amounts[79] = {};
    EXPECT_EQ(q.GetStockResourceAmounts(c.type, 0, amounts), c.slot >= 0 ? 1 : 0);
    if (c.slot >= 0) EXPECT_EQ(amounts[c.slot], c.amount);
    const auto& stock = *q.Object(c.type)->stock;
    EXPECT_EQ(stock.actorLists.size(), c.workerSlots);
    if (c.slot >= 0) EXPECT_EQ(stock.stages.at(1).product, kYoungItem);
    // The finished building works: its step is a production step.
    EXPECT_TRUE(q.Object(c.type)->steps.back().flags & typedb::kStepProduction);
  }
  // The breeding house's slots: a father (a warrior, category 1) and a
  // mother (a peasant, category 3, whose father is category 1).
  const auto& breeding = *q.Object(kBreedingHouse)->stock;
  EXPECT_EQ(breeding.actorLists.at(0).ids, std::vector<uint8_t>{uint8_t(kFighter)});
  EXPECT_EQ(breeding.actorLists.at(1).ids, std::vector<uint8_t>{uint8_t(kWorker)});
  EXPECT_EQ(q.GetCreatureAi(kFighter), 1);
  EXPECT_EQ(q.GetCreatureAi(kWorker), 3);
  EXPECT_EQ(q.Object(kPen)->stock->actorLists.at(0).ids, std::vector<uint8_t>{uint8_t(kGoat)});
  // The goat is the clan's livestock, the first creature of category 0.
  EXPECT_EQ(q.FindCreatureByAi(0), kGoat);
  EXPECT_EQ(q.GetCreatureKind(kGoat), int(typedb::kDomestique));
  for (int id : {kWorker, kFighter, kCaster, kArcher, kGoat, kDeer, kShark, kSerpent, kFish})
    EXPECT_GT(q.GetCreaturePrice(id), 0) << id;
  // The storehouse trades creatures with the market.
  for (int id : {kWorker, kFighter, kArcher, kGoat}) EXPECT_TRUE(q.IsStockItem(kStorehouse, id)) << id;
  const struct {
    int boat, race, ai, hull, passengers;
  } boats[] = {// A boat's tags are its hull's.
               {kKnorr, 0, 10, kFirstKnorrHull, 16},
               {kSkiff, 0, 9, kFirstSkiffHull, 4}};
  for (const auto& b : boats) {
    SCOPED_TRACE(b.boat);
    EXPECT_EQ(RaceAndAi(q, b.boat), std::make_pair(b.race, b.ai));
    EXPECT_EQ(q.GetBoatBuildingType(b.boat, 0, 0), b.hull);
    EXPECT_EQ(q.GetBoatPassengers(b.boat), b.passengers);
    EXPECT_EQ(q.GetBoatNavigation(b.boat), kOarsItem);
    // Moored, the hull is a finished transport to the computer players.
    EXPECT_TRUE(q.Object(b.hull)->steps.at(0).flags & typedb::kStepProduction);
  }
  EXPECT_TRUE(q.HasInventoryItem(kFighter, kOarsItem)) << "warriors row";
  EXPECT_FALSE(q.HasInventoryItem(kWorker, kOarsItem)) << "peasants travel as passengers";
  for (int hull = kFirstKnorrHull; hull <= kLastKnorrHull; ++hull) EXPECT_EQ(q.IsMobile(hull), kKnorr) << hull;
  for (int hull = kFirstSkiffHull; hull <= kLastSkiffHull; ++hull) EXPECT_EQ(q.IsMobile(hull), kSkiff) << hull;
}

// A sprite sound plays on a frame its pose reaches, with a voice the sound
// step makes; a blade meets on the frame the blow lands.
TEST(SampleTypes, FrameSoundsPlayOnFramesThePosesReach) {
  auto t = LoadSample();
  std::set<int> voices;
  for (const auto& s : sample::ListSampleSounds(*t->table)) voices.insert(s.number);
  EXPECT_TRUE(voices.count(sample::ids::kHornVoice));
  std::map<std::string, std::pair<int, int>> first;  // file -> first sound
  for (const auto& s : sample::ListSampleSprites(*t->table)) {
    EXPECT_LE(s.sounds.size(), 4u) << s.file;
    for (const auto& [voice, frame] : s.sounds) {
      EXPECT_TRUE(voices.count(voice)) << s.file << " plays " << voice;
      EXPECT_GE(frame, 1) << s.file;
      EXPECT_LE(frame, s.frames) << s.file;
    }
    if (!s.sounds.empty()) first[s.file] = s.sounds[0];
  }
  const struct {
    const char* file;
    int voice, frame;
  } cases[] = {
      {"0NCREA\\GUEPAT1.Wsk", sample::ids::kClashVoice, 10}, {"1NCREA\\GUEPAC5.Wsk", sample::ids::kClashVoice, 20},
      {"2NCREA\\ARROAT3.Wsk", sample::ids::kBowVoice, 10},   {"0NCREA\\DRMAAT2.Wsk", sample::ids::kCastVoice, 10},
      {"0NCREA\\GU__TB4.Wsk", sample::ids::kCryVoice, 1},    {"0NCREA\\PA__NG8.Wsk", sample::ids::kSplashVoice, 1},
      {"1NCREA\\PAHAWK2.Wsk", sample::ids::kChopVoice, 7},   {"0NCREA\\PAPIWK6.Wsk", sample::ids::kPickVoice, 7}};
  for (const auto& c : cases) {
    ASSERT_TRUE(first.count(c.file)) << c.file;
    EXPECT_EQ(first[c.file], std::make_pair(c.voice, c.frame)) << c.file;
  }
}

TEST(TypeTableStartup, LoadsFromTheInstallFolderOrAsksToExit) {
  testsupport::TempDir install;
  std::filesystem::create_directories(install / "SYSTEM");
  platform::WriteWholeFile(install / "SYSTEM" / "creature.cfg", sample::BuildSampleCreatureCfg());
  platform::ClearExitRequest();
  auto table = LoadTypeTableAtStartup(install.path());
  ASSERT_NE(table, nullptr);
  EXPECT_STREQ(table->GetTypeName(2, false), "Warrior ");
  EXPECT_FALSE(platform::IsExitRequested());
  {
    testsupport::TempDir nowhere;
    EXPECT_EQ(sample::LoadSampleTypeTable(nowhere.path()), nullptr);
    std::filesystem::create_directories(nowhere / "System");
    platform::WriteWholeFile(nowhere / "System" / "Creature.cfg", sample::BuildSampleCreatureCfg());
    table.reset();  // one type database at a time shares the item tables
    auto loaded = sample::LoadSampleTypeTable(nowhere.path());
    ASSERT_NE(loaded, nullptr);
    EXPECT_STREQ(loaded->GetTypeName(3, false), "Druid ");
    table = std::move(loaded);
  }
  TypeTable_SetInstance(table.get());
  EXPECT_EQ(TypeTable_Instance(), table.get());
  TypeTable_SetInstance(nullptr);
  table.reset();

  testsupport::TempDir empty;
  std::vector<platform::MessageBoxRequest> shown;
  auto previous = platform::SetMessageBoxBackend([&](const platform::MessageBoxRequest& r) {
    shown.push_back(r);
    return platform::MbResult::Ok;
  });
  EXPECT_EQ(LoadTypeTableAtStartup(empty.path()), nullptr);
  platform::SetMessageBoxBackend(previous);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text.rfind("Can't open ", 0), 0u);
  EXPECT_NE(shown[0].text.find("Creature.cfg"), std::string::npos);
  EXPECT_TRUE(platform::IsExitRequested());
  platform::ClearExitRequest();
}
