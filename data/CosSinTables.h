#pragma once
// Cosine and sine in quarter-degree steps, scaled by 4096 and truncated
// toward zero. Built at start-up and again by each world; a rebuild writes
// the same values.

#include <cstdint>

inline constexpr int kCosSinSteps = 1440;

void BuildCosSinTables();
// Entry `step` (taken modulo 1440, negative steps included); 0 before the build.
int16_t Cos4096(int step);
int16_t Sin4096(int step);
