// Lit, faded and special draws, library draws, and golden pictures of a map
// surface at each zoom level and display format.
#include <gtest/gtest.h>

#include "gfx/Map10.h"
#include "gfx/Packing.h"
#include "gfx/PixelRoutines.h"
#include "tests/gfx/SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

struct Map : CMap10 {
  explicit Map(int w, int h) {
    SetGridSize(0, 0);
    AllocGrid();
    CreateSurfaces(w, h);
    zoomLevel = 0;
  }
  uint16_t At(int x, int y) const { return Display().pixels[size_t(y) * Display().width + x]; }
  int CountNonZero() const {
    int n = 0;
    for (int i = 0; i < Display().width * Display().height; ++i) n += Display().pixels[i] != 0;
    return n;
  }
};

std::unique_ptr<CWskImage> Square(int size, int index, int level, bool interlaced) {
  std::vector<uint8_t> ix, op;
  Paint(size, size, ix, op, [&](int, int) { return std::pair{index, level}; });
  return interlaced ? MakeInterlacedImage(size, size, ix, op, 0, 0) : MakePlainImage(size, size, ix, op, 0, 0);
}

TEST(SpriteDraw, LibraryLevelsAndTypes) {
  BindSpriteLibrary();
  auto image = Square(4, 4, 31, true);
  const uint16_t white = 0xFFFF;
  struct Case {
    int level, type;
    bool drawn;
    bool full;
  };
  for (const Case& c : {Case{9, 0, false, false}, Case{15, 0, true, false}, Case{25, 0, true, true},
                        Case{25, 2, true, false}, Case{25, 3, true, false}, Case{25, 1, false, false}}) {
    Map m(16, 16);
    m.AttachWskImage(image.get(), nullptr);
    m.SetClipRect(0, 0, 15, 15);
    m.PutImageCarado(2, 2, 1, c.level, c.type);
    const uint16_t p = m.At(3, 3);
    EXPECT_EQ(p != 0, c.drawn) << c.level << "/" << c.type;
    EXPECT_EQ(p == white, c.full) << c.level << "/" << c.type;
    EXPECT_EQ(m.At(1, 1), 0);
  }
  // DrawSpriteLit sends a library sprite the light as level and the mode as type.
  Map m(16, 16);
  m.AttachWskImage(image.get(), nullptr);
  m.DrawSpriteLit(0, 0, 9, 31, 0);
  EXPECT_EQ(m.CountNonZero(), 0);
  m.DrawSpriteLit(0, 0, 31, 31, 0);
  EXPECT_EQ(m.CountNonZero(), 16);
}

TEST(SpriteDraw, ALibrarySpriteWithoutIndexDataIsAnError) {
  BindSpriteLibrary();
  Map m(16, 16);
  std::vector<uint16_t> pixels(16, 0xFFFF);
  m.SetSpriteData(reinterpret_cast<uint8_t*>(pixels.data()), 4, 4, 16, 32, 0, nullptr, 0, 116, nullptr, nullptr);
  EXPECT_EQ(m.PutImageCarado(2, 2, 1, 31, 0), kSprDrawFailed);
  EXPECT_EQ(m.CountNonZero(), 0);
}

TEST(SpriteDraw, GreyTableFromTheRedComponent) {
  BindSpriteLibrary();
  std::vector<uint8_t> ix(1, 1), op(1, 31);
  auto image = MakeInterlacedImage(1, 1, ix, op, 0, 0);
  Map m(4, 4);
  m.AttachWskImage(image.get(), nullptr);
  m.PutImageCarado(0, 0, 1, 31, 3);  // entry 1 is pure red: grey 248
  EXPECT_EQ(m.At(0, 0), Color_MakePixel16(248, 248, 248));
}

TEST(SpriteDraw, LightAndFadeOfPlainSprites) {
  auto image = Square(2, 4, 31, false);  // white, opaque
  Map lit(4, 4), halved(4, 4), faded(4, 4), plain(4, 4), packedFade(4, 4);
  for (Map* m : {&lit, &halved, &faded, &plain}) m->AttachWskImage(image.get(), nullptr);
  plain.DrawSpriteLit(0, 0, 31, 31, 0);
  EXPECT_EQ(plain.At(0, 0), 0xFFFF);
  halved.DrawSpriteLit(0, 0, 16, 31, 0);  // halving table, plane 31 * 16 >> 5 = 15
  lit.DrawSpriteLit(0, 0, 17, 31, 0);     // lighting with factor 16
  EXPECT_NE(halved.At(0, 0), 0);
  EXPECT_NE(halved.At(0, 0), 0xFFFF);
  EXPECT_NE(lit.At(0, 0), 0xFFFF);
  // Fade 16: own colours, opacity halved (a blend over black).
  faded.DrawSpriteLit(0, 0, 31, 16, 0);
  const uint16_t expect = Gfx_BlendPixel(0xFFFF, 0, 15);
  EXPECT_EQ(faded.At(0, 0), expect);
  // A packed sprite goes through the shared decode buffer and fades as an
  // unpacked one does: a faded sprite looks the same either way.
  std::vector<uint8_t> ix(4, 4), op(4, 31);
  auto packed = MakePlainImage(2, 2, ix, op, 0, 0, true);
  auto unpacked = MakePlainImage(2, 2, ix, op, 0, 0, false);
  Map unpackedFade(4, 4);
  packedFade.AttachWskImage(packed.get(), nullptr);
  unpackedFade.AttachWskImage(unpacked.get(), nullptr);
  for (int fade : {10, 16, 30}) {
    packedFade.DrawSpriteLit(0, 0, 31, fade, 0);
    unpackedFade.DrawSpriteLit(0, 0, 31, fade, 0);
    EXPECT_NE(packedFade.At(1, 1), 0);
    EXPECT_EQ(packedFade.At(1, 1), unpackedFade.At(1, 1)) << "fade " << fade;
  }
}

TEST(SpriteDraw, PackedSpritesLargerThanTheDecodeBufferGrowIt) {
  // 700 x 500 pixels: more than the 640 x 480 the shared buffer starts with.
  const int w = 700, h = 500;
  std::vector<uint8_t> pixels(size_t(w) * h, 4);
  const std::vector<uint8_t> packed = Gfx_PackLzToVector(pixels.data(), pixels.size());
  std::vector<uint8_t> opacity(size_t(w) * h, 31);
  std::vector<uint8_t> planes[3];
  Wsk_BuildPlanes(w, h, opacity, planes);
  const auto palette = TestPalette();
  uint16_t colours[256];
  Color_ConvertPalette16(palette.data(), colours, 256);
  Map m(64, 64);
  m.SetSpriteData(const_cast<uint8_t*>(packed.data()), w, h, 8, int(packed.size()), 2, planes[0].data(),
                  int(planes[0].size()), 0, palette.data(), colours);
  m.DrawSpriteLit(-300, -200, 31, 20, 0);
  EXPECT_NE(m.At(63, 63), 0);
  EXPECT_NE(m.At(0, 0), 0);
}

TEST(SpriteDraw, SpecialModes) {
  std::vector<uint8_t> ix, op;
  Paint(4, 1, ix, op, [](int x, int) { return std::pair{1, x < 2 ? 31 : 20}; });
  auto image = MakePlainImage(4, 1, ix, op, 0, 0);
  Map tone(4, 1), ghost(4, 1), statue(4, 1);
  for (Map* m : {&tone, &ghost, &statue}) m->AttachWskImage(image.get(), nullptr);
  tone.DrawSpriteLit(0, 0, 31, 31, 1);
  EXPECT_EQ(tone.At(0, 0), Color_MakePixel16(255, 0, 0));
  EXPECT_EQ(tone.At(2, 0), Gfx_BlendPixel(0x1515, 0, 20));  // translucent pixels take colour 0, 0x1515
  ghost.DrawSpriteLit(0, 0, 31, 31, 2);
  EXPECT_EQ(ghost.At(0, 0), 0);  // opaque parts vanish
  statue.DrawSpriteLit(0, 0, 31, 31, 3);
  // The reddest entry is red 255: m = 255, red 255 -> 200.
  EXPECT_EQ(statue.At(0, 0), Color_MakePixel16(200, 200, 200));
}

// The scene of the golden pictures: an iso grid and a terrain diamond in the
// background, a kind-116 sprite, a lit and a faded sprite, and sprites that
// cross each edge of the view's clip rectangle.
void DrawScene(Map& m, int zoom) {
  m.zoomLevel = zoom;
  m.SetOrigin(0, 0);
  m.gridOriginX = 8, m.gridOriginY = 40;
  m.DrawIsoGrid(nullptr, false);
  std::vector<uint8_t> ix, op;
  Paint(48, 24, ix, op, [](int x, int y) {
    const int dx = x < 24 ? 23 - x : x - 24, dy = y < 12 ? 11 - y : y - 12;
    return std::pair{2, 2 * dy + dx <= 23 ? 31 : 0};
  });
  auto diamond = MakePlainImage(48, 24, ix, op, 0, 0);
  m.DrawSprite(20, -4, diamond.get(), 1);
  m.RestoreDisplay();
  m.SetClipRect(4, 4, 91, 67);
  Paint(16, 16, ix, op, [](int x, int y) { return std::pair{x < 8 ? 1 : 3, (x + y) % 7 == 0 ? 0 : 31}; });
  auto interlaced = MakeInterlacedImage(16, 16, ix, op, -8, -16);
  m.AttachImage(interlaced.get());
  m.DrawSpriteAtPos(8, 8, 31, 31, 0, 0);
  Paint(16, 16, ix, op, [](int x, int y) { return std::pair{4 + (x / 4) % 2, y < 2 ? 16 : 31}; });
  auto plain = MakePlainImage(16, 16, ix, op, -8, -16);
  m.AttachImage(plain.get());
  m.DrawSpriteAtPos(24, 8, 20, 31, 0, 0);  // lit
  m.DrawSpriteAtPos(8, 24, 31, 12, 0, 0);  // faded
  for (auto [x, y] : {std::pair{0, 30}, {86, 30}, {40, 0}, {40, 62}}) m.DrawSprite(x, y);
  m.AttachImage(interlaced.get());
  for (auto [x, y] : {std::pair{0, 50}, {84, 50}, {60, 0}, {60, 64}}) m.PutImageCarado(x, y, 1, 31, 0);
}

TEST(SpriteDraw, GoldenMapSurfaceAtEachZoomAndFormat) {
  for (int depth : {16, 15}) {
    FormatScope format(depth);
    BindSpriteLibrary();
    for (int zoom = 0; zoom < 3; ++zoom) {
      Map m(96, 72);
      DrawScene(m, zoom);
      ExpectGolden(m.GetDisplayBitmap()->View(),
                   "MapSurface" + std::string(depth == 16 ? "565" : "555") + "Zoom" + std::to_string(zoom) + ".tga");
    }
  }
}

TEST(SpriteDraw, NothingOutsideTheClipChanges) {
  BindSpriteLibrary();
  Map m(96, 72);
  DrawScene(m, 0);
  // Rows and columns outside the clip rectangle keep the background.
  const auto& d = m.Display();
  const auto& b = m.Background();
  for (int y = 0; y < 72; ++y)
    for (int x = 0; x < 96; ++x)
      if (x < 4 || x > 91 || y < 4 || y > 67) {
        ASSERT_EQ(d.pixels[y * 96 + x], b.pixels[y * 96 + x]) << x << "," << y;
      }
}

}  // namespace
