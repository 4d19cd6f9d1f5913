// Fog of war of the local player in the tile words: sight shapes added and
// removed, edge codes worked out lazily for the drawing. The fog bits are
// this machine's display only and stay out of the state hash.
#include "data/ArchiveSet.h"
#include "gfx/WskImage.h"
#include "world/TerrainMap.h"

namespace {
constexpr uint32_t kEdgeBits = 0x7800;   // bits 11-14
constexpr uint32_t kExplored = 0x8000;   // bit 15
// The mask fits the count after the shift. WithCount masks again before shifting back, so a count
// can never reach the dirty flag in bit 31.
constexpr uint32_t kCountMask = 0x7FFF;  // bits 16-30, shifted down
constexpr uint32_t kDirty = 0x80000000u;

uint32_t CountOf(uint32_t word) { return (word >> 16) & kCountMask; }
uint32_t WithCount(uint32_t word, uint32_t count) {
  return (word & ~(kCountMask << 16)) | ((count & kCountMask) << 16);
}
}  // namespace

// The surface must drop the fog sprite before the sprite is destroyed, or it would keep a dangling
// pointer. Sprite and tables are both tried even when the first fails, so a missing image still
// leaves sight counting usable.
bool CTerrainMap::InitFog() {
  if (GetWskImage() && GetWskImage() == fogSprite_.get()) AttachWskImage(nullptr, nullptr);
  fogSprite_.reset();
  sightShapes_.reset();
  fogCornerTable_.reset();
  const bool sprite = LoadFogSprite();
  const bool tables = BuildFogTables();
  return sprite && tables;
}

bool CTerrainMap::LoadFogSprite() {
  if (GetWskImage() && GetWskImage() == fogSprite_.get()) AttachWskImage(nullptr, nullptr);
  fogSprite_.reset();
  const int zoom = Z();
  // Zoom 1 gives "1NFog.wsk". On a failed load fogSprite_ stays null, which the drawing tests
  // before using it.
  const std::string name = std::string(1, char('0' + zoom)) + "NFog.wsk";
  auto image = std::make_unique<CWskImage>(GetGraphicsArchive(zoom, -1), name, 0);
  if (!image->IsLoaded()) return false;
  fogSprite_ = std::move(image);
  return true;
}

bool CTerrainMap::BuildFogTables() {
  fogCornerTable_ = std::make_unique<FogCornerTable>(Sight_BuildCornerTable());
  sightShapes_ = std::make_unique<SightShapeTable>();
  for (int r = 0; r < kSightRadii; ++r) {
    if (!BuildSightShape(r)) return false;
    FreeFogTables();
  }
  return true;
}

// Needs the table BuildFogTables allocates; without it, or with a radius outside 0 to kSightRadii
// - 1, nothing is written.
bool CTerrainMap::BuildSightShape(int radius) {
  if (!sightShapes_ || radius < 0 || radius >= kSightRadii) return false;
  (*sightShapes_)[size_t(radius)] = Sight_BuildShape(radius);
  return true;
}

// The rasterised work mask lives only while a shape is built.
void CTerrainMap::FreeFogTables() {}

void CTerrainMap::FreeFog() {
  if (GetWskImage() && GetWskImage() == fogSprite_.get()) AttachWskImage(nullptr, nullptr);
  fogSprite_.reset();
  fogCornerTable_.reset();
  sightShapes_.reset();
}

int CTerrainMap::GetSightCells(int radius) const { return Sight_CellsValue(radius); }

const SightShape* CTerrainMap::GetSightShape(int radius) const {
  if (!sightShapes_ || radius < 0 || radius >= kSightRadii) return nullptr;
  return &(*sightShapes_)[size_t(radius)];
}

// Each call raises the counts by one, so it must be matched by one RemoveViewer with the same tile
// and radius. Nothing happens when the radius has no shape or the grid is absent.
void CTerrainMap::AddViewer(int tx, int ty, int radius) {
  const SightShape* shape = GetSightShape(radius);
  if (!shape || !tileGrid_) return;
  ColumnGrid<uint32_t>& grid = *tileGrid_;
  // The bounds test is needed only when the shape reaches past the grid.
  const bool inside = tx - shape->halfWidth >= 0 && ty - shape->halfHeight >= 0 &&
                      tx + shape->halfWidth < grid.Columns() && ty + shape->halfHeight < grid.Rows();
  auto counted = [&](const SightCell& c, uint32_t set) {
    const int x = tx + c.dx, y = ty + c.dy;
    if (!inside && !grid.Contains(x, y)) return;
    uint32_t& w = grid.At(x, y);
    w = WithCount(w | set, CountOf(w) + 1);
  };
  // Interior tiles get edge code 15 at once, which FogFrameOf turns into no fog. An unseen tile of
  // type 45 (0x2D) becomes 0x0001F82D: count 1, explored, code 15.
  for (const SightCell& c : shape->interior) counted(c, kEdgeBits | kExplored);
  for (const SightCell& c : shape->rim) counted(c, kExplored | kDirty);
  // Fringe tiles are not seen: no count, no explored bit. Codes of several viewers are merged by
  // OR, so 3 and 4 give 7.
  for (const SightFringeCell& c : shape->fringe) {
    const int x = tx + c.dx, y = ty + c.dy;
    if (!inside && !grid.Contains(x, y)) continue;
    grid.At(x, y) |= kDirty | (uint32_t(c.code & 15) << 11);
  }
}

void CTerrainMap::RemoveViewer(int tx, int ty, int radius) {
  const SightShape* shape = GetSightShape(radius);
  if (!shape || !tileGrid_) return;
  ColumnGrid<uint32_t>& grid = *tileGrid_;
  const bool inside = tx - shape->halfWidth >= 0 && ty - shape->halfHeight >= 0 &&
                      tx + shape->halfWidth < grid.Columns() && ty + shape->halfHeight < grid.Rows();
  auto counted = [&](const SightCell& c) {
    const int x = tx + c.dx, y = ty + c.dy;
    if (!inside && !grid.Contains(x, y)) return;
    uint32_t& w = grid.At(x, y);
    const uint32_t count = CountOf(w);
    // A count of zero stays zero instead of wrapping. The explored bit is kept, so the tile falls
    // back to explored fog and not to black.
    w = WithCount(w, count ? count - 1 : 0) | kDirty;
  };
  for (const SightCell& c : shape->interior) counted(c);
  for (const SightCell& c : shape->rim) counted(c);
  // Fringe tiles may be seen by another viewer, and their edge depends on the counts just lowered,
  // so they are marked for a new code.
  for (const SightFringeCell& c : shape->fringe) {
    const int x = tx + c.dx, y = ty + c.dy;
    if (!inside && !grid.Contains(x, y)) continue;
    grid.At(x, y) |= kDirty;
  }
}

void CTerrainMap::ResolveFogTile(int tx, int ty) {
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) return;
  uint32_t& w = tileGrid_->At(tx, ty);
  // An unexplored tile keeps the fringe code AddViewer gave it; only the dirty bit goes.
  if (!(w & kExplored)) {
    w &= ~kDirty;
    return;
  }
  if (!(w & kDirty)) return;
  uint32_t code = 0;
  if (CountOf(w) != 0) {
    // Neighbours in mask order; one outside the grid counts as seen, so the
    // map edge never shows a fog edge.
    static constexpr int kNeighbour[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
    int mask = 0;
    // Bit i stands for neighbour i, so this order must match the corner table's index. With only
    // the three tiles of row ty - 1 seen, the mask is 7.
    for (int i = 0; i < 8; ++i) {
      const int x = tx + kNeighbour[i][0], y = ty + kNeighbour[i][1];
      if (!tileGrid_->Contains(x, y) || CountOf(tileGrid_->At(x, y)) != 0) mask |= 1 << i;
    }
    code = fogCornerTable_ ? (*fogCornerTable_)[size_t(mask)] : 15;
  }
  w = (w & ~(kEdgeBits | kDirty)) | (code << 11);
}

// Unexplored tiles use frames 1 to 16, explored ones 17 to 31; 0 means draw nothing. An explored
// tile nobody sees has code 0 and so frame 17.
int CTerrainMap::FogFrameOf(uint32_t word) {
  const int code = int((word >> 11) & 15);
  if (!(word & kExplored)) return code + 1;
  return code == 15 ? 0 : code + 17;
}

void CTerrainMap::ResetVision() {
  if (!tileGrid_) return;
  uint32_t* cell = tileGrid_->Block();
  // Keeps type and explored bit, and clears edge code, count and dirty bit: 0x0001F82D becomes
  // 0x802D. Viewers must be added again afterwards.
  for (size_t i = 0; i < tileGrid_->Size(); ++i)
    if (cell[i] & kExplored) cell[i] &= 0x87FF;
}
