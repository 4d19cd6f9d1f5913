// Building-site tests: the check that drives placement and the placement
// cursor's markers, and the crowding and zone test of a site.
#include <algorithm>

#include "data/Footprint.h"
#include "world/GameMap.h"
#include "world/TileTypes.h"
#include "world/Zones.h"

namespace {
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsCreature(int type) { return type >= 0 && type < 60; }
bool IsSpellEffect(int type) { return type >= 701 && type <= 750; }

// Sub-cell codes a site may not stand on: a moored hull only keeps off 2
// and 8, any other building off 2 and 5-8 (the seas among them).
bool BlocksBuilding(int code) { return code == 2 || (code >= 5 && code <= 8); }
bool BlocksHull(int code) { return code == 2 || code == 8; }
// A tile under a site clear for a computer player: none of these.
bool BlocksSiteTile(int code) { return code == 2 || (code >= 5 && code <= 9); }

// Takes an object off the grid for a test and puts it back as it was, so
// the object never meets itself.
class OffGridLoan {
 public:
  OffGridLoan(CGameMap& world, CGameObject* object)
      : world_(world), object_(object), wasOn_(!(object->stateFlags & kObjOffGrid)) {
    world_.MarkObjectRemoved(object_);
  }
  ~OffGridLoan() {
    if (wasOn_) world_.PlaceObjectInCell(object_);
  }
  OffGridLoan(const OffGridLoan&) = delete;
  OffGridLoan& operator=(const OffGridLoan&) = delete;

 private:
  CGameMap& world_;
  CGameObject* object_;
  bool wasOn_;
};
}  // namespace

int CGameMap::CheckBuildingSite(CGameObject* building, int checkOnly) {
  const bool cursor = checkOnly == 0;
  if (cursor) siteMarkers_.clear();
  if (!building || !IsBuilding(building->type)) return 1;
  OffGridLoan loan(*this, building);
  // The cursor tests cells only where this machine's player has seen the
  // ground; check mode never reads the fog, so peers answer alike.
  const bool cellTest = !cursor || IsFootprintExplored(building);
  return TestSiteUnits(building, cellTest, cursor ? &siteMarkers_ : nullptr);
}

int CGameMap::TestSiteUnits(CGameObject* building, bool cellTest, std::vector<SiteMarker>* markers) {
  const int type = building->type, pose = building->pose;
  if (!Footprint_GetCells(type, pose)) return 0;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(type, pose, x0, y0, x1, y1);
  const bool hull = IsBoatHullType(type);
  int margin = 2;
  bool objectTests = true, landAccepted = true;
  if (hull) {
    margin = 0;
    int mx = 0, my = 0;
    objectTests = FindMooringPlace(building, building->x, building->y, &mx, &my) != 0;
    int lx = building->x, ly = building->y;
    landAccepted = FindNearestLandTile(&lx, &ly) != 0;
  }
  const int left = building->x + x0 - margin, top = building->y + y0 - margin;
  const int columns = x1 - x0 + 2 * margin, rows = y1 - y0 + 2 * margin;
  int result = 0;
  for (int i = 0; i < columns; ++i) {
    for (int j = 0; j < rows; ++j) {
      const int ux = left + i, uy = top + j;
      if (ux < 0 || uy < 0 || ux >= GetMapWidth() || uy >= GetMapHeight()) return 1;
      bool blocked = !cellTest;
      if (cellTest && objectTests) {
        int solid = 0;
        const int occupant = GetCellOccupant(ux, uy, &solid);
        // A creature crowds only the footprint itself, not the margin.
        const bool onFootprint = i >= margin && i < columns - margin && j >= margin && j < rows - margin;
        if (occupant != 0)
          blocked = !IsSpellEffect(occupant) && (!IsCreature(occupant) || onFootprint);
        else
          blocked = solid != 0;
      }
      if (cellTest && !blocked) {
        const int code = GetSubCellCode(ux, uy);
        blocked = hull ? !landAccepted || BlocksHull(code) : BlocksBuilding(code);
      }
      if (blocked) result = 1;
      if (markers) markers->push_back(SiteMarker{int16_t(ux), int16_t(uy), uint8_t(blocked ? 1 : 3)});
    }
  }
  return result;
}

int CGameMap::IsSiteClear(CGameObject* building, int zone) {
  if (!building) return 0;
  if (!IsBuilding(building->type)) return 1;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Footprint_GetRect(building->type, building->pose, x0, y0, x1, y1);
  const int sl = 16 * (building->x + x0 - 2), st = 16 * (building->y + y0 - 2);
  const int sr = 16 * (building->x + x1 + 2), sb = 16 * (building->y + y1 + 2);
  // Floor division: a box reaching left of the map gives a column below 0.
  const int shiftX = GetShiftX() + 4, shiftY = GetShiftY() + 4;
  const int firstColumn = sl >> shiftX, lastColumn = sr >> shiftX;
  const int firstRow = st >> shiftY, lastRow = sb >> shiftY;
  if (lastColumn >= GetCellColumns() || lastRow >= GetCellRows() || firstColumn <= 0 || firstRow < 1) return 0;

  const int cx = (sl + sr) / 2, cy = (st + sb) / 2;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    for (int row = firstRow; row <= lastRow; ++row) {
      for (CMapObject* e = CellHead(column, row); e; e = e->next) {
        const CGameObject* o = e->Owner();
        if (!o || o == building) continue;
        int l = 0, t = 0, r = 0, b = 0;
        Footprint_GetRect(o->type, o->pose, l, t, r, b);
        l = 16 * (o->x + l);
        t = 16 * (o->y + t);
        r = 16 * (o->x + r);
        b = 16 * (o->y + b);
        if (RectsOverlap(sl, st, sr, sb, l, t, r, b)) {
          // A creature only at the site's outer edge can step aside.
          if (IsCreature(o->type) && !RectsOverlap(sl + 48, st + 48, sr - 48, sb - 48, l, t, r, b)) continue;
          return 0;
        }
        const int probes[][2] = {{cx, cy},
                                 {(sl + cx) / 2, (st + cy) / 2},
                                 {(cx + l) / 2, (cy + t) / 2},
                                 {(cx + l) / 2, cy},
                                 {cx, (cy + t) / 2}};
        for (const auto& p : probes)
          if (PointInRect(p[0], p[1], l, t, r, b)) return 0;
      }
    }
  }
  for (int c = firstColumn; c < lastColumn; ++c) {
    for (int r = firstRow; r < lastRow; ++r) {
      if (GetTileClass(c, r) != kTileClassLand) return 0;
      const int points[][2] = {{4 * c, 4 * r}, {4 * c + 2, 4 * r}, {4 * c + 2, 4 * r + 2}, {4 * c, 4 * r + 2}};
      for (const auto& p : points)
        if (BlocksSiteTile(GetSubCellCode(p[0], p[1])) || Zone_GetZoneOfCell(Zones(), p[0], p[1]) != zone) return 0;
    }
  }
  return 1;
}
