// The system time of the seeds.
#include "shell/game/SystemTime.h"

#include <chrono>

#include "platform/Clock.h"

// Splits a count of milliseconds into time-of-day fields and multiplies them into a seed, with
// whole days dropped.
SystemTimeFields CurrentSystemTime() {
  uint64_t ms = 0;
  if (platform::InstalledClock()) {
    ms = platform::TickCount();
  } else {
    // Counted from the Unix epoch, so the hour is UTC, not local time.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    ms = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
  }
  const uint64_t ofDay = ms % 86400000u;
  SystemTimeFields t;
  t.hour = static_cast<uint16_t>(ofDay / 3600000u);
  t.minute = static_cast<uint16_t>(ofDay / 60000u % 60u);
  t.second = static_cast<uint16_t>(ofDay / 1000u % 60u);
  t.milliseconds = static_cast<uint16_t>(ofDay % 1000u);
  return t;
}

uint32_t SystemTimeSeed(const SystemTimeFields& t) {
  // 10:20:30.500 gives 60 x 500 = 30000. The sum is at most 141, so nothing overflows; at 0
  // milliseconds the seed is 0.
  const uint16_t sum = static_cast<uint16_t>(t.second + t.minute + t.hour);
  return static_cast<uint32_t>(sum) * t.milliseconds;
}
