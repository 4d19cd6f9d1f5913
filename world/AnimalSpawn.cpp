// Scatters animals of one species over the blocks of the map whose grounds
// are exactly the wanted ones (the sample builder's placement).
#include <algorithm>
#include <vector>

#include "world/GameMap.h"
#include "world/WorldBuilder.h"

namespace {
constexpr int kBlock = 16;
constexpr int kWildClan = 132, kWildClanKind = 4;
// Sub-cell codes looked for in a block: deep sea, coastal sea, sand, heath,
// marsh.
constexpr int kCodes[5] = {6, 5, 3, 1, 2};
}  // namespace

int CGameMap::SpawnAnimals(int row, int number, int wantedDeepSea, int coastalSea, int sand, int heath, int marsh) {
  if (row < 0 || size_t(row) >= animals_.rows.size() || number <= 0) return 0;
  const int type = animals_.rows[size_t(row)][animalcfg::kType];
  const bool wanted[5] = {wantedDeepSea != 0, coastalSea != 0, sand != 0, heath != 0, marsh != 0};
  struct Block {
    int x, y;
  };
  std::vector<Block> blocks;
  for (int by = 0; by + kBlock <= GetMapHeight(); by += kBlock)
    for (int bx = 0; bx + kBlock <= GetMapWidth(); bx += kBlock) {
      bool present[5] = {};
      for (int y = by; y < by + kBlock; ++y)
        for (int x = bx; x < bx + kBlock; ++x) {
          const int code = GetSubCellCode(x, y);
          for (int i = 0; i < 5; ++i) present[i] = present[i] || code == kCodes[i];
        }
      bool same = true;
      for (int i = 0; i < 5; ++i) same = same && present[i] == wanted[i];
      // The last found is listed first.
      if (same) blocks.insert(blocks.begin(), Block{bx, by});
    }
  if (blocks.empty()) return 0;
  const int tries = number / int(blocks.size());
  const int size = std::max(1, AnimalSizeOfType(type));
  CWorldBuilder builder(*this);
  int made = 0;
  for (const Block& b : blocks)
    for (int i = 0; i < tries; ++i) {
      const int x = b.x + SyncRandom(1) % kBlock;
      const int y = b.y + SyncRandom(1) % kBlock;
      CGameObject* hit = nullptr;
      if (FindObjectInSquare(x, y, size, &hit, 0, 1, 1, 0) || hit) continue;
      CGameObject* o = builder.Place(type, x, y, SyncRandom(1) % 8 + 1, kWildClan);
      if (!o) continue;
      ++made;
      RollDive(o);
    }
  if (CClan* clan = GetClan(kWildClan)) clan->kind = kWildClanKind;
  return made;
}
