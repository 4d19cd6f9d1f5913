// The nearest-source search over the quadtrees on a 512 x 512 map with 20000
// resources, against a scan of every resource for each query (the baseline
// of the ratios); and building the trees.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "data/TypeTable.h"
#include "tests/support/ResourceWorld.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"
#include "world/Zones.h"

namespace {

using testsupport::ResourceTypes;
// Answers the same 64 nearest-resource queries by brute force and through the quadtrees, then
// times building the trees. All three benchmarks share one Forest, made on first use and before
// the timed loop, so its setup is not measured. The random generator has a fixed seed, which makes
// the resources and query points repeat from run to run with the same build. One pass of either
// search benchmark covers all the queries, so their item counts are multiplied by 64.
constexpr int kSize = 512, kSources = 20000, kQueries = 64;

struct Forest {
  // Declared ahead of the world so that it is constructed before it and destroyed after it.
  ResourceTypes types;
  std::unique_ptr<CGameMap> world;
  std::vector<CGameObject*> sources;
  std::vector<std::pair<int, int>> queries;
  int zone = 0;

  Forest() {
    world = ResourceTypes::MakeWorld(kSize, kSize, -1);
    std::mt19937 rng(7);
    CWorldBuilder builder(*world);
    while (int(sources.size()) < kSources) {
      const int type = rng() % 2 ? ResourceTypes::kTree : ResourceTypes::kRock;
      CGameObject* o =
          builder.Place(type, int(rng() % kSize), int(rng() % kSize), 153 + int(rng() % 2), CWorldBuilder::kWorldClan);
      // A refused placement is drawn again, so the loop ends with exactly 20000 sources.
      if (!o) continue;
      o->secondBar = uint8_t(rng() % 30);
      sources.push_back(o);
    }
    for (int i = 0; i < kQueries; ++i) queries.emplace_back(int(rng() % kSize), int(rng() % kSize));
    // Both searches are confined to the zone of cell (8, 8); sources in other zones are passed
    // over.
    zone = Zone_GetZoneOfCell(world->Zones(), 8, 8);
  }
};

Forest& TheForest() {
  static Forest forest;
  return forest;
}

// Slot 1 of the three-slot search by looking at every source.
CGameObject* ScanForNearest(Forest& f, int x, int y) {
  const CTypeTable& types = *TypeTable_Instance();
  CGameObject* best = nullptr;
  // Only scores below 65536 can win, and null is returned if none does. The strict comparison
  // below keeps the earliest placed source on a tie.
  int bestValue = 0x10000;
  for (CGameObject* o : f.sources) {
    if (o->zone != f.zone || f.world->GetQuadCategory(o) != ResourceTypes::kWoodCategory ||
        !f.world->IsVisibleToClan(o, 0))
      continue;
    // Distance is the sum of both axes: from (10, 20) to a source at (13, 16) it is 3 + 4 = 7. It
    // is scaled by the source's condition before comparing, so the closest source need not win.
    const int v = std::abs(x - o->x) + std::abs(y - o->y);
    if (types.GetRemainingWork(o->type, o->secondBar) == 0 || types.StepHasTimer(o->type, o->pose)) continue;
    const int score = CGameMap::ScaleByCondition(o, v);
    if (score < bestValue) best = o, bestValue = score;
  }
  return best;
}

void BM_LinearScanOf20000Sources(benchmark::State& state) {
  Forest& f = TheForest();
  for (auto _ : state)
    for (const auto& [x, y] : f.queries) benchmark::DoNotOptimize(ScanForNearest(f, x, y));
  state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
BENCHMARK(BM_LinearScanOf20000Sources);

void BM_FindNearestTarget3(benchmark::State& state) {
  Forest& f = TheForest();
  // Called ahead of the loop so that building the trees is not charged to the first query.
  f.world->EnsureQuadTrees();
  CGameObject* slots[3] = {};
  for (auto _ : state)
    for (const auto& [x, y] : f.queries) {
      f.world->FindNearestTarget3(ResourceTypes::kWoodCategory, x, y, 0, f.zone, &slots[0], &slots[1], &slots[2]);
      benchmark::DoNotOptimize(slots[0]);
    }
  state.SetItemsProcessed(int64_t(state.iterations()) * kQueries);
}
BENCHMARK(BM_FindNearestTarget3);

// One build is one item: the ratio says how many scans of every source a
// rebuild costs.
void BM_BuildQuadTrees(benchmark::State& state) {
  // The same forest as in the searches, so each build covers the same 20000 sources.
  Forest& f = TheForest();
  for (auto _ : state) benchmark::DoNotOptimize(f.world->BuildQuadTrees());
  state.SetItemsProcessed(int64_t(state.iterations()));
}
BENCHMARK(BM_BuildQuadTrees);

}  // namespace
