// Drawing keeps its state in the surface and the call: two surfaces draw on
// two threads alike, and the ghost draw repeats from its seed.
#include <gtest/gtest.h>

#include <thread>

#include "gfx/Map10.h"
#include "tests/gfx/SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

struct Map : CMap10 {
  Map() {
    SetGridSize(0, 0);
    AllocGrid();
    CreateSurfaces(64, 48);
    zoomLevel = 0;
    SetClipRect(4, 4, 60, 44);
  }
  std::vector<uint16_t> Pixels() const { return {Display().pixels, Display().pixels + 64 * 48}; }
};

std::unique_ptr<CWskImage> Sprite(bool packed) {
  std::vector<uint8_t> ix, op;
  Paint(20, 16, ix, op, [](int x, int y) { return std::pair{(x * 7 + y) % 200, (x + y) % 5 == 0 ? 0 : 8 + x}; });
  return MakePlainImage(20, 16, ix, op, 0, 0, packed);
}

// Lit, faded and clipped draws of a packed and a raw sprite.
void Scene(Map& m, CWskImage* packed, CWskImage* raw) {
  for (int k = 0; k < 30; ++k) {
    m.AttachWskImage(k % 2 ? packed : raw, nullptr);
    m.DrawSpriteLit(-6 + 3 * k % 60, -5 + 2 * k % 40, 10 + k % 22, 31 - k % 9, 0);
  }
}

TEST(DrawState, TwoSurfacesDrawOnTwoThreadsAlike) {
  auto packed = Sprite(true), raw = Sprite(false);
  Map reference;
  Scene(reference, packed.get(), raw.get());
  const std::vector<uint16_t> want = reference.Pixels();
  Map a, b;
  // Each thread loads its own image: the frames' state is the image's.
  auto packed2 = Sprite(true), raw2 = Sprite(false);
  std::thread t([&] {
    for (int round = 0; round < 20; ++round) {
      std::fill_n(b.Display().pixels, 64 * 48, uint16_t(0));
      Scene(b, packed2.get(), raw2.get());
    }
  });
  for (int round = 0; round < 20; ++round) {
    std::fill_n(a.Display().pixels, 64 * 48, uint16_t(0));
    Scene(a, packed.get(), raw.get());
  }
  t.join();
  EXPECT_EQ(a.Pixels(), want);
  EXPECT_EQ(b.Pixels(), want);
}

TEST(DrawState, GhostDrawRepeatsFromItsSeed) {
  std::vector<uint8_t> ix(64, 4), op(64, 12);
  auto image = MakePlainImage(8, 8, ix, op, 0, 0);
  auto draw = [&](uint32_t seed) {
    Map m;
    m.SetDrawSeed(seed);
    m.AttachWskImage(image.get(), nullptr);
    m.DrawSpriteLit(8, 8, 31, 31, 2);
    m.DrawSpriteLit(20, 8, 31, 31, 2);
    return m.Pixels();
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

}  // namespace
