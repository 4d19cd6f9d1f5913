// The cost of one world frame with 500 units at work (felling trees and
// carrying the wood to stores), against the same units idle.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/world/HeathWorld.h"
#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace {

constexpr int kUnits = 500;
constexpr int kFrames = 300;
constexpr int kWorkerType = 1, kStoreType = 107, kTreeType = 455;
constexpr int kAxe = 35, kWood = 60;

// A worker, a storehouse that stocks wood, and a tree felled with the axe
// (a tool step, then a long wood step), written once for the run.
struct WorkTypes {
  // Writes Creature.cfg into a temporary directory and parses it back, so the bench runs on a
  // table that went through the real file format. The table stays private to this object until
  // Install publishes it.
  WorkTypes() {
    dir = std::filesystem::temp_directory_path() / "orlo-bench-work-orders";
    std::filesystem::create_directories(dir);
    CCreatureCfgWriter w;
    w.Line("CREATION_DES_CREATURES");
    typedb::CreatureTypeDef worker;
    worker.name = "Worker";
    worker.root = "WO";
    worker.actions.assign(typedb::kActionSlots, typedb::ActionAnimSlot{});
    worker.kindFlags = typedb::kComplexe << 2;
    worker.size = worker.speed = 1;
    // Each inventory slot holds its own item number: slot 35 holds 35 for the axe, slot 60 holds
    // 60 for the wood.
    for (int item : {kAxe, kWood}) worker.inventory[size_t(item)] = uint8_t(item);
    w.Creature("CREATURE_001", worker);
    typedb::ObjectTypeDef store;
    store.name = "BATIS\\ENTREPOT.WSK";
    store.root = "EN";
    store.size = 3;
    typedb::CycleStep working;
    working.frame = 1;
    working.flags |= typedb::kStepProduction;
    store.steps = {working};
    store.stepCount = 1;
    store.stock.emplace();
    // The stock entry is the item number shifted by 782, so wood is written as 842.
    store.stock->stock = {int16_t(782 + kWood)};
    w.Object("VENTROPO", store);
    typedb::ObjectTypeDef tree;
    tree.name = "ARBRES\\PIN.WSK";
    tree.root = "PI";
    tree.size = 1;
    // The steps form a chain through their next indexes: 0 (axe, work value 8) leads to 1 (wood,
    // 250), which leads to 2, flagged dead. Both the civil and the armed link take the same path.
    tree.steps.assign(3, typedb::CycleStep{});
    tree.stepCount = 3;
    tree.steps[0] = typedb::CycleStep{};
    tree.steps[0].frame = 1;
    tree.steps[0].item = kAxe;
    tree.steps[0].order = 9;
    tree.steps[0].workValue = 8;
    tree.steps[0].nextIfCivil = tree.steps[0].nextIfArmed = 1;
    tree.steps[1].frame = 2;
    tree.steps[1].item = kWood;
    tree.steps[1].order = 12;
    tree.steps[1].workValue = 250;
    tree.steps[1].nextIfCivil = tree.steps[1].nextIfArmed = 2;
    tree.steps[2].frame = 3;
    tree.steps[2].flags |= typedb::kStepDead;
    w.Object("CHENE", tree);
    typedb::ItemKindDef none, axe, wood;
    none.clipping = 1;
    axe.category = typedb::kOutil;
    wood.category = typedb::kBrut;
    wood.aiParam = 0;
    w.ItemTypes({{0, none}, {kAxe, axe}, {kWood, wood}});
    static const std::string kEmblems[4] = {"Emb1.wsk", "Emb1s.wsk", "Emb2.wsk", "Emb2s.wsk"};
    w.Emblems(kEmblems);
    // The file must be complete on disk before the table is constructed from it and parsed.
    w.Save(dir / "Creature.cfg");
    table = std::make_unique<CTypeTable>(dir / "Creature.cfg");
    table->Parse();
  }
  ~WorkTypes() {
    // The error_code overload reports a failed removal through ec instead of throwing, which would
    // end the program from inside a destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  // Points the type, footprint and pose globals at this table by raw pointer, so the object has to
  // outlive the worlds that use them. The footprints are set after Footprint_Init.
  void Install() const {
    TypeTable_SetInstance(table.get());
    Footprint_Init(table.get());
    Pose_BuildFrameTable(table.get());
    static const int8_t kStore[9] = {1, 1, 1, 1, 1, 1, 1, 2, 1};
    static const int8_t kTree[1] = {1};
    // The nine cells of kStore match the 3 x 3 size given here; change both together.
    Footprint_Set(kStoreType, 153, 3, 3, 0, 0, kStore);
    // Covers 153, 154 and 155, as many values as the tree has steps.
    for (int step = 153; step < 156; ++step) Footprint_Set(kTreeType, step, 1, 1, 0, 0, kTree);
  }
  std::filesystem::path dir;
  std::unique_ptr<CTypeTable> table;
};

// 128 x 128 units of heath: four stores, 500 trees in rows and a worker
// beside each; at work each worker is ordered to gather from its tree.
std::unique_ptr<CGameMap> WorkWorld(bool working) {
  // Built on the first call and kept until exit, so both benchmarks share one parsed table.
  static const WorkTypes types;
  types.Install();
  auto world = HeathWorld(128);
  CWorldBuilder builder(*world);
  // The stores land at (30, 30), (90, 30), (30, 90) and (90, 90).
  for (int s = 0; s < 4; ++s) builder.Place(kStoreType, 30 + 60 * (s % 2), 30 + 60 * (s / 2), 153, 0);
  for (int i = 0; i < kUnits; ++i) {
    // 25 trees to a row and 20 rows: i = 27 gives (14, 10), and the last, i = 499, gives (124,
    // 118). The worker one column to the right still fits in 128.
    const int x = 4 + (i % 25) * 5, y = 4 + (i / 25) * 6;
    CGameObject* tree = builder.Place(kTreeType, x, y, 153, CWorldBuilder::kWorldClan);
    CGameObject* unit = builder.Place(kWorkerType, x + 1, y, 1, 0);
    // An order needs both ends, so a pair with a null tree or unit gets none.
    if (working && tree && unit) world->GiveOrder(18, unit, tree, -1, -1, 0, 0x8002);
  }
  return world;
}

// Building the world happens before the timed loop. The frames all advance the same world, so each
// one starts from where the previous one stopped.
void Run(benchmark::State& state, bool working) {
  auto world = WorkWorld(working);
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUnits);
  int busy = 0, strikes = 0;
  for (int id = 0; id <= 0xEFFF; ++id) {
    const CGameObject* o = world->GetObjectById(id);
    if (!o) continue;
    // A worker counts as busy if it still holds orders after the last frame.
    if (o->type == kWorkerType && o->orders) ++busy;
    if (o->type == kTreeType) strikes += o->secondBar;
  }
  state.counters["units at work at the end"] = busy;
  state.counters["work done on trees"] = strikes;
}

void BM_FrameOf500IdleWorkers(benchmark::State& state) { Run(state, false); }
// The fixed count makes both benchmarks average the same 300 frames from the start. With a count
// chosen by the library, they could cover different stretches of the work.
BENCHMARK(BM_FrameOf500IdleWorkers)->Iterations(kFrames);

void BM_FrameOf500WorkingUnits(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_FrameOf500WorkingUnits)->Iterations(kFrames);

}  // namespace
