/*
 * Supplies fixed text maps and turns such a picture into a world ready for walking. Each map is a
 * static built on first call and handed out by reference, so callers share one read-only copy.
 */
#include "tests/support/WorldInstallMaps.h"

#include "tests/support/TerrainPicture.h"
#include "world/GameMap.h"

namespace testsupport {

const std::vector<std::string>& WallMap() {
  static const std::vector<std::string> rows = {
      "......#.........", "......#.........", "......#.........", "......#.........",
      "......#.........", "......#.........", "......#.........", "......#.........",
      "......#.........", "......#.........", "................", "......#.........",
      "......#.........", "......#.........", "......#.........", "......#.........",
  };
  return rows;
}

const std::vector<std::string>& SeaMap() {
  static const std::vector<std::string> rows = {
      "~~~~~~~~~~~~~~~~", "~.....~~~~.....~", "~.....~~~~.....~", "~.....~~~~.....~",
      "~.....~~~~.....~", "~.....~~~~.....~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
      "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
      "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
  };
  return rows;
}

// The first row alone sets the width, so rows should be equally long; 16 rows of 16 characters
// give 64 by 64 units.
std::unique_ptr<CGameMap> BuildTextWorld(const std::vector<std::string>& rows, uint32_t seed, IWorldSession* session) {
  const int columns = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  auto world = std::make_unique<CGameMap>(4 * columns, 4 * static_cast<int>(rows.size()), 0, nullptr, session, seed);
  // A picture the painter refuses yields null, which callers must check.
  if (!PaintTerrainPicture(*world, rows)) return nullptr;
  // Zones come last, once the ground is painted.
  world->BuildZones();
  return world;
}

}  // namespace testsupport
