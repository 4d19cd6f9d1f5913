#include "tests/support/TerrainPicture.h"

#include "world/TileFrameLayout.h"

namespace testsupport {

int TerrainPictureType(char c) {
  switch (c) {
    case '~':
      return TileType_Plain(kGroupDeepSea, 0);
    case '.':
      return TileType_Plain(kGroupHeath, 0);
    case 's':
      return TileType_Plain(kGroupSand, 0);
    case 'm':
      return TileType_Plain(kGroupMarsh, 0);
    case '#':
      // A rock face across the tile: its two middle columns of sub-cells
      // cannot be walked, so a column of these is a wall.
      return kFirstBorderType + 5;
    default:
      return -1;
  }
}

bool PaintTerrainPicture(CTerrainMap& map, const std::vector<std::string>& rows) {
  static const TileTypeTableBytes summer = TileFrame_StandardTable(0);
  map.SetTileTypeTable(summer);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) {
      const int type = TerrainPictureType(rows[y][x]);
      if (type < 0 || !map.SetTileWord(int(x), int(y), uint32_t(type))) return false;
    }
  return true;
}

std::unique_ptr<CTerrainMap> MakeTerrainFromPicture(const std::vector<std::string>& rows) {
  const int columns = rows.empty() ? 0 : int(rows[0].size());
  auto map = std::make_unique<CTerrainMap>(4 * columns, 4 * int(rows.size()), 0, nullptr);
  if (!PaintTerrainPicture(*map, rows)) return nullptr;
  return map;
}

}  // namespace testsupport
