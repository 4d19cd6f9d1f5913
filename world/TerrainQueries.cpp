// Tile-class queries: where boats stand, where coasts are, which zone a
// tile's land or water belongs to, the magic sums and the corner layer.
// Every query checks its coordinates: off the map reads as no class.
#include "data/Geometry.h"
#include "world/TerrainMap.h"

namespace {
// A shore tile counts as both land and water, so the two tests overlap.
bool IsLandClass(int c) { return c == kTileClassLand || c == kTileClassShore; }
bool IsWaterClass(int c) { return c == kTileClassWater || c == kTileClassShore; }
// Counts the low four bits, one per tile of a shore mask: 6 gives 2.
int BitCount(int m) { return (m & 1) + (m >> 1 & 1) + (m >> 2 & 1) + (m >> 3 & 1); }
}  // namespace

// The record holds 16 codes, row by row, one per map unit of the tile. Point (6, 9) lies in tile
// (1, 2) and reads code 4 * 1 + 2 = 6.
int CTerrainMap::GetSubCellCode(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  const uint8_t* r = GetTileRecord(GetTileType(x >> 2, y >> 2));
  return r ? r[tilerec::kSubCells + 4 * (y & 3) + (x & 3)] : 0;
}

// The block is the tile under the point plus its neighbours at +1 in x and y. All four must be
// pure water; shore does not count, and a block reaching past the map fails.
int CTerrainMap::IsWaterBlock(int x, int y) const {
  const int tx = x >> 2, ty = y >> 2;
  for (int dx = 0; dx < 2; ++dx)
    for (int dy = 0; dy < 2; ++dy) {
      const int t = GetTileType(tx + dx, ty + dy);
      if (t == int(kTileOffMap) || GetTileClass(tx + dx, ty + dy) != kTileClassWater) return 0;
    }
  return 1;
}

// Shore adds to both counts, so their sum can reach 8 for four tiles. Tiles off the map add to
// neither.
void CTerrainMap::CountBlockClasses(int tx, int ty, int* land, int* water) const {
  *land = *water = 0;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      const int c = GetTileClass(tx + dx, ty + dy);  // 0 outside the map
      *land += IsLandClass(c) ? 1 : 0;
      *water += IsWaterClass(c) ? 1 : 0;
    }
}

int CTerrainMap::IsCoastBlock(int x, int y) const {
  const int tx = x >> 2, ty = y >> 2;
  bool anyWater = false, anyLand = false;
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) {
      if (GetTileType(tx + dx, ty + dy) == int(kTileOffMap)) return 0;
      const int c = GetTileClass(tx + dx, ty + dy);
      anyWater = anyWater || IsWaterClass(c);
      anyLand = anyLand || IsLandClass(c);
    }
  // One shore tile is enough to satisfy both conditions.
  if (!anyWater || !anyLand) return 0;
  // The 5 x 5 tiles around the first tile must hold pure water or reach past the map. The map edge
  // thus counts as open water here, and a shore far from any water is refused.
  for (int j = ty - 2; j <= ty + 2; ++j)
    for (int i = tx - 2; i <= tx + 2; ++i)
      if (GetTileType(i, j) == int(kTileOffMap) || GetTileClass(i, j) == kTileClassWater) return 1;
  return 0;
}

// Bits 1, 2, 4 and 8 stand for the tiles at (0,0), (1,0), (0,1) and (1,1), set when the tile is
// not pure water. A coast block holds some land or shore, so 0 means no coast block.
int CTerrainMap::GetShoreMask(int x, int y) const {
  if (!IsCoastBlock(x, y)) return 0;
  const int tx = x >> 2, ty = y >> 2;
  int mask = 0;
  if (GetTileClass(tx, ty) != kTileClassWater) mask |= 1;
  if (GetTileClass(tx + 1, ty) != kTileClassWater) mask |= 2;
  if (GetTileClass(tx, ty + 1) != kTileClassWater) mask |= 4;
  if (GetTileClass(tx + 1, ty + 1) != kTileClassWater) mask |= 8;
  return mask;
}

// Orientations 2 and 6 need the tiles of bits 2 and 4 to be water, 4 and 8 those of bits 1 and 8;
// others are open. A mask of 0 also passes, so callers must rule out non-coast blocks themselves.
int CTerrainMap::IsShoreOrientationOpen(int x, int y, int orientation, int mask) const {
  if (mask == -1) mask = GetShoreMask(x, y);
  if (orientation == 2 || orientation == 6) return (mask & (2 | 4)) == 0 ? 1 : 0;
  if (orientation == 4 || orientation == 8) return (mask & (1 | 8)) == 0 ? 1 : 0;
  return 1;
}

// Beside open water, a boat may stand where at most one tile is not water and that tile is off its
// orientation's diagonal. Mask 8 passes for orientation 2 but fails for 4; mask 9 passes the
// orientation test for 2 but has two bits and fails.
int CTerrainMap::CanBoatStandAt(int x, int y, int orientation) const {
  if (IsWaterBlock(x, y)) return 1;
  const int mask = GetShoreMask(x, y);
  if (mask == 0 || !IsShoreOrientationOpen(x, y, orientation, mask)) return 0;
  return BitCount(mask) <= 1 ? 1 : 0;
}

int CTerrainMap::GetLandZoneOfTile(int tx, int ty) const {
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) return -1;
  // Zones are looked up at the tile's centre: tile (3, 5) asks for cell (14, 22).
  auto zoneOf = [&](int i, int j) { return Zone_GetZoneOfCell(zones_, 4 * i + 2, 4 * j + 2); };
  const int c = GetTileClass(tx, ty);
  if (c == kTileClassLand) return zoneOf(tx, ty);
  if (c != kTileClassShore) return -1;
  // A shore tile takes the zone of the first land found, looking through one further shore tile if
  // needed. Land behind an earlier neighbour wins over land touching the tile in a later
  // direction, so the order of kDirections decides the answer.
  for (const auto& d : kDirections) {
    const int nx = tx + d[0], ny = ty + d[1];
    if (!tileGrid_->Contains(nx, ny)) continue;
    const int nc = GetTileClass(nx, ny);
    if (nc == kTileClassLand) return zoneOf(nx, ny);
    if (nc != kTileClassShore) continue;
    for (const auto& e : kDirections) {
      const int mx = nx + e[0], my = ny + e[1];
      if (tileGrid_->Contains(mx, my) && GetTileClass(mx, my) == kTileClassLand) return zoneOf(mx, my);
    }
  }
  return -1;
}

int CTerrainMap::GetWaterZoneOfTile(int tx, int ty) const {
  if (!tileGrid_ || !tileGrid_->Contains(tx, ty)) return -1;
  auto zoneOf = [&](int i, int j) { return Zone_GetZoneOfCell(zones_, 4 * i + 2, 4 * j + 2); };
  if (GetTileClass(tx, ty) == kTileClassWater) return zoneOf(tx, ty);
  // Unlike the land query, this search starts from a tile of any class, so a land tile beside
  // water also gets a water zone.
  for (const auto& d : kDirections) {
    const int nx = tx + d[0], ny = ty + d[1];
    if (!tileGrid_->Contains(nx, ny)) continue;
    const int nc = GetTileClass(nx, ny);
    if (nc == kTileClassWater) return zoneOf(nx, ny);
    if (nc != kTileClassShore) continue;
    for (const auto& e : kDirections) {
      const int mx = nx + e[0], my = ny + e[1];
      if (tileGrid_->Contains(mx, my) && GetTileClass(mx, my) == kTileClassWater) return zoneOf(mx, my);
    }
  }
  return -1;
}

int CTerrainMap::IsLandingTile(int x, int y, int landZone) const {
  const int tx = x >> 2, ty = y >> 2;
  if (GetLandZoneOfTile(tx, ty) != landZone || GetTileClass(tx, ty) != kTileClassShore) return 0;
  // Pure water must touch the tile; the map edge does not count as water here, unlike in
  // IsCoastBlock.
  for (const auto& d : kDirections)
    if (GetTileClass(tx + d[0], ty + d[1]) == kTileClassWater) return 1;
  return 0;
}

// Tries the eight blocks two tiles away, which do not overlap the 2 x 2 block at the start. From
// (40, 40) with the same target, straight steps score 64 and diagonals 128, so (48, 40) wins if it
// is water.
int CTerrainMap::FindWaterBlockNear(int* x, int* y, int targetX, int targetY) const {
  int best = 100000, bestX = 0, bestY = 0;
  bool found = false;
  for (const auto& d : kDirections) {
    const int cx = *x + 8 * d[0], cy = *y + 8 * d[1];
    if (cx < 0 || cx >= width_ || cy < 0 || cy >= height_ || !IsWaterBlock(cx, cy)) continue;
    const int dist = Math_DistanceSquared(cx, cy, targetX, targetY);
    // The strict test keeps the earlier direction on a tie. Squared distances of 100000 or more
    // are not taken.
    if (dist < best) best = dist, bestX = cx, bestY = cy, found = true;
  }
  if (!found) return 0;
  *x = bestX;
  *y = bestY;
  return 1;
}

namespace {
// Shared by the mooring and nearest-land choices: the tile of the 3 x 3
// whose 2 x 2 block holds the most land while still touching water, with a
// water block two tiles away; `zonesMatch` adds the zone tests.
template <typename ZoneTest>
int ChooseShoreTile(const CTerrainMap& t, int* x, int* y, bool gridTest, ZoneTest zonesMatch) {
  int score = -1000000;
  int bestX = *x >> 2, bestY = *y >> 2;
  // The water search writes through its pointers, so it works on copies and the candidate tile
  // stays as it is.
  auto qualifies = [&](int tx, int ty, int* land) {
    int water = 0;
    t.CountBlockClasses(tx, ty, land, &water);
    if (*land <= 0 || water <= 0) return false;
    int wx = 4 * tx, wy = 4 * ty;
    return t.FindWaterBlockNear(&wx, &wy, 4 * tx, 4 * ty) && zonesMatch(tx, ty);
  };
  int land = 0;
  // The starting tile is scored first, so a neighbour replaces it only with strictly more land.
  if (qualifies(bestX, bestY, &land)) score = land;
  // The centre is fixed here because bestX and bestY move during the scan.
  const int ox = bestX, oy = bestY;
  for (const auto& d : CTerrainMap::kDirections) {
    const int nx = ox + d[0], ny = oy + d[1];
    if (gridTest && (nx < 0 || ny < 0 || nx >= t.GetTileColumns() || ny >= t.GetTileRows())) continue;
    if (qualifies(nx, ny, &land) && land > score) score = land, bestX = nx, bestY = ny;
  }
  *x = 4 * bestX;
  *y = 4 * bestY;
  // The position is rounded down to a tile corner even on failure: 13 becomes 12.
  return score >= -999999 ? 1 : 0;
}
}  // namespace

int CTerrainMap::FindMooringTile(int* x, int* y, int landZone, int waterZone) const {
  return ChooseShoreTile(*this, x, y, true, [&](int tx, int ty) {
    return GetLandZoneOfTile(tx, ty) == landZone && GetWaterZoneOfTile(tx, ty) == waterZone;
  });
}

// The choice goes by most land among the nine tiles, not by distance, and ignores zones.
int CTerrainMap::FindNearestLandTile(int* x, int* y) const {
  return ChooseShoreTile(*this, x, y, false, [](int, int) { return true; });
}

void CTerrainMap::SumLayerAround(int x, int y, uint16_t sums[4]) const {
  // Every unit point of the 32 x 32 window adds 1/1024 of its block's
  // channels; counted in integers (exact, so every machine agrees).
  int64_t total[4] = {0, 0, 0, 0};
  for (int j = y - 16; j < y + 16; ++j)
    for (int i = x - 16; i < x + 16; ++i) {
      // Points off the map add nothing while the divisor stays 1024, so sums fall near the edge.
      if (i < 0 || j < 0 || (i >> 4) >= magicColumns_ || (j >> 4) >= magicRows_ || !magicLayer_ ||
          !magicLayer_->Contains(i >> 4, j >> 4))
        continue;
      const MagicCell& cell = magicLayer_->At(i >> 4, j >> 4);
      for (int k = 0; k < 4; ++k) total[k] += cell.channel[size_t(k)];
    }
  // The fraction is cut off. At (24, 24) a count of 64 in block (1, 1) alone covers 256 points:
  // 16384 >> 10 gives 16.
  for (int k = 0; k < 4; ++k) sums[k] = uint16_t(total[k] >> 10);
}

// Drops the result: off the grid values stay untouched, so the caller must fill them beforehand.
void CTerrainMap::GetCornerValues(int tx, int ty, int values[4]) const { TryGetCornerValues(tx, ty, values); }

bool CTerrainMap::TryGetCornerValues(int tx, int ty, int values[4]) const {
  if (!cornerLayer_ || !cornerLayer_->Contains(tx, ty)) return false;
  const uint16_t v = cornerLayer_->At(tx, ty);
  // Corner k sits in bits 4k to 4k + 3: 0x4321 unpacks to 1, 2, 3, 4.
  for (int k = 0; k < 4; ++k) values[k] = (v >> (4 * k)) & 15;
  return true;
}

bool CTerrainMap::SetCornerValues(int tx, int ty, const int values[4]) {
  if (!cornerLayer_ || !cornerLayer_->Contains(tx, ty)) return false;
  uint16_t v = 0;
  // Clamping to 0 to 15 keeps a value out of its neighbour's bits: {1, 2, 20, -3} packs to 0x0F21.
  for (int k = 0; k < 4; ++k) v = uint16_t(v | (values[k] < 0 ? 0 : values[k] > 15 ? 15 : values[k]) << (4 * k));
  cornerLayer_->At(tx, ty) = v;
  return true;
}

bool CTerrainMap::SetAllCorners(int tx, int ty, int value) {
  const int values[4] = {value, value, value, value};
  return SetCornerValues(tx, ty, values);
}
