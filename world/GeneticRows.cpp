// The world's creature crossing table: read at map start, written and read
// through a world stream, and the pick of a child type when two breed.
#include "platform/File.h"
#include "world/GameMap.h"

int CGameMap::LoadGeneticTable(const char* path) {
  if (!path) return 0;
  // A bad file keeps the table as it was (the reader logs why).
  if (!data::Genetic_ReadFile(path, genetics_)) return 0;
  return genetics_.RowCount() != 0;
}

int CGameMap::ReadGeneticTable(platform::File& file) { return data::Genetic_LoadRows(file, genetics_) ? 1 : 0; }

int CGameMap::SaveGeneticTable(platform::File& file) const { return data::Genetic_SaveRows(file, genetics_) ? 1 : 0; }

int CGameMap::PickGeneticChild(int first, int second) {
  const data::GeneticEntry* a = genetics_.Row(first);
  const data::GeneticEntry* b = genetics_.Row(second);
  bool weighted = false;
  for (int e = 0; e < genetics_.RowSize() && !weighted; ++e) weighted = (a && a[e].weight) || (b && b[e].weight);
  // No draw without weights: peers must draw alike.
  if (!weighted) return 0;
  const uint32_t draw = static_cast<uint32_t>(SyncRandom(1));
  return data::Genetic_PickChild(genetics_, first, second, draw);
}
