// The SDL output opens, switches modes, presents and closes (under SDL's
// dummy video driver when no display is there).

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/video/VideoBackend.h"
#include "platform/window/WindowSystem.h"

namespace {

using namespace platform;

TEST(DisplaySdlTest, FrameIsScaledByWholeNumbersWhenItFits) {
  struct Case {
    Size frame, output;
    Rect placed;
  } cases[] = {
      {{640, 480}, {1920, 1080}, {320, 60, 1600, 1020}},  // twice
      {{800, 600}, {800, 600}, {0, 0, 800, 600}},
      {{1024, 768}, {1366, 768}, {171, 0, 1195, 768}},
      {{800, 600}, {640, 480}, {0, 0, 640, 480}},     // shrunk, same shape
      {{800, 600}, {1000, 500}, {167, 0, 833, 500}},  // shrunk to the height
      {{0, 0}, {100, 100}, {}},
  };
  // The factor is the largest whole number that fits both ways: 1920 / 640 is 3 but 1080 / 480
  // gives 2, so the picture is 1280 x 960 with half the rest as margin, 320 and 60. When the frame
  // is too big, the tighter side rules: 500 / 600 of 800 is 666 wide, from 167 to 833.
  for (const Case& c : cases) EXPECT_EQ(FitFrameToOutput(c.frame, c.output), c.placed) << c.frame.width;
}

TEST(DisplaySdlTest, OpensSetsAModePresentsAndCloses) {
  // The last argument, 0, keeps a driver already chosen in the environment.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto video = CreateSdlVideo();
  ASSERT_NE(video, nullptr);
  EXPECT_STREQ(video->Name(), "sdl");
  // Read before video moves into the window system below, as the pointer is empty afterwards.
  auto modes = video->EnumerateModes();
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[1].width, 800);
  EXPECT_EQ(modes[1].bitsPerPixel, 16);
  {
    WindowSystem system(std::move(video));
    ASSERT_TRUE(system.SetDisplayMode(modes[1], false));
    EXPECT_EQ(system.ScreenSize(), (Size{800, 600}));
    // Declared after system, so the window is destroyed while its window system still exists.
    Window main;
    ASSERT_TRUE(main.Create(nullptr, {0, 0, 800, 600}, ws::kPopup | ws::kVisible));
    main.GetCanvas().Fill({10, 10, 100, 100}, Rgb(255, 128, 0));
    system.Present();
    ASSERT_TRUE(system.SetDisplayMode(modes[0], true));
    system.ShowPointer(false);
    system.ShowPointer(true);
    system.SetPointerShape(PointerShape::Wait);
    EXPECT_EQ(system.SetPointerShape(PointerShape::Arrow), PointerShape::Wait);
    EXPECT_TRUE(system.DefaultPumpPass());
    system.RestoreDesktop();
  }
  EXPECT_EQ(WindowSystem::Current(), nullptr);
}

}  // namespace
