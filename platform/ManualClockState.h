#pragma once
// Shared state of a ManualClock and the periodic timers that run under it.
// Timers hold the state by shared pointer so either side may go first.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Clock.h"

namespace platform {

struct ManualTimerEntry {
  uint32_t periodMs = 1;
  uint64_t dueAt = 0;  // on the clock's elapsed-time line, not its shown value
  std::function<void()> callback;
  bool stopped = false;
  bool running = false;
  std::thread::id runningOn;
};

struct ManualClockState {
  std::mutex mutex;
  std::condition_variable changed;
  uint32_t shownMs = 0;                                   // what NowMs reports; Set moves only this
  uint64_t elapsed = 0;                                   // time advanced so far; timers and sleepers wait on this
  size_t sleepers = 0;                                    // threads inside SleepMs
  std::vector<std::shared_ptr<ManualTimerEntry>> timers;  // creation order: ties fire in it
  std::recursive_mutex advancing;                         // one Advance at a time
  std::thread::id driver;                                 // whose sleeps advance the clock
};

struct ManualClock::Impl {
  std::shared_ptr<ManualClockState> state = std::make_shared<ManualClockState>();
};

}  // namespace platform
