// The display device on the headless screen.

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "gfx/DisplayDevice.h"
#include "platform/Log.h"
#include "platform/video/Blit.h"
#include "tests/platform/HeadlessScreen.h"

namespace {

using namespace platform;

// Runs the display device against a simulated screen whose mode, framebuffer and refusals the
// tests can inspect or force. The device takes no screen argument, so a HeadlessScreen has to be
// alive before a device is made. The usual path is a cooperative level, then SetMode with an index
// from FindMode, then work on the primary surface or back buffer. Six modes are offered here, yet
// only three are distinct 16-bit sizes.
class DisplayDeviceTest : public ::testing::Test {
 protected:
  testsupport::HeadlessScreen screen{
      Mode565(1024, 768),
      {Mode565(640, 480, 60), Mode565(640, 480, 75), Mode565(800, 600), Mode565(1024, 768),
       DisplayMode{800, 600, 32, 60, 0xFF0000, 0xFF00, 0xFF}, DisplayMode{640, 480, 8, 60, 0, 0, 0}}};
  Window main;
  void SetUp() override { ASSERT_TRUE(main.Create(nullptr, {0, 0, 1024, 768}, ws::kPopup | ws::kVisible)); }
};

// The two 640x480 refresh rates share index 0, and the 32-bit and 8-bit modes take no slot, which
// leaves indexes 0 to 2. A missing size gives -1, not the nearest one.
TEST_F(DisplayDeviceTest, ListsEachSixteenBitModeOnceAcrossRefreshRates) {
  CDisplayDevice device;
  ASSERT_FALSE(device.IsUnavailable());
  ASSERT_EQ(device.ModeCount(), 3);
  EXPECT_EQ(device.FindMode(640, 480), 0);
  EXPECT_EQ(device.FindMode(800, 600), 1);
  EXPECT_EQ(device.FindMode(1024, 768), 2);
  EXPECT_EQ(device.FindMode(1280, 1024), -1);
  EXPECT_EQ(device.DesktopMode().width, 1024);
}

// Widths run from 320 to 380, so the 60th mode is 379 wide and sits at index 59. The mode after it
// is dropped without making the device fail.
TEST(DisplayDeviceModesTest, TableKeepsAtMostSixtyModes) {
  std::vector<DisplayMode> many;
  for (int i = 0; i < 61; ++i) many.push_back(Mode565(320 + i, 240));
  testsupport::HeadlessScreen screen(Mode565(320, 240), many);
  CDisplayDevice device;
  EXPECT_EQ(device.ModeCount(), 60);
  EXPECT_EQ(device.FindMode(380, 240), -1);  // the 61st
  EXPECT_EQ(device.FindMode(379, 240), 59);
}

TEST(DisplayDeviceModesTest, FindModeGivesNoneForASizeNotListed) {
  testsupport::HeadlessScreen screen(Mode565(1024, 768), {Mode565(640, 480), Mode565(1024, 768)});
  CDisplayDevice device;
  EXPECT_EQ(device.FindMode(800, 600), -1);
}

// No screen object is created here, so the device still constructs but holds an error result, and
// a format query answers -1.
TEST(DisplayDeviceModesTest, WithoutAScreenTheDeviceIsUnavailable) {
  CDisplayDevice device;
  EXPECT_TRUE(device.IsUnavailable());
  EXPECT_NE(device.LastResult(), DD_OK);
  int depth = 0, hw = 0;
  EXPECT_EQ(device.GetPixelFormat(depth, hw), -1);
}

TEST_F(DisplayDeviceTest, SetsEachModeWithItsPrimarySurfaceAndFormat) {
  CDisplayDevice device;
  // The level comes before any mode switch: it names the window that owns the screen, and true
  // asks for exclusive use.
  ASSERT_EQ(device.SetCooperativeLevel(&main, true), DD_OK);
  for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) {
    int index = device.FindMode(w, h);
    ASSERT_EQ(device.SetMode(index, false), DD_OK) << w;
    EXPECT_TRUE(device.IsModeSet());
    EXPECT_EQ(device.CurrentMode(), index);
    EXPECT_EQ(screen.system().ScreenSize(), (Size{w, h}));
    EXPECT_TRUE(screen.video().IsFullScreen());
    // hw starts at 1 so that the 0 expected below proves the call wrote it.
    int depth = 0, hw = 1;
    EXPECT_EQ(device.GetPixelFormat(depth, hw), 1);
    EXPECT_EQ(depth, 16);
    EXPECT_EQ(hw, 0);  // no hardware behind the headless screen
    ASSERT_NE(device.Primary(), nullptr);
    EXPECT_EQ(device.Primary()->GetSurfaceDesc().width, w);
  }
}

// A 5-5-5 pixel fills a 16-bit word but uses 15 bits, and the reported depth is the used bits.
// Callers can tell the two layouts apart by 15 or 16.
TEST(DisplayDeviceModesTest, FiveFiveFiveModeReportsDepthFifteen) {
  testsupport::HeadlessScreen other(Mode555(640, 480), {Mode555(640, 480)});
  Window w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 640, 480}, ws::kPopup));
  CDisplayDevice device;
  device.SetCooperativeLevel(&w, false);
  ASSERT_EQ(device.SetMode(0, false), DD_OK);
  int depth = 0, hw = 0;
  ASSERT_EQ(device.GetPixelFormat(depth, hw), 1);
  EXPECT_EQ(depth, 15);
  EXPECT_EQ(other.system().ScreenFormat(), PixelFormat::Rgb555);
}

// Index 60 is one past the table, so it is turned away with -1 before the screen or the stored
// result is touched. An index below 60 with an empty entry behaves differently: it records
// DDERR_INVALIDMODE.
TEST_F(DisplayDeviceTest, IndexSixtyOrMoreChangesNothing) {
  CDisplayDevice device;
  device.SetCooperativeLevel(&main, true);
  ASSERT_EQ(device.SetMode(1, false), DD_OK);
  EXPECT_EQ(device.SetMode(60, false), -1);
  EXPECT_EQ(device.CurrentMode(), 1);
  EXPECT_EQ(device.LastResult(), DD_OK);
  EXPECT_EQ(screen.system().ScreenSize(), (Size{800, 600}));
}

// A child window cannot hold the exclusive level. The call still returns DD_OK from the normal
// level, so the null cooperative window is what shows the fallback, and the later SetMode fails
// with -1.
TEST_F(DisplayDeviceTest, RefusedExclusiveModeFallsBackAndTheModeSwitchFails) {
  CDisplayDevice device;
  Window child;
  ASSERT_TRUE(child.Create(&main, {0, 0, 10, 10}, ws::kChild));
  EXPECT_EQ(device.SetCooperativeLevel(&child, true), DD_OK);  // the normal level's result
  EXPECT_EQ(device.CooperativeWindow(), nullptr);
  EXPECT_EQ(device.SetMode(0, false), -1);
  EXPECT_EQ(device.LastResult(), -1);
  int depth, hw;
  EXPECT_EQ(device.GetPixelFormat(depth, hw), -1);
}

TEST_F(DisplayDeviceTest, AModeTheScreenRefusesIsReportedAndLeavesNoSurface) {
  CDisplayDevice device;
  device.SetCooperativeLevel(&main, true);
  ASSERT_EQ(device.SetMode(0, false), DD_OK);
  // A mode is set first, so the refusal happens on a device that already works.
  screen.video().RefuseModes(true);
  EXPECT_EQ(device.SetMode(1, false), DDERR_INVALIDMODE);
  EXPECT_EQ(device.LastResult(), DDERR_INVALIDMODE);
  EXPECT_EQ(device.SetMode(5, false), DDERR_INVALIDMODE);  // an empty table entry
  char text[128];
  device.GetErrorText(text, sizeof text);
  // 17 is the length of the name alone; the wording after it is left open.
  EXPECT_EQ(std::strncmp(text, "DDERR_INVALIDMODE", 17), 0);
  EXPECT_EQ(device.ClassifyError(), 0);
}

// Passing true to SetMode builds a primary with one attached back buffer. A surface takes one lock
// at a time, and each successful Lock needs its own Unlock before the flip.
TEST_F(DisplayDeviceTest, FlipChainShowsTheBackBufferAndLockWritesTheScreen) {
  CDisplayDevice device;
  device.SetCooperativeLevel(&main, true);
  ASSERT_EQ(device.SetMode(device.FindMode(640, 480), true), DD_OK);
  CDisplaySurface* back = device.BackBuffer();
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(device.Primary()->GetAttachedSurface(), back);
  PixelView pixels;
  ASSERT_EQ(back->Lock(pixels), DD_OK);
  PixelView twice;
  EXPECT_EQ(back->Lock(twice), DDERR_SURFACEBUSY);
  EXPECT_TRUE(twice.IsEmpty());  // a refused lock hands out no pixels
  FillPixels(pixels, pixels.Bounds(), 0x1234);
  ASSERT_EQ(back->Unlock(), DD_OK);
  EXPECT_EQ(back->Unlock(), DDERR_NOTLOCKED);
  ASSERT_EQ(device.Primary()->Flip(), DD_OK);
  // The flip alone brings the filled back buffer to the framebuffer, with no Present call.
  EXPECT_EQ(screen.video().Framebuffer()->At(320, 240), 0x1234);

  ASSERT_EQ(device.Primary()->Lock(pixels), DD_OK);
  pixels.Row(1)[2] = 0xBEEF;
  ASSERT_EQ(device.Primary()->Unlock(), DD_OK);
  // A direct write to the primary reaches the framebuffer through Present. Row(1)[2] is x 2, y 1,
  // hence At(2, 1).
  screen.system().Present();
  EXPECT_EQ(screen.video().Framebuffer()->At(2, 1), 0xBEEF);
}

TEST_F(DisplayDeviceTest, APrimaryFromAnotherModeIsLost) {
  CDisplayDevice device;
  device.SetCooperativeLevel(&main, true);
  ASSERT_EQ(device.SetMode(0, false), DD_OK);
  CDisplaySurface* primary = device.Primary();
  EXPECT_FALSE(primary->IsLost());
  // The switch goes past the device straight to the window system, so the device still holds the
  // 640x480 primary while the screen is 800x600. Restore cannot revive it in that state.
  ASSERT_TRUE(screen.system().SetDisplayMode(Mode565(800, 600), true));
  EXPECT_TRUE(primary->IsLost());
  PixelView pixels;
  EXPECT_EQ(primary->Lock(pixels), DDERR_SURFACELOST);
  EXPECT_EQ(primary->Restore(), DDERR_SURFACELOST);
}

// After the return no table entry is current, so the index is -1 even though the desktop's own
// size, 1024x768, is in the table at index 2.
TEST_F(DisplayDeviceTest, RestoreDesktopGoesBackToTheDesktopMode) {
  CDisplayDevice device;
  device.SetCooperativeLevel(&main, true);
  ASSERT_EQ(device.SetMode(0, false), DD_OK);
  device.RestoreDesktop();
  EXPECT_EQ(device.CurrentMode(), -1);
  EXPECT_EQ(screen.system().ScreenSize(), (Size{1024, 768}));
  EXPECT_FALSE(screen.video().IsFullScreen());
}

// Offscreen surfaces need neither a cooperative level nor a mode. Given caller memory, the surface
// writes straight into it, so that memory must outlive the surface.
TEST_F(DisplayDeviceTest, OffscreenSurfacesUseOwnOrCallerMemory) {
  CDisplayDevice device;
  auto own = device.CreateOffscreenSurface(16, 8, nullptr);
  ASSERT_NE(own, nullptr);
  std::vector<uint16_t> memory(4 * 2, 0);
  auto theirs = device.CreateOffscreenSurface(4, 2, memory.data());
  PixelView view;
  ASSERT_EQ(theirs->Lock(view), DD_OK);
  view.Row(1)[3] = 7;
  theirs->Unlock();
  // Rows are packed at the surface width: row 1, column 3 of a 4-wide surface is element 1 * 4 + 3
  // = 7.
  EXPECT_EQ(memory[7], 7);
  // A zero width yields no surface, and the reason is kept in LastResult.
  EXPECT_EQ(device.CreateOffscreenSurface(0, 8, nullptr), nullptr);
  EXPECT_EQ(device.LastResult(), DDERR_INVALIDPARAMS);
}

TEST_F(DisplayDeviceTest, VerticalBlankWaitReadsTheClock) {
  CDisplayDevice device;
  device.WaitVerticalBlank();
  device.WaitVerticalBlankEvent();
  EXPECT_EQ(screen.video().VerticalBlankWaits(), 2);
  // Blanks fall at multiples of 1000 / rate, and the wait is rounded up to whole milliseconds. A
  // time exactly on a blank waits for the next one: 1010 at 100 Hz gives a full 10, not 0.
  EXPECT_EQ(MsToNextBlank(0, 60), 17u);
  EXPECT_EQ(MsToNextBlank(17, 60), 17u);  // 16.67 is past: the next is 33.3
  EXPECT_EQ(MsToNextBlank(1000, 60), 17u);
  EXPECT_EQ(MsToNextBlank(1010, 100), 10u);
}

TEST_F(DisplayDeviceTest, ErrorClassesAndTexts) {
  CDisplayDevice device;
  char text[64];
  device.GetErrorText(text, sizeof text);
  EXPECT_STREQ(text, "No error");
  // The size counts the terminator, so 4 bytes hold three characters and the zero.
  device.GetErrorText(text, 4);
  EXPECT_STREQ(text, "No ");  // cut to the buffer
}

// The codes form one unbroken run from DDERR_GENERIC, which lets the loop reach each by adding k.
// A text is its name, a colon and a description; the set catches two codes that share a name.
TEST_F(DisplayDeviceTest, EveryResultCodeHasItsNamedText) {
  CDisplayDevice device;
  std::set<std::string> seen;
  const int32_t first = DDERR_GENERIC;
  for (int k = 0; k < kDisplayErrorCount; ++k) {
    device.SetLastResult(first + k);
    char text[128];
    device.GetErrorText(text, sizeof text);
    const std::string t = text;
    EXPECT_EQ(t.rfind("DDERR_", 0), 0u) << k << ": " << t;
    const std::string name = t.substr(0, t.find(':'));
    EXPECT_TRUE(seen.insert(name).second) << name;
  }
  EXPECT_EQ(seen.size(), 44u);
  EXPECT_EQ(seen.count("DDERR_WASSTILLDRAWING"), 1u);
  // The first code past the run gets the general text instead of a neighbour's.
  device.SetLastResult(first + kDisplayErrorCount);
  char text[64];
  device.GetErrorText(text, sizeof text);
  EXPECT_STREQ(text, "Unknown DIRECTDRAW Error");
}

}  // namespace
