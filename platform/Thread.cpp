#include "platform/Thread.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/Clock.h"
#include "platform/ManualClockState.h"

namespace platform {

// ---- CriticalSection

struct CriticalSection::Impl {
  std::recursive_mutex mutex;
};

CriticalSection::CriticalSection() : impl_(std::make_unique<Impl>()) {}
CriticalSection::~CriticalSection() = default;
void CriticalSection::Enter() { impl_->mutex.lock(); }
bool CriticalSection::TryEnter() { return impl_->mutex.try_lock(); }
void CriticalSection::Leave() { impl_->mutex.unlock(); }

// ---- Event

struct Event::Impl {
  std::mutex mutex;
  std::condition_variable cv;
  Reset mode;
  bool set;
};

Event::Event(Reset mode, bool initiallySet) : impl_(std::make_unique<Impl>()) {
  impl_->mode = mode;
  impl_->set = initiallySet;
}

Event::~Event() = default;

void Event::Set() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->set = true;
  if (impl_->mode == Reset::Auto)
    impl_->cv.notify_one();
  else
    impl_->cv.notify_all();
}

void Event::ResetEvent() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  impl_->set = false;
}

bool Event::Wait(uint32_t timeoutMs) {
  std::unique_lock<std::mutex> lock(impl_->mutex);
  auto ready = [&] { return impl_->set; };
  if (timeoutMs == kInfinite) {
    impl_->cv.wait(lock, ready);
  } else if (!impl_->cv.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready)) {
    return false;
  }
  if (impl_->mode == Reset::Auto) impl_->set = false;
  return true;
}

// ---- Thread

struct Thread::Impl {
  std::thread thread;
};

Thread::Thread(std::function<void()> body) : impl_(std::make_unique<Impl>()) {
  impl_->thread = std::thread(std::move(body));
}

Thread::~Thread() { Join(); }

void Thread::Join() {
  if (!impl_->thread.joinable()) return;
  // A thread cannot wait for itself; let it finish on its own.
  if (impl_->thread.get_id() == std::this_thread::get_id())
    impl_->thread.detach();
  else
    impl_->thread.join();
}

// ---- PeriodicTimer

namespace {

// State of a timer on its own thread, shared with that thread so a timer
// stopped from inside its own callback does not pull the floor away.
struct ThreadTimerState {
  std::mutex mutex;
  std::condition_variable wake;
  bool stop = false;
};

}  // namespace

struct PeriodicTimer::Impl {
  uint32_t periodMs = 1;
  // Under a ManualClock:
  std::shared_ptr<ManualClockState> manual;
  std::shared_ptr<ManualTimerEntry> entry;
  // Otherwise:
  std::shared_ptr<ThreadTimerState> threaded;
  std::thread worker;
};

PeriodicTimer::PeriodicTimer(uint32_t periodMs, std::function<void()> callback) : impl_(std::make_unique<Impl>()) {
  // A zero period would spin; the shortest period is one tick.
  impl_->periodMs = periodMs == 0 ? 1 : periodMs;
  if (auto* manual = dynamic_cast<ManualClock*>(&CurrentClock())) {
    impl_->manual = manual->impl_->state;
    impl_->entry = std::make_shared<ManualTimerEntry>();
    impl_->entry->periodMs = impl_->periodMs;
    impl_->entry->callback = std::move(callback);
    std::lock_guard<std::mutex> lock(impl_->manual->mutex);
    impl_->entry->dueAt = impl_->manual->elapsed + impl_->periodMs;
    impl_->manual->timers.push_back(impl_->entry);
    return;
  }
  impl_->threaded = std::make_shared<ThreadTimerState>();
  impl_->worker = std::thread([state = impl_->threaded, period = impl_->periodMs, cb = std::move(callback)] {
    using Steady = std::chrono::steady_clock;
    const auto step = std::chrono::milliseconds(period);
    auto due = Steady::now() + step;
    std::unique_lock<std::mutex> lock(state->mutex);
    for (;;) {
      if (state->wake.wait_until(lock, due, [&] { return state->stop; })) return;
      lock.unlock();
      cb();
      lock.lock();
      if (state->stop) return;
      // Keep a steady rate, but after a long stall start afresh instead of
      // firing a burst of late calls.
      due += step;
      auto now = Steady::now();
      if (due + step < now) due = now + step;
    }
  });
}

PeriodicTimer::~PeriodicTimer() { Stop(); }

uint32_t PeriodicTimer::PeriodMs() const { return impl_->periodMs; }

void PeriodicTimer::Stop() {
  if (impl_->manual) {
    ManualClockState& s = *impl_->manual;
    std::unique_lock<std::mutex> lock(s.mutex);
    impl_->entry->stopped = true;
    // Wait out a callback running on another thread; from inside the
    // callback itself there is nothing to wait for.
    s.changed.wait(lock,
                   [&] { return !impl_->entry->running || impl_->entry->runningOn == std::this_thread::get_id(); });
    std::erase(s.timers, impl_->entry);
    return;
  }
  if (!impl_->threaded) return;
  {
    std::lock_guard<std::mutex> lock(impl_->threaded->mutex);
    impl_->threaded->stop = true;
  }
  impl_->threaded->wake.notify_all();
  if (!impl_->worker.joinable()) return;
  if (impl_->worker.get_id() == std::this_thread::get_id())
    impl_->worker.detach();
  else
    impl_->worker.join();
}

}  // namespace platform
