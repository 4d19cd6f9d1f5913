// The zone-site search: grid points around a start zone with the resources
// a settlement wants near them, each with a clear site.
#include <algorithm>

#include "world/GameMap.h"
#include "world/TileTypes.h"
#include "world/Zones.h"

namespace {
constexpr int kSiteTries = 48, kObstacleLimit = 32;

// The start zone, then the land zones two steps away through the zone
// graph, each once, in the order met.
std::vector<int> ZonesAround(const CZoneTables& zones, int start) {
  std::vector<int> list{start};
  std::vector<int32_t> near, far;
  Zone_GetNeighbours(zones, start, &near);
  for (int32_t n : near) {
    if (n == 0) break;
    Zone_GetNeighbours(zones, n, &far);
    for (int32_t m : far) {
      if (m == 0) break;
      if (Zone_GetZoneKind(zones, m) == 0 && std::find(list.begin(), list.end(), m) == list.end()) list.push_back(m);
    }
  }
  return list;
}
}  // namespace

// Obstacles on the 8 x 8 tiles around a cell; at least 32 when any of them
// is off the map or not land.
static int CountObstacles(const CGameMap& map, int cellX, int cellY) {
  int count = 0;
  for (int ty = cellY - 4; ty <= cellY + 3; ++ty)
    for (int tx = cellX - 4; tx <= cellX + 3; ++tx) {
      if (map.GetTileClass(tx, ty) != kTileClassLand) return kObstacleLimit;
      for (CMapObject* e = map.CellHead(tx, ty); e; e = e->next) {
        const int type = e->Owner()->type;
        if (type > 71) ++count;
      }
      if (const uint8_t* r = map.GetTileRecord(map.GetTileType(tx, ty)))
        for (int q = 0; q < 4; ++q) {
          const int v = r[tilerec::kQuarters + 2 * q] | (r[tilerec::kQuarters + 2 * q + 1] << 8);
          if (v >= 7 && v <= 9) ++count;
        }
    }
  return count;
}

int CGameMap::SearchZonesForTargets(int x, int y, int mask, std::vector<CZoneSiteCandidate>* list) {
  if (!list) return 0;
  const CZoneTables& zones = Zones();
  const std::vector<int> around = ZonesAround(zones, Zone_GetZoneOfCell(zones, x, y));
  int appended = 0;
  for (int py = 64; py < GetMapHeight(); py += 64)
    for (int px = 64; px < GetMapWidth(); px += 64) {
      if ((px >= x - 64 && px <= x + 64) || (py >= y - 64 && py <= y + 64)) continue;
      CZoneSiteCandidate candidate;
      bool any = false, missing = false;
      for (int c = 0; c < 8; ++c) {
        int total = 0;
        for (int zone : around) total += CountTargetsInSquare(c, px, py, 64, zone, 0);
        candidate.totals[static_cast<size_t>(c)] = total;
        any = any || total != 0;
        missing = missing || (((mask >> c) & 1) && total == 0);
      }
      if (missing || !any) continue;
      int o = 0, t = 0;
      for (int k = 0; k < kSiteTries; ++k) {
        const int cx = px + 4 * t - 16, cy = py + 4 * o - 16;
        const int zone = Zone_GetZoneOfCell(zones, cx, cy);
        const int cellX = (px >> 2) + t, cellY = (py >> 2) + o;
        if (Zone_GetZoneKind(zones, zone) == 0 && Zone_GetZoneOfCell(zones, cx + 15, cy) == zone &&
            Zone_GetZoneOfCell(zones, cx, cy + 15) == zone && Zone_GetZoneOfCell(zones, cx + 15, cy + 15) == zone &&
            !CellHead(cellX, cellY) && CountObstacles(*this, cellX, cellY) < kObstacleLimit) {
          candidate.x = px + 4 * t;
          candidate.y = py + 4 * o;
          list->push_back(candidate);
          ++appended;
          break;
        }
        // Corners of growing squares around the point.
        switch ((k + 1) % 4) {
          case 1:
            o = 1 - o;
            break;
          case 2:
            t = 1 - t;
            break;
          case 3:
            o = -o;
            break;
          default:
            t = -t;
            break;
        }
      }
    }
  return appended;
}
