// The quarter-degree tables. The step is pi cut to ten decimals over 720, as
// every machine must compute the same entries.
#include "data/CosSinTables.h"

#include <array>
#include <cmath>

namespace {
std::array<int16_t, kCosSinSteps> g_cos{};
std::array<int16_t, kCosSinSteps> g_sin{};

int Wrap(int step) {
  step %= kCosSinSteps;
  return step < 0 ? step + kCosSinSteps : step;
}
}  // namespace

void BuildCosSinTables() {
  const double step = 3.1415926535 / 720.0;
  for (int i = 0; i < kCosSinSteps; ++i) {
    const double angle = i * step;
    g_cos[i] = static_cast<int16_t>(std::trunc(std::cos(angle) * 4096.0));
    g_sin[i] = static_cast<int16_t>(std::trunc(std::sin(angle) * 4096.0));
  }
}

int16_t Cos4096(int step) { return g_cos[Wrap(step)]; }
int16_t Sin4096(int step) { return g_sin[Wrap(step)]; }
