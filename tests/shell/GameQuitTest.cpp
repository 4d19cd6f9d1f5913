// The bare panel's quit question: asked with the game paused, yes ends the
// program with the options written, no resumes.
#include <gtest/gtest.h>

#include <string>

#include "platform/IniFile.h"
#include "shell/IdleTasks.h"
#include "shell/InterfacePanel.h"
#include "shell/panel/BarePanel.h"
#include "tests/shell/GameShellSupport.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;

// Answers the skinned question from the idle list of its modal loop: a
// click on its yes or no button; notes whether the game was paused meanwhile.
struct Answerer {
  ShellHarness* h = nullptr;
  int button = ui::CSkinMessageBox::kYesId;
  bool asked = false;
  bool pausedWhileAsked = false;
  int32_t task = 0;

  static void Run(void* user) {
    auto* a = static_cast<Answerer*>(user);
    if (a->asked) return;
    for (platform::Window* top : a->h->System().TopLevels()) {
      platform::Window* b = top == a->h->Window() ? nullptr : top->FindChild(a->button);
      if (!b || !b->IsVisible()) continue;
      a->asked = true;
      a->pausedWhileAsked = a->h->State()->paused != 0;
      const platform::Rect r = b->ScreenRect();
      a->h->Video().Click({r.left + r.Width() / 2, r.top + r.Height() / 2});
      return;
    }
  }
};

TEST(GameQuitOnSample, QuitQuestionYesEndsWithZeroAndWritesTheOptions) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(3));
  Answerer a{&h};
  a.task = Idle_AddTask(&Answerer::Run, &a);
  // What the main window does with a close while the interface exists.
  h.Window()->Interface()->OnCommand(CBarePanel::kQuitCommand, 0);
  Idle_RemoveTask(a.task);
  ASSERT_TRUE(a.asked);
  EXPECT_TRUE(a.pausedWhileAsked);
  ASSERT_TRUE(h.PumpUntil([&] { return h.Quit(); }, 20));
  EXPECT_EQ(h.ExitCode(), 0);
  EXPECT_EQ(platform::GetPrivateProfileInt(h.ConfigDir() / "Orlo.ini", "CONFIG", "GameSpeed", -1), 255);
}

TEST(GameQuitOnSample, QuitDialogAnswersAndNoResumesTheGame) {
  shelltest::BarePanelScope bare;
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  ASSERT_TRUE(h.Pump(3));
  struct Case {
    int button;
    int want;
  };
  for (const Case c : {Case{ui::CSkinMessageBox::kNoId, 0}, Case{ui::CSkinMessageBox::kYesId, 1}}) {
    Answerer a{&h, c.button};
    a.task = Idle_AddTask(&Answerer::Run, &a);
    EXPECT_EQ(h.Window()->Interface()->RunDialog(CBarePanel::kQuitDialog, 1), c.want);
    Idle_RemoveTask(a.task);
    EXPECT_TRUE(a.asked);
    EXPECT_EQ(h.State()->paused, 0) << "the game resumes after the question";
  }
  // The dialog answers; only Ctrl+Q's handler turns a yes into a level end.
  const uint32_t frames = h.State()->frameCounter;
  ASSERT_TRUE(h.Pump(3));
  EXPECT_FALSE(h.Quit());
  EXPECT_GT(h.State()->frameCounter, frames);
}

}  // namespace
