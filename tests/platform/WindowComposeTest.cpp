// Windows' pictures reach the screen in z-order, and only what changed is presented.

#include <gtest/gtest.h>

#include <thread>

#include "platform/Thread.h"
#include "platform/video/Blit.h"
#include "tests/platform/HeadlessScreen.h"

namespace {

using namespace platform;

constexpr ColorRef kRed = Rgb(255, 0, 0);
constexpr ColorRef kGreen = Rgb(0, 255, 0);
constexpr ColorRef kBlue = Rgb(0, 0, 255);

// Tells two pictures apart: the frame, into which the windows are composed, and the framebuffer,
// which holds what was last presented. Most tests paint whole windows in one colour and then probe
// single pixels to see which window won.
class WindowComposeTest : public ::testing::Test {
 protected:
  testsupport::HeadlessScreen screen{Mode565(64, 48)};

  // Sees finished drawing without a Present. The lock lasts until the function returns, after the
  // pixel was read.
  uint16_t FramePixel(int x, int y) {
    FrameAccess frame = screen.system().LockFrame();
    return frame.View().Row(y)[x];
  }
  // Changes only once Present has sent the frame, so it can lag behind FramePixel.
  uint16_t Shown(int x, int y) { return screen.video().Framebuffer()->At(x, y); }
  static uint16_t P(ColorRef c) { return PackColor(PixelFormat::Rgb565, c); }
  // The canvas is a temporary, gone at the end of the statement, so the painting is complete when
  // Paint returns.
  void Paint(Window& w, ColorRef c) { w.GetCanvas().Fill(w.ClientRect(), c); }
};

TEST_F(WindowComposeTest, WindowsComposeInZOrderWithTopMostAbove) {
  Window back, front, pinned;
  // Created first, so plain creation order would put it at the bottom; the top-most flag alone
  // keeps it above the other two.
  ASSERT_TRUE(pinned.Create(nullptr, {40, 0, 64, 20}, ws::kPopup | ws::kVisible | ws::kTopMost));
  ASSERT_TRUE(back.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(front.Create(nullptr, {10, 10, 50, 30}, ws::kPopup | ws::kVisible));
  Paint(back, kRed);
  Paint(front, kGreen);
  Paint(pinned, kBlue);
  EXPECT_EQ(FramePixel(5, 5), P(kRed));
  EXPECT_EQ(FramePixel(20, 20), P(kGreen));
  EXPECT_EQ(FramePixel(45, 15), P(kBlue));  // a later window stays under the top-most one
  // Raises the window over front, but not over pinned, which stays in the higher layer.
  back.BringToTop();
  EXPECT_EQ(FramePixel(20, 20), P(kRed));
  EXPECT_EQ(FramePixel(45, 15), P(kBlue));
  front.BringToTop();
  // Hiding uncovers back's picture and showing brings front's back, both without painting again,
  // because each window keeps its own surface.
  front.Show(false);
  EXPECT_EQ(FramePixel(20, 20), P(kRed));
  front.Show(true);
  EXPECT_EQ(FramePixel(20, 20), P(kGreen));
}

TEST_F(WindowComposeTest, OwnedPopupsStayAboveTheirOwnerAndGoWithIt) {
  Window main, dialog, inner, other;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible | ws::kTopMost));
  ASSERT_TRUE(other.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));  // under the top-most main
  // With kPopup the first argument becomes the owner and not the parent: the rectangle is taken in
  // screen coordinates and is not cut to main.
  ASSERT_TRUE(dialog.Create(&main, {10, 10, 40, 40}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(inner.Create(&dialog, {20, 20, 30, 30}, ws::kPopup | ws::kVisible));
  EXPECT_EQ(dialog.Parent(), nullptr);
  EXPECT_EQ(dialog.Owner(), &main);
  EXPECT_EQ(dialog.ScreenRect(), (Rect{10, 10, 40, 40}));  // popups are placed on the screen
  Paint(main, kRed);
  // Covers the whole screen below main, so the last check can tell that main and its dialogs are
  // gone.
  Paint(other, kBlue);
  Paint(dialog, kGreen);
  Paint(inner, kBlue);
  EXPECT_EQ(FramePixel(5, 5), P(kRed));
  EXPECT_EQ(FramePixel(15, 15), P(kGreen));
  EXPECT_EQ(FramePixel(25, 25), P(kBlue));
  main.BringToTop();  // its owned windows come along above it
  EXPECT_EQ(FramePixel(15, 15), P(kGreen));
  EXPECT_EQ(FramePixel(25, 25), P(kBlue));
  // The list runs from bottom to top, so the window owned last in the chain comes at its end.
  EXPECT_EQ(screen.system().TopLevels().back(), &inner);
  main.Destroy();
  // Destroying main takes its dialog along, and through the dialog also inner, which main does not
  // own directly.
  EXPECT_FALSE(dialog.IsCreated());
  EXPECT_FALSE(inner.IsCreated());
  EXPECT_EQ(FramePixel(15, 15), P(kBlue));
}

// A popup owned by a child window (a menu over a panel of the game's
// top-most window) lives in the layer of that child's top-level window.
TEST_F(WindowComposeTest, APopupOwnedByAChildStaysAboveItsTopLevelWindow) {
  Window main, panel, menu;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible | ws::kTopMost));
  ASSERT_TRUE(panel.Create(&main, {0, 0, 16, 48}, ws::kChild | ws::kVisible));
  // Lies to the right of the 16 pixel wide panel, so it would be invisible if it were cut to its
  // owner. It lacks kTopMost itself and gets above main only through the owner.
  ASSERT_TRUE(menu.Create(&panel, {20, 10, 40, 30}, ws::kPopup | ws::kVisible));
  EXPECT_EQ(menu.Owner(), &panel);
  Paint(main, kRed);
  Paint(menu, kGreen);
  EXPECT_EQ(FramePixel(25, 15), P(kGreen));
  main.BringToTop();
  EXPECT_EQ(FramePixel(25, 15), P(kGreen));
  EXPECT_EQ(screen.system().TopLevels().back(), &menu);
}

TEST_F(WindowComposeTest, ChildrenAreCutToTheirParentAndMoveWithIt) {
  Window top, child;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 30, 30}, ws::kPopup | ws::kVisible));
  // Reaches 30 pixels beyond its parent both ways, so only its part from 20 to 30 shows.
  ASSERT_TRUE(child.Create(&top, {20, 20, 60, 60}, ws::kChild | ws::kVisible));
  Paint(top, kRed);
  Paint(child, kGreen);
  EXPECT_EQ(FramePixel(25, 25), P(kGreen));
  EXPECT_EQ(FramePixel(35, 35), 0);  // outside the parent
  // Moves by 10 without a change of size. The visible part of the child is now at 30 to 40, so
  // (35, 35) turns green with no new painting.
  ASSERT_TRUE(top.Move({10, 10, 40, 40}));
  EXPECT_EQ(FramePixel(5, 5), 0);
  EXPECT_EQ(FramePixel(15, 15), P(kRed));
  EXPECT_EQ(FramePixel(35, 35), P(kGreen));
}

TEST_F(WindowComposeTest, TransparentChildDrawsIntoItsParentWithinItsOwnRectangle) {
  Window top, label;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(label.Create(&top, {10, 10, 20, 20}, ws::kChild | ws::kVisible | ws::kTransparent));
  // A transparent child has no picture of its own; its canvas writes into the parent's surface.
  EXPECT_EQ(label.Surface(), nullptr);
  {
    WindowCanvas c = label.GetCanvas();
    c.Fill({-5, -5, 100, 100}, kBlue);  // cut to the label
  }
  // Right and bottom edges are exclusive: the label covers 10 to 19, so the pixels at 9 and 20
  // must stay as they were.
  EXPECT_EQ(top.Surface()->At(10, 10), P(kBlue));
  EXPECT_EQ(top.Surface()->At(19, 19), P(kBlue));
  EXPECT_EQ(top.Surface()->At(20, 20), 0);
  EXPECT_EQ(top.Surface()->At(9, 9), 0);
  EXPECT_EQ(FramePixel(15, 15), P(kBlue));
}

TEST_F(WindowComposeTest, HidingOrMovingAChildAsksTheParentToRepaintUnderIt) {
  Window top, child;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(child.Create(&top, {10, 10, 20, 20}, ws::kChild | ws::kVisible | ws::kTransparent));
  // Handles the first paint of the new windows, so that whatever the update rectangle holds later
  // comes from the child alone.
  screen.Pump();
  EXPECT_TRUE(top.UpdateRect().IsEmpty());
  child.Show(false);
  EXPECT_EQ(top.UpdateRect(), (Rect{10, 10, 20, 20}));
  // Clears the area left by hiding; otherwise it would hide whether the move asks for a repaint.
  screen.Pump();
  child.Show(true);
  child.Move({30, 30, 35, 35});
  // The old place only. The new one at 30 to 35 is not added to the parent's update area.
  EXPECT_EQ(top.UpdateRect(), (Rect{10, 10, 20, 20}));
}

TEST_F(WindowComposeTest, DirtyRectanglesPresentOnlyWhatChanged) {
  Window top, child;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(child.Create(&top, {32, 24, 64, 48}, ws::kChild | ws::kVisible));
  Paint(top, kRed);
  Paint(child, kGreen);
  // Sends the initial painting, so the counts and rectangles below cover later changes only.
  screen.system().Present();
  int presents = screen.video().PresentCount();
  screen.system().Present();  // nothing changed: nothing sent
  EXPECT_EQ(screen.video().PresentCount(), presents);

  { child.GetCanvas().Fill({2, 3, 6, 5}, kBlue); }
  Bitmap16 const* shown = screen.video().Framebuffer();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(Shown(35, 27), P(kGreen));  // not yet presented
  screen.system().Present();
  // The fill is in child coordinates and the child sits at (32, 24), so {2, 3, 6, 5} reaches the
  // screen as {34, 27, 38, 29}. Column 33 lies just left of it and keeps its green.
  EXPECT_EQ(screen.video().LastPresentRects(), (std::vector<Rect>{{34, 27, 38, 29}}));
  EXPECT_EQ(Shown(35, 27), P(kBlue));
  EXPECT_EQ(Shown(33, 27), P(kGreen));

  // Two separate changes stay two rectangles; one inside another is merged.
  { top.GetCanvas().Fill({0, 0, 2, 2}, kBlue); }
  { top.GetCanvas().Fill({10, 10, 20, 20}, kBlue); }
  { top.GetCanvas().Fill({12, 12, 14, 14}, kGreen); }
  screen.system().Present();
  // The third fill lies wholly within the second and adds no rectangle of its own.
  EXPECT_EQ(screen.video().LastPresentRects(), (std::vector<Rect>{{0, 0, 2, 2}, {10, 10, 20, 20}}));
}

TEST(WindowComposeModeTest, ModeChangeRecomposesEveryWindowAtTheNewSize) {
  // The second argument lists the modes the screen offers; the 1000 by 1000 mode asked for below
  // is not among them.
  testsupport::HeadlessScreen big(Mode565(64, 48), {Mode565(64, 48), Mode565(96, 64)});
  Window top;
  // Larger than the first mode on purpose. The part beyond 64 by 48 is kept in the window's
  // surface and must appear once the screen grows.
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 80, 60}, ws::kPopup | ws::kVisible));
  top.GetCanvas().Fill(top.ClientRect(), kRed);
  EXPECT_EQ(big.system().ScreenSize(), (Size{64, 48}));
  ASSERT_TRUE(big.system().SetDisplayMode(Mode565(96, 64), true));
  EXPECT_EQ(big.system().ScreenSize(), (Size{96, 64}));
  {
    FrameAccess frame = big.system().LockFrame();
    // The last pixel of the 80 by 60 window; (80, 60) is the first one outside it at that corner.
    EXPECT_EQ(frame.View().Row(59)[79], PackColor(PixelFormat::Rgb565, kRed));
    EXPECT_EQ(frame.View().Row(60)[80], 0);
  }
  // A refused mode must leave the current one in force.
  EXPECT_FALSE(big.system().SetDisplayMode(Mode565(1000, 1000), true));
  EXPECT_EQ(big.system().ScreenSize(), (Size{96, 64}));
}

TEST_F(WindowComposeTest, AnotherThreadDrawsIntoTheFrameUnderTheLockAndTheHookSeesEachComposition) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));
  std::vector<Rect> composed;
  // Runs after the windows are composed into the rectangle, so what it draws ends up on top. It
  // draws only when its own pixel lies in the area just composed.
  screen.system().SetComposeHook([&](const PixelView& frame, const Rect& r) {
    composed.push_back(r);
    // An overlay kept on top of whatever was composed below it.
    if (r.Contains({60, 40})) frame.Row(40)[60] = 0xFFFF;
  });
  std::thread timer([&] {
    // Writes straight into the frame, which belongs to no window. The rectangle must be marked,
    // since no canvas reports this change.
    FrameAccess frame = screen.system().LockFrame();
    FillPixels(frame.View(), {0, 0, 4, 4}, P(kBlue));
    frame.MarkChanged({0, 0, 4, 4});
  });
  timer.join();
  EXPECT_EQ(FramePixel(1, 1), P(kBlue));
  Paint(top, kGreen);
  ASSERT_FALSE(composed.empty());
  EXPECT_EQ(composed.back(), (Rect{0, 0, 64, 48}));
  // Composing the window again wipes out the thread's square, while the hook's pixel comes back
  // because the hook draws it anew.
  EXPECT_EQ(FramePixel(1, 1), P(kGreen));
  EXPECT_EQ(FramePixel(60, 40), 0xFFFF);
  screen.system().Present();
  EXPECT_EQ(Shown(60, 40), 0xFFFF);
}

TEST_F(WindowComposeTest, APeriodicTimerDrawsAPointerShapeOnTopWithoutTouchingWindows) {
  // What the software pointer does: every period, wait for the blank, put
  // back what it covered, draw itself at the pointer under the frame lock.
  Window main;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 64, 48}, ws::kPopup | ws::kVisible));
  Paint(main, kRed);
  screen.video().MoveMouse({10, 10});
  screen.Pump();
  // Holds the 4 by 4 pixels covered by the shape, to be put back on the next step.
  auto saved = Bitmap16::Create(4, 4, PixelFormat::Rgb565);
  // Empty until the first step, which therefore has nothing to put back.
  Rect drawn;
  int steps = 0;
  PeriodicTimer timer(40, [&] {
    ++steps;
    screen.system().WaitVerticalBlank();
    FrameAccess frame = screen.system().LockFrame();
    if (!drawn.IsEmpty()) {
      // Must come before the new place is saved. In the other order, a shape moved by a pixel or
      // two would save part of its own white square and leave it behind.
      CopyPixels(frame.View(), drawn.TopLeft(), saved->View(), {0, 0, 4, 4});
      frame.MarkChanged(drawn);
    }
    Point p = screen.system().CursorPos();
    drawn = Rect::FromSize(p.x, p.y, 4, 4);
    CopyPixels(saved->View(), {0, 0}, frame.View(), drawn);
    FillPixels(frame.View(), drawn, 0xFFFF);
    frame.MarkChanged(drawn);
  });
  // The clock is moved by hand, so each advance of 40 fires the timer exactly once and the step
  // count is exact.
  screen.clock().Advance(40);
  EXPECT_EQ(FramePixel(11, 11), 0xFFFF);
  screen.video().MoveMouse({30, 20});
  // Lets the mouse move be processed before the timer callback asks for the cursor position.
  screen.Pump();
  screen.clock().Advance(40);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(screen.video().VerticalBlankWaits(), 2);
  EXPECT_EQ(FramePixel(11, 11), P(kRed));  // put back
  EXPECT_EQ(FramePixel(31, 21), 0xFFFF);
  EXPECT_EQ(main.Surface()->At(31, 21), P(kRed));  // the window's own picture is untouched
  screen.system().Present();
  EXPECT_EQ(Shown(31, 21), 0xFFFF);
  EXPECT_EQ(Shown(11, 11), P(kRed));
  timer.Stop();
}

TEST_F(WindowComposeTest, ResizingKeepsThePictureThatStillFits) {
  Window top;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 20, 20}, ws::kPopup | ws::kVisible));
  Paint(top, kRed);
  // The old 20 by 20 and the new 30 by 10 picture share 20 by 10 pixels. (19, 9) is the last one
  // kept, and (25, 5) lies in the added columns, which start at 0.
  ASSERT_TRUE(top.Move({0, 0, 30, 10}));
  EXPECT_EQ(top.Surface()->Width(), 30);
  EXPECT_EQ(top.Surface()->At(19, 9), P(kRed));
  EXPECT_EQ(top.Surface()->At(25, 5), 0);
}

TEST_F(WindowComposeTest, AWindowWhoseSurfaceCannotBeMadeIsNotCreated) {
  Window huge;
  EXPECT_FALSE(huge.Create(nullptr, {0, 0, 100000, 10}, ws::kPopup | ws::kVisible));
  EXPECT_FALSE(huge.IsCreated());
  // The failed call must not leave a half-made window in the list.
  EXPECT_TRUE(screen.system().TopLevels().empty());
  // A canvas of a window that does not exist draws nothing.
  WindowCanvas c = huge.GetCanvas();
  EXPECT_TRUE(c.IsEmpty());
  // There is nothing to compare afterwards; the call just has to return without drawing.
  c.Fill({0, 0, 10, 10}, kRed);
}

}  // namespace

namespace {

using namespace platform;

TEST(WindowTreeTest, CoordinatesMapBetweenWindowsAndTheScreen) {
  testsupport::HeadlessScreen screen(Mode565(100, 100));
  Window top, a, b, c;
  ASSERT_TRUE(top.Create(nullptr, {10, 20, 90, 90}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(a.Create(&top, {5, 5, 50, 50}, ws::kChild | ws::kVisible, "a", 101));
  ASSERT_TRUE(b.Create(&a, {10, 10, 20, 20}, ws::kChild | ws::kVisible, "b", 102));
  ASSERT_TRUE(c.Create(&top, {60, 0, 70, 10}, ws::kChild | ws::kVisible, "c", 103));
  // Offsets add up along the parents: 10 + 5 + 10 = 25 across and 20 + 5 + 10 = 35 down, with a
  // size of 10 by 10.
  EXPECT_EQ(b.ScreenRect(), (Rect{25, 35, 35, 45}));
  EXPECT_EQ(b.ClientToScreen(Point{1, 2}), (Point{26, 37}));
  EXPECT_EQ(b.ScreenToClient(Point{26, 37}), (Point{1, 2}));
  // Goes by way of the screen: b starts at (25, 35) and c at (70, 20), and the difference is (-45,
  // 15).
  EXPECT_EQ(b.MapPointTo(c, {0, 0}), (Point{-45, 15}));
  EXPECT_TRUE(b.IsDescendantOf(&top));
  EXPECT_FALSE(c.IsDescendantOf(&a));
  EXPECT_EQ(top.FindChild(103), &c);
  EXPECT_EQ(top.FindChild(102), nullptr);  // children only, not grandchildren
  // The point is in top's client coordinates. It also lies in b, but only direct children are
  // searched, so the answer is a.
  EXPECT_EQ(top.ChildFromPoint({16, 16}, true), &a);
  // No child lies there, so the window itself is returned. The client area is 80 by 70, and a
  // point outside it gives null.
  EXPECT_EQ(top.ChildFromPoint({75, 60}, true), &top);
  EXPECT_EQ(top.ChildFromPoint({200, 0}, true), nullptr);
  a.Show(false);
  EXPECT_EQ(top.ChildFromPoint({16, 16}, true), &top);
  // The second argument tells whether hidden children are skipped; with false, a is found although
  // it is hidden.
  EXPECT_EQ(top.ChildFromPoint({16, 16}, false), &a);
  // IsVisible also depends on the parents, and a is hidden; IsShown reports the window's own state
  // alone.
  EXPECT_FALSE(b.IsVisible());
  EXPECT_TRUE(b.IsShown());
  EXPECT_EQ(b.TopLevel(), &top);
  EXPECT_EQ(b.Text(), "b");
}

}  // namespace
