#pragma once
// The terrain level of the world: map size and grid shifts, the tile grid
// (one 32-bit word per 4 x 4-unit tile), the magic and corner layers, the
// season's tile-type table, border and access sprites, the view origin and
// the tile-class queries that place boats, buildings and objects on coasts.
// The world (CGameMap) derives from it.
//
// Tile word: bits 0-10 tile type; 11-14 fog edge code, 15 explored, 16-30
// viewer count, 31 fog dirty (the fog bits are machine-local).
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Map10.h"
#include "world/ColumnGrid.h"
#include "world/TileTypes.h"
#include "world/Zones.h"

class CWskImage;
class CCloudRing;
class IStateVisitor;

namespace platform {
class Canvas;
class Window;
}  // namespace platform

// One 16 x 16-unit block of the magic layer: a count per kind of magic source.
struct MagicCell {
  std::array<uint16_t, 4> channel{};
};

// Tiles the editor's painting picks from: per transition kind and corner mask.
struct TransitionChoiceTable {
  struct Entry {
    uint8_t count = 0;
    std::array<uint16_t, 8> types{};
  };
  std::array<std::array<Entry, 16>, kTransitionKinds> kinds{};
};

// The world's synchronised random source, as CGameMap::SyncRandom(advance).
using SyncRandomFn = std::function<int32_t(int advance)>;

class CTerrainMap : public CMap10 {
 public:
  // The 8 directions of the neighbour scans, in the world's order.
  static constexpr std::array<std::array<int, 2>, 8> kDirections = {
      {{1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}}};

  // Builds the surface with a grid of width x height, keeps the owner value,
  // then SetMapSize(width, height, 2, 2) and InitGrids.
  CTerrainMap(int width, int height, int32_t ownerValue, platform::Window* window, int ignored = 1);
  ~CTerrainMap() override;
  CTerrainMap(const CTerrainMap&) = delete;
  CTerrainMap& operator=(const CTerrainMap&) = delete;

  // ---- virtual slots after CMap10's
  void DrawCoarseGridOverlay() override {}
  virtual void PresentView(platform::Canvas* target, int ignored1 = 0, int ignored2 = 0);

  // ---- construction and grids
  void SetMapSize(int width, int height, int shiftX, int shiftY);
  void InitGrids(int ignored = 0);
  void AllocLayer16();
  void AllocTileGrid();
  void AllocTileTypes();
  // False, with TileTypesError() naming the file, when "IndexTable.bin" is
  // missing, short or damaged: the table is then all zero and a world on it
  // must not start.
  // TODO(world-objects): map start refuses a world whose TileTypesError()
  // is not empty, reporting that text.
  bool LoadTileTypes();
  void BuildBorderFrameTables();
  void LoadBorderSpritesInit();
  // Current zoom and season (CGameMap's, kept here because the sprites are).
  void LoadBorderSprites(int zoomIndex);
  void ToggleSeason();
  void FreeGrids();

  // The generator the tile fill draws from; without one every new tile is
  // type 40 (the placeholder grids built before the world exists).
  // TODO(world-objects): the blank CGameMap installs its generator after the
  // base is built, so its grid keeps the placeholder fill; it should call
  // AllocTileGrid() once SetSyncRandom is done.
  void SetSyncRandom(SyncRandomFn random) { syncRandom_ = std::move(random); }

  // ---- view and scrolling (map units)
  void ScrollBy(int dx, int dy);
  void SetScrollPos(int x, int y);
  void ShiftViewOrigin(int dx, int dy);
  void ResetScrollDelta();
  void InvalidateViewCache();
  struct ScrollStrips {
    int vx0 = 0, vx1 = 0, vy0 = 0, vy1 = 0;  // vertical strip: x range, y range
    int hy0 = 0, hy1 = 0, hx0 = 0, hx1 = 0;  // horizontal strip: y range, x range
  };
  // View rectangle in pixels, inclusive.
  ScrollStrips ClipScrollRect(int dx, int dy, int left, int top, int right, int bottom);
  void ScreenToTile(int sx, int sy, int* tx, int* ty) const;
  // The origin delta of one scroll by the signs of a screen delta, shifted
  // left by the zoom level; kept as the two scroll-direction values.
  void SetScrollStep(int screenDx, int screenDy);
  int GetScrollStepX() const { return scrollDirectionX_; }
  int GetScrollStepY() const { return scrollDirectionY_; }
  // The zoom levels the world allows (0 to 2).
  void SetZoomLimits(int minimum, int maximum);
  int GetZoomMin() const { return zoomMin_; }
  int GetZoomMax() const { return zoomMax_; }

  // ---- drawing (the terrain drawing comes with the renderer)
  void DrawTile(int tx, int ty);
  void DrawVisibleTiles(int ignored = 0);

  // ---- tile words and records
  uint32_t GetTileWord(int tx, int ty) const;  // kTileOffMap outside the grid
  bool SetTileWord(int tx, int ty, uint32_t word);
  int GetTileType(int tx, int ty) const;   // kTileOffMap outside the grid
  int GetTileClass(int tx, int ty) const;  // 0 outside the grid
  // The record of a type, null for a type outside the table.
  const uint8_t* GetTileRecord(int type) const;
  const TileTypeTableBytes* GetTileTypeTable() const { return tileTypes_.get(); }
  // Installs a whole table (tests, the editor).
  void SetTileTypeTable(const TileTypeTableBytes& table);
  const std::string& TileTypesError() const { return tileTypesError_; }

  // ---- tile queries (x, y map units unless named tile)
  int GetSubCellCode(int x, int y) const;
  int IsWaterBlock(int x, int y) const;
  void CountBlockClasses(int tx, int ty, int* land, int* water) const;
  int IsCoastBlock(int x, int y) const;
  int GetShoreMask(int x, int y) const;
  int IsShoreOrientationOpen(int x, int y, int orientation, int mask = -1) const;
  int CanBoatStandAt(int x, int y, int orientation) const;
  int GetLandZoneOfTile(int tx, int ty) const;
  int GetWaterZoneOfTile(int tx, int ty) const;
  int IsLandingTile(int x, int y, int landZone) const;
  int FindWaterBlockNear(int* x, int* y, int targetX, int targetY) const;
  int FindMooringTile(int* x, int* y, int landZone, int waterZone) const;
  int FindNearestLandTile(int* x, int* y) const;
  void SumLayerAround(int x, int y, uint16_t sums[4]) const;
  void GetCornerValues(int tx, int ty, int values[4]) const;
  bool TryGetCornerValues(int tx, int ty, int values[4]) const;
  bool SetCornerValues(int tx, int ty, const int values[4]);
  bool SetAllCorners(int tx, int ty, int value);
  // The names the world's boat and order code uses for the same tests.
  int GetLandSides(int x, int y) const { return GetShoreMask(x, y); }
  int IsLandingPoint(int x, int y) const { return IsCoastBlock(x, y); }
  int IsBoatPlace(int x, int y, int orientation) const { return CanBoatStandAt(x, y, orientation); }
  int IsShoreOfZone(int x, int y, int landZone) const { return IsLandingTile(x, y, landZone); }
  int NearestWaterPoint(int* x, int* y, int refX, int refY) const { return FindWaterBlockNear(x, y, refX, refY); }
  int FindShorePoint(int* x, int* y, int landZone, int waterZone) const {
    return FindMooringTile(x, y, landZone, waterZone);
  }

  // ---- fog and vision (built by the fog issue; neutral until then)
  bool InitFog();
  bool BuildFogTables();
  void FreeFog();
  void FreeFogTables();
  int GetSightCells(int radius) const;
  void AddViewer(int tx, int ty, int radius);
  void RemoveViewer(int tx, int ty, int radius);
  void DrawFog(int lockFlag);
  void ResetVision();
  // Calls of the neutral stubs of this level, by name.
  int TerrainStubCalls(std::string_view name) const;

  // ---- connectivity zones in use (this world's)
  CZoneTables& Zones() { return zones_; }
  const CZoneTables& Zones() const { return zones_; }
  // Zone_Build over this terrain and its current season's table.
  bool BuildZones();

  // ---- state walk: tile types (not the machine-local fog bits), corner
  // and magic layers, in tile and block order
  void WalkTerrainState(IStateVisitor& visitor) const;

  // ---- sizes and grids
  int GetMapWidth() const { return width_; }
  int GetMapHeight() const { return height_; }
  int GetTileColumns() const { return tileColumns_; }
  int GetTileRows() const { return tileRows_; }
  int GetMagicColumns() const { return magicColumns_; }
  int GetMagicRows() const { return magicRows_; }
  int GetCellColumns() const { return cellColumns_; }
  int GetCellRows() const { return cellRows_; }
  int GetShiftX() const { return shiftX_; }
  int GetShiftY() const { return shiftY_; }
  int32_t GetOwnerValue() const { return ownerValue_; }
  ColumnGrid<uint32_t>* TileGrid() { return tileGrid_.get(); }
  const ColumnGrid<uint32_t>* TileGrid() const { return tileGrid_.get(); }
  ColumnGrid<MagicCell>* MagicLayer() { return magicLayer_.get(); }
  const ColumnGrid<MagicCell>* MagicLayer() const { return magicLayer_.get(); }
  ColumnGrid<uint16_t>* CornerLayer() { return cornerLayer_.get(); }
  const ColumnGrid<uint16_t>* CornerLayer() const { return cornerLayer_.get(); }
  const TransitionChoiceTable* TransitionChoices() const { return transitionChoices_.get(); }
  CWskImage* BorderSprite() const { return borderSprite_.get(); }
  CWskImage* AccessSprite() const { return accessSprite_.get(); }
  CCloudRing* CloudRing() const { return cloudRing_.get(); }

  int GetScrollX() const { return scrollX_; }
  int GetScrollY() const { return scrollY_; }
  int GetViewOriginX() const { return viewOriginX_; }
  int GetViewOriginY() const { return viewOriginY_; }
  int GetLastOriginX() const { return lastOriginX_; }
  int GetLastOriginY() const { return lastOriginY_; }
  int GetPendingScrollDx() const { return pendingScrollDx_; }
  int GetPendingScrollDy() const { return pendingScrollDy_; }

 protected:
  void CountStub(std::string_view name) const;
  // Tells the surface the view origin.
  void TellOrigin() { SetOrigin(viewOriginX_, viewOriginY_); }

  // Members in the order of the terrain record (the season index is the
  // surface's, CMap10::GetSeason).
  int32_t ownerValue_ = 0;
  std::unique_ptr<ColumnGrid<uint32_t>> tileGrid_;
  std::unique_ptr<TileTypeTableBytes> tileTypes_;
  std::unique_ptr<CWskImage> fogSprite_;  // the fog issue's
  std::vector<uint8_t> fogCornerTable_;   // the fog issue's
  std::unique_ptr<ColumnGrid<MagicCell>> magicLayer_;
  std::unique_ptr<ColumnGrid<uint16_t>> cornerLayer_;
  int32_t scrollX_ = 0, scrollY_ = 0;
  int32_t viewOriginX_ = 0, viewOriginY_ = 0;
  int32_t lastOriginX_ = -1, lastOriginY_ = -1;  // -1: stale, the next redraw draws everything
  std::unique_ptr<TransitionChoiceTable> transitionChoices_;
  std::unique_ptr<CWskImage> borderSprite_;
  std::unique_ptr<CWskImage> accessSprite_;
  int32_t pendingScrollDx_ = 0, pendingScrollDy_ = 0;
  int32_t scrollDirectionX_ = 0, scrollDirectionY_ = 0;
  int32_t tileColumns_ = 0, tileRows_ = 0;
  int32_t magicColumns_ = 0, magicRows_ = 0;
  int32_t width_ = 0, height_ = 0;
  int32_t cellColumns_ = 0, cellRows_ = 0;
  int32_t shiftX_ = 2, shiftY_ = 2;
  std::unique_ptr<CCloudRing> cloudRing_;
  int32_t zoomMin_ = 0, zoomMax_ = 2;

 private:
  CZoneTables zones_;
  SyncRandomFn syncRandom_;
  std::string tileTypesError_;
  // Stub call counts; a std::map so any walk over them is in name order.
  mutable std::map<std::string, int, std::less<>> stubCalls_;
};
