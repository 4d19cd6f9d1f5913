// The per-frame cost of the sample set's isles from the game saved at frame
// 10000, against the same world with the two computer clans switched off
// (their parameter blocks' enable byte clear): what the computer players
// add to a frame. The set is the one ctest builds (build/sample-set) or the
// folder $ORLO_SAMPLE_DIR names; the save is made once per run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "tools/sample/IslesMap.h"
#include "tools/sim/SimRun.h"
#include "world/Clan.h"
#include "world/GameMap.h"

namespace {

using namespace sample::isles;

constexpr int64_t kFramesPerRun = 200;

std::filesystem::path SampleDir() {
  if (const char* dir = std::getenv("ORLO_SAMPLE_DIR"); dir && *dir) return dir;
  return ORLO_BENCH_SAMPLE_SET;
}

// The isles saved at frame 10000 (empty when the set is missing).
const std::filesystem::path& SavedGame() {
  static const std::filesystem::path saved = [] {
    const auto sample = SampleDir();
    if (!std::filesystem::exists(sample / kFolder / kMap)) return std::filesystem::path();
    const auto path = std::filesystem::temp_directory_path() / "orlo-bench-isles-10000.sav";
    sim::Options o;
    o.map = sample / kFolder / kMap;
    o.orders = sample / kFolder / kOrders;
    o.install = sample;
    o.seed = kSeed;
    o.seedGiven = true;
    o.frames = kSavedAt;
    o.hashEvery = kSavedAt;
    o.saves = {{kSavedAt, path}};
    std::ostringstream out, err;
    return sim::Run(o, out, err) == sim::kExitOk ? path : std::filesystem::path();
  }();
  return saved;
}

void RunFromSave(benchmark::State& state, bool computers) {
  const auto& saved = SavedGame();
  if (saved.empty()) {
    state.SkipWithError("no sample set with the isles: build it (ctest) or set ORLO_SAMPLE_DIR");
    return;
  }
  for (auto _ : state) {
    sim::Options o;
    o.map = saved;
    o.orders = SampleDir() / kFolder / kOrders;
    o.install = SampleDir();
    o.frames = kFramesPerRun;
    o.hashEvery = int64_t(1) << 40;
    // Only the frames are timed, not loading the install and the game.
    std::chrono::steady_clock::time_point start;
    double seconds = 0;
    int64_t seen = 0;
    o.onFrame = [&](CGameMap& world, int64_t) {
      if (seen++ == 0) {
        if (!computers)
          for (int clan : {kWest, kEast})
            if (CClan* c = world.GetClan(clan); c && c->controller) c->controller->Params().SetEnabled(0);
        start = std::chrono::steady_clock::now();
      }
      seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::ostringstream out, err;
    if (sim::Run(o, out, err) != sim::kExitOk) {
      state.SkipWithError(err.str().c_str());
      return;
    }
    state.SetIterationTime(seconds);
  }
  state.SetItemsProcessed(state.iterations() * kFramesPerRun);
}

void BM_IslesFramesWithoutComputerClans(benchmark::State& state) { RunFromSave(state, false); }
void BM_IslesFramesFrom10000(benchmark::State& state) { RunFromSave(state, true); }

BENCHMARK(BM_IslesFramesWithoutComputerClans)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IslesFramesFrom10000)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
