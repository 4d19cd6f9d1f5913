#pragma once
// The demonstration world: a 64 x 64-unit map with two islands in one sea,
// three creatures of clan 0, a building with a store and two trees.
#include <memory>
#include <string>
#include <vector>

#include "data/Footprint.h"
#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace demo {

inline const std::vector<std::string>& Picture() {
  // Island A in the north-west, island B in the south-east. The sea is at
  // least two tiles wide everywhere: a one-tile strip holds no 2 x 2 water
  // block, so the zone builder gives it no sea zone.
  static const std::vector<std::string> rows = {
      "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~ss...s~~~~~~~~", "~~s......~~~~~~~",
      "~~s......~~~~~~~", "~~s..m...~~~~~~~", "~~~s....~~~~~~~~", "~~~~~~~~~~~~~~~~",
      "~~~~~~~~~~~~~~~~", "~~~~~~~~~s....s~", "~~~~~~~~s......~", "~~~~~~~~s......~",
      "~~~~~~~~s......~", "~~~~~~~~~s....s~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~"};
  return rows;
}

inline std::unique_ptr<CGameMap> Build(uint32_t seed = 7) {
  using testsupport::WorldInstall;
  auto world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, seed);
  if (!testsupport::PaintTerrainPicture(*world, Picture())) return nullptr;
  world->BuildZones();
  // The building's footprint is learned from its engine image.
  CWorldBuilder b(*world);
  b.Place(WorldInstall::kSmallCreature, 12, 12, 4, 0);
  b.Place(WorldInstall::kSmallCreature, 13, 13, 6, 0);
  b.Place(WorldInstall::kLargeCreature, 20, 16, 2, 0);
  b.Place(WorldInstall::kBuilding, 16, 8, 153, 0);
  b.Place(WorldInstall::kTree, 44, 44, 153, 0);
  b.Place(WorldInstall::kTree, 48, 42, 153, 0);
  return world;
}

}  // namespace demo
