// The minimap windows: picture sizes, the pictures the world draws into,
// clicks to the main window and the scrolling of the 128-pixel view.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "gfx/PixelFormat.h"
#include "platform/Clock.h"
#include "platform/video/Tga.h"
#include "platform/window/Messages.h"
#include "screens/MainWindowSeam.h"
#include "screens/MiniMapWnd.h"
#include "screens/MiniMapWorldView.h"
#include "tests/platform/HeadlessScreen.h"
#include "ui/SkinBackBuffer.h"
#include "world/GameMap.h"
#include "world/GameObject.h"

namespace {

// Tests the minimap from its size arithmetic through drawing in memory and scrolling to real
// windows on a headless screen. Positions pass through three spaces: world units, picture pixels
// (units divided by the axis's units per pixel) and view pixels (picture pixel minus the view's
// column or row). The small helpers replace process-wide state while they live, namely the pixel
// format, the main window seam and the clock, so each must be made before the code that uses it.
// The format helper goes back to depth 16 whatever was set before it.
struct FormatGuard {
  explicit FormatGuard(int depth) {
    PixelFormat_SetDepth(depth);
    PixelFormat_Apply();
  }
  ~FormatGuard() {
    PixelFormat_SetDepth(16);
    PixelFormat_Apply();
  }
};

struct FakeMainWindow : IMainWindowSeam {
  // The seam that was installed before is kept and put back by the destructor, so nested fakes
  // must end in reverse order.
  FakeMainWindow() { previous = SetMainWindowSeam(this); }
  ~FakeMainWindow() override { SetMainWindowSeam(previous); }
  void PostCommand(int id) override { commands.push_back(id); }
  void PostRequest(int code, intptr_t param) override { requests.push_back({code, int(param)}); }
  std::vector<int> commands;
  std::vector<std::pair<int, int>> requests;
  IMainWindowSeam* previous = nullptr;
};

// A clock whose sleeps move it on: the double click's pauses pass at once.
class SteppingClock : public platform::Clock {
 public:
  SteppingClock() { previous_ = platform::InstallClock(this); }
  ~SteppingClock() override { platform::InstallClock(previous_); }
  // Time moves only through SleepMs. Code that waits on NowMs without sleeping would never finish
  // under this clock.
  uint32_t NowMs() const override { return now_; }
  void SleepMs(uint32_t ms) override {
    now_ += ms;
    ++sleeps;
  }
  int sleeps = 0;

 private:
  uint32_t now_ = 0;
  platform::Clock* previous_ = nullptr;
};

std::unique_ptr<CGameMap> World(int width, int height) {
  return std::make_unique<CGameMap>(width, height, 0, nullptr, nullptr);
}

// A terrain picture of the image's size, every pixel `value` in palette entry 1.
void SetFlatTerrain(CMiniMapWnd& m, uint8_t r, uint8_t g, uint8_t b) {
  // 256 entries of three bytes, stored blue, green, red. Entry 1 therefore starts at byte 3.
  std::vector<uint8_t> palette(768, 0);
  palette[3] = b, palette[4] = g, palette[5] = r;
  // The packed form is pairs of run length and value, with the runs starting afresh on each row. A
  // length is one byte, so a row of 375 pixels becomes 255, 1, 120, 1.
  std::vector<uint8_t> packed;
  for (int y = 0; y < m.ImageHeight(); ++y)
    for (int left = m.ImageWidth(); left > 0; left -= 255)
      packed.push_back(uint8_t(std::min(left, 255))), packed.push_back(1);
  ASSERT_TRUE(m.SetTerrainImage(packed.data(), packed.size(), m.ImageWidth(), m.ImageHeight(), palette.data()));
}

TEST(MiniMapSizes, PictureAndUnitsPerAxis) {
  struct Case {
    int extent, pixels, units, shift;
  };
  // Under 128 units a pixel still holds one unit; beyond 8 units a pixel
  // the picture grows.
  for (const Case& c : {Case{128, 128, 1, 0}, Case{256, 256, 1, 0}, Case{512, 256, 2, 1}, Case{1024, 256, 4, 2},
                        Case{3000, 375, 8, 3}, Case{4096, 512, 8, 3}, Case{100, 128, 1, 0}, Case{0, 128, 1, 0}}) {
    // The shift is the power of two of the units per pixel: 3000 units at 8 a pixel give 375
    // pixels and shift 3.
    const MiniMapAxis a = MiniMap_AxisSize(c.extent);
    EXPECT_EQ(a.pixels, c.pixels) << c.extent;
    EXPECT_EQ(a.unitsPerPixel, c.units) << c.extent;
    EXPECT_EQ(a.shift, c.shift) << c.extent;
  }
  // The axes are scaled independently, here 8 units a pixel across and 2 down.
  auto world = World(3000, 512);
  CMiniMapWnd m(nullptr, world.get());
  EXPECT_EQ(m.ImageWidth(), 375);
  EXPECT_EQ(m.ImageHeight(), 256);
  EXPECT_EQ(m.ShiftX(), 3);
  EXPECT_EQ(m.ShiftY(), 1);
  // Without a world nothing is made.
  CMiniMapWnd empty(nullptr, nullptr);
  EXPECT_FALSE(empty.MakeImage());
  // Neither call has a picture to work on. Both must simply return.
  empty.RestoreTerrain();
  empty.DrawCross(1, 1, 3);
}

TEST(MiniMapImage, MadeInTheDisplayFormatUnexploredAndBlack) {
  for (int depth : {16, 15}) {
    FormatGuard format(depth);
    // At 256 units a pixel is one unit, so the world positions given to DrawCross are also the
    // picture pixels read back.
    auto world = World(256, 256);
    CMiniMapWnd m(nullptr, world.get());
    ASSERT_TRUE(m.MakeImage());
    EXPECT_EQ(m.DisplayedView().format, depth == 16 ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555);
    EXPECT_EQ(m.TerrainPixel(10, 10), CMiniMapWnd::kUnknownTerrain);
    EXPECT_EQ(m.ExploredPixel(10, 10), 0);
    EXPECT_EQ(m.DisplayedPixel(10, 10), 0);
    // A red cross of arm 1 in this format; arm 0 paints one pixel.
    m.DrawCross(100, 50, 1);
    // Red fills the top five colour bits: bits 11 to 15 in 565, bits 10 to 14 in 555.
    const uint16_t red = depth == 16 ? 0xF800 : 0x7C00;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{99, 50}, {100, 50}, {101, 50}, {100, 49}, {100, 51}})
      EXPECT_EQ(m.DisplayedPixel(x, y), red) << depth << " " << x << "," << y;
    EXPECT_EQ(m.DisplayedPixel(99, 49), 0);
    m.DrawCross(10, 10, 0);
    EXPECT_EQ(m.DisplayedPixel(10, 10), red);
    EXPECT_EQ(m.DisplayedPixel(11, 10), 0);
    m.DrawCross(20, 20, -1);
    EXPECT_EQ(m.DisplayedPixel(20, 20), 0);
    // Restoring puts the explored picture back over the displayed one. Nothing is explored yet, so
    // the cross gives way to black.
    m.RestoreTerrain();
    EXPECT_EQ(m.DisplayedPixel(100, 50), 0);
  }
}

TEST(MiniMapImage, TerrainFromTheWorldsPictureScaledToTheImage) {
  auto world = World(512, 512);  // 256 pixels; the picture is one pixel a tile (128)
  CMiniMapWnd m(nullptr, nullptr);
  m.SetWorld(world.get());
  ASSERT_TRUE(m.HasImage());
  EXPECT_NE(m.TerrainPixel(255, 255), CMiniMapWnd::kUnknownTerrain);
  // A damaged picture leaves the terrain as it was.
  const uint16_t before = m.TerrainPixel(3, 3);
  // The data holds one run of 255 pixels, short of a 256-pixel row, and then a run length with no
  // value after it.
  const std::vector<uint8_t> palette(768, 200), damaged = {255, 1, 255};
  EXPECT_FALSE(m.SetTerrainImage(damaged.data(), damaged.size(), 256, 256, palette.data()));
  EXPECT_EQ(m.TerrainPixel(3, 3), before);
  // A world of another size after FreeImage gets pictures of its size.
  auto small = World(128, 128);
  m.FreeImage();
  m.SetWorld(small.get());
  EXPECT_EQ(m.ImageWidth(), 128);
  EXPECT_EQ(m.DisplayedView().width, 128);
}

TEST(MiniMapWorldDrawing, ObjectsRevealsAndFog) {
  FormatGuard format(16);
  // The clan colours are a global table of three bytes a clan. The old bytes are saved here and
  // copied back at the end so that later tests see them unchanged.
  uint8_t* colour = &g_ClanColours[3 * 3];
  const std::array<uint8_t, 3> saved = {colour[0], colour[1], colour[2]};
  colour[0] = 0, colour[1] = 0, colour[2] = 255;  // clan colour 3: red (blue, green, red)
  // Applied again after the table has changed, so that g_ClanPixels matches the new colour.
  PixelFormat_Apply();
  auto world = World(512, 256);  // 2 units a pixel across, 1 down
  CMiniMapWnd m(nullptr, world.get());
  ASSERT_TRUE(m.MakeImage());
  SetFlatTerrain(m, 0, 255, 0);
  const uint16_t green = Color_MakePixel16(0, 255, 0);

  CGameObject building, creature;
  // x 20 at 2 units a pixel is column 10, y 8 stays row 8. The building covers columns 10 to 13
  // and rows 8 to 11, so column 14 stays black.
  building.type = 106, building.x = 20, building.y = 8;
  creature.type = 1, creature.x = 510, creature.y = 255;  // the picture's corner
  m.DrawObject(&building, 3);
  m.DrawObject(&creature, 3);
  const uint16_t clan = g_ClanPixels[3];
  EXPECT_EQ(m.DisplayedPixel(10, 8), clan);
  EXPECT_EQ(m.DisplayedPixel(13, 11), clan);
  EXPECT_EQ(m.DisplayedPixel(14, 8), 0);
  EXPECT_EQ(m.DisplayedPixel(255, 255), clan);  // only what lies inside
  EXPECT_EQ(m.DisplayedPixel(254, 255), 0);

  // A cell is 4 x 4 units: 2 x 4 pixels here.
  m.RevealCell(2, 1);
  EXPECT_EQ(m.ExploredPixel(4, 4), green);
  EXPECT_EQ(m.ExploredPixel(5, 7), green);
  EXPECT_EQ(m.ExploredPixel(6, 4), 0);
  // Cells outside the map must be ignored. 512 units make 128 cells, so 127 is the last valid
  // column.
  m.RevealCell(-1, 0);
  m.RevealCell(128, 0);  // past the map
  m.RestoreTerrain();
  EXPECT_EQ(m.DisplayedPixel(4, 4), green);
  EXPECT_EQ(m.DisplayedPixel(10, 8), 0);  // the objects are gone

  // Fog: the explored bit of a cell shows its pixels.
  ColumnGrid<uint32_t> grid(128, 64, 0);
  // The grid has one entry a cell. Cell (100, 10) covers columns 200 and 201 and rows 40 to 43.
  grid.At(100, 10) = 0x8000;
  m.ApplyFog(grid);
  EXPECT_EQ(m.ExploredPixel(200, 40), green);
  EXPECT_EQ(m.ExploredPixel(201, 43), green);
  EXPECT_EQ(m.ExploredPixel(202, 40), 0);
  // Saving makes the whole terrain explored, including this corner that no cell revealed.
  m.SaveTerrain();
  EXPECT_EQ(m.ExploredPixel(255, 255), green);
  std::copy(saved.begin(), saved.end(), colour);
  PixelFormat_Apply();
}

TEST(MiniMapWorldDrawing, MarkShapeRevealsTheWorldsSightShape) {
  auto world = World(256, 256);
  // The sight shapes are read from the world below, so its tables are built first.
  ASSERT_TRUE(world->BuildFogTables());
  CMiniMapWnd m(nullptr, world.get());
  ASSERT_TRUE(m.MakeImage());
  SetFlatTerrain(m, 255, 255, 255);
  CMiniMapWorldView view(&m);
  view.MarkShape(20, 20, 2);
  const SightShape* s = world->GetSightShape(2);
  ASSERT_NE(s, nullptr);
  // Each cell is 4 x 4 pixels here, so one pixel a cell is enough to count cells. The terrain is
  // white, which makes any explored pixel non-zero.
  int revealed = 0;
  for (int cy = 0; cy < 64; ++cy)
    for (int cx = 0; cx < 64; ++cx) revealed += m.ExploredPixel(cx * 4, cy * 4) != 0;
  // The sum holds only while the shape lies wholly on the map, since cells beyond the edge would
  // not be counted.
  EXPECT_EQ(revealed, int(s->interior.size() + s->rim.size()));
  EXPECT_NE(m.ExploredPixel(80, 80), 0);
}

TEST(MiniMapWorldDrawing, RevealAroundTheMapsCorner) {
  auto world = World(256, 256);
  CMiniMapWnd m(nullptr, world.get());
  ASSERT_TRUE(m.MakeImage());
  SetFlatTerrain(m, 255, 255, 255);
  CGameObject o;
  // At the corner only a quarter of the revealed area falls on the map. The rest must be dropped
  // without wrapping round to the other side.
  o.x = 0, o.y = 0;
  m.RevealAround(&o);
  const auto shown = [&](int cx, int cy) { return m.ExploredPixel(cx * 4 + 1, cy * 4 + 1) != 0; };
  for (int cy = 0; cy < 12; ++cy)
    for (int cx = 0; cx < 12; ++cx) {
      const bool want = (cx <= 6 && cy <= 6) || (cy == 7 && cx <= 4) || (cy == 8 && cx <= 2) || (cx == 7 && cy <= 4) ||
                        (cx == 8 && cy <= 2);
      EXPECT_EQ(shown(cx, cy), want) << cx << "," << cy;
    }
}

TEST(MiniMapWorldDrawing, ViewFrameInItsColour) {
  auto world = World(256, 256);
  CMiniMapWnd m(nullptr, world.get());
  ASSERT_TRUE(m.MakeImage());
  // A diamond through (100, 50), (150, 100), (100, 150), (50, 100).
  m.DrawViewFrame(100, 50, 150, 100, 100, 150, 50, 100);
  // The expected value is packed as 565, the format FormatGuard leaves behind.
  const uint16_t frame = platform::PackColor(platform::PixelFormat::Rgb565, platform::Rgb(155, 190, 200));
  EXPECT_EQ(m.DisplayedPixel(100, 50), frame);
  // (125, 75) and (75, 125) are the middles of two opposite sides, so the lines are checked
  // between the corners too.
  EXPECT_EQ(m.DisplayedPixel(125, 75), frame);
  EXPECT_EQ(m.DisplayedPixel(75, 125), frame);
  EXPECT_EQ(m.DisplayedPixel(100, 100), 0);
}

TEST(MiniMapScroll, CentreAndScrollCodesStayInRange) {
  auto world = World(512, 512);  // 256 pixels at 2 units: rows 1 .. 128
  // As the game does: made without a world, sized afterwards (the bars
  // come with the first sizing).
  CScrollMiniMapWnd m(nullptr, nullptr);
  m.SetSizes(world.get());
  ASSERT_NE(m.VerticalBar(), nullptr);
  EXPECT_EQ(m.VerticalBar()->id, CScrollMiniMapWnd::kVerticalBarId);
  EXPECT_EQ(m.VerticalBar()->maximum, 128);
  // Centring subtracts half the view, 64 pixels. Column 512 / 2 - 64 = 192 is cut to 128, and row
  // 20 / 2 - 64 = -54 is raised to 1.
  m.CentreOn(512, 20);
  EXPECT_EQ(m.ViewColumn(), 128);
  EXPECT_EQ(m.ViewRow(), 1);
  EXPECT_EQ(m.HorizontalBar()->position, 128);
  m.CentreOn(256, 168);
  EXPECT_EQ(m.ViewRow(), 20);
  struct Case {
    int from, code, position, want;
  };
  // A page is 64 pixels, so 10 goes to 74 downwards and stops at 1 upwards. The position counts
  // only for the thumb code. Code 7 goes to the end of the range and code 6 to its start.
  for (const Case& c :
       {Case{10, ui::sb::kPageUp, 0, 1}, Case{10, ui::sb::kPageDown, 0, 74}, Case{10, ui::sb::kLineUp, 0, 9},
        Case{128, ui::sb::kLineDown, 0, 128}, Case{10, ui::sb::kThumbTrack, 77, 77},
        Case{10, ui::sb::kThumbTrack, 500, 128}, Case{10, 7, 0, 128}, Case{10, 6, 0, 1}}) {
    // The reverse of the centring sum: row 10 needs y (10 + 64) * 2 = 148.
    m.CentreOn(256, (c.from + 64) * 2);
    ASSERT_EQ(m.ViewRow(), c.from);
    m.OnVScroll(c.code, c.position, m.VerticalBar());
    EXPECT_EQ(m.ViewRow(), c.want) << c.from << " code " << c.code;
  }
  // A 128-unit map makes no bars and ignores scroll codes.
  auto small = World(128, 128);
  CScrollMiniMapWnd s(nullptr, nullptr);
  s.SetSizes(small.get());
  EXPECT_EQ(s.HorizontalBar(), nullptr);
  EXPECT_EQ(s.VerticalBar(), nullptr);
  s.OnHScroll(ui::sb::kLineDown, 0, nullptr);
  EXPECT_EQ(s.ViewColumn(), 1);
}

TEST(MiniMapScroll, StepScrollingReturnsOnASmallMapAndStopsAtTheEdges) {
  auto small = World(128, 128);
  CPanelMiniMapWnd s(nullptr, small.get());
  // The picture is no larger than the view, so there is nowhere to scroll and the step must not be
  // retried for ever.
  s.ScrollHorizontal(4);
  s.ScrollVertical(-4);
  EXPECT_EQ(s.ViewColumn(), 1);
  EXPECT_EQ(s.ViewRow(), 1);

  auto large = World(1024, 1024);  // 256 pixels at 4 units: columns 1 .. 128
  CPanelMiniMapWnd m(nullptr, large.get());
  // Steps count picture pixels, not units: column 1 plus 4 is 5.
  m.ScrollHorizontal(4);
  EXPECT_EQ(m.ViewColumn(), 5);
  m.ScrollVertical(4);
  m.ScrollVertical(-4);
  EXPECT_EQ(m.ViewRow(), 1);
  // Too far: the step shrinks until it lands inside.
  m.ScrollHorizontal(1000);
  EXPECT_EQ(m.ViewColumn(), 128);
  m.ScrollHorizontal(-200);
  EXPECT_EQ(m.ViewColumn(), 1);
}

TEST(MiniMapScrollWindow, MadeWithRoomForItsBarsAndClosedWithoutItsBitmap) {
  testsupport::HeadlessScreen screen;
  FakeMainWindow main;
  platform::Window parent;
  ASSERT_TRUE(parent.Create(nullptr, {0, 0, 300, 300}, platform::ws::kVisible));
  auto world = World(512, 512);
  CScrollMiniMapWnd m(&parent, nullptr);
  // Sizing comes before Create because the window's size depends on whether there are bars: 128
  // pixels of view plus 18 make 146.
  m.SetSizes(world.get());
  ASSERT_TRUE(m.Create(platform::ws::kVisible, {10, 20}, &parent, 1397));
  EXPECT_EQ(m.WindowRect(), (platform::Rect{10, 20, 10 + 146, 20 + 146}));
  m.SetWorld(world.get());
  // The view starts at column and row 1.
  m.Send(platform::msg::kLButtonDown, 0, platform::PackPoint({0, 127}));
  // View pixel (0, 127) is picture pixel (1, 128), since the view starts at 1. At 2 units a pixel
  // that is (2, 256).
  EXPECT_EQ(m.GetClickPoint(), (platform::Point{2, 256}));
  // x 130 is past the 128-pixel view, so the count stays at the one command of the first click.
  m.Send(platform::msg::kLButtonDown, 0, platform::PackPoint({130, 5}));  // on the bar
  EXPECT_EQ(main.commands.size(), 1u);
  m.Send(platform::msg::kClose);
  EXPECT_FALSE(m.HasImage());
}

class PanelMiniMap : public ::testing::Test {
 protected:
  void SetUp() override {
    world = World(1024, 1024);
    ASSERT_TRUE(parent.Create(nullptr, {0, 0, 300, 300}, platform::ws::kVisible));
    minimap = std::make_unique<CPanelMiniMapWnd>(&parent, nullptr);
    minimap->SetSizes(world.get());
    ASSERT_TRUE(minimap->Create({7, 7, 139, 139}, &parent, 1397, nullptr, "ItfMapC"));
    minimap->SetViewRect({2, 2, 130, 130});
    minimap->SetWorld(world.get());
  }
  void Press(uint32_t message, int x, int y) {
    minimap->Send(message, 0, platform::PackPoint({x + 2, y + 2}));  // view at (2, 2)
  }
  // Members are destroyed in reverse order: the minimap goes before the world and the parent
  // window it uses, and the screen goes last. Keep that order when adding members.
  testsupport::HeadlessScreen screen;
  platform::Window parent;
  std::unique_ptr<CGameMap> world;
  std::unique_ptr<CPanelMiniMapWnd> minimap;
  FakeMainWindow main;
};

TEST_F(PanelMiniMap, ClickSendsTheCommandAndRightReleaseTheRequest) {
  minimap->CentreOn(512, 512);  // column and row 64
  ASSERT_EQ(minimap->ViewColumn(), 64);
  Press(platform::msg::kLButtonDown, 10, 20);
  ASSERT_EQ(main.commands, std::vector<int>{178});
  // The point is in world units, with the view's offset added before scaling: (296, 336).
  EXPECT_EQ(minimap->GetClickPoint(), (platform::Point{(10 + 64) * 4, (20 + 64) * 4}));
  Press(platform::msg::kRButtonUp, 100, 5);
  ASSERT_EQ(main.requests.size(), 1u);
  EXPECT_EQ(main.requests[0], (std::pair<int, int>{19, 0}));
  EXPECT_EQ(minimap->GetClickPoint(), (platform::Point{(100 + 64) * 4, (5 + 64) * 4}));
  // Outside the 128-pixel view: nothing.
  Press(platform::msg::kLButtonDown, 128, 5);
  Press(platform::msg::kRButtonUp, 5, 128);
  EXPECT_EQ(main.commands.size(), 1u);
  EXPECT_EQ(main.requests.size(), 1u);
}

TEST_F(PanelMiniMap, DoubleClickStepsUntilThePointIsCentred) {
  SteppingClock clock;
  ui::CSkinSlider hslider, vslider;
  // Attaching a slider also gives it the scroll range, and later scrolling moves it along.
  minimap->AttachHorizontalBar(&hslider);
  minimap->AttachVerticalBar(&vslider);
  int lo = 0, hi = 0;
  hslider.GetRange(lo, hi);
  EXPECT_EQ(hi, 128);
  minimap->CentreOn(512, 512);
  // The click falls on picture pixel (164, 94). To centre it the view must start at column 100 and
  // row 30.
  Press(platform::msg::kLButtonDblClk, 100, 30);
  const platform::Point clicked = minimap->GetClickPoint();
  EXPECT_EQ((minimap->ViewColumn() + 64) * 4, clicked.x);
  EXPECT_EQ((minimap->ViewRow() + 64) * 4, clicked.y);
  EXPECT_EQ(minimap->ViewColumn(), 100);
  EXPECT_EQ(minimap->ViewRow(), 30);
  // The column has 36 pixels to go and the row 34. Both move one pixel a pass, so the longer way
  // sets the count.
  EXPECT_EQ(clock.sleeps, 36);  // one pause a pass, passes of the longer way
  EXPECT_EQ(hslider.GetPos(), 100);
  EXPECT_EQ(vslider.GetPos(), 30);
  // Near the edge a direction stops at the range.
  minimap->CentreOn(0, 0);
  // The click asks for column 1 + 0 - 64 = -63, which cannot be reached. The stepping has to end
  // all the same, with the column still at 1.
  Press(platform::msg::kLButtonDblClk, 0, 64);
  EXPECT_EQ(minimap->ViewColumn(), 1);
  EXPECT_EQ(minimap->ViewRow(), 1);
}

TEST_F(PanelMiniMap, ViewQuadrilateralInRedClippedToTheView) {
  ui::SkinBackBuffer buffer;
  buffer.CreateSurfaces(300, 300);
  CPanelMiniMapWnd m(&parent, nullptr);
  m.SetSizes(world.get());
  ASSERT_TRUE(m.Create({7, 7, 139, 139}, &parent, 1398, &buffer, "ItfMapC"));
  m.SetViewRect({2, 2, 130, 130});
  const platform::PixelView v = buffer.DisplayView();
  const uint16_t red = platform::PackPixel(v.format, 255, 0, 0);
  // A square from (10, 10) to (140, 60): its right side lies outside the view.
  m.SetViewQuad({platform::Point{10, 10}, {140, 10}, {140, 60}, {10, 60}}, 1);
  EXPECT_EQ(v.Row(7 + 10)[7 + 10], red);
  EXPECT_EQ(v.Row(7 + 60)[7 + 50], red);
  EXPECT_EQ(v.Row(7 + 30)[7 + 10], red);
  EXPECT_NE(v.Row(7 + 30)[7 + 140], red);  // clipped
  EXPECT_NE(v.Row(7 + 30)[7 + 50], red);   // inside stays
}

TEST_F(PanelMiniMap, PaintShowsTheViewOfThePicture) {
  minimap->CentreOn(512, 512);
  // Arm 0 marks a single pixel, given in world units: picture pixel (69, 70) times 4.
  minimap->DrawCross((64 + 5) * 4, (64 + 6) * 4, 0);
  minimap->Invalidate();
  minimap->Update();
  // Picture pixel (69, 70) is view pixel (5, 6): the control at (7, 7), its view at (2, 2).
  const platform::RgbImage shot = screen.system().Screenshot();
  const auto red = [&](int x, int y) { return shot.rgb[size_t(y * shot.width + x) * 3]; };
  // 7 + 2 + 5 = 14 across and 7 + 2 + 6 = 15 down. The limits leave room for rounding when 16-bit
  // colour is widened to bytes.
  EXPECT_GT(red(14, 15), 200);
  EXPECT_LT(red(15, 15), 50);
  minimap->SetViewQuad({}, 1);  // no quadrilateral: the frame alone
  EXPECT_EQ(minimap->QuadShift(), 0);
  minimap->SetQuadScale({64, 64});
  EXPECT_EQ(minimap->QuadShift(), 0);  // no scale reference
  EXPECT_EQ(minimap->GetScaleReference(), (platform::Size{0, 0}));
}

}  // namespace
