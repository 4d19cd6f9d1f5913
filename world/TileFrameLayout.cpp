#include "world/TileFrameLayout.h"

#include "data/TerrainNames.h"
#include "world/SyncRandom.h"

std::array<uint8_t, 4> TileFrame_Corners(int set, int frame) {
  uint8_t first = 0, second = 0;
  Terrain_GetTileGroups(set, &first, &second);
  if (frame < 8) return {first, first, first, first};
  if (frame < 16) return {second, second, second, second};
  const int mask = (frame - 16) / 4 + 1;
  std::array<uint8_t, 4> c{};
  for (int k = 0; k < 4; ++k) c[size_t(k)] = (mask >> k) & 1 ? second : first;
  return c;
}

bool TileFrame_HasPicture(int set) { return set == 0 || set == 1 || set == 2 || set == 4; }

bool TileFrame_IsClassified(int set, int frame) {
  // The deep sea also comes with the coastal-sea set, which has a picture:
  // the plain deep-sea frames of the ice set are left out, so plain deep sea
  // never points into a set the drawing cannot show.
  return !(set == 5 && frame >= 8 && frame < 16);
}

TileCornerSets TileFrame_StandardCornerSets() {
  TileCornerSets sets;
  for (int s = 0; s < kTransitionKinds; ++s)
    for (int f = 0; f < kTileFramesPerSet; ++f) {
      const auto c = TileFrame_Corners(s, f);
      if (!TileFrame_IsClassified(s, f)) {
        sets[size_t(s)].push_back({0, 0, 0, 0});
        continue;
      }
      // Corner files hold corners 0, 1, 3, 2.
      sets[size_t(s)].push_back({c[0], c[1], c[3], c[2]});
    }
  return sets;
}

TileTypeTableBytes TileFrame_StandardTable(int season) {
  // A generator of its own: building the table is no part of a running world.
  CSyncRandom random(season == 1 ? 2u : 1u);
  return TileTypeTable_Build(season, TileFrame_StandardCornerSets(), [&] { return random.Draw(); });
}
