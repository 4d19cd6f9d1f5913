#pragma once
// The system time the single-player seed is made of. Under an installed
// (virtual) clock it derives from that clock, so headless runs repeat.

#include <cstdint>

struct SystemTimeFields {
  uint16_t hour = 0, minute = 0, second = 0, milliseconds = 0;
};

SystemTimeFields CurrentSystemTime();
// (second + minute + hour) x milliseconds, in 16-bit fields and a 32-bit product.
uint32_t SystemTimeSeed(const SystemTimeFields& t);
inline uint32_t SystemTimeSeed() { return SystemTimeSeed(CurrentSystemTime()); }
