/*
 * Keeps one grid, stored row by row and shared by all callers, so marks last until Mask_Clear or a
 * later fill overwrites them.
 */
#include "data/MaskGrid.h"

#include <algorithm>
#include <array>

namespace {
std::array<uint8_t, kMaskSize * kMaskSize>& Grid() {
  static std::array<uint8_t, kMaskSize * kMaskSize> g{};
  return g;
}

// Clips the square to the grid; false when nothing is left.
bool Clip(int n, int a, int b, int& r0, int& r1, int& c0, int& c1) {
  r0 = std::max(a, 0);
  c0 = std::max(b, 0);
  // The 64-bit sums keep a + n from overflowing. The ends are exclusive: a = -2 with n = 4 gives
  // r0 = 0 and r1 = 2, so rows 0 and 1.
  r1 = std::min(int64_t(a) + n, int64_t(kMaskSize));
  c1 = std::min(int64_t(b) + n, int64_t(kMaskSize));
  return n > 0 && r0 < r1 && c0 < c1;
}
}  // namespace

void Mask_Clear() { Grid().fill(0); }

void Mask_FillSquare(int value, int, int, int n, int a, int b) {
  int r0, r1, c0, c1;
  if (!Clip(n, a, b, r0, r1, c0, c1)) return;
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c) Grid()[r * kMaskSize + c] = uint8_t(value);
}

int Mask_TestSquare(int n, int a, int b) {
  int r0, r1, c0, c1;
  // A square wholly off the grid, or with n of 0 or less, counts as unmarked.
  if (!Clip(n, a, b, r0, r1, c0, c1)) return 0;
  for (int r = r0; r < r1; ++r)
    for (int c = c0; c < c1; ++c)
      if (Grid()[r * kMaskSize + c]) return 1;
  return 0;
}

uint8_t Mask_At(int row, int column) {
  if (row < 0 || column < 0 || row >= kMaskSize || column >= kMaskSize) return 0;
  return Grid()[row * kMaskSize + column];
}
