// The test dialog as a player meets it: composed on the screen, clicked,
// held, and closed with Escape, headless and under SDL's dummy driver.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/video/Tga.h"
#include "tests/support/Golden.h"
#include "tests/ui/TestDialog.h"

namespace {

using namespace skintest;
using platform::Point;

// Prepares screen, skins and strings but no dialog: each test makes its own as a local, which is
// destroyed before the fixture's members.
class TestDialogFixture : public ::testing::Test {
 protected:
  TestDialogFixture() : screen_(platform::Mode565(320, 200)), strings_(TestStrings()) { PrepareTestDialog(archive_); }

  // Screen point of a control's centre.
  Point Centre(const ui::CSkinCtrl& c) const {
    // Worked for the push button: the dialog stands at 20, 20 and the item at 8, 76 with size 40 x
    // 16, so the centre is 48, 104.
    const platform::Rect r = c.ScreenRect();
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
  }
  void Click(const ui::CSkinCtrl& c) {
    screen_.video().Click(Centre(c));
    screen_.Pump();
  }
  void Advance(uint32_t ms) {
    // The clock moves first and the pump follows, so that timers which fell due have been handled
    // when the caller looks.
    screen_.clock().Advance(ms);
    screen_.Pump();
  }

  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
};

TEST_F(TestDialogFixture, ComposesLikeItsGoldenPicture) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  screen_.system().Present();
  // Template units are pixels at the design metrics.
  EXPECT_EQ(dialog.ScreenRect(), (platform::Rect{20, 20, 220, 160}));
  EXPECT_EQ(dialog.BackBufferPtr()->Width(), 200);
  // One row more than the 140 of the dialog's rectangle.
  EXPECT_EQ(dialog.BackBufferPtr()->Height(), 141);
  EXPECT_EQ(dialog.labels[1].GetText(), "Centre");
  EXPECT_EQ(dialog.labels[3].GetText(), "");  // two lines: the caption is split
  const platform::RgbImage shot = testsupport::CropRgb(screen_.system().Screenshot(), dialog.ScreenRect());

  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/ui/golden") / "TestDialog.tga", shot);
}

TEST_F(TestDialogFixture, ClicksReportTheirIdsInOrderAndTheGroupKeepsOneChecked) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  Click(dialog.push);
  Click(dialog.check);
  Click(dialog.radios[1]);
  Click(dialog.radios[2]);
  Click(dialog.radios[2]);  // checked already: ignored
  Click(dialog.repeat);     // the press sends; the release does not
  Click(dialog.check);
  // Seven clicks give six commands, since the second click on radios[2] adds none.
  EXPECT_EQ(dialog.commands, (std::vector<int>{kPush, kCheck, kRadio2, kRadio3, kRepeat, kCheck}));
  EXPECT_EQ(dialog.radios[0].GetCheck(), 0);
  EXPECT_EQ(dialog.radios[1].GetCheck(), 0);
  EXPECT_EQ(dialog.radios[2].GetCheck(), 1);
  EXPECT_EQ(dialog.check.GetCheck(), 0);  // two clicks
}

TEST_F(TestDialogFixture, DoubleClickOnAPushButtonSendsOneCommand) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  // Queued directly and not through Click: no pump and no clock step lies between the two, which
  // makes the second a double click.
  screen_.video().Click(Centre(dialog.push));
  screen_.video().Click(Centre(dialog.push));  // arrives as a double click
  screen_.Pump();
  EXPECT_EQ(dialog.commands, (std::vector<int>{kPush}));
}

TEST_F(TestDialogFixture, PressAndDragShowTheLookReleaseOutsideSendsNothing) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  const Point in = Centre(dialog.push);
  // 60 below the centre is y = 164, past the button's end at 112 and even past the dialog's at
  // 160.
  const Point out{in.x, in.y + 60};
  screen_.video().Button(platform::MouseButton::Left, true, in);
  screen_.Pump();
  EXPECT_TRUE(dialog.push.IsDrawnPressed());
  screen_.video().MoveMouse(out);
  screen_.Pump();
  EXPECT_FALSE(dialog.push.IsDrawnPressed());
  // Two separate states: the look follows the pointer, while the press itself lasts until the
  // mouse button is let go.
  EXPECT_TRUE(dialog.push.IsPressed());
  screen_.video().MoveMouse(in);
  screen_.Pump();
  EXPECT_TRUE(dialog.push.IsDrawnPressed());
  screen_.video().MoveMouse(out);
  screen_.video().Button(platform::MouseButton::Left, false, out);
  screen_.Pump();
  EXPECT_FALSE(dialog.push.IsPressed());
  EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(TestDialogFixture, RepeatButtonFollowsItsSchedule) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  const Point in = Centre(dialog.repeat);
  screen_.video().Button(platform::MouseButton::Left, true, in);
  screen_.Pump();
  ASSERT_EQ(dialog.commands.size(), 1u);  // at once
  std::vector<int> ticks;
  // One period and one pump per round, so ticks lists the rounds in which a command arrived.
  for (int tick = 1; tick <= 73; ++tick) {
    const size_t before = dialog.commands.size();
    Advance(ui::CSkinRepeatButton::kPeriodMs);
    if (dialog.commands.size() > before) ticks.push_back(tick);
  }
  // The gaps between repeats shrink: 8, 7, 6, 6, 5, 5, three of 4, three of 3, six of 2, and then
  // 1. The loop ends at 73, after three gaps of one period, so the fastest rate has been reached.
  EXPECT_EQ(ticks,
            (std::vector<int>{8, 15, 21, 27, 32, 37, 41, 45, 49, 52, 55, 58, 60, 62, 64, 66, 68, 70, 71, 72, 73}));
  // Outside the button the count stands still; back inside it goes on.
  screen_.video().MoveMouse({in.x + 100, in.y});
  screen_.Pump();
  const size_t held = dialog.commands.size();
  // One long leap and then ten single periods; neither may send anything while the pointer is
  // outside.
  Advance(700);
  for (int i = 0; i < 10; ++i) Advance(ui::CSkinRepeatButton::kPeriodMs);
  EXPECT_EQ(dialog.commands.size(), held);
  screen_.video().MoveMouse(in);
  screen_.Pump();
  Advance(ui::CSkinRepeatButton::kPeriodMs);
  // One command after one period: the button resumes at the fast rate it had reached and does not
  // begin again with the wait of 8.
  EXPECT_EQ(dialog.commands.size(), held + 1);
  screen_.video().Button(platform::MouseButton::Left, false, in);
  screen_.Pump();
  // After the release even five periods bring no further command.
  Advance(ui::CSkinRepeatButton::kPeriodMs * 5);
  EXPECT_EQ(dialog.commands.size(), held + 1);
}

TEST_F(TestDialogFixture, EscapeEndsAModalRunWithTwoWhileTheIdleWorkGoesOn) {
  CTestDialog dialog(nullptr);
  int idles = 0;
  // DoModal does not return until the run ends, so the test has to act from the idle handler, here
  // on its third call.
  screen_.system().SetIdleHandler([&] {
    if (++idles == 3) screen_.video().PressKey(platform::vk::kEscape);
  });
  EXPECT_EQ(dialog.DoModal(), ui::kIdCancel);
  EXPECT_GE(idles, 3);
  EXPECT_FALSE(dialog.IsCreated());
  // The handler holds a reference to the local idles and must be removed before that goes out of
  // scope.
  screen_.system().SetIdleHandler(nullptr);
}

TEST_F(TestDialogFixture, EscapeWithoutCancelLeavesAModalDialogOpen) {
  struct NoCancel : CTestDialog {
    using CTestDialog::CTestDialog;
    int OnInitDialog() override {
      // The base method enables cancelling, so it has to run before EnableCancel(0), not after.
      CTestDialog::OnInitDialog();
      EnableCancel(0);
      return 1;
    }
  } dialog(nullptr);
  int idles = 0;
  screen_.system().SetIdleHandler([&] {
    ++idles;
    if (idles == 2) screen_.video().PressKey(platform::vk::kEscape);
    if (idles == 2) dialog.Send(platform::msg::kClose);  // a modal menu ignores WM_CLOSE
    // kPush serves as a result that neither Escape nor Enter would give, so it shows that
    // EndDialog ended the run.
    if (idles == 6) dialog.EndDialog(kPush);
  });
  EXPECT_EQ(dialog.DoModal(), kPush);
  // Exactly six: Escape and the close message, both sent on the second call, did not end the run
  // early.
  EXPECT_EQ(idles, 6);
  screen_.system().SetIdleHandler(nullptr);
}

TEST_F(TestDialogFixture, EnterEndsAModalRunWithOneOnlyWhenAllowed) {
  struct WithOk : CTestDialog {
    using CTestDialog::CTestDialog;
    int OnInitDialog() override {
      CTestDialog::OnInitDialog();
      // CTestDialog leaves Enter without effect, as the second half of this test shows; this call
      // is what lets it end the run.
      EnableOK(1);
      return 1;
    }
  } withOk(nullptr);
  int idles = 0;
  screen_.system().SetIdleHandler([&] {
    if (++idles == 2) screen_.video().PressKey(platform::vk::kReturn);
  });
  EXPECT_EQ(withOk.DoModal(), ui::kIdOk);

  CTestDialog plain(nullptr);  // Enter is not allowed: the run goes on until Escape
  // The counter restarts because the second run gets a handler of its own with new thresholds.
  idles = 0;
  screen_.system().SetIdleHandler([&] {
    ++idles;
    if (idles == 2) screen_.video().PressKey(platform::vk::kReturn);
    if (idles == 5) screen_.video().PressKey(platform::vk::kEscape);
  });
  // Had the Enter of the second call ended the run, the result would be kIdOk.
  EXPECT_EQ(plain.DoModal(), ui::kIdCancel);
  EXPECT_GE(idles, 5);
  screen_.system().SetIdleHandler(nullptr);
}

TEST_F(TestDialogFixture, TooltipsShowAfterARestAndHideOnLeavingOrPressing) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  // The tip comes from external string 21, "Centre", while the check box below gets its text
  // directly.
  dialog.push.SetTooltipByIndex(21, 0);
  dialog.check.SetTooltipText("Case", 1);
  screen_.Pump();
  screen_.video().MoveMouse(Centre(dialog.push));
  screen_.Pump();
  // Stops 10 ms short of the delay; the 20 ms that follow cross it, which pins the moment the tip
  // appears.
  Advance(ui::CSkinTipWindow::kInitialMs - 10);
  EXPECT_FALSE(dialog.TipWindow().IsShowing());
  Advance(20);
  ASSERT_TRUE(dialog.TipWindow().IsShowing());
  EXPECT_EQ(dialog.TipWindow().ShownText(), "Centre");
  // Off the tools: gone.
  screen_.video().MoveMouse({dialog.ScreenRect().left + 190, dialog.ScreenRect().top + 130});
  screen_.Pump();
  EXPECT_FALSE(dialog.TipWindow().IsShowing());
  // An own tooltip shows its own text; a press hides it.
  screen_.video().MoveMouse(Centre(dialog.check));
  screen_.Pump();
  Advance(ui::CSkinTipWindow::kInitialMs);
  ASSERT_TRUE(dialog.TipWindow().IsShowing());
  EXPECT_EQ(dialog.TipWindow().ShownText(), "Case");
  Click(dialog.check);
  EXPECT_FALSE(dialog.TipWindow().IsShowing());
  // A control without a text shows nothing.
  screen_.video().MoveMouse(Centre(dialog.repeat));
  screen_.Pump();
  // Twice the delay, so a missing tip cannot be put down to too short a wait.
  Advance(ui::CSkinTipWindow::kInitialMs * 2);
  EXPECT_FALSE(dialog.TipWindow().IsShowing());
}

TEST(TestDialogSdl, OpensAndClosesUnderTheDummyDriver) {
  // Applies only when neither display variable is set; the final 0 keeps a driver that the
  // environment has already chosen.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 0);
  auto video = platform::CreateSdlVideo();
  ASSERT_NE(video, nullptr);
  MemoryArchive archive;
  ScopedStrings strings(TestStrings());
  PrepareTestDialog(archive);
  {
    // The inner block destroys the window system before the strings and the archive declared
    // outside it.
    platform::WindowSystem system(std::move(video));
    ASSERT_TRUE(system.SetDisplayMode(platform::Mode565(640, 480), false));
    auto* dialog = new CTestDialog(nullptr);  // a modeless menu dialog is deleted by its creator
    ASSERT_EQ(dialog->Create(nullptr), 1);
    EXPECT_TRUE(system.DefaultPumpPass());
    EXPECT_TRUE(dialog->IsCreated());
    // Unlike the modal run above, a modeless dialog does close on this message.
    dialog->Send(platform::msg::kClose);
    EXPECT_FALSE(dialog->IsCreated());
    // Pumps once more with the window gone but the object still there; the delete must come before
    // the window system is destroyed at the end of the block.
    EXPECT_TRUE(system.DefaultPumpPass());
    delete dialog;
  }
}

}  // namespace
