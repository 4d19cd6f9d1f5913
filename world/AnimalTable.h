#pragma once
// The wild animals' species table: one row of tuning per animal type (wild,
// fighting wild and sea kinds, in that order, each by type), read from
// System\Animaux.cfg at every map start.

#include <array>
#include <cstdint>
#include <vector>

#include "data/AnimalCfg.h"

struct CAnimalTable {
  std::vector<animalcfg::Row> rows;
  std::vector<int16_t> rowOfType;  // -1: no row
  std::vector<int32_t> types;      // row order
  std::array<int32_t, 3> groupCounts{}, groupFirst{};
  // Frame at which each animal's dive began (0 none), by object id.
  std::vector<int32_t> diveStart;

  const animalcfg::Row* RowOf(int type) const {
    if (type < 0 || size_t(type) >= rowOfType.size() || rowOfType[size_t(type)] < 0) return nullptr;
    return &rows[size_t(rowOfType[size_t(type)])];
  }
};
