#pragma once
// Threads, locks, events and the periodic timer.

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// A recursive lock (the same thread may enter again).
class CriticalSection {
 public:
  CriticalSection();
  ~CriticalSection();
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;
  void Enter();
  bool TryEnter();
  void Leave();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

class CriticalSectionLock {
 public:
  explicit CriticalSectionLock(CriticalSection& cs) : cs_(cs) { cs_.Enter(); }
  ~CriticalSectionLock() { cs_.Leave(); }
  CriticalSectionLock(const CriticalSectionLock&) = delete;
  CriticalSectionLock& operator=(const CriticalSectionLock&) = delete;

 private:
  CriticalSection& cs_;
};

// Manual-reset events stay set until Reset; auto-reset events release one
// waiter and clear themselves.
class Event {
 public:
  enum class Reset { Manual, Auto };
  explicit Event(Reset mode, bool initiallySet = false);
  ~Event();
  void Set();
  void ResetEvent();
  // true when signalled, false on time-out; kInfinite waits forever.
  // Time-outs are measured on the wall clock, not the platform clock.
  static constexpr uint32_t kInfinite = 0xFFFFFFFF;
  bool Wait(uint32_t timeoutMs = kInfinite);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A thread that runs `body` once; Join waits for it. The destructor joins.
class Thread {
 public:
  explicit Thread(std::function<void()> body);
  ~Thread();
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  void Join();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Calls `callback` every `periodMs` of the current clock. Under the system
// clock it runs on its own thread; under a ManualClock it runs inside
// ManualClock::Advance. Stop (or the destructor) returns only after any
// callback in progress has finished, and no callback starts afterwards.
// The clock is the one current when the timer is made. A period of 0 counts
// as 1 ms.
class PeriodicTimer {
 public:
  PeriodicTimer(uint32_t periodMs, std::function<void()> callback);
  ~PeriodicTimer();
  PeriodicTimer(const PeriodicTimer&) = delete;
  PeriodicTimer& operator=(const PeriodicTimer&) = delete;
  void Stop();
  uint32_t PeriodMs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
