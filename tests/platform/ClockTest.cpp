/*
 * Checks tick counting, sleeping and periodic timers against a clock that the tests move by hand,
 * then a timer on the system clock. The fixture makes its ManualClock the current clock, so
 * TickCount, SleepMs and new PeriodicTimers follow it, and Advance runs the callbacks that fall
 * due. Cases on it are exact to the millisecond without real waiting. The installed clock is
 * shared state, so each test that installs one hands the former clock back at its end.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Thread.h"

namespace {

using platform::ManualClock;
using platform::PeriodicTimer;

// Installs a manual clock for the life of the fixture.
class ManualClockTest : public ::testing::Test {
 protected:
  // clock_ is declared before previous_, so it is already constructed when its address is
  // installed here. Swapping the two members would install an unbuilt clock.
  ManualClockTest() : previous_(platform::InstallClock(&clock_)) {}
  ~ManualClockTest() override { platform::InstallClock(previous_); }
  ManualClock clock_{1000};
  platform::Clock* previous_;
};

TEST_F(ManualClockTest, MovesOnlyWhenTold) {
  EXPECT_EQ(platform::TickCount(), 1000u);
  clock_.Advance(25);
  EXPECT_EQ(platform::TickCount(), 1025u);
  clock_.Set(7);
  EXPECT_EQ(platform::TickCount(), 7u);
  clock_.Set(0xFFFFFFF0u);
  clock_.Advance(0x20);
  EXPECT_EQ(platform::TickCount(), 0x10u) << "wraps like a 32-bit tick count";
}

struct Firing {
  std::string name;
  uint32_t at;
  bool operator==(const Firing&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Firing& f) { return os << f.name << "@" << f.at; }

TEST_F(ManualClockTest, TimersOfDifferentPeriodsInterleaveInTimeOrder) {
  // The same span advanced in one step or in ragged steps gives the same calls.
  const std::vector<std::vector<uint32_t>> stepPlans = {
      {150}, {1, 29, 1, 69, 50}, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10}};
  for (const auto& steps : stepPlans) {
    clock_.Set(1000);
    std::vector<Firing> got;
    PeriodicTimer a(30, [&] { got.push_back({"a", platform::TickCount()}); });
    PeriodicTimer b(50, [&] { got.push_back({"b", platform::TickCount()}); });
    // From 1000, a is due at 1030, 1060 and so on, b at 1050, 1100 and 1150. Inside a callback the
    // clock must read the due time, not the end of the step, even when one step covers all 150 ms.
    // At 1150 both are due and a, created first, goes first.
    for (uint32_t s : steps) clock_.Advance(s);
    const std::vector<Firing> want = {{"a", 1030}, {"b", 1050}, {"a", 1060}, {"a", 1090},
                                      {"b", 1100}, {"a", 1120}, {"a", 1150}, {"b", 1150}};
    EXPECT_EQ(got, want) << "steps: " << steps.size();
    EXPECT_EQ(platform::TickCount(), 1150u);
  }
}

TEST_F(ManualClockTest, SetIsAJumpNotElapsedTime) {
  int calls = 0;
  PeriodicTimer t(100, [&] { ++calls; });
  clock_.Advance(60);
  // 60 of the 100 ms have passed, so 40 remain. The jump keeps that remainder, and the call comes
  // at 5000 + 40.
  clock_.Set(5000);
  EXPECT_EQ(calls, 0);
  clock_.Advance(39);
  EXPECT_EQ(calls, 0);
  clock_.Advance(1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(platform::TickCount(), 5040u);
}

TEST_F(ManualClockTest, ZeroPeriodDoesNotSpin) {
  int calls = 0;
  PeriodicTimer t(0, [&] { ++calls; });
  EXPECT_EQ(t.PeriodMs(), 1u);
  clock_.Advance(5);
  EXPECT_EQ(calls, 5);
}

TEST_F(ManualClockTest, StopInsideCallbackEndsTheTimer) {
  int calls = 0;
  PeriodicTimer* self = nullptr;
  PeriodicTimer t(10, [&] {
    if (++calls == 2) self->Stop();
  });
  self = &t;
  // Ten periods fit in this step. The stop made in the second call must also cancel the rest of
  // the same Advance.
  clock_.Advance(100);
  EXPECT_EQ(calls, 2);
}

TEST_F(ManualClockTest, StopFromAnotherThreadWaitsForTheRunningCallback) {
  platform::Event entered(platform::Event::Reset::Manual);
  platform::Event release(platform::Event::Reset::Manual);
  std::atomic<int> started{0}, ended{0};
  int startedAtStop = -1, endedAtStop = -2;
  PeriodicTimer t(10, [&] {
    ++started;
    entered.Set();
    release.Wait();
    ++ended;
  });
  {
    platform::Thread advancer([&] { clock_.Advance(1000); });
    ASSERT_TRUE(entered.Wait());
    platform::Thread stopper([&] {
      t.Stop();
      startedAtStop = started;
      endedAtStop = ended;
    });
    // The callback is held at release until here. Stop may arrive before or after it finishes, and
    // both orders must give equal counts. The event is manual-reset, so later callbacks in the
    // same Advance pass straight through.
    release.Set();
  }
  EXPECT_EQ(startedAtStop, endedAtStop) << "Stop returned while a callback ran";
  EXPECT_EQ(started, startedAtStop) << "a callback started after Stop";
  clock_.Advance(100);
  EXPECT_EQ(started, startedAtStop);
}

TEST_F(ManualClockTest, SleepReturnsOnceAnotherThreadAdvancesFarEnough) {
  platform::Event woke(platform::Event::Reset::Manual);
  platform::Thread sleeper([&] {
    platform::SleepMs(100);
    woke.Set();
  });
  // The sleep has to begin before the clock moves; otherwise its 100 ms would count from a later
  // tick and the second Advance would not end it.
  clock_.WaitForSleepers(1);
  clock_.Advance(99);
  EXPECT_FALSE(woke.Wait(0));
  clock_.Advance(1);
  EXPECT_TRUE(woke.Wait());
}

TEST(ClockInstall, DestroyedManualClockFallsBackToSystemClock) {
  platform::Clock* before = nullptr;
  {
    ManualClock clock(42);
    before = platform::InstallClock(&clock);
    EXPECT_EQ(&platform::CurrentClock(), &clock);
  }
  EXPECT_NE(dynamic_cast<platform::SystemClock*>(&platform::CurrentClock()), nullptr);
  platform::InstallClock(before);
}

TEST(ClockInstall, TimerOutlivingItsManualClockIsHarmless) {
  auto clock = std::make_unique<ManualClock>();
  platform::Clock* before = platform::InstallClock(clock.get());
  int calls = 0;
  PeriodicTimer t(10, [&] { ++calls; });
  clock->Advance(10);
  // The timer is still alive and not stopped when its clock goes, so Stop must not reach into the
  // destroyed clock.
  clock.reset();
  t.Stop();
  EXPECT_EQ(calls, 1);
  platform::InstallClock(before);
}

TEST(SystemClockTimer, RunsOnItsOwnThread) {
  ASSERT_NE(dynamic_cast<platform::SystemClock*>(&platform::CurrentClock()), nullptr);
  platform::Event fired(platform::Event::Reset::Manual);
  std::atomic<int> calls{0};
  std::thread::id callbackThread;
  PeriodicTimer t(1, [&] {
    if (calls++ == 0) callbackThread = std::this_thread::get_id();
    if (calls == 3) fired.Set();
  });
  ASSERT_TRUE(fired.Wait(60000));
  t.Stop();
  int after = calls;
  EXPECT_GE(after, 3);
  EXPECT_TRUE(callbackThread != std::this_thread::get_id());
}

}  // namespace

// A copied clock would free its one state twice.
static_assert(!std::is_copy_constructible_v<ManualClock> && !std::is_copy_assignable_v<ManualClock>);
