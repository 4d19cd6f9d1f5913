// A sprite draws the same pixels whether its frames are stored packed or
// not: on the background (terrain frames) and lit or faded on the display.
#include <gtest/gtest.h>

#include "gfx/Map10.h"
#include "tests/gfx/SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

// A 64 x 48 surface clipped to its own size. The tests draw the raw and the packed sprite on one
// each and compare the buffers pixel by pixel.
struct Surface : CMap10 {
  explicit Surface(int zoom) {
    CreateSurfaces(64, 48);
    SetClipRect(0, 0, 64, 48);
    zoomLevel = zoom;
  }
  // Both surfaces must have the same size, since the size of this one bounds the walk through both
  // buffers.
  int Differences(const Surface& other, bool background) const {
    const SurfaceRecord& a = background ? Background() : Display();
    const SurfaceRecord& b = background ? other.Background() : other.Display();
    int n = 0;
    for (int i = 0; i < a.width * a.height; ++i) n += a.pixels[i] != b.pixels[i];
    return n;
  }
  // Two empty buffers would also count as equal, so the tests use this to make sure that something
  // was drawn at all.
  int Drawn(bool background) const {
    const SurfaceRecord& a = background ? Background() : Display();
    int n = 0;
    for (int i = 0; i < a.width * a.height; ++i) n += a.pixels[i] != 0;
    return n;
  }
};

std::unique_ptr<CWskImage> Sprite(bool packed) {
  std::vector<uint8_t> ix, op;
  // Opaque, translucent and clear columns over a few colours.
  Paint(24, 16, ix, op, [](int x, int y) { return std::pair{1 + (x * 3 + y) % 7, x < 4 ? 0 : x < 10 ? 16 : 31}; });
  return MakePlainImage(24, 16, ix, op, -12, -8, packed);
}

TEST(PackedFrames, DrawOnTheBackgroundLikeUnpackedOnes) {
  auto raw = Sprite(false), packed = Sprite(true);
  // Inside and cut by the surface's edge.
  const int points[][2] = {{20, 20}, {60, 44}, {-6, 3}};
  for (const auto& p : points) {
    Surface a(0), b(0);
    a.DrawSprite(p[0], p[1], raw.get(), 1);
    b.DrawSprite(p[0], p[1], packed.get(), 1);
    // Without this check the test could compare two unpacked sprites and pass without touching the
    // packed path.
    ASSERT_NE(b.Sprite().packing, 0);
    EXPECT_GT(a.Drawn(true), 0) << p[0] << "," << p[1];
    EXPECT_EQ(a.Differences(b, true), 0) << p[0] << "," << p[1];
  }
}

TEST(PackedFrames, LitAndFadedDrawsMatchUnpackedOnes) {
  auto raw = Sprite(false), packed = Sprite(true);
  struct Case {
    int light, fade, zoom;
  };
  // The cases take light and fade alone, then together, then both at the smaller zoom levels,
  // where another plane size is drawn. Each case gets new surfaces, so nothing from the last one
  // remains.
  const Case cases[] = {{31, 31, 0}, {20, 31, 0}, {31, 16, 0}, {15, 16, 0}, {31, 8, 1}, {25, 12, 2}};
  for (const Case& c : cases) {
    Surface a(c.zoom), b(c.zoom);
    a.AttachWskImage(raw.get(), nullptr);
    b.AttachWskImage(packed.get(), nullptr);
    ASSERT_NE(b.Sprite().packing, 0);
    a.DrawSpriteLit(20, 20, c.light, c.fade, 0);
    b.DrawSpriteLit(20, 20, c.light, c.fade, 0);
    EXPECT_GT(a.Drawn(false), 0);
    EXPECT_EQ(a.Differences(b, false), 0) << "light " << c.light << " fade " << c.fade << " zoom " << c.zoom;
  }
}

}  // namespace
