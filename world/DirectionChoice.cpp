/*
 * Steers a heading round the eight directions: one function turns circular distance into
 * closeness, the other uses it to compare keeping the heading with a one-step turn either way.
 */
#include "world/DirectionChoice.h"

#include "data/Geometry.h"

int Dir_TurnToward(int a, int b) {
  if (a < 0 || a > 7 || b < 0 || b > 7) return 0;
  int apart = Dir8_Add(a, -b);
  if (apart > 4) apart = 8 - apart;
  return apart >= 3 ? 0 : 3 - apart;
}

int Dir_NextDirection(int a, int b, int* score) {
  const int candidates[3] = {Dir8_Add(a, -1), Dir8_Add(a, 0), Dir8_Add(a, 1)};
  int best = -100, chosen = 0, chosenScore = -100;
  for (int i = 0; i < 3; ++i) {
    const int s = Dir_TurnToward(candidates[i], b);
    // The later candidate wins ties: keeping beats a - 1, a + 1 beats both.
    if (s >= best) {
      best = s;
      chosen = i;
      chosenScore = s;
    }
  }
  // Heading 7 wanting 1 rates 6, 7 and 0 at 0, 1 and 2, so 0 is chosen and scored 2 - 1 = 1.
  if (score) *score = chosen == 1 ? chosenScore : chosenScore - 1;
  return candidates[chosen];
}
