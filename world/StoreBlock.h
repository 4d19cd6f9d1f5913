#pragma once
// The store of a building or boat: per-good counts, counters and the
// production record of its type.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct StockState;

struct CStoreBlock {
  CStoreBlock();
  ~CStoreBlock();
  CStoreBlock(const CStoreBlock&) = delete;
  CStoreBlock& operator=(const CStoreBlock&) = delete;

  void Clear();  // counters zeroed, tables and production record freed

  uint8_t byte0 = 0;
  uint8_t byte1 = 255;
  // Two count tables, one 16-bit count per resource slot of the type
  // table; empty until set up.
  std::array<std::vector<int16_t>, 2> counts;
  // The 128 counter bytes: stocked creatures by creature type 0-63.
  std::array<int16_t, 64> creatures{};
  std::unique_ptr<StockState> production;
  uint8_t tailByte = 0;
  uint32_t tailWord = 0;
};
