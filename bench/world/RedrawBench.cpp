// A full redraw of a 640 x 480 view (tiles, objects, fog) per zoom level,
// against a memcpy of the frame's bytes (the baseline of the ratio; compare
// the bytes-per-second columns).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr size_t kFrameBytes = size_t(kWidth) * kHeight * 2;

// Heath with sand and sea, scattered trees and a crowd of units, seen by
// the first clan: made once for the run.
struct Scene {
  Scene() {
    world = std::make_unique<CGameMap>(128, 128, 0, nullptr, nullptr);
    std::vector<std::string> rows(32, std::string(32, '.'));
    for (int i = 0; i < 32; ++i) {
      rows[size_t(i)][0] = rows[size_t(i)][31] = '~';
      rows[0][size_t(i)] = rows[31][size_t(i)] = '~';
      rows[size_t(i)][1] = 's';
    }
    testsupport::PaintTerrainPicture(*world, rows);
    CWorldBuilder builder(*world);
    for (int k = 0; k < 120; ++k) {
      const int x = 16 + (k * 37) % 96, y = 16 + (k * 53) % 96;
      builder.Place(k % 3 ? testsupport::WorldInstall::kSmallCreature : testsupport::WorldInstall::kTree, x, y,
                    k % 3 ? 1 + k % 8 : 153, k % 3 ? 0 : CWorldBuilder::kWorldClan);
    }
    world->SetLocalPlayerClan(0);
    world->RevealForClan(0);
  }
  testsupport::WorldInstall install;
  std::unique_ptr<CGameMap> world;
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_FullRedraw(benchmark::State& state) {
  CGameMap& world = *TheScene().world;
  const int zoom = int(state.range(0));
  world.zoomLevel = zoom;
  world.ReloadOverlays(zoom);
  world.LoadBorderSprites(zoom);
  world.LoadFogSprite();
  world.CreateSurfaces(kWidth, kHeight);
  world.SetClipRect(0, 0, kWidth, kHeight);
  world.CentreViewOn(64, 64);
  for (auto _ : state) {
    world.DrawViewFrame();
    benchmark::DoNotOptimize(world.Display().pixels);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kFrameBytes));
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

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
