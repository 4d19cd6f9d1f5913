// Composing and presenting a full 800 x 600 frame, against a plain copy of
// the same bytes (the baseline of the ratio).

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/video/HeadlessVideo.h"
#include "platform/window/WindowSystem.h"

namespace {

using namespace platform;

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr size_t kBytes = static_cast<size_t>(kWidth) * kHeight * 2;

void BM_PlainCopyOfAFrame(benchmark::State& state) {
  std::vector<uint16_t> from(kWidth * kHeight, 0x1234), to(kWidth * kHeight);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kBytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}
BENCHMARK(BM_PlainCopyOfAFrame);

// The game's frame: the map's back buffer copied into the main window, that
// window composed onto the screen, the screen presented.
void ComposeFrame(benchmark::State& state, bool withDialogs) {
  WindowSystem system(
      std::make_unique<HeadlessVideo>(std::vector<DisplayMode>{Mode565(kWidth, kHeight)}, Mode565(kWidth, kHeight)));
  Window main, panel, dialog;
  main.Create(nullptr, {0, 0, kWidth, kHeight}, ws::kPopup | ws::kVisible);
  if (withDialogs) {
    panel.Create(&main, {0, 0, 160, kHeight}, ws::kChild | ws::kVisible);
    dialog.Create(nullptr, {200, 150, 600, 450}, ws::kPopup | ws::kVisible | ws::kTopMost);
  }
  auto backBuffer = Bitmap16::Create(kWidth, kHeight, PixelFormat::Rgb565);
  uint16_t value = 0;
  for (auto _ : state) {
    backBuffer->Row(0)[0] = ++value;
    main.GetCanvas().CopyFrom({0, 0}, backBuffer->View(), {0, 0, kWidth, kHeight});
    system.Present();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBytes);
}

void BM_ComposeAndPresentFullFrame(benchmark::State& state) { ComposeFrame(state, false); }
BENCHMARK(BM_ComposeAndPresentFullFrame);

void BM_ComposeAndPresentFullFrameUnderPanelAndDialog(benchmark::State& state) { ComposeFrame(state, true); }
BENCHMARK(BM_ComposeAndPresentFullFrameUnderPanelAndDialog);

// A control redrawing its small rectangle: what dirty rectangles save.
void BM_ComposeAndPresentSmallChange(benchmark::State& state) {
  WindowSystem system(
      std::make_unique<HeadlessVideo>(std::vector<DisplayMode>{Mode565(kWidth, kHeight)}, Mode565(kWidth, kHeight)));
  Window main;
  main.Create(nullptr, {0, 0, kWidth, kHeight}, ws::kPopup | ws::kVisible);
  system.Present();
  ColorRef c = 0;
  for (auto _ : state) {
    main.GetCanvas().Fill({100, 100, 164, 132}, ++c);
    system.Present();
  }
}
BENCHMARK(BM_ComposeAndPresentSmallChange);

}  // namespace
