// The path search across a rocky 256-unit map, corner to corner, against a
// breadth-first flood of the same grid through the same place test (the
// baseline of the ratio: compare the time per iteration).
#include <benchmark/benchmark.h>

#include <deque>
#include <string>
#include <vector>

#include "world/PathFinder.h"

namespace {

// Times a path search and a flood fill that start from the same corner of the same generated
// ground. RockyGrid makes the ground and answers place queries; the path finder asks it through
// the IPathPlaces interface, while the flood calls TestPlace directly. Each benchmark builds its
// own grid before its timed loop, and the fixed seed makes the two identical. The search has a
// goal in the opposite corner, whereas the flood runs until nothing reachable is left.
constexpr int kUnits = 256;

// Heath strewn with rocks (blocks of 3 x 3 units), marsh patches and a
// lake across the middle with a ford: the ground a unit usually crosses.
class RockyGrid final : public IPathPlaces {
 public:
  // Later steps overwrite earlier ones: blocks first, then the lake, and last the two end places,
  // which must be open whatever fell on them.
  RockyGrid() : cells_(size_t(kUnits) * kUnits, '.') {
    uint32_t seed = 12345;
    auto next = [&seed]() {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) & 0x7FFF);
    };
    for (int n = 0; n < 1200; ++n) {
      // Block corners run from 0 to 252, so the far edge of a block reaches 254 at most and stays
      // inside the grid.
      const int x = next() % (kUnits - 3), y = next() % (kUnits - 3);
      // Every fourth block is marsh, 300 of the 1200; blocks may overlap, and the later one wins.
      const char c = n % 4 == 0 ? 'm' : '#';
      for (int dy = 0; dy < 3; ++dy)
        for (int dx = 0; dx < 3; ++dx) At(x + dx, y + dy) = c;
    }
    for (int y = 0; y < kUnits; ++y)
      for (int x = 112; x < 144; ++x)
        if (y + x / 2 > 150 && y + x / 2 < 190 && (y < 100 || y > 110)) At(x, y) = '~';
    At(1, 1) = At(kUnits - 2, kUnits - 2) = '.';
  }
  int PlacesWidth() const override { return kUnits; }
  int PlacesHeight() const override { return kUnits; }
  // True means blocked. The ground is written in both cases, with rock reporting 1 like heath.
  // Size and creature are ignored and nothing checks the range, so x and y must lie within 0 to
  // 255.
  bool TestPlace(int x, int y, int, CGameObject*, int* ground) override {
    const char c = At(x, y);
    *ground = c == 'm' ? 2 : c == '~' ? 6 : 1;
    return c == '#';
  }

 private:
  char& At(int x, int y) { return cells_[size_t(y) * kUnits + size_t(x)]; }
  char At(int x, int y) const { return cells_[size_t(y) * kUnits + size_t(x)]; }
  std::string cells_;
};

void BM_PathSearchAcrossTheMap(benchmark::State& state) {
  RockyGrid grid;
  CPathFinder finder(grid);
  size_t steps = 0;
  for (auto _ : state) {
    const CPathFinder::Path path = finder.FindPath(1, 1, kUnits - 2, kUnits - 2, CPathFinder::kUnlimitedSteps,
                                                   CPathFinder::kSmallCreature, nullptr);
    steps = path.size();
    benchmark::DoNotOptimize(path.data());
  }
  state.counters["path_steps"] = double(steps);
  state.counters["state"] = finder.State();
}
BENCHMARK(BM_PathSearchAcrossTheMap)->Unit(benchmark::kMillisecond);

void BM_FloodTheSameGrid(benchmark::State& state) {
  RockyGrid grid;
  std::vector<uint8_t> seen(size_t(kUnits) * kUnits);
  std::deque<int> queue;
  size_t reached = 0;
  for (auto _ : state) {
    std::fill(seen.begin(), seen.end(), 0);
    reached = 0;
    // Places are packed as y * 256 + x, so 257 is (1, 1), where the path search also starts.
    queue.assign(1, kUnits + 1);
    seen[kUnits + 1] = 1;
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      ++reached;
      const int x = at % kUnits, y = at / kUnits;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= kUnits || ny >= kUnits || seen[size_t(ny) * kUnits + size_t(nx)]) continue;
          // Marked before the test, so a blocked place is not tested again from its other
          // neighbours. It also makes the loop skip the centre place itself.
          seen[size_t(ny) * kUnits + size_t(nx)] = 1;
          int ground = 0;
          const bool blocked = grid.TestPlace(nx, ny, 1, nullptr, &ground);
          // Places over the finder's default cost threshold stop the flood just as rocks do.
          if (!blocked && CPathFinder::GroundCost(ground) <= CPathFinder::kDefaultThreshold)
            queue.push_back(ny * kUnits + nx);
        }
    }
    benchmark::DoNotOptimize(reached);
  }
  state.counters["reached"] = double(reached);
}
BENCHMARK(BM_FloodTheSameGrid)->Unit(benchmark::kMillisecond);

}  // namespace
