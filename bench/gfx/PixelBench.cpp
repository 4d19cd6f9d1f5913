// Sprite blitters and expanders, in pixels per second, each beside a plain
// memcpy of the same bytes (compare the items-per-second columns).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "gfx/Packing.h"
#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "gfx/RleEncoder.h"

namespace {

// Times sprite routines on 256 x 256 pictures and reports pixels and bytes handled per second. The
// blits and the RLE unpacker share one fixture, built on first use, which also sets the 16-bit
// pixel format. The blits go through a common loop that calls the routine, forces its writes to
// count as used, and then scales the iteration count by the pixels drawn. The unpackers write to
// buffers of their own and count one byte per pixel, where the blits count two, so each group has
// its own memcpy baseline.
constexpr int kW = 256, kH = 256;

struct Fixture {
  // Twice the picture's pixel count, because the memcpy loop starts its rows 512 elements apart
  // and fills 256 of them: row 255 starts at element 130,560 and ends at 130,816, inside the
  // 131,072 held.
  std::vector<uint16_t> target = std::vector<uint16_t>(size_t(kW) * kH * 2);
  std::vector<uint16_t> src16 = std::vector<uint16_t>(size_t(kW) * kH);
  std::vector<uint8_t> src8 = std::vector<uint8_t>(size_t(kW) * kH);
  uint16_t colours[256];
  std::vector<uint8_t> plane[3];
  Fixture() {
    // Set before any plane is encoded or blit is run, since every user of the fixture goes through
    // this constructor first.
    PixelFormat_SetDepth(16);
    PixelFormat_Apply();
    // The fixed seed gives the same pixels in every run, which keeps timings comparable.
    std::mt19937 rng(1);
    for (auto& p : src16) p = uint16_t(rng());
    for (auto& p : src8) p = uint8_t(rng());
    for (auto& c : colours) c = uint16_t(rng());
    // A sprite-like plane: an opaque disc with a soft edge and a shadow.
    for (int s = 0; s < 3; ++s) {
      // Sides halve with each step: 256, 128, 64. Plane 1 is the one that fits the half-size blit.
      const int w = kW >> s, h = kH >> s;
      std::vector<uint8_t> levels(size_t(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Both axes are scaled to -1..1 and r is the squared distance from the centre. At s = 0,
          // pixel (240, 128) has dx = 112 / 128 = 0.875, so r is about 0.77 and the level is 16;
          // pixel (0, 128) has r = 1 and gets 0.
          const double dx = (x - w / 2.0) / (w / 2.0), dy = (y - h / 2.0) / (h / 2.0);
          const double r = dx * dx + dy * dy;
          levels[size_t(y) * w + x] = r < 0.7 ? 31 : r < 0.8 ? 16 : r < 0.9 ? 255 : 0;
        }
      std::vector<uint8_t> scratch(2 * levels.size());
      CRleEncoder enc;
      auto block = enc.Encode(scratch.data(), levels.data(), levels.size(), size_t(w));
      // The encoded block is freed at the end of this pass, so its bytes are copied out, with the
      // length taken from the same encoder.
      plane[s].assign(block.get(), block.get() + enc.GetLength());
    }
  }
};

Fixture& F() {
  static Fixture f;
  return f;
}

void BM_Memcpy(benchmark::State& state) {
  Fixture& f = F();
  for (auto _ : state) {
    for (int y = 0; y < kH; ++y) std::memcpy(&f.target[size_t(y) * kW * 2], &f.src16[size_t(y) * kW], kW * 2);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  state.SetBytesProcessed(state.iterations() * kW * kH * 2);
}
BENCHMARK(BM_Memcpy);

// drawnPixels must be the pixels one call of fn really draws, not the size of the source, or the
// rates cannot be compared with the memcpy.
template <typename Fn>
void Run(benchmark::State& state, int drawnPixels, Fn fn) {
  for (auto _ : state) {
    fn();
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * drawnPixels);
  state.SetBytesProcessed(state.iterations() * drawnPixels * 2);
}

void BM_Blit16(benchmark::State& state) {
  Fixture& f = F();
  Run(state, kW * kH, [&] { Gfx_Blit16(0, 0, kW, kH, kW * 2, f.target.data(), f.src16.data()); });
}
BENCHMARK(BM_Blit16);

void BM_Blit16Plane(benchmark::State& state) {
  Fixture& f = F();
  Run(state, kW * kH,
      [&] { Gfx_Blit16Plane(0, 0, kW, kH, kW * 2, f.target.data(), f.src16.data(), f.plane[0].data()); });
}
BENCHMARK(BM_Blit16Plane);

void BM_Blit8(benchmark::State& state) {
  Fixture& f = F();
  Run(state, kW * kH, [&] { Gfx_Blit8(0, 0, kW, kH, kW * 2, f.target.data(), f.src8.data(), f.colours); });
}
BENCHMARK(BM_Blit8);

void BM_Blit8Plane(benchmark::State& state) {
  Fixture& f = F();
  Run(state, kW * kH,
      [&] { Gfx_Blit8Plane(0, 0, kW, kH, kW * 2, f.target.data(), f.src8.data(), f.colours, f.plane[0].data()); });
}
BENCHMARK(BM_Blit8Plane);

void BM_Blit8PlaneClip(benchmark::State& state) {
  Fixture& f = F();
  // The clip takes 20 pixels off each side, leaving 216 x 216 = 46,656 drawn pixels.
  Run(state, (kW - 40) * (kH - 40), [&] {
    Gfx_Blit8PlaneClip(0, 0, kW, kH, kW * 2, f.target.data(), f.src8.data(), f.colours, f.plane[0].data(),
                       {20, 20, 20, 20});
  });
}
BENCHMARK(BM_Blit8PlaneClip);

void BM_Blit8PlaneHalf(benchmark::State& state) {
  Fixture& f = F();
  // The full source size is passed, but only 128 x 128 = 16,384 pixels are counted as drawn.
  Run(state, (kW / 2) * (kH / 2),
      [&] { Gfx_Blit8PlaneHalf(0, 0, kW, kH, kW * 2, f.target.data(), f.src8.data(), f.colours, f.plane[1].data()); });
}
BENCHMARK(BM_Blit8PlaneHalf);

void BM_Blit8Mirror(benchmark::State& state) {
  Fixture& f = F();
  Run(state, kW * kH, [&] { Gfx_Blit8Mirror(0, 0, kW, kH, kW * 2, f.target.data(), f.src8.data(), f.colours); });
}
BENCHMARK(BM_Blit8Mirror);

void BM_UnpackRle(benchmark::State& state) {
  Fixture& f = F();
  std::vector<uint8_t> out(size_t(kW) * kH);
  for (auto _ : state) {
    Gfx_UnpackRle(f.plane[0].data(), out.data(), kW * kH);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kW * kH);
  state.SetBytesProcessed(state.iterations() * kW * kH);
}
BENCHMARK(BM_UnpackRle);

void BM_UnpackLz(benchmark::State& state) {
  // Sprite-like bytes: runs and repeats with some noise.
  std::vector<uint8_t> pixels(size_t(kW) * kH);
  std::mt19937 rng(5);
  // Runs of seven equal bytes step through 0 to 10, and about one byte in eight gets up to 39
  // added: k = 20 gives 20 / 7 = 2 before noise.
  for (size_t k = 0; k < pixels.size(); ++k) pixels[k] = uint8_t((k / 7) % 11 + (rng() % 8 == 0 ? rng() % 40 : 0));
  const std::vector<uint8_t> packed = Gfx_PackLzToVector(pixels.data(), pixels.size());
  std::vector<uint8_t> out(pixels.size() + 16);
  for (auto _ : state) {
    benchmark::DoNotOptimize(Gfx_UnpackLz(packed.data(), out.data(), int(packed.size())));
    benchmark::ClobberMemory();
  }
  // The rate counts unpacked bytes, not packed ones, to match the byte memcpy.
  state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
  state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_UnpackLz);

void BM_MemcpyBytes(benchmark::State& state) {
  std::vector<uint8_t> a(size_t(kW) * kH, 1), b(size_t(kW) * kH);
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(a.size()));
  state.SetBytesProcessed(state.iterations() * int64_t(a.size()));
}
BENCHMARK(BM_MemcpyBytes);

}  // namespace
