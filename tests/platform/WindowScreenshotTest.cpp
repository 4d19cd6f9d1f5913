// A small window tree with text and a bitmap composes to the stored picture.
// ORLO_UPDATE_GOLDEN=1 rewrites the picture after a deliberate change.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/video/Tga.h"
#include "tests/platform/HeadlessScreen.h"
#include "tests/support/Golden.h"
#include "tests/support/TempDir.h"

namespace {

using namespace platform;

// Draws into small window trees and checks the composed frame, once against a stored picture and
// once after a round trip through a TGA file. Each window is drawn through its own canvas in
// client coordinates, and the system then puts the windows together into one frame. Two small
// helpers supply the path of the stored picture and a bitmap to copy from.
std::filesystem::path Golden(const char* name) { return testsupport::SourcePath("tests/platform/golden") / name; }

// A 6 x 6 checker of two colours, as a game picture would come in.
std::unique_ptr<Bitmap16> Checker() {
  auto b = Bitmap16::Create(6, 6, PixelFormat::Rgb565);
  // Halving the coordinates makes squares of 2 by 2 pixels. Pixel (2, 0) gives 1 + 0, odd, the
  // yellowish colour; (2, 2) gives 1 + 1, even, the green.
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x)
      b->Row(y)[x] = PackColor(PixelFormat::Rgb565, ((x / 2 + y / 2) & 1) ? Rgb(250, 200, 20) : Rgb(30, 120, 40));
  return b;
}

TEST(WindowScreenshotTest, SmallWindowTreeComposesToTheStoredPicture) {
  testsupport::HeadlessScreen screen(Mode565(96, 64));
  Window main, panel, label, popup;
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 96, 64}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(panel.Create(&main, {4, 30, 60, 60}, ws::kChild | ws::kVisible));
  ASSERT_TRUE(label.Create(&panel, {2, 2, 54, 16}, ws::kChild | ws::kVisible | ws::kTransparent));
  ASSERT_TRUE(popup.Create(nullptr, {58, 4, 92, 26}, ws::kPopup | ws::kVisible | ws::kTopMost));

  auto font = Font::Create({"Arial", -11, kFontWeightBold, false});
  ASSERT_NE(font, nullptr);
  auto picture = Checker();
  {
    WindowCanvas c = main.GetCanvas();
    c.Fill(main.ClientRect(), Rgb(20, 30, 90));
    c.CopyFrom({4, 4}, picture->View(), {0, 0, 6, 6});
    // Enlarges 6 by 6 to 24 by 18, four times across but three times down, so a mix-up of the two
    // axes would show.
    c.StretchFrom({14, 4, 38, 22}, picture->View(), {0, 0, 6, 6});
  }
  {
    WindowCanvas c = panel.GetCanvas();
    c.Fill(panel.ClientRect(), Rgb(90, 60, 30));
  }
  {
    WindowCanvas c = label.GetCanvas();
    c.SelectFont(font);
    c.SetBackMode(BackMode::Transparent);
    c.SetTextColor(Rgb(255, 255, 255));
    Rect r = label.ClientRect();
    c.DrawText("Ch\xE2teau", r, dt::kCenter | dt::kSingleLine | dt::kVCenter);
  }
  {
    WindowCanvas c = popup.GetCanvas();
    c.SelectFont(Font::Create({"Times New Roman", -12, kFontWeightNormal, true}));
    c.SetBackColor(Rgb(240, 240, 200));
    c.SetTextColor(Rgb(160, 0, 0));
    c.Fill(popup.ClientRect(), Rgb(240, 240, 200));
    c.TextOut({3, 3}, "Or 120");
  }
  // Has to come before the framebuffer is read below, as it hands the composed frame to the
  // backend.
  screen.system().Present();
  RgbImage shot = screen.system().Screenshot();
  ASSERT_EQ(shot.width, 96);

  // What was presented is what was composed.
  EXPECT_EQ(ToRgb(screen.video().Framebuffer()->View()).rgb, shot.rgb);

  testsupport::ExpectGoldenPicture(Golden("WindowTree.tga"), shot);
}

TEST(WindowScreenshotTest, ScreenshotFileIsTheComposedFrame) {
  testsupport::HeadlessScreen screen(Mode565(8, 4));
  Window w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 4, 4}, ws::kPopup | ws::kVisible));
  // The window covers only the left half of the 8 pixel wide screen.
  w.GetCanvas().Fill({0, 0, 4, 4}, Rgb(255, 0, 0));
  testsupport::TempDir dir;
  ASSERT_TRUE(screen.system().SaveScreenshot(dir / "s.tga"));
  RgbImage back;
  std::string error;
  ASSERT_TRUE(ReadTga(dir / "s.tga", back, error)) << error;
  EXPECT_EQ(back.width, 8);
  EXPECT_EQ(back.rgb[0], 255);
  // Three bytes per pixel, so index 12 is the red of pixel 4, the first one to the right of the
  // window, which must not be red.
  EXPECT_EQ(back.rgb[4 * 3], 0);
}

}  // namespace
