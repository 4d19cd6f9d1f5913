// The cost of a world frame with 4 computer clans of 120 workers each (the
// controllers' update and one settlement plan per clan and frame on top),
// against the same frame of the same units without controllers (the
// baseline of the ratio).
#include <benchmark/benchmark.h>

#include <memory>

#include "ai/PlayerCtrl.h"
#include "bench/world/HeathWorld.h"
#include "bench/world/OneCreatureType.h"
#include "data/CreatureCfgWriter.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace {

constexpr int kClans = 4;
constexpr int kPerClan = 120;
constexpr int kFrames = 300;

// The worker tag: race 0's worker category.
typedb::CreatureTypeDef WorkerType() {
  typedb::CreatureTypeDef c;
  c.name = "Worker";
  c.root = "WO";
  c.size = 1;
  c.speed = 2;
  c.ai = 3;
  return c;
}

// Each clan's workers stand in a block of 12 x 10 in its own quarter.
std::unique_ptr<CGameMap> OpenWorld() {
  static const OneCreatureType types("orlo-bench-controllers", WorkerType());
  types.Install();
  auto world = HeathWorld(256);
  CWorldBuilder builder(*world);
  for (int c = 0; c < kClans; ++c) {
    const int x0 = 20 + 120 * (c % 2), y0 = 20 + 120 * (c / 2);
    for (int k = 0; k < kPerClan; ++k) builder.Place(1, x0 + 4 * (k % 12), y0 + 4 * (k / 12), 2, c);
    if (CClan* clan = world->GetClan(c)) clan->kind = 1;  // a computer clan
  }
  return world;
}

int Units(const CGameMap& world) {
  int n = 0;
  for (int c = 0; c < kClans; ++c)
    if (const CClan* clan = world.GetClan(c); clan && clan->controller) n += int(clan->controller->Units().size());
  return n;
}

void BM_FrameOf480UnitsWithoutControllers(benchmark::State& state) {
  auto world = OpenWorld();
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kClans * kPerClan);
}
BENCHMARK(BM_FrameOf480UnitsWithoutControllers)->Iterations(kFrames);

void BM_FrameOf4ComputerClansOf120(benchmark::State& state) {
  auto world = OpenWorld();
  world->CreateAllControllers(1);
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kClans * kPerClan);
  state.counters["units filed"] = Units(*world);
}
BENCHMARK(BM_FrameOf4ComputerClansOf120)->Iterations(kFrames);

}  // namespace
