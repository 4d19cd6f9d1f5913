#include "ai/AiTables.h"

#include <array>
#include <cstddef>

namespace {
constexpr std::array<int, 26> kLinked = {-1, 1, 8,  -1, 2, -1, 9, -1, 3, 10, -1, 4, 11,
                                         -1, 5, 12, -1, 0, 0,  0, 0,  0, 0,  0,  0, 0};
constexpr std::array<int, 13> kFactor = {0, 1, 1, 1, 1, 1, 3, 3, 1, 1, 1, 1, 1};
constexpr std::array<uint32_t, 5> kMasks = {0x1E4912, 0x9244, 0x3E00000, 0x1EDB56, 0x3FEDB56};

// Callers pass indexes in range; one outside reads as the table's first
// entry rather than memory beyond it.
template <class T, std::size_t N>
T At(const std::array<T, N>& table, int i) {
  return i >= 0 && std::size_t(i) < N ? table[std::size_t(i)] : table[0];
}
}  // namespace

int AiTable_LinkedCategory(int category) { return At(kLinked, category); }
int AiTable_CategoryFactor(int linked) { return At(kFactor, linked); }
uint32_t AiTable_CategoryMask(int index) { return At(kMasks, index); }
