/*
 * Tests the map surface: cell and screen conversions, sprite drawing, presentation, primitives,
 * hit tests, masked copies and overlay loading. Most tests build a small Map, draw into its 16-bit
 * buffers and then look at single pixels or count the ones that are not black. The present tests
 * copy the display buffer on to a canvas or to the device's frame and check which edges of the
 * clip rectangle are included. Presentation mode, display device and member reader are shared by
 * the whole process, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>

#include "gfx/DisplayDevice.h"
#include "gfx/Map10.h"
#include "platform/video/Blit.h"
#include "platform/window/Canvas.h"
#include "platform/window/Window.h"
#include "tests/gfx/SurfaceTestSupport.h"
#include "tests/platform/HeadlessScreen.h"

using namespace surfacetest;

namespace {

// A surface with an empty grid, ready to draw at full size. The counting tests depend on a new
// display buffer being all 0, since CountNonZero can't tell old pixels from drawn ones.
struct Map : CMap10 {
  explicit Map(int w = 640, int h = 480) {
    SetGridSize(0, 0);
    AllocGrid();
    CreateSurfaces(w, h);
    zoomLevel = 0;
  }
  // Rows lie one after the other with no padding. The position is not checked, so callers must
  // stay inside the buffer.
  uint16_t At(int x, int y) const { return Display().pixels[size_t(y) * Display().width + x]; }
  int CountNonZero() const {
    int n = 0;
    for (int i = 0; i < Display().width * Display().height; ++i) n += Display().pixels[i] != 0;
    return n;
  }
};

TEST(Map10Transforms, CellToScreenTable) {
  struct Case {
    int zoom, ox, oy, cx, cy, anchor, x, y;
  };
  // At full size a step in cx moves the point by (24, -12) and a step in cy by (24, 12), both
  // counted from the origin cell. Zoom 1 halves this and zoom 2 halves it again: cell (6, 5) from
  // origin (5, 5) at zoom 2 gives (6, -3). Anchor 1 adds 24 to x and anchor 4 adds 48.
  const Case cases[] = {
      {0, 0, 0, 1, 0, 0, 24, -12}, {0, 0, 0, 0, 1, 0, 24, 12},  {0, 0, 0, 1, 0, 4, 72, -12},
      {0, 0, 0, 1, 0, 1, 48, -12}, {1, 0, 0, 2, 2, 0, 48, 0},   {2, 5, 5, 6, 5, 0, 6, -3},
      {0, 3, 1, 3, 1, 0, 0, 0},    {1, 0, 0, -1, 0, 0, -12, 6}, {9, 0, 0, 1, 1, 0, 48, 0},  // unknown zoom: full size
  };
  Map m(8, 8);
  for (const Case& c : cases) {
    m.zoomLevel = c.zoom;
    m.SetOrigin(c.ox, c.oy);
    int x = 0, y = 0;
    m.CellToScreen(c.cx, c.cy, &x, &y, c.anchor, 0, 0);
    EXPECT_EQ(x, c.x) << c.cx << "," << c.cy << " zoom " << c.zoom;
    EXPECT_EQ(y, c.y) << c.cx << "," << c.cy << " zoom " << c.zoom;
  }
}

TEST(Map10Transforms, MapToScreenFloorsNegativeValues) {
  struct Case {
    int zoom, ox, oy, px, py, x, y;
  };
  // A cell is 16 map units wide. Map x = -1 at full size gives x = -24 / 16 = -1.5 and y = 12 / 16
  // = 0.75, which floor to -2 and 0; cutting towards zero would give -1 for x.
  const Case cases[] = {
      {1, 10, 10, 160, 160, 0, 0}, {1, 10, 10, 176, 160, 12, -6}, {0, 0, 0, 16, 0, 24, -12},
      {0, 0, 0, -1, 0, -2, 0},     {0, 0, 0, 0, -1, -2, -1},      {2, 0, 0, 32, 32, 24, 0},
  };
  Map m(8, 8);
  for (const Case& c : cases) {
    m.zoomLevel = c.zoom;
    m.SetOrigin(c.ox, c.oy);
    int x = 0, y = 0;
    m.MapToScreen(c.px, c.py, &x, &y, 0);
    EXPECT_EQ(x, c.x) << c.px << "," << c.py;
    EXPECT_EQ(y, c.y) << c.px << "," << c.py;
  }
}

TEST(Map10Transforms, ScreenToCellAndDeltas) {
  Map m(8, 8);
  struct Case {
    int x, y, cx, cy;
  };
  // The inverse is cx = (x / 24 - y / 12) / 2 and cy = (x / 24 + y / 12) / 2, both floored. For
  // (10, 10) that is -0.21 and 0.63, so cell (-1, 0).
  for (const Case& c : {Case{10, 10, -1, 0}, Case{30, 5, 0, 0}, Case{24, 12, 0, 1}, Case{48, 0, 1, 1}}) {
    int cx = 0, cy = 0;
    m.ScreenToCell(c.x, c.y, &cx, &cy, 0, 0);
    EXPECT_EQ(cx, c.cx) << c.x << "," << c.y;
    EXPECT_EQ(cy, c.cy) << c.x << "," << c.y;
  }
  int dx = 0, dy = 0;
  // 48 pixels to the right are one cell in both directions, 16 map units each.
  m.ScreenDeltaToMap(48, 0, &dx, &dy);
  EXPECT_EQ(dx, 16);
  EXPECT_EQ(dy, 16);
  // Round trip: the screen point of a cell's top corner, moved into the cell,
  // maps back to the cell at every zoom level.
  for (int z = 0; z < 3; ++z) {
    m.zoomLevel = z;
    m.SetOrigin(0, 0);
    for (int cx = 0; cx < 6; ++cx)
      for (int cy = 0; cy < 6; ++cy) {
        int x = 0, y = 0, bx = 0, by = 0;
        m.CellToScreen(cx, cy, &x, &y, 0, 100, 200);
        // Half a tile to the right is the middle of the cell, where both cell coordinates end in
        // .5. On the edge itself, rounding at the small zoom levels could pick a neighbour. Both
        // calls need the same offset (100, 200).
        m.ScreenToCell(x + m.GetTileWidth() / 2, y, &bx, &by, 100, 200);
        EXPECT_EQ(bx, cx) << z;
        EXPECT_EQ(by, cy) << z;
      }
  }
}

TEST(Map10Sprites, DrawSpriteAtPosClampsLight) {
  Map m(200, 200);
  std::vector<uint8_t> ix, op;
  Paint(4, 4, ix, op, [](int, int) { return std::pair{4, 31}; });
  auto image = MakePlainImage(4, 4, ix, op, 0, 0);
  m.AttachImage(image.get());
  m.gridOriginX = 50, m.gridOriginY = 50;
  // Light 0 has to come first: it must leave the buffer empty for the count after it. Light 40 is
  // above the range and still draws all 4 x 4 pixels in the full white of index 4.
  m.DrawSpriteAtPos(0, 0, 0, 31, 0, 0);
  EXPECT_EQ(m.CountNonZero(), 0);
  m.DrawSpriteAtPos(0, 0, 40, 31, 0, 0);
  EXPECT_EQ(m.CountNonZero(), 16);
  EXPECT_EQ(m.At(50, 50), 0xFFFF);
}

TEST(Map10Overlays, EmptyNamesLoadNothing) {
  Map m(8, 8);
  EXPECT_EQ(m.GetOverlay(3, 0), nullptr);
  EXPECT_EQ(m.GetOverlay(5, 1), nullptr);
  EXPECT_EQ(m.GetOverlay(7, 1), nullptr);
  EXPECT_EQ(m.AttachOverlay(3, 1), 0);
}

TEST(Map10Present, ModeZeroCopiesTheClipRectangleInclusive) {
  g_nPresentationMode = 0;
  Map m(64, 48);
  m.FillRect(0, 0, 64, 48, 0x00FF00, 0, 0);
  auto target = platform::Bitmap16::Create(64, 48, platform::PixelFormat::Rgb565);
  target->Fill(0);
  platform::Canvas dc(target->View());
  // Both ends belong to the rectangle in this mode: x 4 to 9 and y 5 to 7 make 6 x 3 pixels.
  m.clipLeft = 4, m.clipTop = 5, m.clipRight = 9, m.clipBottom = 7;
  m.PresentRect(&dc);
  int n = 0;
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) n += target->At(x, y) != 0;
  EXPECT_EQ(n, 6 * 3);
  EXPECT_NE(target->At(9, 7), 0);
  EXPECT_EQ(target->At(10, 7), 0);
}

TEST(Map10Present, DeviceModesCopyIntoThePrimary) {
  testsupport::HeadlessScreen screen;
  platform::Window main;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 640, 480}, platform::ws::kPopup | platform::ws::kVisible));
  CDisplayDevice device;
  g_pDisplayDevice = &device;
  ASSERT_EQ(device.SetCooperativeLevel(&main, true), DD_OK);
  const int mode = device.FindMode(640, 480);
  ASSERT_GE(mode, 0);
  ASSERT_EQ(device.SetMode(mode, false), DD_OK);
  for (int presentation : {1, 2}) {
    g_nPresentationMode = presentation;
    Map m(640, 480);
    m.FillRect(0, 0, 640, 480, 0xFFFFFF, 0, 0);
    m.clipLeft = 0, m.clipTop = 0, m.clipRight = 639, m.clipBottom = 479;
    {
      // The frame is blackened before each mode, so pixels from the first pass can't satisfy the
      // second. The inner block ends the frame access before PresentRect draws.
      platform::FrameAccess frame = screen.system().LockFrame();
      platform::FillPixels(frame.View(), frame.View().Bounds(), 0);
    }
    m.PresentRect(nullptr);
    const platform::Bitmap16* f = screen.system().GetCompositor().Frame();
    EXPECT_EQ(f->At(638, 478), 0xFFFF) << presentation;
    EXPECT_EQ(f->At(639, 479), 0) << presentation;  // right and bottom excluded
  }
  // The device is a local object, so the global pointer must not outlive this test.
  g_nPresentationMode = 0;
  g_pDisplayDevice = nullptr;
}

TEST(Map10Primitives, FrameRectEdges) {
  Map m(640, 480);
  m.clipLeft = 0, m.clipTop = 0, m.clipRight = 639, m.clipBottom = 479;
  // Colours are given with red in the low byte, so 0x0000FF becomes 0xF800 in the buffer. The
  // outline from 10 to 20 inclusive has 40 pixels, and without the corner (20, 10) 39 remain.
  m.DrawFrameRect(10, 10, 20, 20, 0x0000FF);  // red
  EXPECT_EQ(m.At(10, 10), 0xF800);
  EXPECT_EQ(m.At(19, 10), 0xF800);
  EXPECT_EQ(m.At(20, 10), 0);  // the corner (R, T) stays unpainted
  EXPECT_EQ(m.At(10, 20), 0xF800);
  EXPECT_EQ(m.At(20, 20), 0xF800);
  EXPECT_EQ(m.At(10, 11), 0xF800);
  EXPECT_EQ(m.CountNonZero(), 10 + 10 + 9 + 10);  // (10, 20) is on the bottom edge and the left column
  Map n(64, 64);
  n.clipLeft = 0, n.clipTop = 10, n.clipRight = 63, n.clipBottom = 63;
  n.DrawFrameRect(5, 10, 15, 20, 0xFFFFFF);
  EXPECT_EQ(n.At(7, 10), 0);  // no top edge on the clip top
}

TEST(Map10Primitives, SpansBlendOnlyInTheirRange) {
  Map m(32, 4);
  // The last argument mixes the colour with what is there only in a middle range: 0, 3 and 31
  // paint it plain, while 16 over black gives something between the two. The right end, x = 5, is
  // painted too.
  m.FillSpan(1, 2, 5, 0xF800, 3);
  m.FillSpan(2, 2, 5, 0xF800, 31);
  m.FillSpan(3, 2, 5, 0xF800, 16);
  EXPECT_EQ(m.At(2, 1), 0xF800);
  EXPECT_EQ(m.At(5, 2), 0xF800);
  EXPECT_NE(m.At(3, 3), 0xF800);
  EXPECT_NE(m.At(3, 3), 0);
  m.FillSpan(0, -10, 100, 0x001F, 0);  // cut to the row
  EXPECT_EQ(m.At(31, 0), 0x001F);
}

TEST(Map10Primitives, TrianglesAndQuads) {
  Map m(100, 100);
  m.clipLeft = 0, m.clipTop = 0, m.clipRight = 99, m.clipBottom = 99;
  // All three corners lie on one line, so nothing is filled.
  m.FillTriangle(10, 10, 20, 10, 30, 10, 0xFFFF, 0);
  EXPECT_EQ(m.CountNonZero(), 0);
  m.FillTriangle(10, 10, 50, 10, 30, 40, 0xFFFF, 0);
  // The triangle covers 40 * 30 / 2 = 600 pixels; the lower bound leaves room for how edge pixels
  // are counted.
  EXPECT_GT(m.CountNonZero(), 400);
  EXPECT_EQ(m.At(30, 20), 0xFFFF);
  EXPECT_EQ(m.At(5, 20), 0);
  // Partly outside on every side: no write outside the buffer.
  m.FillTriangle(-50, -50, 200, 50, 30, 300, 0x07E0, 0);
  EXPECT_EQ(m.At(50, 50), 0x07E0);
  Map q(200, 200);
  q.clipLeft = 0, q.clipTop = 0, q.clipRight = 199, q.clipBottom = 199;
  q.SetOrigin(-2, 0);
  q.FillCellQuad(0, 0, 2, 2, 0xF800, 0);
  EXPECT_GT(q.CountNonZero(), 0);
}

TEST(Map10HitTest, PlanePairsAndBoundaries) {
  // Width 10, row 1 coded (4, 0) (6, 20).
  std::vector<uint8_t> ix(10 * 3, 1), op(10 * 3, 0);
  for (int x = 4; x < 10; ++x) op[10 + x] = 20;
  for (int x = 0; x < 10; ++x) op[20 + x] = 31;
  op[0] = 31;
  auto image = MakePlainImage(10, 3, ix, op, 0, 0);
  Map m(8, 8);
  EXPECT_EQ(m.GetPixelCollision(0, 0, image.get()), 0);  // the top row never hits
  // With a plane, the result is the opacity at the point, and x = 4, where the second pair begins,
  // already counts to that pair. Rle116_HitTest gives such a point to the run before.
  EXPECT_EQ(m.GetPixelCollision(4, 1, image.get()), 20);
  EXPECT_EQ(m.GetPixelCollision(3, 1, image.get()), 0);
  EXPECT_EQ(m.GetPixelCollision(9, 2, image.get()), 31);
  EXPECT_EQ(m.GetPixelCollision(-1, 2, image.get()), 0);
  EXPECT_EQ(m.GetPixelCollision(10, 2, image.get()), 0);
  EXPECT_EQ(m.GetPixelCollision(1, 3, image.get()), 0);
  EXPECT_EQ(m.GetPixelCollision(1, 1, nullptr), 0);
}

}  // namespace

namespace {

TEST(Map10Masked, LayeredOverlayRestoresTheBackgroundThroughTheMask) {
  Map m(64, 64);
  m.clipLeft = 0, m.clipTop = 0, m.clipRight = 63, m.clipBottom = 63;
  m.FillRect(0, 0, 64, 64, 0x00FF00, 0, 1);  // background green
  std::vector<uint8_t> ix, op;
  Paint(8, 8, ix, op, [](int x, int) { return std::pair{1, x < 4 ? 31 : 0}; });
  auto base = MakePlainImage(8, 8, ix, op, 0, 0);
  auto over = MakePlainImage(8, 8, ix, op, 0, 0);
  int32_t box[2] = {-1, -1};
  m.gridOriginX = 20, m.gridOriginY = 20;
  // Both sprites are opaque in columns 0 to 3 only. The overlay is used as a mask there: it brings
  // back the background instead of showing its own colour, while columns 4 to 7 leave the display
  // as it was.
  m.DrawSpriteLayered(box, 0, 0, base.get(), 0, 0, over.get(), 0, 0, 0, 0, 0, 0);
  // Each corner is packed with x in the low 16 bits and y in the high 16. The second corner is 20
  // + 8 and so lies just past the sprite.
  EXPECT_EQ(box[0], 20 | 20 << 16);
  EXPECT_EQ(box[1], 28 | 28 << 16);
  EXPECT_EQ(m.At(21, 21), 0x07E0);  // the masked part shows the background
  EXPECT_EQ(m.At(25, 21), 0);
  EXPECT_EQ(m.clipRight, 63);  // the clip rectangle is put back
  // Without a base sprite nothing is drawn, and the box is cleared instead of keeping the corners
  // from the call before.
  m.DrawSpriteLayered(box, 0, 0, nullptr, 0, 0, over.get(), 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(box[0], 0);
  // A masked copy whose target runs off the buffer stays inside it.
  m.AttachWskImage(over.get(), nullptr);
  // At (60, 60) only the first 4 of 8 rows and columns fit, and at (-6, -6) only the last 2.
  m.DrawMaskedSprite(0, 0, 60, 60, over.get());
  m.DrawMaskedSprite(0, 0, -6, -6, over.get());
  EXPECT_EQ(m.At(62, 62), 0x07E0);
}

TEST(Map10Primitives, TextGoesIntoTheDisplayBuffer) {
  Map m(120, 30);
  m.DrawText(2, 2, "Frame 12");
  // The count only shows that some text was drawn and doesn't depend on exact glyph shapes.
  EXPECT_GT(m.CountNonZero(), 20);
}

}  // namespace

namespace {

std::vector<std::string>& Requested() {
  static std::vector<std::string> names;
  return names;
}
std::vector<uint8_t>& OverlayBytes() {
  static std::vector<uint8_t> bytes;
  return bytes;
}
// Stands in for the archive: it notes each request as number, colon and name, and hands out the
// same bytes for any name. Empty bytes count as a failed read.
bool OverlayReader(int archive, std::string_view name, std::vector<uint8_t>& out) {
  Requested().push_back(std::to_string(archive) + ":" + std::string(name));
  out = OverlayBytes();
  return !out.empty();
}

TEST(Map10Overlays, FramesByValueAndNamesBySeasonAndZoom) {
  WskFileData file;
  file.palette = TestPalette();
  for (int f = 0; f < 5; ++f) {
    std::vector<uint8_t> ix(4, uint8_t(f + 1)), op(4, 31);
    file.frames.push_back(Wsk_MakeFrame8(2, 2, ix, op, 0, 0, false));
  }
  OverlayBytes() = Wsk_Write(file);
  Requested().clear();
  // The reader is set for the whole class, so the old one is kept and put back after the map is
  // gone.
  const WskMemberReader previous = CWskImage::GetMemberReader();
  CWskImage::SetMemberReader(OverlayReader);
  {
    Map m(16, 16);
    // The value is overlay * 256 + frame - 1: 515 = 2 * 256 + 3. In the same way -3 stands for
    // frame -2, which doesn't exist.
    m.DrawSpriteFrame(0, 0, 515);  // overlay 2, frame 4, into the background
    ASSERT_FALSE(Requested().empty());
    // The colon ends the archive number, so the match also fixes where the name begins.
    EXPECT_NE(Requested()[0].find(":0EWSKSC.wsk"), std::string::npos);
    EXPECT_EQ(m.GetCurrentFrame(), 4);
    EXPECT_EQ(m.Background().pixels[0], 0xFFFF);  // frame 4 is drawn in index 4, white
    m.DrawSpriteFrame(0, 0, -3);                  // overlay 0, frame -2: stays at its frame
    EXPECT_EQ(m.GetCurrentFrame(), 1);
    m.SetSeason(1);
    m.ReloadOverlays(2);
    // The last request is checked, because the earlier ones still carry the names from before the
    // season and zoom changed.
    EXPECT_NE(Requested().back().find(":2HWSKCP.wsk"), std::string::npos);
  }
  CWskImage::SetMemberReader(previous);
}

}  // namespace
