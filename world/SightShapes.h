#pragma once
// The eight sight shapes (one per sight radius index) with which a viewer is
// added to or removed from the fog of the tile grid, and the table that turns
// a tile's 8-neighbour picture into its fog edge code. Each world builds its
// own copy: nothing here is process-wide.
#include <array>
#include <cstdint>
#include <vector>

inline constexpr int kSightRadii = 8;

struct SightCell {
  int16_t dx = 0, dy = 0;
};
struct SightFringeCell {
  int16_t dx = 0, dy = 0, code = 0;  // code: the corners a counted cell touches (1 to 14)
};

struct SightShape {
  // b + 1: the bounding box used to test whether the shape lies wholly inside the grid.
  int16_t halfWidth = 0, halfHeight = 0;
  // Rows by dy from -b to b, within a row by dx ascending.
  std::vector<SightCell> interior;  // counted cells whose 8 neighbours are all counted
  std::vector<SightCell> rim;       // counted cells with a neighbour not counted
  std::vector<SightFringeCell> fringe;
};

using SightShapeTable = std::array<SightShape, kSightRadii>;
using FogCornerTable = std::array<uint8_t, 256>;

// Whether the cell at (dx, dy) from the centre is counted by the shape of a = r + 3.
bool Sight_IsCounted(int a, int dx, int dy);
// The half extent b of the shape of a = r + 3.
int Sight_HalfExtent(int a);
SightShape Sight_BuildShape(int radius);
// Neighbour mask (bit 0 (x-1, y-1), 1 (x, y-1), 2 (x+1, y-1), 3 (x+1, y),
// 4 (x+1, y+1), 5 (x, y+1), 6 (x-1, y+1), 7 (x-1, y)) to edge code.
FogCornerTable Sight_BuildCornerTable();
// (b + 1) * 8 + 4, the sight-shape value an object keeps; radius clamped to 0..7.
int Sight_CellsValue(int radius);
