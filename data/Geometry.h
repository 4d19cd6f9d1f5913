#pragma once
// Small geometry helpers of the world: direction arithmetic and distances.

#include <cstdint>

// (a + b) modulo 8, for any sum.
inline int Dir8_Add(int a, int b) { return ((a + b) % 8 + 8) % 8; }

// The absolute differences; returns dy.
int Math_AbsDelta(int x1, int y1, int x2, int y2, int& dx, int& dy);
// (x1 − x2)² + (y1 − y2)², wrapping in 32 bits as the world expects.
int32_t Math_DistanceSquared(int x1, int y1, int x2, int y2);
double Math_Distance(int x1, int y1, int x2, int y2);
// Swaps the two when b < a.
void Math_SortPair(int& a, int& b);
