// The display device on the SDL output (SDL's dummy driver without a display).

#include <gtest/gtest.h>

#include <cstdlib>

#include "gfx/DisplayDevice.h"
#include "platform/window/WindowSystem.h"

namespace {

using namespace platform;

// Drives the display device through the real SDL output from start to finish: one window joins it,
// each of three sizes is set and presented, then a flip chain is used and the desktop restored.
// The window system must exist before the window and the device, since neither is handed the
// screen.
TEST(DisplayDeviceSdlTest, ListsSetsPresentsAndRestores) {
  // The last argument 0 keeps a driver the caller has already chosen. SDL reads the variable when
  // video starts, so it is set first.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto video = CreateSdlVideo();
  ASSERT_NE(video, nullptr);
  WindowSystem system(std::move(video));
  Window main;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 1024, 768}, ws::kPopup | ws::kVisible | ws::kTopMost));
  CDisplayDevice device;
  ASSERT_FALSE(device.IsUnavailable());
  EXPECT_EQ(device.ModeCount(), 3);
  ASSERT_EQ(device.SetCooperativeLevel(&main, false), DD_OK);
  for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) {
    ASSERT_EQ(device.SetMode(device.FindMode(w, h), false), DD_OK) << w;
    int depth = 0, hardware = 0;
    ASSERT_EQ(device.GetPixelFormat(depth, hardware), 1);
    EXPECT_EQ(depth, 16);
    EXPECT_EQ(hardware, 1);
    main.GetCanvas().Fill({0, 0, w, h}, Rgb(0, 0, 128));
    system.Present();
  }
  ASSERT_EQ(device.SetMode(device.FindMode(640, 480), true), DD_OK);
  PixelView back;
  ASSERT_EQ(device.BackBuffer()->Lock(back), DD_OK);
  back.Row(0)[0] = 0xFFFF;
  device.BackBuffer()->Unlock();
  EXPECT_EQ(device.Primary()->Flip(), DD_OK);
  device.RestoreDesktop();
  device.Release();
}

}  // namespace
