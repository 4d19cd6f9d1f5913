// A 640 x 480 screen filled with sprites at each zoom level: interlaced RLE
// sprites through our sprite-blitter library and plain sprites through the
// surface's blits, each beside a memcpy of the screen's bytes (compare the
// bytes-per-second columns).
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "gfx/Map10.h"
#include "gfx/PixelFormat.h"
#include "gfx/Rle116.h"
#include "gfx/SpriteLib.h"
#include "gfx/WskWriter.h"

namespace {

// Covers a 640 x 480 surface with a grid of sprites and times the whole screen at zoom levels 0 to
// 2. One static object holds the sprite images and another the surface, and both outlive every
// benchmark. The images are asked for first, so the pixel depth is set and the sprite library
// started before the surface is created. One fill routine then serves both kinds of sprite and
// differs only in the draw call.
constexpr int kScreenW = 640, kScreenH = 480;

// A sprite of one tile's size at a zoom level: a diamond-ish figure with
// opaque, translucent and clear parts.
struct Sprites {
  std::unique_ptr<CWskImage> interlaced[3];
  std::unique_ptr<CWskImage> plain;
  Sprites() {
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
    std::vector<uint8_t> palette(768);
    for (int i = 0; i < 768; ++i) palette[i] = uint8_t(i * 5);
    for (int z = 0; z < 3; ++z) {
      const int w = 48 >> z, h = 48 >> z;
      std::vector<uint8_t> ix(size_t(w) * h), op(size_t(w) * h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // A diamond distance from the centre, in half pixels. With w = h = 48 the limits are 24
          // and 36: pixel (24, 24) has d = 0 and gets 31, (24, 10) has d = 28 and gets 16, and the
          // corner has d = 96 and stays 0.
          const int d = std::abs(2 * x - w) + std::abs(2 * y - h);
          ix[size_t(y) * w + x] = uint8_t(x * 7 + y);
          op[size_t(y) * w + x] = d < w / 2 ? 31 : d < w * 3 / 4 ? 16 : 0;
        }
      WskFileData file;
      file.palette = palette;
      file.storageType = 4;
      WskFrameData f;
      f.width = w;
      f.height = h;
      f.picture = Rle116_Encode(ix.data(), op.data(), w, h, palette.data(), w, h);
      file.frames.push_back(f);
      interlaced[z] = std::make_unique<CWskImage>();
      interlaced[z]->LoadFromMemory(Wsk_Write(file));
      // A single 48 x 48 plain image serves all zoom levels, while the interlaced sprites are made
      // once per size.
      if (z == 0) {
        WskFileData p;
        p.palette = palette;
        p.frames.push_back(Wsk_MakeFrame8(w, h, ix, op, 0, 0, false));
        plain = std::make_unique<CWskImage>();
        plain->LoadFromMemory(Wsk_Write(p));
      }
    }
  }
};

Sprites& Shared() {
  static Sprites s;
  return s;
}

CMap10& Screen() {
  static CMap10* m = [] {
    auto* s = new CMap10();
    s->CreateSurfaces(kScreenW, kScreenH);
    s->clipLeft = s->clipTop = 0;
    // The right and bottom clip edges are inclusive, hence 639 and 479.
    s->clipRight = kScreenW - 1;
    s->clipBottom = kScreenH - 1;
    return s;
  }();
  return *m;
}

// The image is passed as a bare pointer and stays owned by the static sprite set.
void FillScreen(benchmark::State& state, CWskImage* image, int zoom, bool library) {
  CMap10& m = Screen();
  m.zoomLevel = zoom;
  m.AttachWskImage(image, nullptr);
  // Steps are 48, 24 and 12 pixels, so a screen takes 14 x 10 = 140, 27 x 20 = 540 or 54 x 40 =
  // 2,160 draws. The last column starts at 624, 624 or 636 and runs past the right edge, which
  // leaves it to the clip rectangle.
  const int step = 48 >> zoom;
  for (auto _ : state) {
    for (int y = 0; y < kScreenH; y += step)
      for (int x = 0; x < kScreenW; x += step) {
        if (library)
          m.PutImageCarado(x, y, 1, 31, 0);
        else
          m.DrawSprite(x, y);
      }
    benchmark::DoNotOptimize(m.Display().pixels);
  }
  // Counts the screen once per pass, 614,400 bytes, leaving out the overhang.
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenW * kScreenH * 2);
}

void BM_InterlacedScreen(benchmark::State& state) {
  const int z = int(state.range(0));
  FillScreen(state, Shared().interlaced[z].get(), z, true);
}
BENCHMARK(BM_InterlacedScreen)->Arg(0)->Arg(1)->Arg(2);

void BM_PlainScreen(benchmark::State& state) { FillScreen(state, Shared().plain.get(), int(state.range(0)), false); }
BENCHMARK(BM_PlainScreen)->Arg(0)->Arg(1)->Arg(2);

// Baseline: the screen's bytes copied once.
void BM_MemcpyScreen(benchmark::State& state) {
  std::vector<uint16_t> a(size_t(kScreenW) * kScreenH, 1), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * 2);
    benchmark::DoNotOptimize(b.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * kScreenW * kScreenH * 2);
}
BENCHMARK(BM_MemcpyScreen);

}  // namespace
