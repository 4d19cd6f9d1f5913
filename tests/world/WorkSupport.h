#pragma once
// A small working world: an install of our own (the standard tile tables and
// a type table, no art: footprints are set by hand) on a 64 x 64-unit map of
// heath:
//   clan 0 (a player clan): two workers (axe, wood and planks in their
//   inventory), a fighter that carries none of them, a sawmill with two
//   worker slots (slot 0 takes workers, slot 1 workers or fighters) and a
//   storehouse; clan 1: one worker (a weaker clan);
//   trees felled with the axe: a tool step (order 9), a wood step (order 12)
//   and a dead stump.
// The sawmill's production steps: 0 wood 2 -> planks (next 0); 1 nothing
// (next 2); 2 ends production (782); 3 a child of its workers (891, next 3);
// 4 the clan's leader (next 4); 5 a goat (a creature product, next 5).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/world/InstallSupport.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace worktest {

// Peers of a network game: clan 0 is played here, the others elsewhere.
struct Peers : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int clan) const override { return clan == 0 ? 0 : 1; }
  bool IsHost() const override { return false; }
  int SendOrder(int code, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    sent.push_back(code);
    return 1;
  }
  std::vector<int> sent;
};

class WorkWorld : public worldtest::OwnInstallTest {
 protected:
  // Types.
  static constexpr int kWorkerType = 1, kFighterType = 2, kGoatType = 3;
  static constexpr int kSawmillType = 106, kStoreType = 107, kTreeType = 455;
  // Item codes, and their stock ids (782 + code).
  static constexpr int kAxe = 35, kWood = 60, kPlanks = 66;
  static constexpr int kWoodId = 782 + kWood, kPlanksId = 782 + kPlanks;
  // Production steps of the sawmill.
  static constexpr int kPlanksStep = 0, kBeforeEndStep = 1, kEndStep = 2, kChildStep = 3, kLeaderStep = 4,
                       kGoatStep = 5;
  static constexpr int kPlayer = 0, kWeaker = 1;
  // Where things stand (map units): the sawmill's 4 x 4 footprint from
  // (20, 20), its door cell (kind 2) at (21, 23) and exit cell (kind 3) at
  // (22, 23); the storehouse's 3 x 3 from (36, 20).
  static constexpr int kSawmillX = 20, kSawmillY = 20, kStoreX = 36, kStoreY = 20;

  void SetUp() override {
    OpenInstall();
    WriteTypes();
    SetFootprints();
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, session);
    // Heath everywhere (16 x 16 tiles).
    ASSERT_TRUE(testsupport::PaintTerrainPicture(*world, std::vector<std::string>(16, std::string(16, '.'))));
    ASSERT_TRUE(world->BuildZones());
    sawmill = Put(kSawmillType, kSawmillX, kSawmillY, kPlayer);
    store = Put(kStoreType, kStoreX, kStoreY, kPlayer);
    workers = {Put(kWorkerType, 18, 26, kPlayer), Put(kWorkerType, 26, 26, kPlayer)};
    fighter = Put(kFighterType, 28, 28, kPlayer);
    stranger = Put(kWorkerType, 50, 50, kWeaker);
    for (int i = 0; i < 3; ++i) trees.push_back(Put(kTreeType, 8 + 4 * i, 8, CWorldBuilder::kWorldClan));
    if (CClan* c = world->GetClan(kPlayer)) {
      c->PeopleLimit() = 50;
      c->AnimalCapacity() = 10;
    }
  }
  void TearDown() override {
    world.reset();
    CloseInstall();
  }

  CGameMap& W() { return *world; }
  // An object of the type and clan at (x, y), facing direction 0.
  CGameObject* Put(int type, int x, int y, int clan) {
    const int pose = type <= 59 ? 1 : 153;
    CGameObject* o = CWorldBuilder(*world).Place(type, x, y, pose, clan);
    EXPECT_NE(o, nullptr) << "type " << type << " at " << x << ", " << y;
    return o;
  }
  // The worker stands inside the building in its slot (as order 19 leaves it).
  void PutInside(CGameObject* unit, CGameObject* building, int slot) {
    W().GiveOrder(19, unit, building, -1, -1, 0, 0x8002);  // an old order 19 goes first
    W().SetSlotWorker(building, slot, unit);
    W().SetSlotMark(building, slot, CGameMap::kSlotInside);
    W().MarkObjectRemoved(unit);
    W().SetObjectPose(unit, 105 + 3);
  }
  StockState& Production(CGameObject* building) { return *building->store.production; }
  // Stock table 1 of an item code.
  int16_t& Stock(CGameObject* building, int item) {
    return building->store.counts[1][static_cast<size_t>(types->GetRawMaterialSlot(item))];
  }

  // Set before SetUp for a network game.
  IWorldSession* session = nullptr;
  std::unique_ptr<CGameMap> world;
  CGameObject* sawmill = nullptr;
  CGameObject* store = nullptr;
  std::vector<CGameObject*> workers;
  CGameObject* fighter = nullptr;
  CGameObject* stranger = nullptr;
  std::vector<CGameObject*> trees;

 private:
  static typedb::ObjectTypeDef Sawmill() {
    typedb::ObjectTypeDef o;
    o.name = "BATIS\\SCIERIE.WSK";
    o.root = "SC";
    o.size = 4;
    typedb::CycleStep step;
    step.frame = 1;
    step.flags |= typedb::kStepProduction | typedb::kStepPerson;
    step.weaponValue = 40;  // the work of a frame: a roll of 0-40
    o.steps = {step};
    o.stepCount = 1;
    o.stock.emplace();
    o.stock->stock = {int16_t(782 + kWood), int16_t(782 + kPlanks)};
    o.stock->actorLists = {typedb::ActorList{{kWorkerType}}, typedb::ActorList{{kWorkerType, kFighterType}}};
    auto stage = [](int product, int next, std::vector<typedb::RawInput> inputs = {}) {
      typedb::FabricationStage s;
      s.rawInputs = std::move(inputs);
      s.product = int16_t(product);
      s.nextStage = uint8_t(next);
      return s;
    };
    o.stock->stages = {stage(782 + kPlanks, 0, {{kWood, 2}}),
                       stage(0, 2),
                       stage(782, 2),
                       stage(891, 3),
                       stage(0, 4),
                       stage(kGoatType, 5)};
    o.stock->stages[0].sound = 7;
    o.stock->stages[4].casterKind = 1;
    return o;
  }
  static typedb::ObjectTypeDef Storehouse() {
    typedb::ObjectTypeDef o;
    o.name = "BATIS\\ENTREPOT.WSK";
    o.root = "EN";
    o.size = 3;
    typedb::CycleStep step;
    step.frame = 1;
    step.flags |= typedb::kStepProduction;
    o.steps = {step};
    o.stepCount = 1;
    o.stock.emplace();
    o.stock->stock = {int16_t(782 + kWood), int16_t(782 + kPlanks)};
    return o;
  }
  static typedb::ObjectTypeDef Tree() {
    typedb::ObjectTypeDef o;
    o.name = "ARBRES\\PIN.WSK";
    o.root = "PI";
    o.size = 1;
    o.steps.assign(3, typedb::CycleStep{});
    o.stepCount = 3;
    o.steps[0].frame = 1;  // standing: felled with the axe
    o.steps[0].item = kAxe;
    o.steps[0].order = 9;
    o.steps[0].workValue = 40;
    o.steps[0].nextIfCivil = o.steps[0].nextIfArmed = 1;
    o.steps[1].frame = 2;  // logs: carried away
    o.steps[1].item = kWood;
    o.steps[1].order = 12;
    o.steps[1].workValue = 44;  // work values add up: 4 loads after the felling
    o.steps[1].nextIfCivil = o.steps[1].nextIfArmed = 2;
    o.steps[2].frame = 3;  // stump
    o.steps[2].flags |= typedb::kStepDead;
    return o;
  }
  void WriteTypes() {
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    typedb::CreatureTypeDef worker = Creature("Worker", "PA", typedb::kComplexe);
    for (int item : {kAxe, kWood, kPlanks}) worker.inventory[size_t(item)] = uint8_t(item);
    w.Creature("CREATURE_001", worker);
    w.Creature("CREATURE_002", Creature("Fighter", "GU", typedb::kComplexe));
    w.Creature("CREATURE_003", Creature("Goat", "CH", typedb::kDomestique));
    w.Object("VATELIER", Sawmill());
    w.Object("VENTROPO", Storehouse());
    w.Object("CHENE", Tree());
    typedb::ItemKindDef none, axe, wood, planks;
    none.clipping = 1;  // bare hands go inside
    axe.category = typedb::kOutil;
    wood.category = planks.category = typedb::kBrut;
    wood.aiParam = 0;
    planks.aiParam = 5;
    w.ItemTypes({{0, none}, {kAxe, axe}, {kWood, wood}, {kPlanks, planks}});
    LoadTypes(w);
  }
  // Footprints by hand (no art): 1 covered, 2 the door a worker goes in by,
  // 3 the cell it comes out from.
  static void SetFootprints() {
    static const int8_t kSawmill[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 1};
    static const int8_t kStore[9] = {1, 1, 1, 1, 1, 1, 1, 2, 1};
    static const int8_t kTree[1] = {1};
    Footprint_Set(kSawmillType, 153, 4, 4, 0, 0, kSawmill);
    Footprint_Set(kStoreType, 153, 3, 3, 0, 0, kStore);
    for (int step = 153; step < 156; ++step) Footprint_Set(kTreeType, step, 1, 1, 0, 0, kTree);
  }
};

}  // namespace worktest
