#pragma once
// The 128 × 128 byte grid the free-place searches of the world mark and test.

#include <cstdint>

inline constexpr int kMaskSize = 128;

void Mask_Clear();
// Sets the n × n square of grid bytes from row a, column b to `value`. x and
// y (the map point the caller tests) are not used. Parts outside the grid
// are left out.
void Mask_FillSquare(int value, int x, int y, int n, int a, int b);
// 1 when any byte of the square is non-zero.
int Mask_TestSquare(int n, int a, int b);
uint8_t Mask_At(int row, int column);
