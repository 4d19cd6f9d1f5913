// Counting of the neutral stand-ins at the terrain level, by name (none are
// left; later levels may add theirs here).
#include "world/TerrainMap.h"

void CTerrainMap::CountStub(std::string_view name) const {
  auto it = stubCalls_.find(name);
  if (it == stubCalls_.end()) it = stubCalls_.emplace(std::string(name), 0).first;
  ++it->second;
}

int CTerrainMap::TerrainStubCalls(std::string_view name) const {
  const auto it = stubCalls_.find(name);
  return it == stubCalls_.end() ? 0 : it->second;
}
