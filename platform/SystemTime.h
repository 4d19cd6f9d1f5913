#pragma once
// The calendar time (UTC) that seeds draw on. While a manual clock is
// installed it is derived from that clock instead (day 2000-01-01, the
// clock's milliseconds as the time of day), so a headless run seeds alike
// every time.

#include <cstdint>

namespace platform {

struct SystemTime {
  uint16_t year = 0;
  uint16_t month = 0;      // 1-12
  uint16_t dayOfWeek = 0;  // 0 Sunday
  uint16_t day = 0;
  uint16_t hour = 0;
  uint16_t minute = 0;
  uint16_t second = 0;
  uint16_t milliseconds = 0;
};

SystemTime GetSystemTime();

}  // namespace platform
