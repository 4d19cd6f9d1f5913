// The software cursor on the headless screen with a manual clock, and the
// timed text line.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "gfx/Cursor.h"
#include "gfx/TimedTextLine.h"
#include "platform/window/Window.h"
#include "tests/gfx/SurfaceTestSupport.h"
#include "tests/platform/HeadlessScreen.h"

using namespace surfacetest;
using platform::Point;

namespace {

std::map<std::string, std::vector<uint8_t>>& Members() {
  static std::map<std::string, std::vector<uint8_t>> members;
  return members;
}

bool ReadMember(int, std::string_view name, std::vector<uint8_t>& out) {
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  auto it = Members().find(key);
  if (it == Members().end()) return false;
  out = it->second;
  return true;
}

void AddShape(const std::string& member, int size, int index, bool interlaced) {
  std::vector<uint8_t> ix, op;
  Paint(size, size, ix, op, [&](int, int) { return std::pair{index, 31}; });
  WskFileData file;
  file.palette = TestPalette();
  if (interlaced) {
    file.storageType = 4;
    WskFrameData f;
    f.width = f.height = size;
    f.picture = Rle116_Encode(ix.data(), op.data(), size, size, file.palette.data(), size, size);
    file.frames.push_back(f);
  } else {
    file.frames.push_back(Wsk_MakeFrame8(size, size, ix, op, 5, 5, false));
  }
  std::string key = member;
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::toupper(c)); });
  Members()[key] = Wsk_Write(file);
}

class CursorTest : public ::testing::Test {
 protected:
  testsupport::HeadlessScreen screen{platform::Mode565(640, 480)};
  platform::Window main, child;
  WskMemberReader previous = nullptr;

  void SetUp() override {
    previous = CWskImage::GetMemberReader();
    CWskImage::SetMemberReader(ReadMember);
    Members().clear();
    AddShape("Interface\\Arrow.wsk", 8, 4, false);   // white
    AddShape("Interface\\Attack.wsk", 10, 1, true);  // red, library form
    AddShape("Interface\\Big.wsk", 48, 3, false);    // blue, larger than the box
    for (int k = 0; k < 9; ++k) AddShape("Interface\\S" + std::to_string(k) + ".wsk", 4, 2, false);
    BindSpriteLibrary();
    ASSERT_TRUE(main.Create(nullptr, {0, 0, 640, 480}, platform::ws::kPopup | platform::ws::kVisible));
    ASSERT_TRUE(child.Create(&main, {400, 300, 600, 400}, platform::ws::kChild | platform::ws::kVisible));
    main.GetCanvas().Fill(main.ClientRect(), platform::Rgb(0, 0, 0));
    child.GetCanvas().Fill(child.ClientRect(), platform::Rgb(0, 255, 0));
    screen.Pump();
  }
  void TearDown() override { CWskImage::SetMemberReader(previous); }

  void MoveTo(Point p) {
    screen.video().MoveMouse(p);
    screen.Pump();
    screen.clock().Advance(40);
  }
  uint16_t Pixel(int x, int y) {
    platform::FrameAccess f = screen.system().LockFrame();
    return f.View().Row(y)[x];
  }
};

TEST_F(CursorTest, FollowsThePointerOnItsTimerAndHidesTheSystemPointer) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  ASSERT_TRUE(cursor.IsTimerRunning());
  EXPECT_EQ(cursor.ShapeSize(), (platform::Size{8, 8}));
  MoveTo({100, 100});
  EXPECT_TRUE(cursor.IsOverWindow());
  EXPECT_TRUE(cursor.IsDrawn());
  EXPECT_EQ(cursor.PendingAction(), 1);
  EXPECT_EQ(Pixel(100, 100), 0xFFFF);  // the hot spot is the shape's top-left
  EXPECT_EQ(Pixel(107, 107), 0xFFFF);
  EXPECT_EQ(Pixel(108, 100), 0);
  cursor.Animate();
  EXPECT_FALSE(screen.video().PointerShown());
  EXPECT_FALSE(cursor.IsSystemPointerShown());

  // Moves are drawn at the next step only.
  screen.video().MoveMouse({200, 150});
  screen.Pump();
  screen.clock().Advance(20);
  EXPECT_EQ(Pixel(200, 150), 0);
  screen.clock().Advance(20);
  EXPECT_EQ(Pixel(200, 150), 0xFFFF);
  EXPECT_EQ(Pixel(100, 100), 0);  // the old place got its pixels back
  EXPECT_EQ(cursor.Position(), (Point{200, 150}));
}

TEST_F(CursorTest, ChangesShapeAndCachesEightShapes) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  EXPECT_EQ(cursor.SetShape("attack"), 1);  // names are case-blind
  MoveTo({50, 60});
  EXPECT_EQ(Pixel(55, 65), 0xF800);
  EXPECT_EQ(cursor.ShapeSize(), (platform::Size{10, 10}));
  EXPECT_EQ(cursor.SetShape("Missing"), 0);
  EXPECT_EQ(cursor.CurrentShape(), cursor.DefaultImage());
  EXPECT_EQ(cursor.SetShape(nullptr), 1);

  // Slot 0 holds Attack; the failed load left slot 1 empty and the next slot 2.
  EXPECT_EQ(cursor.NextCacheSlot(), 2);
  for (int k = 0; k < 6; ++k) EXPECT_EQ(cursor.SetShape(("S" + std::to_string(k)).c_str()), 1);
  EXPECT_EQ(cursor.NextCacheSlot(), 0);
  EXPECT_EQ(cursor.SetShape("S6"), 1);  // replaces Attack in slot 0
  EXPECT_STREQ(cursor.CacheName(0), "S6");
  EXPECT_EQ(cursor.SetShape("S2"), 1);  // cached in slot 4: the next slot moves past it
  EXPECT_EQ(cursor.NextCacheSlot(), 5);
  EXPECT_EQ(cursor.SetShape("Arrow.wsk"), 1);  // a name with a "." is used as it is
}

TEST_F(CursorTest, LeavesOverAChildAndShowsThePointerAgain) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  MoveTo({100, 100});
  cursor.Animate();
  MoveTo({450, 350});  // over the child window
  EXPECT_FALSE(cursor.IsOverWindow());
  EXPECT_EQ(cursor.PendingAction(), 2);
  EXPECT_EQ(Pixel(100, 100), 0xFFFF);  // still shown until the main thread's step
  cursor.Animate();
  EXPECT_TRUE(screen.video().PointerShown());
  EXPECT_EQ(Pixel(100, 100), 0);
  EXPECT_FALSE(cursor.IsDrawn());
  MoveTo({460, 360});
  EXPECT_EQ(cursor.PendingAction(), 0);
}

TEST_F(CursorTest, StaysAboveWindowsRecomposedUnderIt) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  // Over the main window with both corners; the shape reaches over the child.
  MoveTo({595, 295});
  ASSERT_TRUE(cursor.IsOverWindow());
  ASSERT_TRUE(cursor.IsDrawn());
  child.GetCanvas().Fill(child.ClientRect(), platform::Rgb(0, 0, 255));
  const platform::RgbImage shot = screen.system().Screenshot();
  auto at = [&](int x, int y) { return &shot.rgb[(size_t(y) * shot.width + x) * 3]; };
  EXPECT_EQ(at(597, 301)[0], 255);  // the shape is on top
  EXPECT_EQ(at(597, 301)[1], 255);
  EXPECT_EQ(Pixel(590, 305), 0x001F);
  // When it moves away, the fresh pixels under it come back, not the old ones.
  MoveTo({100, 100});
  EXPECT_EQ(Pixel(597, 301), 0x001F);
  EXPECT_EQ(Pixel(596, 296), 0);
}

TEST_F(CursorTest, AFarCornerOverAChildLeavesTheWindow) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  MoveTo({395, 295});  // the pointer is on the main window, the far corner on the child
  EXPECT_FALSE(cursor.IsOverWindow());
  MoveTo({380, 280});
  EXPECT_TRUE(cursor.IsOverWindow());
}

TEST_F(CursorTest, PositionFollowsTheWindowWhenItMoves) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  MoveTo({100, 100});
  EXPECT_EQ(cursor.Position(), (Point{100, 100}));
  ASSERT_TRUE(main.Move({20, 10, 620, 470}, true));
  screen.Pump();
  MoveTo({150, 130});
  EXPECT_EQ(cursor.Position(), (Point{130, 120}));  // client coordinates of the moved window
  EXPECT_EQ(Pixel(150, 130), 0xFFFF);               // drawn where the pointer is on the screen
}

TEST_F(CursorTest, ShapesLargerThanTheBoxAreCutToTheBox) {
  CCursor cursor(&main, {32, 32}, "Big", "Interface\\", 40);
  EXPECT_EQ(cursor.ShapeSize(), (platform::Size{48, 48}));
  MoveTo({300, 200});
  EXPECT_EQ(Pixel(300, 200), 0x001F);
  EXPECT_EQ(Pixel(331, 231), 0x001F);
  EXPECT_EQ(Pixel(340, 210), 0);  // outside the box: not drawn
  MoveTo({10, 10});
  EXPECT_EQ(Pixel(300, 200), 0);
}

TEST_F(CursorTest, EdgesAndTheShapeSizeOfNoShape) {
  CCursor cursor(&main, {32, 32}, "Arrow", "Interface\\", 40);
  MoveTo({636, 476});  // the far corner lies beyond the window: still over it
  EXPECT_TRUE(cursor.IsOverWindow());
  EXPECT_EQ(Pixel(639, 479), 0xFFFF);
  ASSERT_EQ(cursor.SetShape("Attack"), 1);
  ASSERT_EQ(cursor.SetShape(nullptr), 1);
  EXPECT_EQ(cursor.CurrentShape(), cursor.DefaultImage());
  EXPECT_EQ(cursor.ShapeSize(), (platform::Size{10, 10}));  // kept from the previous shape
}

TEST_F(CursorTest, AMissingDefaultShapeDrawsNothing) {
  CCursor cursor(&main, {32, 32}, "Nothing", "Interface\\", 40);
  MoveTo({100, 100});
  EXPECT_FALSE(cursor.IsDrawn());
  EXPECT_EQ(cursor.PendingAction(), 1);  // the system pointer is still hidden over the window
}

TEST_F(CursorTest, TimedTextShowsAndExpiresAfterTwoSeconds) {
  CMap10 surface;
  surface.CreateSurfaces(320, 200);
  surface.SetClipRect(0, 0, 319, 199);
  CTimedTextLine line;
  line.SetText("Hello", 0);
  auto lit = [&] {
    int n = 0;
    for (int i = 0; i < 320 * 200; ++i) n += surface.Display().pixels[i] == 0xFFFF;
    return n;
  };
  line.Draw(&main, &surface);
  EXPECT_GT(lit(), 10);
  // The text stands 25 pixels above the bottom of the clip rectangle.
  int lowest = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (surface.Display().pixels[y * 320 + x] == 0xFFFF) lowest = y;
  EXPECT_LE(lowest, 199 - 25);
  EXPECT_GT(lowest, 150);

  // A long text wraps inside the clip rectangle less 25 pixels a side.
  surface.FillRect(0, 0, 320, 200, 0, 0, 0);
  std::string text;
  for (int i = 0; i < 30; ++i) text += "word ";
  line.SetText(text, 0);
  line.Draw(&main, &surface);
  int left = 320, right = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x)
      if (surface.Display().pixels[y * 320 + x] == 0xFFFF) left = std::min(left, x), right = std::max(right, x);
  EXPECT_GE(left, 25);
  EXPECT_LE(right, 319 - 25);
  EXPECT_GT(right - left, 150);

  // A text with priority holds the line against texts without it.
  line.SetText("First", 1);
  line.SetText("Second", 0);
  EXPECT_EQ(line.Text(), "First");
  line.SetText("Third", 1);
  EXPECT_EQ(line.Text(), "Third");
  screen.clock().Advance(2001);
  EXPECT_FALSE(line.IsShowing());
  line.SetText("Later", 0);
  EXPECT_EQ(line.Text(), "Later");
  screen.clock().Advance(2001);
  surface.FillRect(0, 0, 320, 200, 0, 0, 0);
  line.Draw(&main, &surface);
  EXPECT_EQ(lit(), 0);
  line.SetText("", 0);
  line.Draw(&main, &surface);
  EXPECT_EQ(lit(), 0);
}

}  // namespace
