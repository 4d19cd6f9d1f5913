#pragma once
// Terrain of the sample maps, painted from a ground per tile corner: a tile
// whose four corners show one ground is a plain tile of it, one whose
// corners show the two grounds of a transition kind is that transition
// tile, so coasts and forest edges blend as the editor's painting would.
#include <cstdint>
#include <functional>
#include <vector>

class CTerrainMap;

namespace sample {

// Ground (tile group 1..7) at every corner of a map of columns x rows
// tiles: (columns + 1) x (rows + 1) corners, row after row.
struct CornerGrounds {
  int columns = 0, rows = 0;
  std::vector<uint8_t> ground;
  uint8_t& At(int x, int y) { return ground[size_t(y) * size_t(columns + 1) + size_t(x)]; }
  uint8_t At(int x, int y) const { return ground[size_t(y) * size_t(columns + 1) + size_t(x)]; }
};

// Corners filled by a function of the corner point (tile units).
CornerGrounds MakeCornerGrounds(int columns, int rows, const std::function<uint8_t(int x, int y)>& groundAt);

// The tile type for four corner grounds (corners 0 low x low y, 1 high x
// low y, 2 high x high y, 3 low x high y) and a variant seed; -1 when the
// grounds are more than two or no transition joins them.
int TileTypeForCorners(const uint8_t corners[4], uint32_t seed);

// Paints the map's tiles; false (naming the tile on stderr) when a tile's
// corners have no tile type.
bool PaintCornerGrounds(CTerrainMap& map, const CornerGrounds& grounds);

// Magic source kinds and the layer channel each is counted in.
enum MagicKind : int { kMagicNone = 0, kMagicSea = 1, kMagicForest = 2, kMagicMountain = 3, kMagicMarsh = 4 };
int MagicChannel(int kind);

// Counts the magic layer as a map save does: per 16 x 16-unit block, every
// sea sub-cell adds to the sea channel and every marsh sub-cell to the marsh
// channel; every sub-cell adds to the channel of the kind `kindAt` gives
// for what stands on it. Each channel stops at 255.
void CountMagicLayer(CTerrainMap& map, const std::function<int(int x, int y)>& kindAt);

}  // namespace sample
