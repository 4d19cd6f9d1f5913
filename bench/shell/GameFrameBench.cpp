// One game frame of the sample map at 800 x 600 (the tick's frame: world
// steps, redraw, presentation), against a memcpy of the frame's bytes (the
// baseline of the ratio; compare the bytes-per-second columns). Run with
// ORLO_SAMPLE_DIR naming a built sample set.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "shell/GameWnd.h"
#include "tests/shell/ShellHarness.h"

namespace {

constexpr int kWidth = 800, kHeight = 600;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 2;

void BM_GameFrame(benchmark::State& state) {
  if (!std::getenv("ORLO_SAMPLE_DIR")) {
    state.SkipWithError("ORLO_SAMPLE_DIR does not name the sample set");
    return;
  }
  shelltest::HarnessOptions options;
  options.resolution = 1;
  shelltest::ShellHarness h(options);
  if (!h.Start() || !h.PumpUntil([&] { return h.World() != nullptr; }, 50)) {
    state.SkipWithError("the sample map does not start");
    return;
  }
  h.Pump(5);
  CGameState* game = h.State();
  for (auto _ : state) {
    // A millisecond on: the frame is due (GameSpeed 255).
    h.Clock().Advance(1);
    CGameWnd::GameTick(game);
    benchmark::DoNotOptimize(game->frameCounter);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_GameFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyFrame(benchmark::State& state) {
  std::vector<uint8_t> a(kFrameBytes, 7), b(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
