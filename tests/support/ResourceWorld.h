#pragma once
// A type table of resource objects of three source categories, a worker who
// can work them all, a carrier and a store, written by our writer and
// installed with the standard tile tables for the object's lifetime; and a
// blank heath world for them,
// optionally cut in two by a sea strip.
//
// Each resource type has three steps: 153 the tool step, 154 the goods step
// (work 20, 250 for rocks; a source whose progress byte reaches it is
// spent), 155 the dead stump. The bush yields its goods at 153 itself.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/CreatureCfgWriter.h"
#include "data/DataFolders.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/support/TempDir.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypeTable.h"
#include "world/TileTypes.h"

namespace testsupport {

class ResourceTypes {
 public:
  // The hall takes persons in at work (its door: the lower left footprint
  // cell, kind 3) for the basket.
  static constexpr int kWorker = 1, kCarrier = 2, kPrey = 3, kStore = 106, kHall = 107, kTree = 320, kRock = 321,
                       kBush = 322, kTimedTree = 323, kManagedTree = 324;
  // Item codes: wood, stone and food with their tools.
  static constexpr int kWood = 60, kAxe = 35, kStone = 64, kPick = 43, kFood = 63, kBasket = 45;
  static constexpr int kWorkPerSource = 20, kRockWork = 250, kTimedDelay = 50;
  // Categories of the item-to-source table.
  static constexpr int kWoodCategory = 0, kFoodCategory = 4, kStoneCategory = 5;

  ResourceTypes() {
    using namespace typedb;
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    CreatureTypeDef worker = Creature("Worker", "WK");
    for (int code : {kWood, kAxe, kStone, kPick, kFood, kBasket}) worker.inventory[code] = uint8_t(code);
    w.Creature(CTypeTable::TypeNameOf(kWorker), worker);
    CreatureTypeDef carrier = Creature("Carrier", "CR");
    carrier.inventory[kWood] = kWood;
    w.Creature(CTypeTable::TypeNameOf(kCarrier), carrier);
    CreatureTypeDef prey = Creature("Deer", "DE");
    prey.kindFlags = uint8_t(kSauvage << 2);
    prey.resourceType = 1;
    w.Creature(CTypeTable::TypeNameOf(kPrey), prey);
    ObjectTypeDef store;
    store.name = "BATIS\\STORE.WSK";
    store.root = "ST";
    store.size = 2;
    CycleStep building, producing;
    producing.flags |= kStepProduction;
    store.steps = {building, producing};
    store.stepCount = 2;
    store.stock.emplace();
    store.stock->stock = {int16_t(kItemIdBase + kWood), int16_t(kItemIdBase + kStone)};
    w.Object(CTypeTable::TypeNameOf(kStore), store);
    ObjectTypeDef hall;
    hall.name = "BATIS\\HALL.WSK";
    hall.root = "HL";
    hall.size = 2;
    CycleStep open;
    open.flags |= kStepProduction | kStepPerson;
    hall.steps = {open};
    hall.stepCount = 1;
    w.Object(CTypeTable::TypeNameOf(kHall), hall);
    w.Object(CTypeTable::TypeNameOf(kTree), Source("TREE", kAxe, kWood, 9, -1));
    ObjectTypeDef rock = Source("ROCK", kPick, kStone, 9, -1);
    rock.steps[1].workValue = kRockWork;
    w.Object(CTypeTable::TypeNameOf(kRock), rock);
    ObjectTypeDef bush = Source("BUSH", 0, kFood, 13, -1);
    bush.steps[0].item = kFood;  // the goods lie ready at once, picked (order 13)
    bush.steps[0].workValue = kWorkPerSource;
    w.Object(CTypeTable::TypeNameOf(kBush), bush);
    w.Object(CTypeTable::TypeNameOf(kTimedTree), Source("TIMED", kAxe, kWood, 9, kTimedDelay));
    ObjectTypeDef managed = Source("MANAGED", kAxe, kWood, 9, -1);
    managed.flags = 8;          // "GESTION_POTENTIELLE:"
    managed.lifeReservoir = 1;  // its condition is its life
    w.Object(CTypeTable::TypeNameOf(kManagedTree), managed);
    std::vector<std::pair<int, ItemKindDef>> items;
    int slot = 0;
    for (int code : {kWood, kFood, kStone}) {
      ItemKindDef raw;
      raw.category = kBrut;
      raw.aiParam = int8_t(slot++);
      items.emplace_back(code, raw);
    }
    for (int code : {kAxe, kPick, kBasket}) {
      ItemKindDef tool;
      tool.category = kOutil;
      tool.clipping = code == kBasket ? 1 : 0;
      items.emplace_back(code, tool);
    }
    w.ItemTypes(items);
    std::filesystem::create_directories(dir_.path() / "System");
    const auto path = dir_.path() / "System" / "Creature.cfg";
    w.Save(path);
    table_ = std::make_unique<CTypeTable>(path);
    table_->Parse();
    previous_ = TypeTable_Instance();
    TypeTable_SetInstance(table_.get());
    Footprint_Init(table_.get());
    Pose_BuildFrameTable(table_.get());
    // One cell a source, 2 x 2 for the store: no sprites are read.
    const int8_t one[1] = {1};
    for (int type : {kTree, kRock, kBush, kTimedTree, kManagedTree})
      for (int pose = 153; pose <= 155; ++pose) Footprint_Set(type, pose, 1, 1, 0, 0, one);
    const int8_t four[4] = {1, 1, 1, 1};
    for (int pose = 153; pose <= 154; ++pose) Footprint_Set(kStore, pose, 2, 2, 0, 0, four);
    const int8_t door[4] = {1, 1, 3, 1};
    Footprint_Set(kHall, 153, 2, 2, 0, 0, door);
    // The standard tile tables, for a world read from a map file.
    TileTypeTable_Write((dir_.path() / "System" / "IndexTable.bin").string(), TileFrame_StandardTable(0),
                        TileFrame_StandardTable(1));
    previousFolder_ = GetInstallFolder();
    SetInstallFolder(dir_.path().string() + "/");
  }
  ~ResourceTypes() {
    SetInstallFolder(previousFolder_);
    Footprint_Free();
    Pose_FreeFrameTable();
    TypeTable_SetInstance(previous_);
  }
  ResourceTypes(const ResourceTypes&) = delete;
  ResourceTypes& operator=(const ResourceTypes&) = delete;

  CTypeTable& Types() { return *table_; }

  // A heath world of the size (map units) with every tile seen; a sea strip
  // of two tile columns from `seaColumn` (-1: none) makes two land zones.
  static std::unique_ptr<CGameMap> MakeWorld(int width, int height, int seaColumn, IWorldSession* session = nullptr) {
    auto world = std::make_unique<CGameMap>(width, height, 0, nullptr, session);
    static const TileTypeTableBytes summer = TileFrame_StandardTable(0);
    world->SetTileTypeTable(summer);
    for (int ty = 0; ty < height / 4; ++ty)
      for (int tx = 0; tx < width / 4; ++tx) {
        const bool sea = seaColumn >= 0 && tx >= seaColumn && tx < seaColumn + 2;
        world->SetTileWord(tx, ty, uint32_t(TileType_Plain(sea ? kGroupDeepSea : kGroupHeath, 0)));
      }
    world->BuildZones();
    world->RevealWholeMap();
    return world;
  }

 private:
  static typedb::CreatureTypeDef Creature(const char* name, const char* root) {
    typedb::CreatureTypeDef c;
    c.name = name;
    c.root = root;
    c.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    c.size = 1;
    c.speed = 1;
    c.kindFlags = typedb::kComplexe << 2;
    return c;
  }
  // Tool step (order `order` with the tool), goods step, dead stump.
  static typedb::ObjectTypeDef Source(const char* root, int tool, int goods, int order, int delay) {
    using namespace typedb;
    ObjectTypeDef o;
    o.name = std::string("RESSOURCES\\") + root + ".WSK";
    o.root = std::string(root).substr(0, 2);
    o.size = 1;
    CycleStep toolStep, goodsStep, stump;
    toolStep.item = int16_t(tool);
    toolStep.order = uint8_t(order);
    goodsStep.item = int16_t(goods);
    goodsStep.order = 12;
    goodsStep.workValue = kWorkPerSource;
    goodsStep.delay = delay;
    stump.flags |= kStepDead;
    o.steps = {toolStep, goodsStep, stump};
    o.stepCount = 3;
    return o;
  }

  TempDir dir_;
  std::unique_ptr<CTypeTable> table_;
  CTypeTable* previous_ = nullptr;
  std::string previousFolder_;
};

}  // namespace testsupport
