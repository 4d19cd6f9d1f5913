#pragma once
// Walkers on text maps: placing one, handing it path bytes, stepping it.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "tests/support/WorldInstall.h"
#include "tests/support/WorldInstallMaps.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace walk {

inline constexpr int kDx[8] = {1, 1, 1, 0, -1, -1, -1, 0};
inline constexpr int kDy[8] = {-1, 0, 1, 1, 1, 0, -1, -1};

// 16 x 16 tiles of heath.
inline const std::vector<std::string>& OpenMap() {
  static const std::vector<std::string> rows(16, std::string(16, '.'));
  return rows;
}

// A standing walker of clan 0 facing `direction`.
inline CGameObject* PlaceWalker(CGameMap& world, int type, int x, int y, int direction) {
  return CWorldBuilder(world).Place(type, x, y, direction + 1, 0);
}

// Path bytes for steps in walking order (the path is read from its last
// byte down); `slow` marks every byte for the slow speed column.
inline void GivePath(CGameObject* o, const std::vector<int>& directions, bool slow = false) {
  o->path.clear();
  int x = o->x, y = o->y;
  for (auto it = directions.rbegin(); it != directions.rend(); ++it)
    o->path.push_back(static_cast<uint8_t>(*it | (slow ? 0x40 : 0x80)));
  for (int d : directions) {
    x += kDx[d];
    y += kDy[d];
  }
  CGameMap::SetPathIndex(o, static_cast<int>(directions.size()) - 1);
  o->destX = static_cast<uint16_t>(x);
  o->destY = static_cast<uint16_t>(y);
}

class WalkTest : public ::testing::Test {
 protected:
  void SetUp() override { CGameMap::ResetStubCalls(); }
  void Build(const std::vector<std::string>& rows) {
    world = testsupport::BuildTextWorld(rows);
    ASSERT_NE(world, nullptr);
  }

  testsupport::WorldInstall install;
  std::unique_ptr<CGameMap> world;
};

}  // namespace walk
