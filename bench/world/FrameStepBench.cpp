// The cost of one world frame with 200 walking units, against a plain copy
// of their object records (the baseline of the ratio).
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/world/HeathWorld.h"
#include "bench/world/OneCreatureType.h"
#include "data/CreatureCfgWriter.h"
#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypes.h"
#include "world/WorldBuilder.h"

namespace {

constexpr int kUnits = 200;
constexpr int kFrames = 4000;

// One walker type of speed class 1, made once for the run.
typedb::CreatureTypeDef WalkerType() {
  typedb::CreatureTypeDef c;
  c.name = "Walker";
  c.root = "WA";
  c.size = 1;
  c.speed = 1;
  return c;
}

// 200 units on open heath, one a row, each walking 100 cells east and back
// five times: long enough for every frame measured.
std::unique_ptr<CGameMap> WalkingWorld(std::vector<CGameObject*>* units) {
  static const OneCreatureType types("orlo-bench-frame-step", WalkerType());
  types.Install();
  auto world = HeathWorld(256);
  CWorldBuilder builder(*world);
  for (int i = 0; i < kUnits; ++i) {
    CGameObject* o = builder.Place(1, 20, 20 + i, 1 + 1, 0);
    if (!o) continue;
    for (int leg = 0; leg < 10; ++leg) o->path.insert(o->path.end(), 100, uint8_t((leg % 2 ? 1 : 5) | 0x80));
    CGameMap::SetPathIndex(o, static_cast<int>(o->path.size()) - 1);
    // Mid-leg: a unit standing on its destination would stop there.
    o->destX = 70;
    o->destY = static_cast<uint16_t>(20 + i);
    units->push_back(o);
  }
  return world;
}

void BM_CopyOf200UnitRecords(benchmark::State& state) {
  const size_t n = kUnits * sizeof(CGameObject);
  std::vector<uint8_t> from(n, 0x5A), to(n);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), n);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUnits);
}
BENCHMARK(BM_CopyOf200UnitRecords);

void BM_FrameWith200WalkingUnits(benchmark::State& state) {
  std::vector<CGameObject*> units;
  auto world = WalkingWorld(&units);
  for (auto _ : state) world->RunFrame();
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kUnits);
  int walking = 0;
  for (const CGameObject* o : units) walking += o->path.empty() ? 0 : 1;
  state.counters["walking at the end"] = walking;
}
BENCHMARK(BM_FrameWith200WalkingUnits)->Iterations(kFrames);

}  // namespace
