#include "tools/sample/SampleCatalogWork.h"

#include "tools/sample/SampleCatalog.h"

using namespace typedb;

namespace sample {
namespace {

using namespace ids;

// Order codes of cycle steps.
constexpr uint8_t kWork = 9, kUnload = 12, kGather = 13;

void SetPanel(ObjectTypeDef& o, int8_t race, int8_t aiType, uint8_t infoId, const char* text, const char* icon) {
  o.race = race;
  o.aiType = aiType;
  o.infoId = infoId;
  o.interfaceText = text;
  o.iconName = icon;
}

CycleStep Step(uint8_t frame, int16_t item, uint8_t order, uint8_t workValue, uint8_t next) {
  CycleStep s;
  s.frame = frame;
  s.item = item;
  s.order = order;
  s.workValue = workValue;
  s.nextIfCivil = next;
  s.nextIfArmed = next;
  return s;
}

CycleStep Dead(uint8_t frame) {
  CycleStep s;
  s.frame = frame;
  s.flags |= kStepDead;
  return s;
}

void SetSteps(ObjectTypeDef& o, std::vector<CycleStep> steps) {
  o.steps = std::move(steps);
  o.stepCount = uint8_t(o.steps.size());
}

// A source worked with a tool: struck until it yields (the tool step), then
// its goods carried off a load at a time, then what is left. Work values
// count on from one step to the next.
void ToolSource(ObjectTypeDef& o, int16_t tool, int16_t good, uint8_t strikes, uint8_t loads) {
  SetSteps(o, {Step(1, tool, kWork, strikes, 1), Step(2, good, kUnload, uint8_t(strikes + loads), 2),
               Step(3, good, kUnload, uint8_t(strikes + 2 * loads), 3), Dead(4)});
}

// A site: the foundation waits for wood, the frame is raised by axe strikes
// (the builder's supply order gives the step's work order), then the
// building stands.
void Site(ObjectTypeDef& o, uint8_t wood, CycleStep finished) {
  // The builder is sent to work the frame with its axe: a build order here
  // would only send it back to building, step after step.
  CycleStep frame = Step(2, kAxeItem, kWork, 12, 2);
  frame.sound = int16_t(kHammerVoice);
  SetSteps(o, {Step(1, kWoodItem, 0, wood, 1), frame, finished});
}

int16_t Stored(int code) { return int16_t(kItemIdBase + code); }

}  // namespace

bool MakeWorkObject(int id, ObjectTypeDef& o) {
  switch (id) {
    case kWorkshop: {
      // One worker: the axe raises it, then it saws planks, smoking between.
      o.size = 3;
      o.globalOrder = kWork;
      SetPanel(o, -1, -1, 3, "ATELIER", "ICO_ATELIER");  // the sawmill serves computer clans
      o.orderPanelName = "ORDRES_ATELIER";
      o.sounds = {20, 0, 0, 0, 0, 0, 0, 0};
      CycleStep work;
      work.frame = 2;
      work.delay = 20;
      work.nextOnTimer = 2;
      work.flags |= kStepProduction | kStepPerson;
      work.item = int16_t(kAxeItem);
      work.workValue = 5;
      work.sound = 21;
      CycleStep smoke;
      smoke.frame = 40;  // generic sprite 0: smoke
      smoke.delay = 10;
      smoke.workValue = 10;
      SetSteps(o, {Step(1, kAxeItem, kWork, 0, 1), work, smoke, CycleStep{}, CycleStep{}});
      o.stock.emplace();
      o.stock->stock = {Stored(kWoodItem), Stored(kPlanksItem)};
      FabricationStage st;
      st.rawInputs = {{int16_t(kWoodItem), 2}};
      st.product = Stored(kPlanksItem);
      st.productValue = 1;
      st.workValue = 10;
      st.sound = 22;
      o.stock->stages = {st};
      o.stock->actorLists = {ActorList{{uint8_t(kWorker)}}};
      return true;
    }
    case kSawmill: {
      o.size = 3;
      o.globalOrder = kWork;
      SetPanel(o, 0, 1, 3, "SCIERIE", "ICO_ATELIER");  // planks: goods slot 5
      o.orderPanelName = "ORDRES_ATELIER";
      o.sounds = {20, 0, 0, 0, 0, 0, 0, 0};
      // At work: two sawyers inside. The step stays while they work: a
      // step without the building's picture has no footprint and takes no
      // one in, which would turn the sawyers out at the door.
      CycleStep work;
      work.frame = 3;
      work.flags |= kStepProduction | kStepPerson;
      work.workValue = 5;
      work.weaponValue = 16;  // the work of a frame: a roll of 0-16
      work.sound = int16_t(kSawVoice);
      Site(o, 2, work);
      o.stock.emplace();
      o.stock->stock = {Stored(kWoodItem), Stored(kPlanksItem)};
      FabricationStage st;
      st.rawInputs = {{int16_t(kWoodItem), 2}};
      st.product = Stored(kPlanksItem);
      st.productValue = 1;
      st.workValue = 10;
      st.sound = int16_t(kChimeVoice);
      o.stock->stages = {st};
      o.stock->actorLists = {ActorList{{uint8_t(kWorker)}}, ActorList{{uint8_t(kWorker)}}};
      return true;
    }
    case kNursery: {
      // Two parents inside give a child (891), then production ends (782).
      o.size = 3;
      o.globalOrder = kWork;
      SetPanel(o, 0, 7, 8, "NURSERIE", "ICO_NURSERIE");
      o.orderPanelName = "ORDRES_ATELIER";
      SetSteps(o, {Step(1, 0, 0, 0, 0)});
      o.steps[0].flags |= kStepProduction | kStepPerson;
      o.steps[0].weaponValue = 64;  // the work of a frame: a roll of 0-64
      o.stock.emplace();
      // A finished stage delivers the product of the stage it moves to:
      // the first stage leads to the child, the child's to the end.
      FabricationStage start;
      start.nextStage = 1;
      FabricationStage child;
      child.product = int16_t(kItemIdBase + 109);  // 891: a child of the first two workers
      child.workValue = 20;
      child.nextStage = 2;
      child.sound = int16_t(kChimeVoice);
      FabricationStage end;
      end.product = int16_t(kItemIdBase);  // 782: production ends
      o.stock->stages = {start, child, end};
      o.stock->actorLists = {ActorList{{uint8_t(kWorker)}}, ActorList{{uint8_t(kFighter)}}};
      return true;
    }
    case kStorehouse:
      o.size = 3;
      o.stockSize = 50;
      o.flags = 8;
      SetPanel(o, 0, 5, 4, "ENTREPOT", "ICO_ENTREPOT");
      o.orderPanelName = "ORDRES_ENTREPOT";
      o.steps[0].flags |= kStepProduction;
      o.stock.emplace();
      // Goods, then the creatures a clan buys from the market or sells to it.
      o.stock->stock = {Stored(kWoodItem), Stored(kStoneItem), Stored(kPlanksItem), Stored(kFoodItem),
                        int16_t(kWorker),  int16_t(kFighter),  int16_t(kArcher),    int16_t(kGoat)};
      return true;
    case kRocks:
      o.size = 2;
      o.collectorText = "CARRIER";
      ToolSource(o, kPickItem, kStoneItem, 8, 4);
      return true;
    case kLogPile:
      o.size = 2;
      o.collectorText = "BUCHERON";
      // Gathered up (a worker's basket) a load at a time.
      SetSteps(o, {Step(1, kWoodItem, kGather, 6, 1), Dead(2)});
      return true;
    case kGame:
      // Hunted game: a life reservoir, butchered for food.
      o.size = 2;
      o.lifeReservoir = 1;
      o.collectorText = "CHASSEUR";
      SetSteps(o, {Step(1, kFoodItem, kGather, 20, 1), Dead(2)});
      return true;
    case kBush:
      // Leafy all summer; winter takes it.
      o.size = 1;
      SetSteps(o, {Step(1, 0, 0, 0, 0), Dead(2)});
      o.winterStep = 1;
      return true;
    case kBerryBush:
      o.size = 1;
      o.collectorText = "CUEILLEUR";
      SetSteps(o, {Step(1, kFoodItem, kGather, 4, 1), Dead(2)});
      return true;
    case kOak:
    case kFir:
      // No season step: a season step would reset a half-felled tree.
      o.size = 1;
      o.collectorText = "BUCHERON";
      ToolSource(o, kAxeItem, kWoodItem, 10, 3);
      return true;
    default:
      return false;
  }
}

}  // namespace sample
