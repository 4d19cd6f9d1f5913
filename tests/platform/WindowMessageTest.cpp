// The queue: posted and sent messages, paint, timers and modal loops.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/platform/HeadlessScreen.h"

namespace {

using namespace platform;

// Checks the order in which queued work reaches window procedures, and how windows behave while
// they are being destroyed and afterwards. Most tests install a procedure that writes to a log or
// counts calls, queue some work, pump and compare. The modal tests block in RunModalLoop instead,
// so whatever ends the loop has to be arranged beforehand: a posted message, the idle handler or
// the pump pass. Time comes from the screen's own clock, so timer tests advance it and then pump.
constexpr uint32_t kPing = msg::kUser + 1;
constexpr uint32_t kNested = msg::kUser + 2;
constexpr uint32_t kLate = msg::kUser + 3;

class WindowMessageTest : public ::testing::Test {
 protected:
  testsupport::HeadlessScreen screen{Mode565(160, 120)};
  std::vector<std::string> log;

  void Record(Window& w, const std::string& name) {
    // Captures name by value, since the argument may be a temporary. Message numbers are logged
    // relative to kUser: kPing with wParam 3 sent to "a" reads "a:1:3". Timer entries end with the
    // clock's time at delivery.
    w.SetProcedure([this, name](Window& self, uint32_t m, WParam wp, LParam lp) -> LResult {
      if (m >= msg::kUser) log.push_back(name + ":" + std::to_string(m - msg::kUser) + ":" + std::to_string(wp));
      if (m == msg::kTimer) log.push_back(name + ":timer" + std::to_string(wp) + "@" + std::to_string(TickCount()));
      return self.DefaultProc(m, wp, lp);
    });
  }
};

TEST_F(WindowMessageTest, PostedMessagesKeepTheirOrderAndSentOnesRunInsideTheSender) {
  Window a, b;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  ASSERT_TRUE(b.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(b, "b");
  a.SetProcedure([&](Window& self, uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == kPing) {
      log.push_back("a:begin" + std::to_string(wp));
      if (wp == 2) {
        // Sent: handled now, inside this handler; posted: after what waits already.
        LResult r = b.Send(kNested, 7);
        // The 0 is the answer of b's default handling, returned straight to the sender.
        log.push_back("a:sent returned " + std::to_string(r));
        // Goes behind the kLate with 3 that was posted before the pump, so "b:3:3" comes before
        // "b:3:9". The same pump still delivers it, although it was posted while pumping.
        b.Post(kLate, 9);
      }
      log.push_back("a:end" + std::to_string(wp));
      return 0;
    }
    return self.DefaultProc(m, wp, lp);
  });
  a.Post(kPing, 1);
  a.Post(kPing, 2);
  b.Post(kLate, 3);
  screen.Pump();
  std::vector<std::string> want = {"a:begin1",          "a:end1", "a:begin2", "b:2:7",
                                   "a:sent returned 0", "a:end2", "b:3:3",    "b:3:9"};
  EXPECT_EQ(log, want);
}

TEST_F(WindowMessageTest, MessagesOfADestroyedWindowAreDroppedAndPostingToItFails) {
  Window a;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(a, "a");
  EXPECT_TRUE(a.Post(kPing, 1));
  // Takes the queued ping along, so the pump below has nothing left to hand out.
  a.Destroy();
  EXPECT_FALSE(a.Post(kPing, 2));
  EXPECT_EQ(screen.Pump(), 0);
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowMessageTest, OtherThreadsPostAndTheirSendsArePosted) {
  Window a;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(a, "a");
  std::thread worker([&] {
    for (int i = 0; i < 50; ++i) a.Post(kPing, i);
    // Must return without waiting for the handler. The main thread sits in join() and does not
    // pump, so a waiting Send would deadlock here.
    a.Send(kNested, 99);
  });
  // Joining before the pump means all 51 messages are queued by then, and the log is touched by
  // the main thread alone.
  worker.join();
  screen.Pump();
  ASSERT_EQ(log.size(), 51u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(log[i], "a:1:" + std::to_string(i));
  EXPECT_EQ(log[50], "a:2:99");
}

TEST_F(WindowMessageTest, QuitMessageComesOnlyAfterWhatWasPostedBefore) {
  Window a;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(a, "a");
  a.Post(kPing, 1);
  screen.system().PostQuit(5);
  a.Post(kPing, 2);
  // False reports the quit. The pass stops there and leaves the second ping undelivered.
  EXPECT_FALSE(screen.system().DefaultPumpPass());
  EXPECT_EQ(screen.system().ExitCode(), 5);
  EXPECT_EQ(log, (std::vector<std::string>{"a:1:1"}));
}

TEST_F(WindowMessageTest, TimersFireInDueOrderAsTheClockAdvances) {
  Window a, b;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  ASSERT_TRUE(b.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(a, "a");
  Record(b, "b");
  ASSERT_TRUE(a.SetTimer(256, 100));
  ASSERT_TRUE(b.SetTimer(1, 250));
  ASSERT_TRUE(b.SetTimer(2, 100));  // same period as a's: after it on ties
  // The clock starts at 1000 and six steps of 50 ms end at 1300. The 100 ms timers fire at 1100,
  // 1200 and 1300, the 250 ms one only at 1250.
  for (int step = 0; step < 6; ++step) {
    screen.clock().Advance(50);
    screen.Pump();
  }
  std::vector<std::string> want = {"a:timer256@1100", "b:timer2@1100",   "a:timer256@1200", "b:timer2@1200",
                                   "b:timer1@1250",   "a:timer256@1300", "b:timer2@1300"};
  EXPECT_EQ(log, want);
  log.clear();
  EXPECT_TRUE(a.KillTimer(256));
  // The timer is already gone, which the return value reports.
  EXPECT_FALSE(a.KillTimer(256));
  // Stops both of b's timers without a KillTimer for either.
  b.Destroy();
  screen.clock().Advance(400);
  screen.Pump();
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowMessageTest, MissedPeriodsCollapseIntoOneTimerMessage) {
  Window a;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(a, "a");
  a.SetTimer(7, 70);
  // 1000 ms hold 14 full periods of 70 ms (980 ms), yet one message comes, stamped with the time
  // of the pump. The missed ones are not made up for later.
  screen.clock().Advance(1000);
  screen.Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"a:timer7@2000"}));
  log.clear();
  screen.clock().Advance(70);
  screen.Pump();
  EXPECT_EQ(log, (std::vector<std::string>{"a:timer7@2070"}));
}

TEST_F(WindowMessageTest, InvalidatedWindowsArePaintedOnceAndOnlyWhileShown) {
  int paints = 0;
  Rect painted;
  Window a;
  // Set before Create, so that no paint can slip past the counter.
  a.SetProcedure([&](Window& self, uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == msg::kPaint) {
      ++paints;
      // Gives the area to repaint in client coordinates: a 40 by 30 window reports {0, 0, 40, 30}
      // although it stands at (10, 10).
      painted = self.BeginPaint();
      return 0;
    }
    return self.DefaultProc(m, wp, lp);
  });
  ASSERT_TRUE(a.Create(nullptr, {10, 10, 50, 40}, ws::kPopup));
  screen.Pump();
  EXPECT_EQ(paints, 0);  // hidden
  a.Show(true);
  screen.Pump();
  EXPECT_EQ(paints, 1);
  EXPECT_EQ(painted, (Rect{0, 0, 40, 30}));
  Rect r1{1, 1, 5, 5}, r2{10, 10, 12, 12};
  a.Invalidate(&r1);
  // Both areas merge into the smallest rectangle around them, {1, 1, 12, 12}, and cost one paint.
  a.Invalidate(&r2);
  screen.Pump();
  EXPECT_EQ(paints, 2);
  EXPECT_EQ(painted, (Rect{1, 1, 12, 12}));
}

TEST_F(WindowMessageTest, APaintHandlerThatIgnoresTheAreaIsNotCalledForever) {
  int paints = 0;
  Window a;
  a.SetProcedure([&](Window&, uint32_t m, WParam, LParam) -> LResult {
    // Calls neither BeginPaint nor DefaultProc, so nothing here marks the area as painted. The
    // system has to drop it itself, or the paint would come again.
    if (m == msg::kPaint) ++paints;
    return 0;
  });
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup | ws::kVisible));
  screen.Pump();
  EXPECT_EQ(paints, 1);
}

TEST_F(WindowMessageTest, ModalLoopEndsWithItsResultWhileTheIdleWorkKeepsRunning) {
  Window owner, dialog;
  ASSERT_TRUE(owner.Create(nullptr, {0, 0, 160, 120}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(dialog.Create(nullptr, {20, 20, 100, 80}, ws::kPopup | ws::kVisible));
  dialog.SetProcedure([&](Window& self, uint32_t m, WParam wp, LParam lp) -> LResult {
    // The wParam of the message becomes the result of RunModalLoop.
    if (m == kPing) screen.system().EndModalLoop(self, static_cast<int>(wp));
    return self.DefaultProc(m, wp, lp);
  });
  int idle = 0;
  bool ownerDisabledInside = false;
  screen.system().SetIdleHandler([&] {
    ++idle;
    screen.clock().Advance(10);
    // Overwritten on each pass, so the check below sees the value of the last one: the owner is
    // still disabled after EndModalLoop, until RunModalLoop returns.
    ownerDisabledInside = !owner.IsEnabled();
    // Posted in the idle work of pass 5, so the message is handled in pass 6, whose idle work
    // still runs. That makes six.
    if (idle == 5) dialog.Post(kPing, 42);
  });
  EXPECT_EQ(screen.system().RunModalLoop(dialog, &owner), 42);
  EXPECT_EQ(idle, 6);  // the pass that ended the loop ran its idle work too
  EXPECT_TRUE(ownerDisabledInside);
  EXPECT_TRUE(owner.IsEnabled());
}

TEST_F(WindowMessageTest, NestedModalLoopsEndInnermostFirst) {
  Window outer, inner;
  ASSERT_TRUE(outer.Create(nullptr, {0, 0, 50, 50}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(inner.Create(nullptr, {0, 0, 20, 20}, ws::kPopup | ws::kVisible));
  int innerResult = 0;
  std::vector<std::string> order;
  outer.SetProcedure([&](Window& self, uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == kPing) {
      order.push_back("inner starts");
      // Blocks inside the handler of the outer window until the inner loop ends; only then can the
      // outer one be told to end.
      innerResult = screen.system().RunModalLoop(inner);
      order.push_back("inner ended");
      screen.system().EndModalLoop(self, 1);
    }
    return self.DefaultProc(m, wp, lp);
  });
  int idle = 0;
  // One handler serves both loops. The ping waits before the outer loop starts, so the inner loop
  // is already running when the count reaches 3.
  screen.system().SetIdleHandler([&] {
    ++idle;
    if (idle == 3) {
      order.push_back("idle inside inner");
      screen.system().EndModalLoop(inner, 2);
    }
  });
  outer.Post(kPing);
  EXPECT_EQ(screen.system().RunModalLoop(outer), 1);
  EXPECT_EQ(innerResult, 2);
  EXPECT_EQ(order, (std::vector<std::string>{"inner starts", "idle inside inner", "inner ended"}));
}

TEST_F(WindowMessageTest, QuitEndsEveryModalLoopAndReachesTheOuterLoop) {
  Window dialog;
  ASSERT_TRUE(dialog.Create(nullptr, {0, 0, 20, 20}, ws::kPopup | ws::kVisible));
  screen.system().SetIdleHandler([&] { screen.system().PostQuit(3); });
  // A loop ended by a quit has no result of its own and returns -1.
  EXPECT_EQ(screen.system().RunModalLoop(dialog), -1);
  // Without this, Run would call the handler again and post further quits.
  screen.system().SetIdleHandler(nullptr);
  // The modal loop did not use up the quit: Run still finds it and returns its exit code.
  EXPECT_EQ(screen.system().Run(), 3);
}

TEST_F(WindowMessageTest, ADialogEndedBeforeItsLoopBeginsReturnsAtOnce) {
  Window dialog;
  ASSERT_TRUE(dialog.Create(nullptr, {0, 0, 20, 20}, ws::kPopup | ws::kVisible));
  // No loop is running yet, so the result is kept for the dialog's next RunModalLoop.
  screen.system().EndModalLoop(dialog, 2);
  EXPECT_EQ(screen.system().RunModalLoop(dialog), 2);
  // Had the early 2 been kept, the second loop would return it instead of 3.
  screen.system().SetIdleHandler([&] { screen.system().EndModalLoop(dialog, 3); });
  EXPECT_EQ(screen.system().RunModalLoop(dialog), 3);  // the early end was used once
}

TEST_F(WindowMessageTest, TimerPeriodsHaveAFloor) {
  Window a;
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  Record(a, "a");
  // A period of 0 is accepted but raised to kMinTimerPeriodMs, so the timer is not due at once.
  a.SetTimer(1, 0);
  screen.Pump();
  EXPECT_TRUE(log.empty());
  screen.clock().Advance(WindowSystem::kMinTimerPeriodMs);
  screen.Pump();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(WindowMessageTest, DestroyingTheDialogEndsItsModalLoop) {
  Window dialog;
  ASSERT_TRUE(dialog.Create(nullptr, {0, 0, 20, 20}, ws::kPopup | ws::kVisible));
  // The close waits in the queue until the loop runs. Default handling then destroys the dialog,
  // and without a given result the loop returns -1.
  dialog.Post(msg::kClose);
  EXPECT_EQ(screen.system().RunModalLoop(dialog), -1);
  EXPECT_FALSE(dialog.IsCreated());
}

TEST_F(WindowMessageTest, TheApplicationsOwnPumpPassRunsInsideModalLoops) {
  Window dialog;
  ASSERT_TRUE(dialog.Create(nullptr, {0, 0, 20, 20}, ws::kPopup | ws::kVisible));
  int passes = 0;
  screen.system().SetPumpPass([&] {
    ++passes;  // e.g. the network poll before the messages
    if (passes == 4) screen.system().EndModalLoop(dialog, 8);
    // The custom pass replaces the default one, so it has to call it for messages to be handled,
    // and pass on its return value so that a quit is noticed.
    return screen.system().DefaultPumpPass();
  });
  EXPECT_EQ(screen.system().RunModalLoop(dialog), 8);
  EXPECT_EQ(passes, 4);
}

TEST_F(WindowMessageTest, DestroyingAgainWhileGoingChangesNothing) {
  int destroys = 0;
  Window a;
  a.SetProcedure([&](Window& self, uint32_t m, WParam wp, LParam lp) -> LResult {
    if (m == msg::kDestroy) {
      ++destroys;
      // Both calls re-enter the destruction, the second through the default handling of kClose.
      // Neither may bring another kDestroy, or this handler would recurse.
      self.Destroy();
      self.Send(msg::kClose);
    }
    return self.DefaultProc(m, wp, lp);
  });
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup | ws::kVisible));
  a.Destroy();
  EXPECT_EQ(destroys, 1);
  EXPECT_FALSE(a.IsCreated());
  EXPECT_EQ(a.Send(kPing), 0);  // a window that is gone answers nothing
  // It can be made again.
  ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));
  EXPECT_TRUE(a.Post(kPing));
}

TEST(WindowLifeTest, WindowsOutlivingTheirSystemAreGoneButSafe) {
  // Declared outside the block so that it outlives the screen and its window system.
  Window a;
  {
    testsupport::HeadlessScreen screen(Mode565(20, 20));
    ASSERT_TRUE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup | ws::kVisible));
  }
  EXPECT_FALSE(a.IsCreated());
  EXPECT_FALSE(a.Post(kPing));
  EXPECT_EQ(a.Send(kPing), 0);
  // From here on the calls have no system behind them and must do nothing, or report failure,
  // instead of crashing.
  a.Show(true);
  a.Invalidate();
  EXPECT_FALSE(a.SetTimer(1, 100));
  EXPECT_TRUE(a.GetCanvas().IsEmpty());
  EXPECT_FALSE(a.Create(nullptr, {0, 0, 10, 10}, ws::kPopup));  // no system to make it in
}

TEST_F(WindowMessageTest, DestroyTellsTheWindowBeforeItsChildrenAndThenLetsItGo) {
  struct Deleting : Window {
    std::vector<std::string>* log;
    std::string name;
    LResult OnMessage(uint32_t m, WParam w, LParam l) override {
      if (m == msg::kDestroy) log->push_back("destroy " + name);
      return DefaultProc(m, w, l);
    }
    void OnFinalMessage() override {
      log->push_back("final " + name);
      // Only the child is on the heap; the parent is a local and must not be deleted. This has to
      // stay the last statement, as the members are gone after it.
      if (name == "child") delete this;
    }
  };
  Deleting parent;
  parent.log = &log, parent.name = "parent";
  auto* child = new Deleting;
  child->log = &log, child->name = "child";
  ASSERT_TRUE(parent.Create(nullptr, {0, 0, 40, 40}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(child->Create(&parent, {0, 0, 10, 10}, ws::kChild | ws::kVisible));
  // Tells parents before children but finishes children before parents. The child pointer dangles
  // after this line.
  parent.Destroy();
  EXPECT_EQ(log, (std::vector<std::string>{"destroy parent", "destroy child", "final child", "final parent"}));
  EXPECT_TRUE(parent.Children().empty());
}

}  // namespace

namespace {

using namespace platform;

TEST(WindowMainTest, DestroyingTheMainWindowPostsQuitAndClosingTheOutputAsksIt) {
  testsupport::HeadlessScreen screen(Mode565(40, 30));
  Window first, main;
  ASSERT_TRUE(first.Create(nullptr, {0, 0, 10, 10}, ws::kPopup | ws::kVisible));
  ASSERT_TRUE(main.Create(nullptr, {0, 0, 40, 30}, ws::kPopup | ws::kVisible));
  // Window text is Windows-1252, where the accented letter is the single byte E9. The backend's
  // title is UTF-8, so it becomes C3 A9.
  main.SetText("Orlo \xE9t\xE9");
  // Overrides the default choice, the window made first. The text was set before this, so the
  // title has to be handed over here.
  screen.system().SetMainWindow(&main);
  EXPECT_EQ(screen.video().Title(), "Orlo \xC3\xA9t\xC3\xA9");
  screen.video().Quit();
  screen.Pump();
  EXPECT_TRUE(first.IsCreated());
  EXPECT_FALSE(main.IsCreated());  // closed by the default handling, which destroys
  EXPECT_TRUE(screen.QuitSeen());
  EXPECT_EQ(screen.system().MainWindow(), nullptr);
}

TEST(WindowMainTest, ShowingAWindowPaintsItsShownChildrenToo) {
  testsupport::HeadlessScreen screen(Mode565(40, 30));
  Window top, shown, hidden;
  ASSERT_TRUE(top.Create(nullptr, {0, 0, 40, 30}, ws::kPopup));
  ASSERT_TRUE(shown.Create(&top, {0, 0, 10, 10}, ws::kChild | ws::kVisible));
  ASSERT_TRUE(hidden.Create(&top, {10, 0, 20, 10}, ws::kChild));
  screen.Pump();
  top.Show(true);
  // No pump has run since Show, so the areas are still waiting to be painted and can be read. The
  // child without kVisible gets none.
  EXPECT_FALSE(top.UpdateRect().IsEmpty());
  EXPECT_FALSE(shown.UpdateRect().IsEmpty());
  EXPECT_TRUE(hidden.UpdateRect().IsEmpty());
}

}  // namespace
