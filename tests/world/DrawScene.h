#pragma once
// A small world to draw: an island of heath with a sand beach in the sea;
// the first clan's building, two of its units (one selected, with its bar
// and emblem), a bear, a tree with a unit before it, goods, and a unit of
// the second clan out in the fog. The first clan's fog is revealed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TerrainPicture.h"
#include "tests/support/WorldInstall.h"
#include "world/GameMap.h"
#include "world/WorldBuilder.h"

inline const std::vector<std::string> kDrawPicture = {
    "~~~~~~~~~~~~~~~~", "~~~sssssss~~~~~~", "~~s........s~~~~", "~~s.........s~~~",
    "~~s.........s~~~", "~~s.........s~~~", "~~s.........s~~~", "~~s.........s~~~",
    "~~s........s~~~~", "~~~sssssss~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
    "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~", "~~~~~~~~~~~~~~~~",
};

struct DrawScene {
  CGameObject* building = nullptr;
  CGameObject* selected = nullptr;
  CGameObject* bear = nullptr;
  CGameObject* tree = nullptr;
  CGameObject* beforeTree = nullptr;
  CGameObject* stranger = nullptr;
};

inline DrawScene BuildDrawScene(CGameMap& world) {
  using testsupport::WorldInstall;
  EXPECT_TRUE(testsupport::PaintTerrainPicture(world, kDrawPicture));
  CWorldBuilder builder(world);
  DrawScene s;
  s.building = builder.Place(WorldInstall::kBuilding, 20, 20, 153, 0);
  s.tree = builder.Place(WorldInstall::kTree, 28, 22, 153, CWorldBuilder::kWorldClan);
  s.beforeTree = builder.Place(WorldInstall::kSmallCreature, 29, 24, 1, 0);
  s.selected = builder.Place(WorldInstall::kSmallCreature, 24, 28, 3, 0);
  s.bear = builder.Place(WorldInstall::kLargeCreature, 30, 26, 5, 0);
  builder.Place(WorldInstall::kGoods, 25, 30, 0, CWorldBuilder::kWorldClan);
  s.stranger = builder.Place(WorldInstall::kSmallCreature, 56, 56, 1, 1);
  for (CGameObject* o : {s.building, s.tree, s.beforeTree, s.selected, s.bear, s.stranger}) EXPECT_NE(o, nullptr);
  world.SetLocalPlayerClan(0);
  world.SelectObject(s.selected);
  world.RevealForClan(0);
  return s;
}
