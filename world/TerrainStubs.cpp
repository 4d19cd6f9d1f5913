// Neutral stand-ins for what later issues build at the terrain level: fog
// (tables, viewers, drawing), vision reset and the terrain drawing. Each
// counts its calls by name; each later issue deletes its lines here.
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

// ---- fog of war and sight shapes
bool CTerrainMap::InitFog() {
  CountStub("InitFog");
  return false;
}
bool CTerrainMap::BuildFogTables() {
  CountStub("BuildFogTables");
  return false;
}
void CTerrainMap::FreeFog() {
  CountStub("FreeFog");
  fogSprite_.reset();
  fogCornerTable_.clear();
}
void CTerrainMap::FreeFogTables() { CountStub("FreeFogTables"); }
int CTerrainMap::GetSightCells(int) const {
  CountStub("GetSightCells");
  return 0;
}
void CTerrainMap::AddViewer(int, int, int) { CountStub("AddViewer"); }
void CTerrainMap::RemoveViewer(int, int, int) { CountStub("RemoveViewer"); }
void CTerrainMap::DrawFog(int) { CountStub("DrawFog"); }

// ---- clan vision
void CTerrainMap::ResetVision() { CountStub("ResetVision"); }

// ---- terrain drawing
void CTerrainMap::DrawTile(int, int) { CountStub("DrawTile"); }
void CTerrainMap::DrawVisibleTiles(int) { CountStub("DrawVisibleTiles"); }
