#pragma once
// Records where one block (at 8, 8 of a 640 x 16 picture) follows the tree
// under test and every other block leaves its pixels as they were: a
// same-place copy in inter frames, a copy of itself in intra frames.

#include <functional>

#include "tests/codec/CodecTestSupport.h"

namespace codectest {

inline constexpr int kTreeHeight = 16;
inline constexpr int kBx = 8, kBy = 8;

using BlockWriter = std::function<void(vx6::CFrameRecordWriter&)>;

// (x, y) of the source pixel that destination (x, y) of a W x H region takes.
inline void Orient(int o, int w, int h, int x, int y, int& sx, int& sy) {
  const int table[8][2] = {
      {x, y},         {w - 1 - x, y}, {x, h - 1 - y}, {w - 1 - x, h - 1 - y}, {h - 1 - y, w - 1 - x},
      {y, w - 1 - x}, {h - 1 - y, x}, {y, x}};
  sx = table[o][0], sy = table[o][1];
}

inline std::vector<uint8_t> TreeRecord(bool intra, const BlockWriter& block, int quality = 50) {
  vx6::CFrameRecordWriter w;
  for (int by = 0; by < kTreeHeight; by += 8) {
    for (int bx = 0; bx < kWidth; bx += 8) {
      if (bx == kBx && by == kBy) {
        block(w);
      } else if (intra) {
        w.Code("111 00");
        w.Vector(128 << 7);  // dxcode 128, dycode 0: the block itself
      } else {
        w.Code("110");
      }
    }
  }
  return w.Finish(intra ? -quality : quality);
}

}  // namespace codectest
