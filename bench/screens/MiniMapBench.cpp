// The minimap's drawing of one frame (restore the explored picture, 200
// objects, the view frame) against a plain copy of the same picture.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "screens/MiniMapWnd.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {

// Times one minimap frame with 200 objects on a 1024 x 1024 world, beside a memcpy of 131,072
// bytes. The terrain is saved once before the loop; each pass restores it, which wipes the last
// pass's marks, then draws the objects and the view frame on top.
constexpr int kObjects = 200;

void BM_MiniMapFrame(benchmark::State& state) {
  CGameMap world(1024, 1024, 0, nullptr, nullptr);
  CMiniMapWnd minimap(nullptr, &world);
  if (!minimap.MakeImage()) {
    state.SkipWithError("no minimap picture");
    return;
  }
  minimap.SaveTerrain();
  std::vector<std::unique_ptr<CGameObject>> objects;
  for (int i = 0; i < kObjects; ++i) {
    auto o = std::make_unique<CGameObject>();
    // Every fifth object, 40 in all, gets type 106.
    o->type = int16_t(i % 5 == 0 ? 106 : 1);
    // Multiplying by an odd number modulo 1024 keeps all 200 values distinct and inside the world:
    // i = 11 gives 1,067 - 1,024 = 43.
    o->x = int16_t((i * 97) % 1024);
    o->y = int16_t((i * 61) % 1024);
    objects.push_back(std::move(o));
  }
  for (auto _ : state) {
    minimap.RestoreTerrain();
    for (int i = 0; i < kObjects; ++i) minimap.DrawObject(objects[size_t(i)].get(), i % 8);
    minimap.DrawViewFrame(500, 300, 700, 500, 500, 700, 300, 500);
    benchmark::DoNotOptimize(minimap.DisplayedView().pixels);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * minimap.ImageWidth() * minimap.ImageHeight() * 2);
}
BENCHMARK(BM_MiniMapFrame)->Unit(benchmark::kMicrosecond);

void BM_MemcpyMiniMapImage(benchmark::State& state) {
  const size_t bytes = size_t(256) * 256 * 2;
  std::vector<uint8_t> a(bytes, 7), b(bytes);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}
BENCHMARK(BM_MemcpyMiniMapImage)->Unit(benchmark::kMicrosecond);

}  // namespace
