#pragma once
// Text maps for walking tests (one character a tile, see TerrainPicture.h)
// and a world built from one, with its zones.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CGameMap;
class IWorldSession;

namespace testsupport {

// 16 x 16 tiles of heath with a rock wall down tile column 6 and one gap at
// tile row 10: a walker at (8, 8) reaches (40, 8) only by the gap.
const std::vector<std::string>& WallMap();
inline constexpr int kWallColumn = 6, kWallGapRow = 10;

// Two islands of heath in one sea: the west one holds (8, 8), the east one
// (48, 8); no walk joins them.
const std::vector<std::string>& SeaMap();

// A world of the map's size (4 units a tile), painted, with its zones.
std::unique_ptr<CGameMap> BuildTextWorld(const std::vector<std::string>& rows, uint32_t seed = 1,
                                         IWorldSession* session = nullptr);

}  // namespace testsupport
