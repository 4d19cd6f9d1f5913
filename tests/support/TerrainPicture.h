#pragma once
// Terrain from a text picture, one character a tile, the first line at
// tile row 0: '~' sea, '.' heath, 's' sand, 'm' marsh, '#' rock (a column
// of it is a wall). Every line has the same length.
#include <string>
#include <vector>

#include "world/TerrainMap.h"

namespace testsupport {

// The tile type a picture character stands for (variant 0); -1 for others.
int TerrainPictureType(char c);

// Installs the standard summer tile table and paints the picture's tiles
// onto the map from tile (0, 0); false when a character is unknown or the
// picture does not fit the map.
bool PaintTerrainPicture(CTerrainMap& map, const std::vector<std::string>& rows);

// A terrain whose map size is the picture's (4 units a tile), painted.
std::unique_ptr<CTerrainMap> MakeTerrainFromPicture(const std::vector<std::string>& rows);

}  // namespace testsupport
