#pragma once
// A blank world of open heath, zones built: the ground most benchmarks run on.
#include <memory>

#include "world/GameMap.h"
#include "world/TileFrameLayout.h"
#include "world/TileTypes.h"

// `size` map units a side (a quarter as many cells).
inline std::unique_ptr<CGameMap> HeathWorld(int size) {
  auto world = std::make_unique<CGameMap>(size, size, 0, nullptr, nullptr);
  static const TileTypeTableBytes summer = TileFrame_StandardTable(0);
  world->SetTileTypeTable(summer);
  for (int ty = 0; ty < size / 4; ++ty)
    for (int tx = 0; tx < size / 4; ++tx) world->SetTileWord(tx, ty, uint32_t(TileType_Plain(kGroupHeath, 0)));
  world->BuildZones();
  return world;
}
