// The "not allowed" pointer shape reaches both backends and is given back as
// the previous shape like the others.

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/video/VideoBackend.h"
#include "platform/window/WindowSystem.h"
#include "tests/platform/HeadlessScreen.h"

namespace {

using platform::PointerShape;

TEST(PointerShapeTest, HeadlessRecordsEveryShapeAndGivesBackThePrevious) {
  testsupport::HeadlessScreen screen;
  // No comes twice with Wait in between, so a backend that gives back the first or the default
  // shape instead of the last one fails.
  const PointerShape order[] = {PointerShape::No, PointerShape::Wait, PointerShape::No, PointerShape::Arrow};
  PointerShape before = PointerShape::Arrow;
  for (PointerShape s : order) {
    EXPECT_EQ(screen.system().SetPointerShape(s), before);
    EXPECT_EQ(screen.video().CurrentPointerShape(), s);
    before = s;
  }
  // Every call is recorded in order, the repeated shape included.
  EXPECT_EQ(screen.video().PointerShapes(), std::vector<PointerShape>(std::begin(order), std::end(order)));
}

TEST(PointerShapeTest, SdlTakesEveryShape) {
  // Without a display SDL gets its dummy driver, so the test also runs on a machine with no
  // screen. The final 0 keeps a driver that is already set, and the choice must be made before the
  // backend is created.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto video = platform::CreateSdlVideo();
  ASSERT_NE(video, nullptr);
  auto modes = video->EnumerateModes();
  ASSERT_FALSE(modes.empty());
  platform::WindowSystem system(std::move(video));
  ASSERT_TRUE(system.SetDisplayMode(modes[0], false));
  for (PointerShape s : {PointerShape::No, PointerShape::Wait, PointerShape::No, PointerShape::Arrow}) {
    system.SetPointerShape(s);
    EXPECT_EQ(system.CurrentPointerShape(), s);
  }
  // The loop ended on Arrow, so Arrow is the previous shape here.
  EXPECT_EQ(system.SetPointerShape(PointerShape::No), PointerShape::Arrow);
}

}  // namespace
