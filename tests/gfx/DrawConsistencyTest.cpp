// A sprite draws alike whatever path it takes: at every zoom level, near a
// clip edge, through the library or the surface's blitters, lit or special.
#include <gtest/gtest.h>

#include "gfx/Map10.h"
#include "gfx/PixelRoutines.h"
#include "gfxdrv/Rle116Format.h"
#include "tests/gfx/SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

struct Map : CMap10 {
  Map(int w, int h) {
    SetGridSize(0, 0);
    AllocGrid();
    CreateSurfaces(w, h);
    zoomLevel = 0;
  }
  uint16_t At(int x, int y) const { return Display().pixels[size_t(y) * Display().width + x]; }
  void Fill(uint16_t p) { std::fill_n(Display().pixels, size_t(Display().width) * Display().height, p); }
  // Pixels that differ from p, and the rectangle that holds them.
  int CountOther(uint16_t p, int* right = nullptr, int* bottom = nullptr) const {
    int n = 0;
    for (int y = 0; y < Display().height; ++y)
      for (int x = 0; x < Display().width; ++x)
        if (At(x, y) != p) {
          ++n;
          if (right) *right = std::max(*right, x + 1);
          if (bottom) *bottom = std::max(*bottom, y + 1);
        }
    return n;
  }
};

TEST(DrawConsistency, InterlacedSpriteMatchesItsHeaderAtEveryZoom) {
  BindSpriteLibrary();
  // 20 x 12, the 96 pixels of its left 8 columns opaque white.
  std::vector<uint8_t> ix, op;
  Paint(20, 12, ix, op, [](int x, int) { return std::pair{4, x < 8 ? 31 : 0}; });
  const struct { int zoom, width, height, drawn; } cases[] = {{0, 20, 12, 96}, {1, 10, 6, 24}, {2, 5, 3, 6}};
  for (const auto& c : cases) {
    auto image = MakePlainImage(20, 12, ix, op, 0, 0);
    Map m(32, 32);
    m.zoomLevel = c.zoom;
    m.AttachWskImage(image.get(), nullptr);
    ASSERT_EQ(m.RLEInterlace(), 0) << c.zoom;
    m.SetupSprite();  // the converted picture becomes the sprite to draw
    const uint8_t* data = m.GetIndexPixels();
    EXPECT_EQ(rle116::Get16(data), c.width) << c.zoom;
    EXPECT_EQ(rle116::Get16(data + 2), c.height) << c.zoom;
    EXPECT_TRUE(Rle116_Validate(data, size_t(m.Sprite().dataSize))) << c.zoom;
    m.SetClipRect(0, 0, 31, 31);
    EXPECT_EQ(m.PutImageCarado(0, 0, 1, 31, 0), 0) << c.zoom;
    int right = 0, bottom = 0;
    EXPECT_EQ(m.CountOther(0, &right, &bottom), c.drawn) << c.zoom;
    EXPECT_LE(right, c.width) << c.zoom;
    EXPECT_LE(bottom, c.height) << c.zoom;
  }
}

TEST(DrawConsistency, ASpriteWhoseRowsOutgrowItsHeaderIsNotHandedToTheLibrary) {
  BindSpriteLibrary();
  std::vector<uint8_t> ix(64, 4), op(64, 31);
  const auto palette = TestPalette();
  // Rows of 8 pixels under a header that says 4 x 4.
  std::vector<uint8_t> bad = Rle116_Encode(ix.data(), op.data(), 8, 8, palette.data(), 4, 4);
  uint16_t colours[256] = {};
  colours[4] = 0xFFFF;
  Map m(16, 16);
  m.SetSpriteData(bad.data(), 4, 4, 8, int(bad.size()), 0, nullptr, 0, 116, palette.data(), colours);
  m.SetClipRect(0, 0, 15, 15);
  EXPECT_EQ(m.PutImageCarado(0, 0, 1, 31, 0), kSprDrawFailed);
  EXPECT_EQ(m.CountOther(0), 0);
}

TEST(DrawConsistency, ReducedPlaneSpriteNearTheClipEdgeIsDrawn) {
  // 64 x 64 16-bit sprite at (10, 10): its reduced picture is drawn whole
  // when it lies inside the clip rectangle, and cut at the clip edge.
  std::vector<uint16_t> pixels(64 * 64, 0x07E0);
  const struct {
    int zoom, clipRight, drawn, right;
  } cases[] = {{2, 49, 16 * 16, 26}, {1, 49, 32 * 32, 42}, {2, 20, 10 * 16, 20}, {1, 30, 20 * 32, 30}};
  for (const auto& c : cases) {
    const int d = 64 >> c.zoom;
    std::vector<uint8_t> plane;
    for (int j = 0; j < d; ++j) plane.insert(plane.end(), {uint8_t(d), 31});
    Map m(100, 100);
    m.zoomLevel = c.zoom;
    m.SetClipRect(0, 0, c.clipRight, 99);
    m.Blit16(10, 10, 64, 64, m.Display().pixels, 100, pixels.data(), plane.data());
    int right = 0, bottom = 0;
    EXPECT_EQ(m.CountOther(0, &right, &bottom), c.drawn) << c.zoom << " " << c.clipRight;
    EXPECT_EQ(right, c.right) << c.zoom << " " << c.clipRight;
    EXPECT_EQ(bottom, 10 + d) << c.zoom << " " << c.clipRight;
  }
}

TEST(DrawConsistency, LibraryAndBlitterDrawATranslucentPixelAlike) {
  for (int depth : {16, 15}) {
    FormatScope format(depth);
    BindSpriteLibrary();
    std::vector<uint8_t> ix, op;
    Paint(16, 8, ix, op, [](int x, int y) { return std::pair{(x * 37 + y * 11) % 256, 1 + (x + 16 * y) % 31}; });
    auto plain = MakePlainImage(16, 8, ix, op, 0, 0);
    auto library = MakeInterlacedImage(16, 8, ix, op, 0, 0);
    Map a(16, 8), b(16, 8);
    for (Map* m : {&a, &b})
      for (int i = 0; i < 128; ++i) m->Display().pixels[i] = uint16_t(i * 2654435761u >> 7) & g_PixelFormat.white;
    a.AttachWskImage(plain.get(), nullptr);
    b.AttachWskImage(library.get(), nullptr);
    for (Map* m : {&a, &b}) m->SetClipRect(0, 0, 16, 8);
    a.DrawSprite(0, 0);
    b.DrawSprite(0, 0);
    for (int i = 0; i < 128; ++i) ASSERT_EQ(a.Display().pixels[i], b.Display().pixels[i]) << depth << " pixel " << i;
  }
  // White over white at level 16 stays white on both paths.
  BindSpriteLibrary();
  std::vector<uint8_t> ix(4, 4), op(4, 16);
  auto plain = MakePlainImage(2, 2, ix, op, 0, 0);
  auto library = MakeInterlacedImage(2, 2, ix, op, 0, 0);
  for (CWskImage* image : {plain.get(), library.get()}) {
    Map m(4, 4);
    m.Fill(0xFFFF);
    m.AttachWskImage(image, nullptr);
    m.SetClipRect(0, 0, 4, 4);
    m.DrawSprite(0, 0);
    EXPECT_EQ(m.At(1, 1), 0xFFFF);
  }
}

TEST(DrawConsistency, SpecialDrawsApplyWithoutAPlane) {
  const auto palette = TestPalette();
  uint16_t colours[256];
  Color_ConvertPalette16(palette.data(), colours, 256);
  std::vector<uint8_t> pixels = {0, 1, 4, 0};  // black, red, white, black
  struct Case {
    int mode;
    uint16_t at0, at1;  // pixel 0 (index 0) and pixel 1 (index 1, red 255)
  };
  const Case cases[] = {
      {1, 0x1515, colours[1]},                                            // one tone: colour 0 dark grey
      {2, Color_MakePixel16(16, 16, 16), Color_MakePixel16(16, 16, 16)},  // ghost: flat grey
      {3, Color_MakePixel16(0, 0, 0), Color_MakePixel16(100, 100, 100)},  // statue: greys by red
  };
  for (const Case& c : cases) {
    Map m(4, 4);
    m.SetClipRect(0, 0, 4, 4);
    m.SetSpriteData(pixels.data(), 2, 2, 8, 4, 0, nullptr, 0, 0, palette.data(), colours);
    m.DrawSpriteLit(0, 0, 31, 31, c.mode);
    EXPECT_EQ(m.At(0, 0), c.at0) << c.mode;
    if (c.mode != 3) {
      EXPECT_EQ(m.At(1, 0), c.at1) << c.mode;
    }
  }
}

TEST(DrawConsistency, LightLevelsSixteenAndSeventeen) {
  for (int depth : {16, 15}) {
    FormatScope format(depth);
    std::vector<uint8_t> ix(4, 4), op(4, 31);  // white, opaque
    auto image = MakePlainImage(2, 2, ix, op, 0, 0);
    const uint16_t white = g_PixelFormat.white;
    // 16: the table is halved and the plane scaled to 15; 17: lit at level 16,
    // plane 16. Over black only the colour shows.
    const uint16_t half = depth == 16 ? 0x7BEF : 0x3DEF;
    const uint16_t lit16 = depth == 16 ? 0x8410 : 0x4210;
    for (auto [light, want] : {std::pair{16, half}, std::pair{17, lit16}, std::pair{31, white}}) {
      Map m(4, 4);
      m.SetClipRect(0, 0, 4, 4);
      m.AttachWskImage(image.get(), nullptr);
      m.DrawSpriteLit(1, 1, light, 31, 0);
      EXPECT_EQ(m.At(1, 1), want) << depth << " light " << light;
      EXPECT_EQ(m.At(2, 2), want) << depth << " light " << light;
      EXPECT_EQ(m.At(0, 0), 0);
    }
  }
}

}  // namespace
