#pragma once
// Memory of the path search: 512 zeroed pages of 4096 bytes, and the
// triangular numbers that give every position its drawing-order key.

#include <cstdint>

inline constexpr int kPathPoolPages = 512;
inline constexpr int kPathPoolPageSize = 4096;

// Frees a previous pool and makes a new one.
void PathPool_Alloc();
void PathPool_Free();
// Page i of the pool; null outside 0-511 or without a pool.
uint8_t* PathPool_Page(int i);

inline constexpr int kTriLast = 50304;

// Frees a previous table and fills T[n] = n(n + 1) / 2 for n = 0 to 50304.
void Tri_BuildTable();
uint32_t Tri_At(int n);  // 0 outside the table
// Drawing-order key of a position: T[k + y] − y with k = 32767 − x; 0 when k
// or y lies outside 0-50304. Past the table's end the key is computed from
// the same formula and saturates at 0xFFFFFFFF, so the order still holds.
uint32_t Tri_PairIndex(int x, int y);
