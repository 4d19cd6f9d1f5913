#include "tests/support/WorldInstall.h"

#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"

using namespace typedb;

namespace testsupport {

namespace {
CreatureTypeDef Creature(const char* name, const char* root, int size, int speed, int kind = kComplexe) {
  CreatureTypeDef c;
  c.name = name;
  c.root = root;
  c.actions.assign(kActionSlots, ActionAnimSlot{});
  c.actions[1] = {"CREA\\", "ST"};  // stand
  c.actions[2] = {"CREA\\", "MV"};  // walk
  c.size = static_cast<uint8_t>(size);
  c.speed = static_cast<uint8_t>(speed);
  c.kindFlags = static_cast<uint8_t>(kind << 2);
  c.sounds = {1, 2, 0, 0, 0, 0, 0, 0};
  return c;
}

ObjectTypeDef Building() {
  ObjectTypeDef o;
  o.name = "BATIS\\ATELIER.WSK";
  o.root = "AT";
  o.size = 2;
  CycleStep step;
  step.frame = 1;
  o.steps = {step};
  o.stepCount = 1;
  o.stock.emplace();
  o.stock->stock = {int16_t(kItemIdBase + 61), int16_t(kItemIdBase + 78)};
  return o;
}

ObjectTypeDef Tree() {
  ObjectTypeDef o;
  o.name = "ARBRES\\CHENE.WSK";
  o.root = "CH";
  o.size = 1;
  CycleStep step;
  step.frame = 1;
  o.steps = {step};
  o.stepCount = 1;
  return o;
}
}  // namespace

WorldInstall::WorldInstall() {
  std::filesystem::create_directories(dir_.path() / "System");
  CCreatureCfgWriter w;
  w.Line("CREATION_DES_CREATURES");
  w.Creature("CREATURE_001", Creature("Peasant", "PA", 1, 1));
  w.Creature("CREATURE_004", Creature("Bear", "OU", 2, 3));
  w.Creature("CREATURE_005", Creature("Cow", "VA", 1, 0, kDomestique));
  w.Object("VATELIER", Building());
  w.Object("CHENE", Tree());
  GoodsTypeDef g;
  g.name = "Wood";
  g.root = "BO";
  w.Goods("MARCHANDISE_00", g);
  const auto path = dir_.path() / "System" / "Creature.cfg";
  w.Save(path);
  types_ = std::make_unique<CTypeTable>(path);
  types_->Parse();
  previous_ = TypeTable_Instance();
  TypeTable_SetInstance(types_.get());
  Footprint_Init(types_.get());
  Pose_BuildFrameTable(types_.get());
}

WorldInstall::~WorldInstall() {
  Footprint_Free();
  Pose_FreeFrameTable();
  TypeTable_SetInstance(previous_);
}

}  // namespace testsupport
