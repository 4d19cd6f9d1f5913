/*
 * Checks how a drawing surface clips, fills, copies, draws sprites, steps frames and presents, by
 * reading 16-bit pixels back from its buffers. A test builds a Surface, often sets the clip fields
 * directly, attaches an image or raw data, draws, and then compares single pixels or counts the
 * non-zero ones. The counts rely on the buffers starting black, so a stray pixel anywhere changes
 * the total.
 */
#include <gtest/gtest.h>

#include "gfx/Affiche.h"
#include "gfx/Map10.h"
#include "gfx/PixelRoutines.h"
#include "platform/window/Canvas.h"
#include "tests/gfx/SurfaceTestSupport.h"

using namespace surfacetest;

namespace {

// A CMap10 with an empty grid, ready to draw on once constructed. It sets the zoom field directly
// and reads pixels by row times width, without a range check, so tests must keep to coordinates
// inside the buffer.
struct Surface : CMap10 {
  Surface(int w = 640, int h = 480) {
    SetGridSize(0, 0);
    AllocGrid();
    CreateSurfaces(w, h);
    SetZoomLevel(0);
  }
  void SetZoomLevel(int z) { zoomLevel = z; }
  uint16_t At(int x, int y) const { return Display().pixels[size_t(y) * Display().width + x]; }
  uint16_t BackAt(int x, int y) const { return Background().pixels[size_t(y) * Background().width + x]; }
  // Looks at the display buffer only, and black paint is not counted.
  int CountNonZero() const {
    int n = 0;
    for (int i = 0; i < Display().width * Display().height; ++i) n += Display().pixels[i] != 0;
    return n;
  }
};

TEST(AfficheClip, ClipTestResultsAndMargins) {
  Surface s;
  struct Case {
    int clip[4];
    int result;
    ClipMargins margins;
  };
  // The box tested is 10 to 20 both ways. Code 0 means outside, 1 wholly inside and 2 partly
  // inside, with the margins to cut off. A clip right of 15 cuts 20 - 15 = 5 columns; a clip
  // starting at (12, 14) cuts 2 at the left and 4 at the top. A clip that starts at 20 only
  // touches the box, which counts as outside.
  const Case cases[] = {
      {{0, 0, 15, 100}, 2, {0, 0, 5, 0}}, {{0, 0, 20, 20}, 1, {0, 0, 0, 0}},
      {{20, 0, 40, 40}, 0, {0, 0, 0, 0}}, {{12, 14, 100, 100}, 2, {2, 4, 0, 0}},
      {{0, 0, 18, 17}, 2, {0, 0, 2, 3}},  {{5, 5, 5, 100}, 0, {0, 0, 0, 0}},  // left = right: always outside
  };
  for (const Case& c : cases) {
    s.clipLeft = c.clip[0], s.clipTop = c.clip[1], s.clipRight = c.clip[2], s.clipBottom = c.clip[3];
    const CAffiche::ClipResult r = s.ClipTest(10, 10, 20, 20);
    EXPECT_EQ(r.code, c.result) << c.clip[0] << "," << c.clip[2];
    EXPECT_EQ(r.margins.left, c.margins.left);
    EXPECT_EQ(r.margins.top, c.margins.top);
    EXPECT_EQ(r.margins.right, c.margins.right);
    EXPECT_EQ(r.margins.bottom, c.margins.bottom);
  }
}

TEST(AfficheClip, ClipRectangleStaysInsideTheSurface) {
  // A surface smaller than its clip rectangle is never written past its end.
  Surface s(40, 30);
  s.clipLeft = 0, s.clipTop = 0, s.clipRight = 1024, s.clipBottom = 768;
  // The surface's own size decides here, not the clip: 50 - 40 = 10 columns and 40 - 30 = 10 rows
  // are cut.
  const CAffiche::ClipResult r = s.ClipTest(30, 20, 50, 40);
  EXPECT_EQ(r.code, 2);
  EXPECT_EQ(r.margins.right, 10);
  EXPECT_EQ(r.margins.bottom, 10);
  EXPECT_EQ(s.ClipTest(40, 0, 50, 10).code, 0);
}

TEST(AfficheClip, SetClipRectKeepsInsideTheScreen) {
  Surface s;
  s.SetClipRect(-5, -5, 5000, 5000);
  const platform::Size screen = Gfx_ScreenSize();
  EXPECT_EQ(s.clipLeft, 0);
  EXPECT_EQ(s.clipTop, 0);
  EXPECT_EQ(s.clipRight, screen.width - 1);
  EXPECT_EQ(s.clipBottom, screen.height - 1);
}

TEST(AfficheGeometry, ZoomedSizesAndCellToScreen) {
  Surface s;
  s.SetZoomLevel(2);
  // A cell is 48 wide and a row 12 high at zoom 0; each zoom level halves them, so level 2 gives
  // 48 / 4 = 12 and 12 / 4 = 3.
  EXPECT_EQ(s.GetZoomedCellWidth(), 12);
  EXPECT_EQ(s.GetZoomedRowHeight(), 3);
  s.SetZoomLevel(0);
  std::vector<uint8_t> ix, op;
  Paint(8, 8, ix, op, [](int, int) { return std::pair{1, 31}; });
  auto image = MakePlainImage(8, 8, ix, op, -24, -40);
  s.AttachWskImage(image.get(), nullptr);
  s.gridOriginX = 100, s.gridOriginY = 50;
  int x = 0, y = 0;
  // x is 100 + 2 * 48, less 24 for the image's offset and 24 for the odd row, which is 148. y is
  // 50 + 3 * 12 - 40 = 46.
  s.CAffiche::CellToScreen(2, 3, &x, &y);
  EXPECT_EQ(x, 148);
  EXPECT_EQ(y, 46);
  // In C++ -3 % 2 is -1, so a test for a remainder of 1 would miss this row.
  s.CAffiche::CellToScreen(2, -3, &x, &y);  // negative odd rows shift too
  EXPECT_EQ(x, 100 + 96 - 24 - 24);
}

TEST(AfficheBuffers, CreateSurfacesGivesBlackBuffersOfTheNewSize) {
  Surface s(800, 600);
  // Painted first, so that any pixel kept from the old buffers would show up in the count.
  s.FillRect(0, 0, 800, 600, 0xFF0000, 0, 0);
  EXPECT_EQ(s.CreateSurfaces(640, 480), 2);
  EXPECT_EQ(s.Display().width, 640);
  EXPECT_EQ(s.Background().height, 480);
  EXPECT_EQ(s.CountNonZero(), 0);
  EXPECT_EQ(s.BackAt(639, 479), 0);
}

TEST(AfficheBuffers, FillRectPacksTheColourAndStaysInTheClip) {
  for (int depth : {16, 15}) {
    FormatScope format(depth);
    Surface s(100, 100);
    s.clipLeft = 10, s.clipTop = 10, s.clipRight = 50, s.clipBottom = 50;
    // The fill would cover 40 to 59, but the clip ends before 50, which leaves 10 x 10 = 100
    // pixels.
    s.FillRect(40, 40, 20, 20, 0xFF0000, 0, 0);
    // Red fills the top five of 16 bits in one format and the top five of 15 in the other.
    const uint16_t red = depth == 16 ? 0xF800 : 0x7C00;
    EXPECT_EQ(s.At(40, 40), red);
    EXPECT_EQ(s.At(49, 49), red);
    EXPECT_EQ(s.At(50, 45), 0);
    EXPECT_EQ(s.At(45, 50), 0);
    EXPECT_EQ(s.CountNonZero(), 100);
  }
}

TEST(AfficheBuffers, CopyRectAndSaveBackground) {
  Surface s(64, 64);
  s.FillRect(0, 0, 64, 64, 0x0000FF, 0, 1);  // background blue
  s.CopyRect(8, 8, 4, 4, 1);
  EXPECT_EQ(s.CountNonZero(), 16);
  s.FillRect(0, 0, 2, 2, 0xFFFFFF, 0, 0);
  // This copies the display over the background, black parts included, so the blue at (20, 20)
  // goes.
  s.SaveBackground();
  EXPECT_EQ(s.BackAt(0, 0), 0xFFFF);
  EXPECT_EQ(s.BackAt(20, 20), 0);
  s.CopyRect(-10, -10, 1000, 1000, 1);  // cut to the buffers
  EXPECT_EQ(s.At(1, 1), 0xFFFF);
}

TEST(AfficheSprite, DrawSpritePlacesTheHotSpotAtTheZoomLevel) {
  Surface s;
  std::vector<uint8_t> ix, op;
  Paint(64, 64, ix, op, [](int, int) { return std::pair{4, 31}; });
  auto image = MakePlainImage(64, 64, ix, op, -16, -32);
  s.AttachWskImage(image.get(), nullptr);
  s.SetZoomLevel(1);
  // Zoom 1 halves both the offset and the size: 100 - 16 / 2 = 92, 100 - 32 / 2 = 84, and 64
  // pixels become 32.
  s.DrawSprite(100, 100);
  EXPECT_EQ(s.At(92, 84), 0xFFFF);
  EXPECT_EQ(s.At(91, 84), 0);
  EXPECT_EQ(s.At(92, 83), 0);
  EXPECT_EQ(s.At(92 + 31, 84 + 31), 0xFFFF);
  EXPECT_EQ(s.At(92 + 32, 84), 0);
  EXPECT_EQ(s.CountNonZero(), 32 * 32);
}

TEST(AfficheSprite, PackedSpritesDrawLikeRawOnes) {
  std::vector<uint8_t> ix, op;
  // Opacity is 0 in the first three columns, 16 in the next three and 31 in the rest, so both
  // storage forms are compared at each of these levels.
  Paint(20, 12, ix, op, [](int x, int y) { return std::pair{(x + y) % 6, x < 3 ? 0 : x < 6 ? 16 : 31}; });
  Surface raw(64, 64), packed(64, 64);
  auto a = MakePlainImage(20, 12, ix, op, 0, 0, false);
  auto b = MakePlainImage(20, 12, ix, op, 0, 0, true);
  raw.AttachWskImage(a.get(), nullptr);
  packed.AttachWskImage(b.get(), nullptr);
  // Without this the test could compare two raw images and prove nothing.
  ASSERT_NE(packed.Sprite().packing, 0);
  raw.DrawSprite(5, 7);
  packed.DrawSprite(5, 7);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(raw.At(x, y), packed.At(x, y)) << x << "," << y;
  // Two empty surfaces would be equal as well.
  EXPECT_GT(raw.CountNonZero(), 0);
}

TEST(AfficheSprite, OutsideTheClipNothingChanges) {
  Surface s;
  std::vector<uint8_t> ix, op;
  Paint(16, 16, ix, op, [](int, int) { return std::pair{1, 31}; });
  auto image = MakePlainImage(16, 16, ix, op, 0, 0);
  s.AttachWskImage(image.get(), nullptr);
  s.clipLeft = 100, s.clipTop = 100, s.clipRight = 200, s.clipBottom = 200;
  // At 84 the 16-pixel sprite ends just short of the clip's edge at 100; at 200 it starts on the
  // far edge, which is already outside.
  for (auto [x, y] : {std::pair{0, 0}, {84, 150}, {200, 150}, {150, 84}, {150, 200}}) s.DrawSprite(x, y);
  EXPECT_EQ(s.CountNonZero(), 0);
  // Half in at each edge: only the inside part.
  s.DrawSprite(92, 150);
  // From x = 92 the sprite reaches 107, so columns 100 to 107 are inside: 8 of them, 16 rows high.
  EXPECT_EQ(s.CountNonZero(), 8 * 16);
  EXPECT_EQ(s.At(99, 150), 0);
  EXPECT_EQ(s.At(100, 150), 0xF800);
}

TEST(AfficheSprite, ReducedSpriteWithoutPlaneNeverSpillsPastTheTestedArea) {
  // A 64 x 64 sprite without opacity plane at zoom 2 near the right edge.
  Surface s(80, 40);
  std::vector<uint16_t> pixels(64 * 64, 0xFFFF);
  s.SetSpriteData(reinterpret_cast<uint8_t*>(pixels.data()), 64, 64, 16, 64 * 64 * 2, 0, nullptr, 0, 0, nullptr,
                  nullptr);
  std::vector<uint8_t> indices(64 * 64, 4);
  const auto palette = TestPalette();
  uint16_t colours[256];
  Color_ConvertPalette16(palette.data(), colours, 256);
  s.SetZoomLevel(2);
  // At zoom 2 the sprite is 16 x 16 and fits, ending at column 75, while its full 64 columns from
  // 60 would run past the width of 80. The cast lets the blit write into the very buffer that At
  // reads.
  s.Blit8(60, 20, 64, 64, const_cast<uint16_t*>(s.Display().pixels), s.Display().width, indices.data(), colours,
          nullptr);
  EXPECT_EQ(s.CountNonZero(), 16 * 16);
  EXPECT_EQ(s.At(75, 35), 0xFFFF);
  EXPECT_EQ(s.At(76, 20), 0);
}

TEST(AfficheFrames, GoToFrameStepsAndKeepsTheDirection) {
  WskFileData file;
  file.palette = TestPalette();
  for (int f = 0; f < 5; ++f) {
    // Each frame is filled with its own number counted from 1, so the first index byte tells which
    // frame is loaded.
    std::vector<uint8_t> ix(4 * 4, uint8_t(f + 1)), op(4 * 4, 31);
    file.frames.push_back(Wsk_MakeFrame8(4, 4, ix, op, 0, 0, false));
  }
  CWskImage image;
  ASSERT_TRUE(image.LoadFromMemory(Wsk_Write(file), "frames"));
  Surface s(16, 16);
  s.AttachWskImage(&image, nullptr);
  s.GoToFrame(3);
  EXPECT_EQ(s.GetCurrentFrame(), 3);
  EXPECT_EQ(s.Sprite().data8[0], 3);
  EXPECT_EQ(image.GetPlayDirection(), 0);
  s.GoToFrame(2);
  EXPECT_EQ(s.GetCurrentFrame(), 2);
  // Going back from 3 to 2 must not turn the play direction round.
  EXPECT_EQ(image.GetPlayDirection(), 0);
  s.GoToFrame(0);
  // Valid frames are 1 to 5; 0 and 6 are ignored and frame 2 stays.
  s.GoToFrame(6);
  EXPECT_EQ(s.GetCurrentFrame(), 2);
}

TEST(AfficheFrames, AttachingNoImageForgetsTheFrame) {
  Surface s(16, 16);
  {
    std::vector<uint8_t> ix, op;
    Paint(4, 4, ix, op, [](int, int) { return std::pair{1, 31}; });
    auto image = MakePlainImage(4, 4, ix, op, 0, 0);
    s.AttachWskImage(image.get(), nullptr);
    // The image is destroyed when this block ends, so the surface must hold no pointer into it by
    // the time it draws below.
    s.AttachWskImage(nullptr, nullptr);
  }
  s.DrawSprite(0, 0);
  EXPECT_EQ(s.CountNonZero(), 0);
  EXPECT_FALSE(s.HasSpritePixels());
}

}  // namespace

namespace {

TEST(AfficheBuffers, PresentToDCCutsToTheClipRectangle) {
  Surface s(32, 32);
  s.FillRect(0, 0, 32, 32, 0xFFFFFF, 0, 0);
  s.clipLeft = 10, s.clipTop = 10, s.clipRight = 19, s.clipBottom = 19;
  auto target = platform::Bitmap16::Create(64, 64, platform::PixelFormat::Rgb565);
  target->Fill(0);
  platform::Canvas dc(target->View());
  s.PresentToDC(&dc, 4, 4, 0, 0);
  int n = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) n += target->At(x, y) != 0;
  // Here the clip's right and bottom edges are included: 10 to 19 makes 10 x 10 = 100 pixels.
  // FillRect, by contrast, stops before them.
  EXPECT_EQ(n, 100);
  EXPECT_NE(target->At(10, 10), 0);
  EXPECT_EQ(target->At(20, 10), 0);
  s.noPresent = 1;
  // Cleared again, so that a black pixel afterwards shows that noPresent held back the second
  // call.
  target->Fill(0);
  s.PresentToDC(&dc, 4, 4, 0, 0);
  EXPECT_EQ(target->At(10, 10), 0);
}

}  // namespace

namespace {

TEST(AfficheBuffers, ClearBuffersUsesTheFillColour) {
  Surface s(8, 8);
  s.ClearBuffers();
  // The fill colour is not black. It is packed by the same routine on this side, so the check
  // holds for either pixel format.
  EXPECT_EQ(s.At(7, 7), Color_MakePixel16(14, 200, 200));
  EXPECT_EQ(s.BackAt(0, 0), Color_MakePixel16(14, 200, 200));
}

}  // namespace
