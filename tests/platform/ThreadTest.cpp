/*
 * Checks the thread wrapper, the two kinds of event and the recursive critical section, mostly by
 * letting threads meet at a known point before anything is compared. Results written by a thread
 * are read after it was joined or after it signalled an event, so the outcome does not depend on
 * timing.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/Thread.h"

namespace {

using platform::Event;

TEST(Event, ManualResetStaysSetUntilReset) {
  Event e(Event::Reset::Manual);
  // A timeout of 0 polls: the call returns at once and tells whether the event is set.
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  EXPECT_TRUE(e.Wait(0));
  EXPECT_TRUE(e.Wait(0));
  e.ResetEvent();
  EXPECT_FALSE(e.Wait(0));
  Event initially(Event::Reset::Manual, true);
  EXPECT_TRUE(initially.Wait(0));
}

TEST(Event, AutoResetReleasesOneWaitAndClears) {
  Event e(Event::Reset::Auto, true);
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));
  e.Set();
  e.Set();  // setting twice is still one release
  EXPECT_TRUE(e.Wait(0));
  EXPECT_FALSE(e.Wait(0));
}

TEST(Event, AutoResetHandsOffBetweenThreads) {
  // Ping-pong: each side waits for the other's signal; every round trip
  // consumes exactly one set on each event.
  Event ping(Event::Reset::Auto), pong(Event::Reset::Auto);
  // A plain int is enough, because the events order the accesses: it is incremented before pong is
  // set and read after pong was waited for.
  int rounds = 0;
  platform::Thread other([&] {
    for (int i = 0; i < 100; ++i) {
      ping.Wait();
      ++rounds;
      pong.Set();
    }
  });
  for (int i = 0; i < 100; ++i) {
    ping.Set();
    ASSERT_TRUE(pong.Wait());
    EXPECT_EQ(rounds, i + 1);
  }
}

TEST(Event, ManualResetWakesEveryWaiter) {
  Event go(Event::Reset::Manual);
  std::atomic<int> woke{0};
  {
    platform::Thread a([&] { go.Wait(), ++woke; });
    platform::Thread b([&] { go.Wait(), ++woke; });
    platform::Thread c([&] { go.Wait(), ++woke; });
    // May run before some threads have reached their wait. The event stays set, so latecomers pass
    // too, and the end of the block joins all three before the count is read.
    go.Set();
  }
  EXPECT_EQ(woke, 3);
}

TEST(CriticalSection, IsRecursiveAndExcludesOtherThreads) {
  platform::CriticalSection cs;
  cs.Enter();
  ASSERT_TRUE(cs.TryEnter()) << "same thread enters again";
  bool otherGot = true;
  // Has to try from another thread, since the owner would simply enter again. Join makes otherGot
  // ready to read.
  platform::Thread([&] {
    otherGot = cs.TryEnter();
    if (otherGot) cs.Leave();
  }).Join();
  EXPECT_FALSE(otherGot);
  // Two entries need two leaves; after this one the section is still held.
  cs.Leave();
  platform::Thread([&] {
    otherGot = cs.TryEnter();
    if (otherGot) cs.Leave();
  }).Join();
  EXPECT_FALSE(otherGot) << "still held once";
  cs.Leave();
  platform::Thread([&] {
    otherGot = cs.TryEnter();
    if (otherGot) cs.Leave();
  }).Join();
  EXPECT_TRUE(otherGot);
}

TEST(CriticalSection, GuardsSharedCounter) {
  platform::CriticalSection cs;
  // Not atomic on purpose: without exclusion, updates could be lost and the sum fall short of 2 *
  // 10000. The inner lock re-enters the section on each pass.
  long counter = 0;
  auto work = [&] {
    for (int i = 0; i < 10000; ++i) {
      platform::CriticalSectionLock outer(cs);
      platform::CriticalSectionLock inner(cs);
      ++counter;
    }
  };
  { platform::Thread a(work), b(work); }
  EXPECT_EQ(counter, 20000);
}

TEST(Thread, JoinIsIdempotentAndDestructorJoins) {
  std::atomic<bool> ran{false};
  {
    platform::Thread t([&] { ran = true; });
    t.Join();
    EXPECT_TRUE(ran);
    t.Join();
  }
  std::atomic<bool> ran2{false};
  {
    // No Join here, so the flag can be relied on below only if the destructor waits.
    platform::Thread t([&] { ran2 = true; });
  }
  EXPECT_TRUE(ran2);
}

}  // namespace
