/*
 * Supplies the current time, from an installed clock if there is one, else from a single system
 * clock. The manual clock keeps two times: shownMs, which NowMs reports and Set may change freely,
 * and elapsed, on which sleepers and timers wait. Advance moves both, runs due timers on the way
 * and wakes sleepers through the shared condition `changed`.
 */
#include "platform/Clock.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/ManualClockState.h"

namespace platform {

namespace {

std::atomic<Clock*> g_installed{nullptr};

// Built on first use, so the clock can be read even while other static objects are being
// constructed.
SystemClock& TheSystemClock() {
  static SystemClock clock;
  return clock;
}

}  // namespace

uint32_t SystemClock::NowMs() const {
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

void SystemClock::SleepMs(uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

ManualClock::ManualClock(uint32_t startMs) : impl_(std::make_unique<Impl>()) { impl_->state->shownMs = startMs; }

ManualClock::~ManualClock() {
  // A clock that dies while installed must not leave a dangling current clock.
  Clock* self = this;
  // The exchange succeeds only if this clock is the installed one; another clock installed since
  // stays.
  g_installed.compare_exchange_strong(self, nullptr);
}

uint32_t ManualClock::NowMs() const {
  std::lock_guard<std::mutex> lock(impl_->state->mutex);
  return impl_->state->shownMs;
}

void ManualClock::SleepMs(uint32_t ms) {
  ManualClockState& s = *impl_->state;
  std::unique_lock<std::mutex> lock(s.mutex);
  if (s.driver == std::this_thread::get_id()) {
    // Advance locks the same mutex, which is not recursive, so it has to be released first.
    lock.unlock();
    Advance(ms);
    return;
  }
  // The deadline is fixed before this thread is counted as a sleeper, under one lock, so an
  // Advance made after WaitForSleepers returns counts in full toward it.
  const uint64_t until = s.elapsed + ms;
  ++s.sleepers;
  s.changed.notify_all();
  s.changed.wait(lock, [&] { return s.elapsed >= until; });
  --s.sleepers;
}

void ManualClock::WaitForSleepers(size_t count) {
  ManualClockState& s = *impl_->state;
  std::unique_lock<std::mutex> lock(s.mutex);
  s.changed.wait(lock, [&] { return s.sleepers >= count; });
}

void ManualClock::SetDriverThread() {
  std::lock_guard<std::mutex> lock(impl_->state->mutex);
  impl_->state->driver = std::this_thread::get_id();
}

void ManualClock::Set(uint32_t ms) {
  // A jump, not elapsed time: timers keep the time they still had to wait.
  std::lock_guard<std::mutex> lock(impl_->state->mutex);
  impl_->state->shownMs = ms;
}

void ManualClock::Advance(uint32_t ms) {
  ManualClockState& s = *impl_->state;
  // Recursive, so a timer callback may call Advance itself, while another thread's Advance waits
  // its turn.
  std::lock_guard<std::recursive_mutex> serial(s.advancing);
  std::unique_lock<std::mutex> lock(s.mutex);
  const uint64_t target = s.elapsed + ms;
  for (;;) {
    std::shared_ptr<ManualTimerEntry> next;
    for (const auto& t : s.timers) {
      // Strictly earlier wins, so equal due times keep creation order.
      if (!t->stopped && !t->running && t->dueAt <= target && (!next || t->dueAt < next->dueAt)) next = t;
    }
    if (!next) break;
    // A nested Advance may have carried elapsed past this due time already; the timer then runs
    // without time moving back.
    if (next->dueAt > s.elapsed) {
      s.shownMs += static_cast<uint32_t>(next->dueAt - s.elapsed);
      s.elapsed = next->dueAt;
    }
    // Counted from the old due time, so late calls do not drift: a timer first due at 30 with
    // period 30 runs at 30, 60 and 90 during an Advance of 100 from 0.
    next->dueAt += next->periodMs;
    next->running = true;
    next->runningOn = std::this_thread::get_id();
    s.changed.notify_all();
    // The callback runs unlocked so that it can use the clock; `running` keeps a nested Advance
    // from entering it again, and the shared pointer keeps the entry alive meanwhile.
    lock.unlock();
    next->callback();
    lock.lock();
    next->running = false;
    next->runningOn = std::thread::id();
    s.changed.notify_all();
  }
  if (target > s.elapsed) {
    s.shownMs += static_cast<uint32_t>(target - s.elapsed);
    s.elapsed = target;
  }
  s.changed.notify_all();
}

Clock& CurrentClock() {
  Clock* c = g_installed.load();
  return c ? *c : TheSystemClock();
}

Clock* InstallClock(Clock* clock) { return g_installed.exchange(clock); }
Clock* InstalledClock() { return g_installed.load(); }

}  // namespace platform
