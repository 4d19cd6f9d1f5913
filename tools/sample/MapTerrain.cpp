/*
 * Turns a grid of corner grounds into map tiles and tallies the magic sources per block.
 * MakeCornerGrounds fills the grid, then PaintCornerGrounds has TileTypeForCorners choose each
 * tile's type and stores it in the map. Neighbouring tiles read the same shared corners, so their
 * grounds meet along the edge. CountMagicLayer reads the map's sub-cell codes back, so it belongs
 * after painting.
 */
#include "tools/sample/MapTerrain.h"

#include <cstdio>

#include "world/ColumnGrid.h"
#include "world/TerrainMap.h"
#include "world/TileTypes.h"

namespace sample {

namespace {

// The two groups each transition kind joins, first and second.
constexpr int kKindGroups[kTransitionKinds][2] = {{1, 2}, {1, 3}, {3, 5}, {4, 7}, {5, 6}, {7, 6}};

// Scatters the bits of a seed, so that neighbouring tiles do not step through the variants in
// order; equal seeds still give equal variants.
uint32_t Mix(uint32_t v) {
  v ^= v >> 16;
  v *= 0x7FEB352Du;
  v ^= v >> 15;
  v *= 0x846CA68Bu;
  return v ^ (v >> 16);
}

}  // namespace

CornerGrounds MakeCornerGrounds(int columns, int rows, const std::function<uint8_t(int x, int y)>& groundAt) {
  CornerGrounds g;
  g.columns = columns;
  g.rows = rows;
  g.ground.resize(size_t(columns + 1) * size_t(rows + 1));
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x) g.At(x, y) = groundAt(x, y);
  return g;
}

int TileTypeForCorners(const uint8_t corners[4], uint32_t seed) {
  const int first = corners[0];
  int second = first;
  for (int i = 1; i < 4; ++i)
    if (corners[i] != first) {
      // While second equals first no other ground has been met; corners {1, 3, 1, 2} set second to
      // 3, then fail on the 2.
      if (second != first && corners[i] != second) return -1;
      second = corners[i];
    }
  if (first < 1 || first > 7 || second < 1 || second > 7) return -1;
  if (second == first) return TileType_Plain(first, int(Mix(seed) & 7));
  for (int k = 0; k < kTransitionKinds; ++k) {
    const int a = kKindGroups[k][0], b = kKindGroups[k][1];
    if (!((first == a && second == b) || (first == b && second == a))) continue;
    int mask = 0;
    // Bit i marks a corner showing the kind's second ground: {1, 3, 3, 1} matches kind 1 and gives
    // mask 2 + 4 = 6.
    for (int i = 0; i < 4; ++i)
      if (corners[i] == b) mask |= 1 << i;
    return TileType_Transition(k, mask, int(Mix(seed) & 3));
  }
  return -1;
}

bool PaintCornerGrounds(CTerrainMap& map, const CornerGrounds& g) {
  for (int ty = 0; ty < g.rows; ++ty)
    for (int tx = 0; tx < g.columns; ++tx) {
      const uint8_t corners[4] = {g.At(tx, ty), g.At(tx + 1, ty), g.At(tx + 1, ty + 1), g.At(tx, ty + 1)};
      const int type = TileTypeForCorners(corners, uint32_t(ty) * 977u + uint32_t(tx));
      // The sign is tested first, so -1 is never cast to a tile word. On failure the tiles already
      // painted stay.
      if (type < 0 || !map.SetTileWord(tx, ty, uint32_t(type))) {
        std::fprintf(stderr, "sample maps: tile (%d, %d) has corners %d %d %d %d that no tile joins\n", tx, ty,
                     corners[0], corners[1], corners[2], corners[3]);
        return false;
      }
    }
  return true;
}

int MagicChannel(int kind) {
  // The channels: 0 sea, 1 forest, 2 marsh, 3 mountain.
  switch (kind) {
    case kMagicSea:
      return 0;
    case kMagicForest:
      return 1;
    case kMagicMarsh:
      return 2;
    case kMagicMountain:
      return 3;
    default:
      return -1;
  }
}

void CountMagicLayer(CTerrainMap& map, const std::function<int(int x, int y)>& kindAt) {
  ColumnGrid<MagicCell>* layer = map.MagicLayer();
  if (!layer) return;
  // Sub-cell codes 0-7 by class: 2 is water, 3 marsh.
  static constexpr int kCodeClass[8] = {0, 1, 3, 1, 1, 2, 2, 1};
  for (int bx = 0; bx < layer->Columns(); ++bx)
    for (int by = 0; by < layer->Rows(); ++by) {
      MagicCell& cell = layer->At(bx, by);
      cell.channel = {};
      auto add = [&](int channel) {
        // A block has 256 sub-cells, and one may add to the same channel twice, by its ground and
        // by kindAt, hence the cap.
        if (channel >= 0 && cell.channel[size_t(channel)] < 255) ++cell.channel[size_t(channel)];
      };
      for (int y = 16 * by; y < 16 * by + 16; ++y)
        for (int x = 16 * bx; x < 16 * bx + 16; ++x) {
          const int code = map.GetSubCellCode(x, y);
          const int cls = code >= 0 && code < 8 ? kCodeClass[code] : 0;
          if (cls == 2) add(MagicChannel(kMagicSea));
          if (cls == 3) add(MagicChannel(kMagicMarsh));
          add(MagicChannel(kindAt(x, y)));
        }
    }
}

}  // namespace sample
