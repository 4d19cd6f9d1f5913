// Building the connectivity zones of a 512 x 512-unit map of islands, and
// the zone lookup, each beside a memcpy of the label grid's bytes (compare
// the bytes-per-second columns).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "world/TerrainMap.h"
#include "world/TileFrameLayout.h"
#include "world/Zones.h"

namespace {

constexpr int kUnits = 512, kTiles = kUnits / 4;

// Round islands on a 16-tile lattice, some joined by sand bars.
std::unique_ptr<CTerrainMap> Islands() {
  auto map = std::make_unique<CTerrainMap>(kUnits, kUnits, 0, nullptr);
  map->SetTileTypeTable(TileFrame_StandardTable(0));
  for (int x = 0; x < kTiles; ++x)
    for (int y = 0; y < kTiles; ++y) {
      const int dx = x % 16 - 8, dy = y % 16 - 8;
      int type = TileType_Plain(kGroupDeepSea, (x + y) & 7);
      if (dx * dx + dy * dy < 30) type = TileType_Plain(kGroupHeath, x & 7);
      if ((x / 16 + y / 16) % 3 == 0 && dy == 0) type = TileType_Plain(kGroupSand, 0);
      map->SetTileWord(x, y, uint32_t(type));
    }
  return map;
}

void BM_ZoneBuild(benchmark::State& state) {
  auto map = Islands();
  for (auto _ : state) benchmark::DoNotOptimize(map->BuildZones());
  state.SetBytesProcessed(int64_t(state.iterations()) * kUnits * kUnits * 2);
}
BENCHMARK(BM_ZoneBuild)->Unit(benchmark::kMillisecond);

void BM_ZoneLookup(benchmark::State& state) {
  auto map = Islands();
  map->BuildZones();
  int64_t sum = 0;
  for (auto _ : state)
    for (int y = 0; y < kUnits; y += 3)
      for (int x = 0; x < kUnits; x += 3) sum += Zone_GetZoneOfCell(map->Zones(), x, y);
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(int64_t(state.iterations()) * (kUnits / 3 + 1) * (kUnits / 3 + 1));
}
BENCHMARK(BM_ZoneLookup);

void BM_MemcpyLabelGrid(benchmark::State& state) {
  std::vector<uint16_t> from(size_t(kUnits) * kUnits, 3), to(from.size());
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size() * 2);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kUnits * kUnits * 2);
}
BENCHMARK(BM_MemcpyLabelGrid);

}  // namespace
