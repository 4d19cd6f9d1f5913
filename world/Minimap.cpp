/*
 * Minimap_Build asks Minimap_TileColour for a palette index per tile, packs the rows and only then
 * fills the picture, so a failed encode also leaves the old one intact.
 */
#include "world/Minimap.h"

#include "gfx/RleEncoder.h"
#include "world/TerrainMap.h"

std::vector<uint8_t> Minimap_FixedPalette() {
  std::vector<uint8_t> palette(768, 0);
  for (size_t i = 0; i < kMinimapColours.size(); ++i)
    for (size_t c = 0; c < 3; ++c) palette[3 * i + c] = kMinimapColours[i][c];
  return palette;
}

int Minimap_TileColour(const CTerrainMap& map, int tx, int ty) {
  const int type = map.GetTileType(tx, ty);
  const uint8_t* record = type == int(kTileOffMap) ? nullptr : map.GetTileRecord(type);
  if (!record) return 0;
  int best = 0, bestCount = 0;
  for (int i = 0; i < 4; ++i) {
    const int group = record[tilerec::kCornerGroups + i];
    // Corners outside groups 1 to 7 have no colour of their own; if all four are, the tile stays
    // 0.
    if (group < 1 || group > 7) continue;
    int count = 0;
    // Corner groups 3, 5, 5, 3 count two each, and the strict comparison below keeps 3.
    for (int j = 0; j < 4; ++j) count += record[tilerec::kCornerGroups + j] == group;
    if (count > bestCount) best = group, bestCount = count;
  }
  return best;
}

bool Minimap_Build(const CTerrainMap& map, MinimapPicture* out) {
  const int columns = map.GetTileColumns(), rows = map.GetTileRows();
  // Larger maps would wrap in the 16-bit width and height.
  if (!map.TileGrid() || columns <= 0 || rows <= 0 || columns > 0xFFFF || rows > 0xFFFF) return false;
  std::vector<uint8_t> pixels(size_t(columns) * size_t(rows));
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      pixels[size_t(y) * size_t(columns) + size_t(x)] = uint8_t(Minimap_TileColour(map, x, y));
  // Room for the worst case: without repeats, each pixel becomes a two-byte pair.
  std::vector<uint8_t> scratch(2 * pixels.size());
  CRleEncoder encoder;
  const auto packed = encoder.Encode(scratch.data(), pixels.data(), pixels.size(), size_t(columns));
  if (!packed) return false;
  out->palette = Minimap_FixedPalette();
  out->packed.assign(packed.get(), packed.get() + encoder.GetLength());
  out->width = uint16_t(columns);
  out->height = uint16_t(rows);
  return true;
}
