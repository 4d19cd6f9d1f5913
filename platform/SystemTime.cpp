// The calendar time.
#include "platform/SystemTime.h"

#include <chrono>
#include <ctime>

#include "platform/Clock.h"

namespace platform {

SystemTime GetSystemTime() {
  SystemTime t;
  if (InstalledClock()) {
    // Splits one millisecond count into the time of day: 3723004 becomes 01:02:03.004. The hour
    // wraps after 24, while the date stays fixed.
    const uint32_t ms = CurrentClock().NowMs();
    t.year = 2000;
    t.month = 1;
    t.day = 1;
    t.dayOfWeek = 6;  // a Saturday
    t.milliseconds = static_cast<uint16_t>(ms % 1000);
    t.second = static_cast<uint16_t>(ms / 1000 % 60);
    t.minute = static_cast<uint16_t>(ms / 60000 % 60);
    t.hour = static_cast<uint16_t>(ms / 3600000 % 24);
    return t;
  }
  const auto now = std::chrono::system_clock::now();
  // Seconds and milliseconds both come from the one `now` reading, so they describe the same
  // instant.
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // The C library counts years from 1900 and months from 0; its weekday already starts at Sunday
  // as 0.
  t.year = static_cast<uint16_t>(utc.tm_year + 1900);
  t.month = static_cast<uint16_t>(utc.tm_mon + 1);
  t.dayOfWeek = static_cast<uint16_t>(utc.tm_wday);
  t.day = static_cast<uint16_t>(utc.tm_mday);
  t.hour = static_cast<uint16_t>(utc.tm_hour);
  t.minute = static_cast<uint16_t>(utc.tm_min);
  t.second = static_cast<uint16_t>(utc.tm_sec);
  t.milliseconds = static_cast<uint16_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000);
  return t;
}

}  // namespace platform
