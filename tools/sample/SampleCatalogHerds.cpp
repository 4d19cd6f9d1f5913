// The sample set's population: the goats a clan keeps in pens, the
// breeding house, the pen, the shrine (a clan's special building), and the
// two transports computer clans take to sea: the skiff and the knorr with
// its hull buildings.
#include "tools/sample/SampleCatalog.h"
#include "tools/sample/SampleCatalogWork.h"

using namespace typedb;

namespace sample {

using namespace ids;

namespace {

void SetSteps(ObjectTypeDef& o, std::vector<CycleStep> steps) {
  o.steps = std::move(steps);
  o.stepCount = uint8_t(o.steps.size());
}

// One step that is the finished building at work: the production flag
// makes it count for the clan's housing and for the computer players.
CycleStep AtWork(uint8_t weaponValue) {
  CycleStep s;
  s.frame = 1;
  s.flags |= kStepProduction | kStepPerson;
  s.weaponValue = weaponValue;  // the work of a frame: a roll of 0-weaponValue
  return s;
}

// Two stages that loop: raw goods go in, the next stage delivers a young
// one (891), and the loop starts again.
std::vector<FabricationStage> YoungFrom(int item, int amount, int work) {
  FabricationStage feed;
  feed.rawInputs = {{int16_t(item), uint8_t(amount)}};
  feed.nextStage = 1;
  FabricationStage young;
  young.product = int16_t(kYoungItem);
  young.workValue = uint8_t(work);
  young.nextStage = 0;
  young.sound = int16_t(kChimeVoice);
  return {feed, young};
}

// A building that keeps actors inside at work: the pen and the breeding
// house feed raw goods in for a young one, the shrine only keeps its keeper.
struct KeptBuilding {
  int id;
  uint8_t size, flags, housing;  // flags: 2 person action, 4 livestock action
  int8_t race, aiType;
  const char* text;
  const char* icon;
  uint8_t weaponValue;
  int item, amount;          // raw goods for a young one; no item (-1): no stages
  std::vector<int> keepers;  // an actor list of one type each
};

// One goat in the pen at a time: stone for the fold, then a kid. A father
// and a mother in the breeding house: food goes in, a child comes out. Any
// race's shrine: one keeper inside.
const KeptBuilding kKeptBuildings[] = {
    {kPen, 3, 4, 12, 0, 8, "ENCLOS", "ICO_NURSERIE", 32, kStoneItem, 1, {kGoat}},
    {kBreedingHouse, 3, 2, 30, 0, 0, "GRANGE", "ICO_NURSERIE", 64, kFoodItem, 2, {kFighter, kWorker}},
    {kShrine, 2, 0, 0, 40, 12, "AUTEL", "ICO_HALLE", 16, -1, 0, {kArcher}},
};

}  // namespace

CreatureTypeDef MakeLivestock() {
  CreatureTypeDef c;
  c.name = "Goat";
  c.root = "CH";
  c.actions.assign(kActionSlots, ActionAnimSlot{});
  const char* abbrev[12] = {"", "ST", "MV", "AT", "AC", "ST", "TB", "PA", "WK", "MT", "NG", "PL"};
  for (int a = 1; a < 12; ++a) {
    c.actions[a].abbreviation = abbrev[a];
    c.actions[a].folder = "CREA\\";
  }
  c.size = 1;
  c.speed = 1;
  c.armour = 1;
  c.standTestValue = 20;
  c.counterBonus = 2;
  c.blowValue = 8;
  c.stunDelay = 20;
  c.height = 20;
  c.kindFlags = uint8_t(kDomestique << 2);
  c.ai = 0;  // livestock: category 0
  c.price = 20;
  c.interfaceText = "CHEVRE";
  c.collectorText = "CHEVRE";
  c.resourceType = uint16_t(kCarcass);
  c.sounds = {13, 14, 0, 0, 0, 0, 0, 0};
  c.orderSounds.assign(kOrderSoundSlots, {});
  return c;
}

bool MakeHerdObject(int id, ObjectTypeDef& o) {
  for (const KeptBuilding& k : kKeptBuildings) {
    if (k.id != id) continue;
    o.size = k.size;
    o.globalOrder = 9;
    o.flags = k.flags;
    o.housing = k.housing;
    o.race = k.race;
    o.aiType = k.aiType;
    o.infoId = 8;
    o.interfaceText = k.text;
    o.iconName = k.icon;
    o.orderPanelName = "ORDRES_ATELIER";
    SetSteps(o, {AtWork(k.weaponValue)});
    o.stock.emplace();
    if (k.item >= 0) {
      o.stock->stock = {int16_t(kItemIdBase + k.item)};
      o.stock->stages = YoungFrom(k.item, k.amount, 20);
    }
    for (int keeper : k.keepers) o.stock->actorLists.push_back(ActorList{{uint8_t(keeper)}});
    return true;
  }
  const bool knorr = id >= kFirstKnorrHull && id <= kLastKnorrHull;
  if (!knorr && (id < kFirstSkiffHull || id > kLastSkiffHull)) return false;
  // As the longship's hulls: moored, then a wreck once broken by arms. A
  // boat's race and AI type are its hull's: transports of race 0, the
  // knorr a big one (10), the skiff a small one (9).
  o.mobile = uint8_t(knorr ? kKnorr : kSkiff);
  o.race = 0;
  o.aiType = int8_t(knorr ? 10 : 9);
  o.infoId = 5;
  o.interfaceText = "COQUE";
  o.orderPanelName = "ORDRES_COQUE";
  o.size = 2;
  std::vector<CycleStep> steps(2);
  steps[0].frame = 1;
  // Moored is the hull's working step: computer players read a transport
  // as finished from it.
  steps[0].flags |= kStepNaval | kStepProduction;
  steps[0].nextIfArmed = 1;
  steps[0].weaponValue = 1;
  steps[1].frame = 2;
  steps[1].nextIfArmed = 1;
  steps[1].flags |= kStepDead;
  SetSteps(o, std::move(steps));
  return true;
}

BoatTypeDef MakeTransport(int id) {
  const bool knorr = id == kKnorr;
  BoatTypeDef b;
  b.name = knorr ? "Knorr" : "Skiff";
  b.root = knorr ? "BATO\\KNOR" : "BATO\\BARQ";
  b.leftOars = 72;
  b.raisedLeftOars = 73;
  b.rightOars = 82;
  b.raisedRightOars = 83;
  b.sail = 92;
  // A knorr's crew rows with two pairs; it carries a whole war band.
  b.rowers = knorr ? 2 : 1;
  b.passengers = knorr ? 16 : 4;
  b.building = uint16_t(knorr ? kFirstKnorrHull : kFirstSkiffHull);
  b.movingWake = 97;
  b.movingWakeSprite = 11;
  b.stillWake = 101;
  b.stillWakeSprite = 12;
  b.navigationItem = int16_t(kOarsItem);
  b.cargoTypes = {int16_t(kWoodGood), int16_t(kStoneGood), int16_t(kPlanksGood)};
  b.wreckTypes = {int16_t(kWreckage)};
  b.armour = knorr ? 4 : 2;
  b.wreckSprite = 10;
  b.collectorText = knorr ? "KNORR" : "BARQUE";
  b.delay = 60;
  b.orderPanelName = "ORDRES_BATEAU";
  b.interfaceText = b.collectorText;
  b.iconName = "ICO_DRAKKAR";
  b.height = knorr ? 34 : 20;
  b.infoId = 7;
  b.sounds = {30, 31, 0, 0, 0, 0, 0, 0};
  b.orderSounds.assign(kOrderSoundSlots, {});
  b.orderSounds[1] = {32, 0, 0, 0, 0, 0, 0, 0};
  // The records read these from the hull.
  b.race = 0;
  b.aiType = int8_t(knorr ? 10 : 9);
  return b;
}

}  // namespace sample
