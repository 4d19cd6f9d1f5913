// Construction, grids, tile-type table and season of the terrain.
#include "world/TerrainMap.h"

#include <cstring>

#include "data/ArchiveSet.h"
#include "data/TerrainNames.h"
#include "gfx/WskImage.h"
#include "world/CloudRing.h"
#include "world/TileTypeTable.h"

namespace {
constexpr char kSeasonLetters[2] = {'E', 'H'};

// Zoom is clamped to 0 to 2 and any season but 1 takes the first letter: zoom 5, season 1 and
// "F_bords.wsk" give "2HF_bords.wsk".
std::string BorderName(int zoomIndex, int season, const char* tail) {
  std::string name(1, char('0' + (zoomIndex < 0 ? 0 : zoomIndex > 2 ? 2 : zoomIndex)));
  name += kSeasonLetters[season == 1 ? 1 : 0];
  return name + tail;
}
}  // namespace

// SetMapSize must run before InitGrids, whose allocations use the column and row counts it
// derives. No generator is installed yet, so this first tile fill is all type 40.
CTerrainMap::CTerrainMap(int width, int height, int32_t ownerValue, platform::Window* window, int /*ignored*/)
    : CMap10(window), ownerValue_(ownerValue) {
  SetGridSize(width, height);
  AllocGrid();
  SetMapSize(width, height, 2, 2);
  InitGrids();
}

// Runs while the base surface still exists, which FreeGrids needs to detach a current sprite.
CTerrainMap::~CTerrainMap() { FreeGrids(); }

void CTerrainMap::PresentView(platform::Canvas* target, int, int) {
  DrawVisibleTiles();
  PresentRect(target);
}

// Negative sizes become 0 and shifts outside 0 to 15 become 2. Units that do not fill a tile or
// block are dropped: a width of 130 gives 32 tile columns and 8 magic columns. Existing grids are
// not resized; they must be allocated again.
void CTerrainMap::SetMapSize(int width, int height, int shiftX, int shiftY) {
  width_ = width > 0 ? width : 0;
  height_ = height > 0 ? height : 0;
  shiftX_ = shiftX >= 0 && shiftX < 16 ? shiftX : 2;
  shiftY_ = shiftY >= 0 && shiftY < 16 ? shiftY : 2;
  tileColumns_ = width_ >> 2;
  tileRows_ = height_ >> 2;
  magicColumns_ = width_ >> 4;
  magicRows_ = height_ >> 4;
  cellColumns_ = width_ >> shiftX_;
  cellRows_ = height_ >> shiftY_;
  cloudRing_ = std::make_unique<CCloudRing>(4, 15, 3, 3, 100, 250);
}

// Every grid is replaced, so tile words, fog and corner values from before are lost. The
// allocations read the counts SetMapSize left.
void CTerrainMap::InitGrids(int) {
  borderSprite_.reset();
  accessSprite_.reset();
  InitFog();
  AllocLayer16();
  AllocTileGrid();
  AllocTileTypes();
  BuildBorderFrameTables();
  LoadBorderSpritesInit();
  scrollX_ = scrollY_ = 0;
  viewOriginX_ = viewOriginY_ = 0;
  pendingScrollDx_ = pendingScrollDy_ = 0;
  lastOriginX_ = lastOriginY_ = 10;
}

void CTerrainMap::AllocLayer16() {
  magicLayer_ = std::make_unique<ColumnGrid<MagicCell>>(magicColumns_, magicRows_, MagicCell{});
}

void CTerrainMap::AllocTileGrid() {
  tileGrid_ = std::make_unique<ColumnGrid<uint32_t>>(tileColumns_, tileRows_, 0u);
  // Determinism: cells take the world's synchronised generator in block
  // order (column 0 first), never the C library's rand; in network play
  // SyncRandom(0) peeks, so every peer fills alike.
  uint32_t* cell = tileGrid_->Block();
  for (size_t i = 0; i < tileGrid_->Size(); ++i) {
    const int32_t r = syncRandom_ ? syncRandom_(0) : 0;
    // A draw of 13 leaves remainder 5 and gives type 45; types run from 40 to 47. The bits above
    // the type stay zero, so a new tile is unexplored and unseen.
    cell[i] = uint32_t(40 + ((r & 0x7FFFFFFF) % 8)) & kTileTypeMask;
  }
}

// The result of the load is not passed on: a failure shows only in TileTypesError().
void CTerrainMap::AllocTileTypes() {
  tileTypes_ = std::make_unique<TileTypeTableBytes>();
  tileTypes_->fill(0);
  LoadTileTypes();
}

// Reads the table of the current season, so the season must be set first.
bool CTerrainMap::LoadTileTypes() {
  if (!tileTypes_) tileTypes_ = std::make_unique<TileTypeTableBytes>();
  std::string error;
  const std::string path = TileTypeTable_DefaultPath();
  if (!TileTypeTable_Read(path, GetSeason(), tileTypes_.get(), &error)) {
    // A table that could not be read is all zero, never half of an old one.
    tileTypes_->fill(0);
    tileTypesError_ = error;
    return false;
  }
  tileTypesError_.clear();
  return true;
}

// Clears the error, since the installed table replaces whatever failed to load. The next
// LoadTileTypes, for example through ToggleSeason, overwrites it.
void CTerrainMap::SetTileTypeTable(const TileTypeTableBytes& table) {
  if (!tileTypes_) tileTypes_ = std::make_unique<TileTypeTableBytes>();
  *tileTypes_ = table;
  tileTypesError_.clear();
}

// Mask 0 means all corners of the first group and mask 15 all of the second, with eight plain
// variants each. Masks 1 to 14 are mixed and have four, so readers must stop at count: the other
// slots stay 0.
void CTerrainMap::BuildBorderFrameTables() {
  transitionChoices_ = std::make_unique<TransitionChoiceTable>();
  for (int k = 0; k < kTransitionKinds; ++k) {
    uint8_t g1 = 0, g2 = 0;
    Terrain_GetTileGroups(k, &g1, &g2);
    auto& kind = transitionChoices_->kinds[size_t(k)];
    for (int v = 0; v < 8; ++v) {
      kind[0].types[size_t(v)] = uint16_t(TileType_Plain(g1, v));
      kind[15].types[size_t(v)] = uint16_t(TileType_Plain(g2, v));
    }
    kind[0].count = kind[15].count = 8;
    for (int m = 1; m <= 14; ++m) {
      kind[size_t(m)].count = 4;
      for (int v = 0; v < 4; ++v) kind[size_t(m)].types[size_t(v)] = uint16_t(TileType_Transition(k, m, v));
    }
  }
}

void CTerrainMap::LoadBorderSpritesInit() {
  // Always the summer sprites of the current zoom at first.
  const int zoom = zoomLevel;
  const int archive = GetGraphicsArchive(zoom, 0);
  borderSprite_ = std::make_unique<CWskImage>(archive, BorderName(zoom, 0, "F_bords.wsk"), 0);
  accessSprite_ = std::make_unique<CWskImage>(archive, BorderName(zoom, 0, "F_Acces.wsk"), 0);
  // Each tile packs four corner values of 4 bits, all starting at 2. Calling this again discards
  // corner edits, which LoadBorderSprites leaves alone.
  cornerLayer_ = std::make_unique<ColumnGrid<uint16_t>>(tileColumns_, tileRows_, uint16_t(0x2222));
}

// The archive follows zoomLevel but the file name follows zoomIndex, so the surface must already
// be at the zoom passed in. The old sprites are detached before they are destroyed.
void CTerrainMap::LoadBorderSprites(int zoomIndex) {
  if (GetWskImage() == borderSprite_.get() || GetWskImage() == accessSprite_.get()) AttachWskImage(nullptr, nullptr);
  borderSprite_.reset();
  accessSprite_.reset();
  const int season = GetSeason();
  const int archive = GetGraphicsArchive(zoomLevel, season);
  borderSprite_ = std::make_unique<CWskImage>(archive, BorderName(zoomIndex, season, "F_bords.wsk"), 0);
  accessSprite_ = std::make_unique<CWskImage>(archive, BorderName(zoomIndex, season, "F_Acces.wsk"), 0);
}

// The season changes first because all later steps read it back through GetSeason. Zones are not
// rebuilt here.
void CTerrainMap::ToggleSeason() {
  SetSeason(GetSeason() == 0 ? 1 : 0);
  if (CArchiveSet* set = ArchiveSet_Get()) set->SetVariant(GetSeason());
  LoadBorderSprites(zoomLevel);
  LoadTileTypes();
}

// Afterwards the tile readers answer as if every tile were off the map. A second call finds only
// null pointers.
void CTerrainMap::FreeGrids() {
  // The surface lets go of a sprite it still holds as current before the sprite goes.
  if (GetWskImage() && (GetWskImage() == borderSprite_.get() || GetWskImage() == accessSprite_.get()))
    AttachWskImage(nullptr, nullptr);
  cloudRing_.reset();
  tileGrid_.reset();
  tileTypes_.reset();
  magicLayer_.reset();
  cornerLayer_.reset();
  borderSprite_.reset();
  accessSprite_.reset();
  transitionChoices_.reset();
  FreeFog();
}

// ---- tile words and records

uint32_t CTerrainMap::GetTileWord(int tx, int ty) const {
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) return kTileOffMap;
  return tileGrid_->At(tx, ty);
}

// Replaces the whole word, fog bits included. To change only the type, the caller must merge the
// other bits from GetTileWord.
bool CTerrainMap::SetTileWord(int tx, int ty, uint32_t word) {
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) return false;
  tileGrid_->At(tx, ty) = word;
  return true;
}

int CTerrainMap::GetTileType(int tx, int ty) const {
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) return int(kTileOffMap);
  return int(tileGrid_->At(tx, ty) & kTileTypeMask);
}

// The pointer leads into the live table: a reload changes the bytes behind it, and AllocTileTypes
// or FreeGrids leaves it dangling.
const uint8_t* CTerrainMap::GetTileRecord(int type) const {
  if (!tileTypes_ || type < 0 || type >= kTileTypeCount) return nullptr;
  return tileTypes_->data() + size_t(type) * kTileTypeRecordSize;
}

// Off the map the type is kTileOffMap, which has no record, so the class is 0.
int CTerrainMap::GetTileClass(int tx, int ty) const {
  const uint8_t* record = GetTileRecord(GetTileType(tx, ty));
  return record ? record[tilerec::kClass] : 0;
}

// Without grid or table the zones are emptied, so no query answers from an older map. Otherwise
// they reflect the tiles and season at this call and must be rebuilt when either changes.
bool CTerrainMap::BuildZones() {
  if (!tileGrid_ || !tileTypes_) {
    Zone_SetTables(zones_, ZoneTableRecord{});
    return false;
  }
  return Zone_Build(zones_, ZoneBuildInput{tileGrid_->Block(), tileGrid_->Size(), tileTypes_->data(), width_, height_});
}
