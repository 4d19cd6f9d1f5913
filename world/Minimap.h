#pragma once
// The minimap background a world built in code saves with its map: one
// pixel a tile in the eight fixed minimap colours, packed in (count, value)
// rows. A map from a file keeps the picture it came with.
#include <array>
#include <cstdint>
#include <vector>

class CTerrainMap;

// The eight fixed colours, in the palette's byte order: 0 none, then the
// seven tile groups (heath, marsh, sand, snow, coastal sea, deep sea, ice),
// so colour index = tile group.
inline constexpr std::array<std::array<uint8_t, 3>, 8> kMinimapColours = {{{0, 0, 0},
                                                                           {50, 100, 10},
                                                                           {120, 90, 120},
                                                                           {0, 220, 255},
                                                                           {255, 241, 200},
                                                                           {255, 100, 20},
                                                                           {255, 0, 0},
                                                                           {188, 150, 100}}};

// 768 bytes: entries 0..7 the fixed colours, the rest zero.
std::vector<uint8_t> Minimap_FixedPalette();

// The colour index of a tile: the tile group that most of its corners show
// in the season's tile table (the first such corner on a tie); 0 outside the
// grid or for a type the table does not know.
int Minimap_TileColour(const CTerrainMap& map, int tx, int ty);

struct MinimapPicture {
  std::vector<uint8_t> palette;  // 768 bytes
  std::vector<uint8_t> packed;   // (count, value) pairs, runs within a row
  uint16_t width = 0, height = 0;
};

// Tile columns x tile rows, row after row. False (out untouched) without a
// tile grid.
bool Minimap_Build(const CTerrainMap& map, MinimapPicture* out);
