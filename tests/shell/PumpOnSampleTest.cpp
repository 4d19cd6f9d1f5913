// The pump pass: every waiting message first, the idle list once after.
#include <gtest/gtest.h>

#include "platform/window/Window.h"
#include "shell/IdleTasks.h"
#include "tests/shell/ShellHarness.h"

namespace {

// Stands in the same list as the recorded message numbers, so one comparison checks the order of
// both.
constexpr uint32_t kIdleMark = 0xFFFF;

// The idle task is a plain function and reaches the test's list through this pointer, which must
// be set for as long as the task is registered.
std::vector<uint32_t>* g_seen = nullptr;
void MarkIdle(void*) { g_seen->push_back(kIdleMark); }

TEST(PumpOnSample, MessagesFirstThenTheIdleListOnceAndTheIdleKickDropped) {
  shelltest::ShellHarness h;
  ASSERT_TRUE(h.Start());
  // Lets the messages left from the start pass first, so that they do not mix with those posted
  // below.
  h.Pump(3);
  std::vector<uint32_t> seen;
  g_seen = &seen;
  platform::Window recorder;
  ASSERT_TRUE(recorder.Create(nullptr, {0, 0, 8, 8}, platform::ws::kPopup));
  recorder.SetProcedure([&](platform::Window&, uint32_t m, platform::WParam, platform::LParam) {
    // Lower numbers, such as the messages a window gets by itself, are not recorded, so the
    // expected list holds just what the test posts.
    if (m >= platform::msg::kUser) seen.push_back(m);
    return platform::LResult{0};
  });
  const int32_t task = Idle_AddTask(MarkIdle, nullptr);
  recorder.Post(platform::msg::kUser + 1);
  recorder.Post(0x36A);  // the framework's idle kick
  recorder.Post(platform::msg::kUser + 2);
  ASSERT_TRUE(h.App()->PumpMessage());
  EXPECT_EQ(seen, (std::vector<uint32_t>{platform::msg::kUser + 1, platform::msg::kUser + 2, kIdleMark}));
  // A lower bound, since other windows may have messages waiting besides the three posted here.
  EXPECT_GE(h.App()->LastPassMessages(), 3);
  seen.clear();
  ASSERT_TRUE(h.App()->PumpMessage());
  EXPECT_EQ(seen, std::vector<uint32_t>{kIdleMark}) << "an empty queue runs the list once";
  // The task goes before g_seen is cleared; a later idle pass would otherwise write through a null
  // pointer.
  Idle_RemoveTask(task);
  recorder.Destroy();
  g_seen = nullptr;
}

}  // namespace

namespace {

TEST(PumpOnSample, TheAcceleratorsTakeKeysOfTheMainWindowButNotOfItsPopups) {
  shelltest::ShellHarness h;
  ASSERT_TRUE(h.Start());
  platform::Window popup;
  ASSERT_TRUE(popup.Create(h.Window(), {10, 10, 50, 50}, platform::ws::kPopup | platform::ws::kVisible));
  // Builds the message by hand and gives it straight to PreTranslateMessage, so neither the queue
  // nor the focus plays a part.
  const auto key = [](platform::Window* w, uint32_t id, platform::WParam code) {
    platform::Message m;
    m.window = w;
    m.id = id;
    m.wParam = code;
    return m;
  };
  // True means that the key was taken as an accelerator. The cases below change one thing at a
  // time: the kind of message, the character or the window.
  EXPECT_TRUE(h.Window()->PreTranslateMessage(key(h.Window(), platform::msg::kKeyDown, 'A')));
  EXPECT_TRUE(h.Window()->PreTranslateMessage(key(h.Window(), platform::msg::kChar, '+')));
  EXPECT_FALSE(h.Window()->PreTranslateMessage(key(h.Window(), platform::msg::kKeyUp, 'A')));
  EXPECT_FALSE(h.Window()->PreTranslateMessage(key(h.Window(), platform::msg::kChar, 'a')));
  EXPECT_FALSE(h.Window()->PreTranslateMessage(key(&popup, platform::msg::kKeyDown, 'A')));
  EXPECT_FALSE(h.Window()->PreTranslateMessage(key(h.Window(), platform::msg::kMouseMove, 'A')));
  // A queued key carries the modifiers of its press (released since, as a
  // scripted Ctrl+Alt+Shift+A is): no entry has them, so A's 4009 is not sent.
  platform::Message held = key(h.Window(), platform::msg::kKeyDown, 'A');
  held.modifiers = platform::kModShift | platform::kModControl | platform::kModAlt;
  // The same key was taken above without modifiers, so the modifiers alone make the difference.
  EXPECT_FALSE(h.Window()->PreTranslateMessage(held));
  held.wParam = 'F';  // Ctrl+Alt+Shift+F reveals the map
  EXPECT_TRUE(h.Window()->PreTranslateMessage(held));
  popup.Destroy();
}

}  // namespace

namespace {

// A handler that runs a modal loop until input ends it: the harness keeps
// the clock moving inside and the loop sees the input queued before.
TEST(PumpOnSample, AModalLoopRunsPassesOfItsOwnWithTheClockMoving) {
  shelltest::ShellHarness h;
  ASSERT_TRUE(h.Start());
  platform::Window dialog;
  ASSERT_TRUE(dialog.Create(h.Window(), {100, 100, 300, 200}, platform::ws::kPopup | platform::ws::kVisible));
  dialog.SetProcedure([&](platform::Window& w, uint32_t m, platform::WParam, platform::LParam) {
    // The 6 given here comes back as the result of RunModalLoop in the trigger's handler.
    if (m == platform::msg::kLButtonDown) h.System().EndModalLoop(w, 6);
    return platform::LResult{0};
  });
  int result = 0;
  uint32_t started = 0;
  platform::Window trigger;
  ASSERT_TRUE(trigger.Create(nullptr, {0, 0, 4, 4}, platform::ws::kPopup));
  trigger.SetProcedure([&](platform::Window&, uint32_t m, platform::WParam, platform::LParam) {
    if (m == platform::msg::kUser + 5) {
      started = h.Clock().NowMs();
      // Does not return until the dialog's loop ends, so the outer pass stays inside this handler
      // meanwhile.
      result = h.System().RunModalLoop(dialog);
    }
    return platform::LResult{0};
  });
  trigger.Post(platform::msg::kUser + 5);
  // Queued after the trigger's message and before any pumping; the point lies inside the dialog,
  // so the loop it opens finds the click waiting and ends.
  h.Click(150, 150);
  // A single outer pass is enough, because the whole modal loop runs within it.
  ASSERT_TRUE(h.Pump(1, 10));
  EXPECT_EQ(result, 6);
  EXPECT_GT(h.Clock().NowMs(), started);
  dialog.Destroy();
  trigger.Destroy();
}

}  // namespace
