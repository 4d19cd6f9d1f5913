#pragma once
// Comparing a saved game with the same game saved again: the first byte
// that differs outside the ranges the runner's help names, and in words
// which records differ, so a failure says what loading lost.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "tools/sim/SimOptions.h"
#include "world/MapFile.h"

namespace simtest {

inline bool Excused(size_t offset) {
  for (const auto& r : sim::ResaveDifferences())
    if (int64_t(offset) >= r.first && int64_t(offset) <= r.last) return true;
  return false;
}

// -1 when the files agree outside the named ranges.
inline int64_t FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i)
    if (!Excused(i) && (i >= a.size() || i >= b.size() || a[i] != b[i])) return int64_t(i);
  return -1;
}

// What differs between the records of two files, a few lines at most.
inline std::string DescribeDifference(const std::vector<uint8_t>& first, const std::vector<uint8_t>& second) {
  MapFileData a, b;
  std::string error;
  if (ParseMapFile(first, "first", &a, &error) != kMapFileOk) return error;
  if (ParseMapFile(second, "second", &b, &error) != kMapFileOk) return error;
  std::ostringstream out;
  out << std::hex;
  int tiles = 0;
  for (size_t i = 0; i < std::min(a.tiles.size(), b.tiles.size()); ++i)
    if (a.tiles[i] != b.tiles[i] && tiles++ == 0)
      out << "tile word " << std::dec << i << std::hex << ": " << a.tiles[i] << " then " << b.tiles[i] << "\n";
  if (tiles) out << std::dec << tiles << " tile words differ\n" << std::hex;
  int shown = 0;
  for (size_t i = 0; i < std::min(a.objects.size(), b.objects.size()) && shown < 6; ++i) {
    const MapCommonRecord &x = a.objects[i], &y = b.objects[i];
    if (x.fineX != y.fineX || x.fineY != y.fineY) {
      out << "object " << std::dec << x.id << " fine position " << x.fineX << "," << x.fineY << " then " << y.fineX
          << "," << y.fineY << "\n";
      ++shown;
    }
    if (x.flags != y.flags || x.pose != y.pose || x.animFrame != y.animFrame || x.selection != y.selection) {
      out << "object " << std::dec << x.id << " flags " << std::hex << x.flags << " then " << y.flags << ", pose "
          << std::dec << x.pose << " then " << y.pose << "\n";
      ++shown;
    }
  }
  for (size_t i = 0; i < std::min(a.states.size(), b.states.size()) && shown < 10; ++i) {
    const MapStateRecord &x = a.states[i], &y = b.states[i];
    if (x.kind != y.kind) {
      out << "state record " << std::dec << i << " kind " << x.kind << " then " << y.kind << "\n";
      break;
    }
    if (x.kind == kMapOrder && (x.order.flagBits != y.order.flagBits || x.order.values != y.order.values)) {
      out << "order record " << std::dec << i << " (code " << int(x.order.code) << ") step bits " << x.order.flagBits
          << " then " << y.order.flagBits << "\n";
      ++shown;
    }
  }
  if (a.states.size() != b.states.size())
    out << std::dec << a.states.size() << " then " << b.states.size() << " state records\n";
  return out.str();
}

}  // namespace simtest
