// Operations of the drawing surface outside the plain sprite draw: other
// sprite sources and depths, packing, library draws with a mask or at half
// strength, expansion, the sprite record table, orientations and the plain
// cursor shape.
#include <gtest/gtest.h>

#include <cstring>

#include "gfx/Map10.h"
#include "gfx/Packing.h"
#include "gfx/PixelRoutines.h"
#include "tests/gfx/SurfaceTestSupport.h"
#include "tests/support/TempDir.h"

using namespace surfacetest;

namespace {

// A map with an empty grid at zoom 0, whose clip covers the whole surface. The right and bottom
// clip edges are exclusive, so width and height are passed as they are.
struct Surface : CMap10 {
  Surface(int w = 16, int h = 16) {
    SetGridSize(0, 0);
    AllocGrid();
    CreateSurfaces(w, h);
    zoomLevel = 0;
    SetClipRect(0, 0, w, h);
  }
  // Reads the display, row by row, without a bounds check: callers must stay inside the surface.
  uint16_t At(int x, int y) const { return Display().pixels[size_t(y) * Display().width + x]; }
  // Changes the background only. The display keeps its old pixels until something copies the
  // background over, which is what the masked draw and RestoreDisplay are tested for.
  void FillBack(uint16_t p) { std::fill_n(Background().pixels, size_t(Background().width) * Background().height, p); }
};

// A 24-bit picture whose pixel (x, y) has red 8x, green 8y, blue 40.
std::unique_ptr<CImage> Picture24(int w, int h) {
  auto p = std::make_unique<CImage>(w, h, 24, nullptr);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Three bytes per pixel in the order blue, green, red, with no padding at the end of a row.
      uint8_t* c = p->GetDeepPixels() + 3 * (size_t(y) * w + x);
      c[0] = 40, c[1] = uint8_t(8 * y), c[2] = uint8_t(8 * x);
    }
  return p;
}

TEST(SurfaceSprite, LoadFileAndTakeImageFrame) {
  testsupport::TempDir dir;
  const std::string path = (dir.path() / "pic.tga").string();
  ASSERT_EQ(Picture24(3, 2)->SaveTga(path), 1);
  Surface s;
  ASSERT_TRUE(s.LoadFile(path, nullptr, 0));
  EXPECT_EQ(s.Sprite().width, 3);
  EXPECT_EQ(s.Sprite().height, 2);
  ASSERT_NE(s.Sprite().pixels16, nullptr);
  // Pixel 1 is (1, 0), so red is 8, green 0 and blue 40.
  EXPECT_EQ(s.Sprite().pixels16[1], Color_MakePixel16(8, 0, 40));
  // Cleared so that the size checked next can only come from TakeImageFrame: 3 x 2 pixels of two
  // bytes each, 12 in all.
  s.FrameInfo().pixelSize = 0;
  s.TakeImageFrame();
  EXPECT_EQ(s.GetFrameInfo().pixelSize, 3 * 2 * 2);
  EXPECT_FALSE(s.LoadFile((dir.path() / "none.tga").string(), nullptr, 0));
}

TEST(SurfaceSprite, DepthsEightAndTwentyFour) {
  Surface s;
  auto pic = Picture24(4, 4);
  // The wanted depth is set before the 24-bit picture is put in place; SetupSprite then finds that
  // the two differ and converts. The 48 bytes copied are 4 x 4 pixels of three bytes.
  s.SetSpriteDepth(8);
  s.AllocBuffers(4, 4, 24);
  std::memcpy(s.GetDeepPixels(), pic->GetDeepPixels(), 48);
  s.CopyFrameInfoToSprite();
  s.SetupSprite();
  ASSERT_NE(s.GetSpritePixels(), nullptr);
  EXPECT_EQ(s.GetSpritePixels(), s.Sprite().data8);
  ASSERT_NE(s.Sprite().palette, nullptr);
  // Every pixel maps to a palette entry close to its colour.
  for (int k = 0; k < 16; ++k) {
    const uint8_t* want = pic->GetDeepPixels() + 3 * k;
    // Palette entries have the same channel order as the picture, so the bytes compare one to one.
    // The tolerance of 8 allows for a reduced palette.
    const uint8_t* got = s.Sprite().palette + 3 * s.Sprite().data8[k];
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 8) << k;
  }
  // The converted picture becomes the image's own.
  s.RestoreSpriteDepth();
  EXPECT_EQ(s.GetBits(), 8);
  // Image and sprite now point at the same index array, and the 24-bit pixels are gone.
  EXPECT_EQ(s.GetIndexPixels(), s.Sprite().data8);
  EXPECT_EQ(s.GetDeepPixels(), nullptr);
  EXPECT_EQ(s.Sprite().ownership, 0);

  // The other direction, from 16 bits up to 24. The value 248 survives the trip exactly: 248 >> 3
  // is 31, and 31 << 3 is 248 again.
  Surface w;
  w.SetSpriteDepth(24);
  w.AllocBuffers(2, 1, 16);
  w.GetPixels16()[0] = Color_MakePixel16(248, 0, 0);
  w.GetPixels16()[1] = Color_MakePixel16(0, 0, 248);
  w.CopyFrameInfoToSprite();
  w.SetupSprite();
  ASSERT_EQ(w.GetSpritePixels(), w.Sprite().pixels24);
  const uint8_t* p = w.Sprite().pixels24;
  EXPECT_EQ(p[2], 248);  // red of pixel 0
  EXPECT_EQ(p[3], 248);  // blue of pixel 1
  w.RestoreSpriteDepth();
  EXPECT_EQ(w.GetBits(), 24);
  EXPECT_EQ(w.GetDeepPixels()[2], 248);
}

TEST(SurfaceSprite, SolidSpritesInTheFillColour) {
  Surface s;
  s.MakeSolidSprite(3, 2);
  ASSERT_NE(s.Sprite().pixels16, nullptr);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.Sprite().pixels16[i], Color_MakePixel16(14, 200, 200));
  s.DrawSprite(1, 1);
  // Three columns from x = 1 end at x = 3 and two rows from y = 1 end at y = 2, so this is the
  // last pixel and the next one to the right stays black.
  EXPECT_EQ(s.At(3, 2), Color_MakePixel16(14, 200, 200));
  EXPECT_EQ(s.At(4, 2), 0);
  s.SetSpriteDepth(24);
  s.MakeSolidSprite(2, 2);
  ASSERT_NE(s.Sprite().pixels24, nullptr);
  // The last pixel of a 2 x 2 sprite is number 3 and starts at byte 3 * 3 = 9, with blue first and
  // red two bytes later.
  EXPECT_EQ(s.Sprite().pixels24[9], 200);  // blue
  EXPECT_EQ(s.Sprite().pixels24[11], 14);  // red
}

TEST(SurfaceSprite, PackedSpriteDrawsAsTheRawOne) {
  std::vector<uint8_t> ix, op;
  // Every row is three runs of three equal indices, 0 0 0 1 1 1 2 2 2 or the same plus 4, so
  // run-length packing has to make the 45 bytes smaller.
  Paint(9, 5, ix, op, [](int x, int y) { return std::pair{x / 3 + 4 * (y & 1), 31}; });
  auto image = MakePlainImage(9, 5, ix, op, 0, 0);
  Surface raw, packed;
  for (Surface* s : {&raw, &packed}) s->AttachWskImage(image.get(), nullptr);
  packed.PackSprite8();
  EXPECT_EQ(packed.Sprite().packing, 8);
  EXPECT_EQ(packed.GetIndexPixels(), packed.Sprite().data8);
  EXPECT_LT(packed.Sprite().dataSize, 45);
  EXPECT_TRUE(Gfx_CheckRle(packed.Sprite().data8, size_t(packed.Sprite().dataSize), 45));
  raw.DrawSprite(2, 3);
  packed.DrawSprite(2, 3);
  // Compares all 16 x 16 pixels, so a packed draw that spills outside the sprite fails as well.
  for (int i = 0; i < 256; ++i) ASSERT_EQ(raw.Display().pixels[i], packed.Display().pixels[i]) << i;
}

TEST(SurfaceSprite, AttachImageAndCopyDrawState) {
  const auto palette = TestPalette();
  CImage pic(2, 2, 8, nullptr);
  pic.SetPalette(palette.data(), 256);
  std::fill_n(pic.GetIndexPixels(), 4, 1);  // red
  Surface s;
  s.AttachImage(&pic, 1);
  // The sprite uses the picture's own array, not a copy, so pic must outlive the surfaces that
  // draw from it.
  EXPECT_EQ(s.Sprite().data8, pic.GetIndexPixels());
  EXPECT_EQ(s.Sprite().ownership, 1);
  s.DrawSprite(0, 0);
  EXPECT_EQ(s.At(1, 1), Color_MakePixel16(255, 0, 0));

  Surface copy(8, 8);
  copy.CopyDrawState(s);
  EXPECT_EQ(copy.Sprite().ownership, 2);
  EXPECT_EQ(copy.clipRight, 16);       // the drawing state goes across...
  EXPECT_EQ(copy.Display().width, 8);  // ...the buffers stay
  // The copied clip is 16 wide but this surface only 8. It has to be narrowed before drawing,
  // since the clip is what keeps a draw inside the buffer.
  copy.SetClipRect(0, 0, 8, 8);
  copy.DrawSprite(5, 5);
  EXPECT_EQ(copy.At(6, 6), Color_MakePixel16(255, 0, 0));
  // A surface without sprite pixels gives nothing.
  Surface empty, other;
  other.CopyDrawState(empty);
  EXPECT_FALSE(other.HasSpritePixels());
  // Buffers the other surface made for itself are copied, not shared.
  auto owner = std::make_unique<Surface>();
  owner->MakeSolidSprite(2, 2);
  Surface keeper;
  keeper.CopyDrawState(*owner);
  // The source is destroyed before the draw, so the colour can only come from pixels that keeper
  // holds itself.
  owner.reset();
  keeper.DrawSprite(0, 0);
  EXPECT_EQ(keeper.At(1, 1), Color_MakePixel16(14, 200, 200));
}

TEST(SurfaceLibrary, MaskedAndTranslucentDraws) {
  BindSpriteLibrary();
  std::vector<uint8_t> ix, op;
  // Left column clear, then levels 10 and 20 and opaque.
  Paint(4, 2, ix, op, [](int x, int) { return std::pair{4, x == 0 ? 0 : x == 1 ? 10 : x == 2 ? 20 : 31}; });
  auto image = MakeInterlacedImage(4, 2, ix, op, 0, 0);
  Surface s;
  s.AttachWskImage(image.get(), nullptr);
  // The display is still black, so 0x1234 there can only have been copied from the background. The
  // mask has no half tones: level 10 leaves the display as it was, level 20 takes the background
  // pixel whole.
  s.FillBack(0x1234);
  s.DrawMaskedSprite(2, 2, 2, 2, image.get());
  EXPECT_EQ(s.At(2, 2), 0);       // clear
  EXPECT_EQ(s.At(3, 2), 0);       // level 10: kept
  EXPECT_EQ(s.At(4, 2), 0x1234);  // level 20: the background
  EXPECT_EQ(s.At(5, 3), 0x1234);
  EXPECT_EQ(s.At(6, 2), 0);

  Surface t;
  t.AttachWskImage(image.get(), nullptr);
  // White is 31, 63, 31 in 5-6-5, so half strength gives 31 * 15 / 31 = 15 for red and blue and 63
  // * 15 / 31 = 30, rounded down, for green.
  EXPECT_EQ(t.DrawTranslucentSprite(0, 0, nullptr), 0);
  // The opaque white pixel at half strength over black: each channel * 15/31.
  EXPECT_EQ(t.At(3, 0), (15 << 11) | (30 << 5) | 15);
  EXPECT_EQ(t.At(0, 0), 0);
  EXPECT_EQ(t.DrawTranslucentSprite(100, 100, nullptr), 0);  // outside: nothing
}

TEST(SurfaceLibrary, ExpandSpriteTo16AndInto) {
  BindSpriteLibrary();
  std::vector<uint8_t> ix, op;
  Paint(3, 2, ix, op, [](int x, int) { return std::pair{1, x == 1 ? 0 : 31}; });
  // The key colour stands for clear pixels in the expanded picture, here the middle column;
  // palette entry 1 is the red on both sides of it.
  const uint16_t key = Color_MakePixel16(0, 255, 0), red = Color_MakePixel16(255, 0, 0);
  // Plain and interlaced images are stored differently but must expand to the same pixels.
  for (bool library : {false, true}) {
    auto image = library ? MakeInterlacedImage(3, 2, ix, op, 0, 0) : MakePlainImage(3, 2, ix, op, 0, 0);
    Surface s;
    s.AttachWskImage(image.get(), nullptr);
    const std::vector<uint16_t> out = s.ExpandSpriteTo16(0, 255, 0);
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out, (std::vector<uint16_t>{red, key, red, red, key, red})) << library;
    // Filled with 7, so a pixel that ExpandSpriteInto skips would show.
    std::vector<uint16_t> into(6, 7);
    s.ExpandSpriteInto(into.data(), 0, 255, 0);
    EXPECT_EQ(into, out) << library;
  }
}

TEST(SurfaceRecords, TableDrawsAndRestoresWhereItLastDrew) {
  std::vector<uint8_t> ix(4, 4), op(4, 31);
  auto image = MakePlainImage(2, 2, ix, op, 0, 0);
  Surface s(200, 100);
  s.SetClipRect(0, 0, 200, 100);
  s.FillBack(0x0101);
  // Brings the filled background onto the display, so that a restored place can be told from one
  // never drawn.
  s.RestoreDisplay();
  s.AttachWskImage(image.get(), nullptr);
  s.DrawSpriteRecord(0, 1, 1, 31, 31);  // no table: nothing
  EXPECT_EQ(s.At(36, 12), 0x0101);
  s.CreateRecordTable();
  const int r = s.AllocRecord();
  // Records are handed out from the lowest free number, which is why 0 comes back after it is
  // freed below.
  ASSERT_EQ(r, 0);
  EXPECT_EQ(s.AllocRecord(), 1);
  s.DrawSpriteRecord(r, 1, 1, 31, 31);  // cell (1, 1): x 48 - 24, y 12
  EXPECT_EQ(s.At(24, 12), 0xFFFF);
  // Cell (2, 2) lies at x 2 * 48 = 96 and y 2 * 12 = 24; the even row lacks the 24-pixel shift to
  // the left that cell (1, 1) had.
  s.DrawSpriteRecord(r, 2, 2, 31, 31);  // the old place is restored first
  EXPECT_EQ(s.At(24, 12), 0x0101);
  EXPECT_EQ(s.At(96, 24), 0xFFFF);
  // With state 3 the next draw, at cell (3, 2), leaves the picture at (96, 24) standing instead of
  // putting the background back.
  s.SetRecordState(r, 3);  // no restore
  s.DrawSpriteRecord(r, 3, 2, 31, 31);
  EXPECT_EQ(s.At(96, 24), 0xFFFF);
  s.DrawSpriteRecord(r, 1, 1, 0, 31);  // light 0: nothing
  EXPECT_EQ(s.At(24, 12), 0x0101);
  s.FreeRecord(r);
  EXPECT_EQ(s.AllocRecord(), 0);
  s.DrawSpriteRecord(5000, 1, 1, 31, 31);  // out of range: ignored
}

TEST(SurfaceOrientation, MirrorTurnAndFlip) {
  const auto palette = TestPalette();
  uint16_t colours[256];
  // Each index maps to itself as a colour, so a display pixel tells directly which source pixel
  // landed there.
  for (int i = 0; i < 256; ++i) colours[i] = uint16_t(i);
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};  // 3 x 2
  // From the rows 1 2 3 and 4 5 6, orientation 1 swaps left and right, 3 swaps top and bottom, and
  // 2 does both, which is a half turn.
  const struct {
    int orientation;
    std::vector<uint16_t> rows;
  } cases[] = {{1, {3, 2, 1, 6, 5, 4}}, {2, {6, 5, 4, 3, 2, 1}}, {3, {4, 5, 6, 1, 2, 3}}};
  for (const auto& c : cases) {
    Surface s;
    s.SetSpriteData(const_cast<uint8_t*>(pixels.data()), 3, 2, 8, 6, 0, nullptr, 0, 0, palette.data(), colours);
    s.BlitOriented(2, 1, 3, 2, s.Display().pixels, 16, pixels.data(), colours, nullptr, c.orientation);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(s.At(2 + k % 3, 1 + k / 3), c.rows[k]) << c.orientation << " " << k;
    EXPECT_EQ(s.At(1, 1), 0);
    // Near the clip edge only the inside part is drawn.
    Surface e;
    e.SetClipRect(0, 0, 4, 16);
    // The pixels and colours come in as arguments, so this surface draws without an attached
    // sprite. Columns 2 to 4 are wanted and the clip ends before 4, so x = 3 must still show the
    // second pixel of the oriented row, not of the source row.
    e.BlitOriented(2, 1, 3, 2, e.Display().pixels, 16, pixels.data(), colours, nullptr, c.orientation);
    EXPECT_EQ(e.At(3, 1), c.rows[1]) << c.orientation;
    EXPECT_EQ(e.At(4, 1), 0) << c.orientation;
  }
}

TEST(SurfaceCursor, PlainShapeBlendsAndStaysInTheClip) {
  std::vector<uint8_t> ix, op;
  Paint(4, 4, ix, op, [](int x, int) { return std::pair{4, x == 0 ? 0 : x == 1 ? 16 : 31}; });
  auto image = MakePlainImage(4, 4, ix, op, 0, 0);
  Surface s(8, 8);
  s.AttachWskImage(image.get(), nullptr);
  s.SetClipRect(0, 0, 6, 6);
  // A background that is not black, so an untouched pixel, a blended one and an opaque one all
  // differ.
  std::fill_n(s.Display().pixels, 64, uint16_t(0x0841));
  // The shape covers 3 to 6 both ways and the clip ends before 6, so its last column and row are
  // cut off.
  EXPECT_EQ(s.DrawPlainCursor(3, 3), 0);
  EXPECT_EQ(s.At(3, 3), 0x0841);                              // clear
  EXPECT_EQ(s.At(4, 3), Gfx_BlendPixel(0xFFFF, 0x0841, 16));  // translucent
  EXPECT_EQ(s.At(5, 5), 0xFFFF);                              // opaque
  EXPECT_EQ(s.At(6, 3), 0x0841);                              // beyond the clip
  EXPECT_EQ(s.At(5, 6), 0x0841);
  EXPECT_EQ(s.DrawPlainCursor(-2, -2), 0);  // partly off the surface
  // At (-2, -2) the first two columns and rows fall off the surface, and the opaque source pixel
  // (2, 2) lands on the corner.
  EXPECT_EQ(s.At(0, 0), 0xFFFF);
}

}  // namespace
