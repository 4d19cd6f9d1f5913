#pragma once
// Time. Everything that waits, blinks, repeats or times out reads this clock,
// so tests can install a manual clock and advance it by hand.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

class PeriodicTimer;

class Clock {
 public:
  virtual ~Clock() = default;
  // Milliseconds since an arbitrary start; wraps like a 32-bit tick count.
  virtual uint32_t NowMs() const = 0;
  // Blocks the calling thread for `ms` of this clock's time (a manual clock
  // returns once another thread has advanced it far enough).
  virtual void SleepMs(uint32_t ms) = 0;
};

// The real monotonic clock.
class SystemClock final : public Clock {
 public:
  uint32_t NowMs() const override;
  void SleepMs(uint32_t ms) override;
};

// A clock that moves only when told. Advance() runs every periodic timer that
// falls due on the way, in time order (ties in creation order), on the calling
// thread, so timer-driven code is deterministic under test.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(uint32_t startMs = 0);
  ~ManualClock() override;
  // One clock, one state: a copy would share (and free) it twice.
  ManualClock(const ManualClock&) = delete;
  ManualClock& operator=(const ManualClock&) = delete;
  uint32_t NowMs() const override;
  void SleepMs(uint32_t ms) override;
  void Set(uint32_t ms);
  void Advance(uint32_t ms);
  // Blocks until at least `count` threads are inside SleepMs, so a test can
  // advance past a sleeper's deadline without racing it.
  void WaitForSleepers(size_t count);
  // The calling thread drives this clock: its own sleeps advance the clock
  // instead of waiting for another thread to (a headless program's only thread).
  void SetDriverThread();

  struct Impl;

 private:
  friend class PeriodicTimer;  // timers under this clock register with it
  std::unique_ptr<Impl> impl_;
};

// The clock in use (a SystemClock unless one is installed).
Clock& CurrentClock();
// Installs `clock` (nullptr: back to the system clock); returns the previous one.
// The caller keeps ownership and keeps it alive while installed.
Clock* InstallClock(Clock* clock);
// The installed clock; nullptr while the system clock is in use.
Clock* InstalledClock();

inline uint32_t TickCount() { return CurrentClock().NowMs(); }
inline void SleepMs(uint32_t ms) { CurrentClock().SleepMs(ms); }

}  // namespace platform
