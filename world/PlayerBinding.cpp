// Binding a loaded world to the local player, and the direction sectors
// movement, combat and drawing share.
#include "ai/Scenario.h"
#include "data/Footprint.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

void CGameMap::FindLocalPlayerClan() {
  localClan_ = -1;
  for (int j = 0; j < 32; ++j) {
    const CClan* clan = GetClan(j);
    if (clan && clan->kind == 0) {
      localClan_ = j;
      break;
    }
  }
  // Without a local clan the mask falls back to bit 31, the bit clan 31 would also have.
  localClanMask_ = 1u << (localClan_ < 0 ? 31 : localClan_ % 32);
  // Variables 240-255 tell the scenario which clan this machine plays.
  for (int j = 0; j < 16; ++j) Scenario_SetVariable(*this, j, 0);
  if (Scenario().IsBound() && localClan_ >= 0) Scenario_SetVariable(*this, localClan_, 1);
  const CClan* clan = GetClan(localClan_);
  if (!IsNetworkGame() || !clan) return;  // a single-player view comes from the file
  if (clan->home) CentreViewOn(clan->home->x, clan->home->y);
  ClanListNode* last = clan->allMembers.Head();
  while (last && last->next) last = last->next;
  if (last && last->object) CentreViewOn(last->object->x, last->object->y);
}

void CGameMap::RedrawRect(int left, int top, int right, int bottom) {
  SetViewRect(left, top, right, bottom);
  RedrawView(31, 31, redrawMode_);
  RestoreViewRect();
}

// Sectors follow the 2:1 isometric projection; 255 for the same point.
int CGameMap::DirectionTo(int x1, int y1, int x2, int y2) {
  // Sorts the line to the second point by slope, with limits at 1/2 (h) and 2 (t). For a negative
  // dx both limits are negative, so the left side needs the separate tests for 4 to 6. With dx 100
  // and dy 10, h is 50 and -50 < 10 <= 50 gives 1; with dx -100 the same dy gives 5.
  const int dx = x2 - x1, dy = y2 - y1;
  const int h = dx >> 1, t = 2 * dx;
  int r = (-t >= dy || -h < dy) ? 255 : 0;
  if (-h < dy && dy <= h) r = 1;
  if (h < dy && dy <= t) r = 2;
  if (dy > t && dy >= -t) r = 3;
  if (dy < -t && dy >= -h) r = 4;
  if (dy < -h && dy >= h) r = 5;
  if (dy < h && dy >= t) r = 6;
  if (dy < t && dy <= -t) r = 7;
  return r;
}

int CGameMap::IsoDirectionTo(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  // Sixteen sectors, with limits at slopes 1/4, 3/4, 4/3 and 4; the same point gives -1 here, not
  // 255. With dx 100 and dy 50, q is 25 and e is 75, so 25 < 50 <= 75 gives 3.
  const int q = dx >> 2, e = (3 * dx) >> 2, g = 4 * dx / 3, f = 4 * dx;
  int r = (-g < dy && dy <= -e) ? 0 : -1;
  if (-e < dy && dy <= -q) r = 1;
  if (-q < dy && dy <= q) r = 2;
  if (q < dy && dy <= e) r = 3;
  if (e < dy && dy <= g) r = 4;
  if (g < dy && dy <= f) r = 5;
  if (dy > f && dy >= -f) r = 6;
  if (dy < -f && dy >= -g) r = 7;
  if (dy < -g && dy >= -e) r = 8;
  if (dy < -e && dy >= -q) r = 9;
  if (dy < -q && dy >= q) r = 10;
  if (dy < q && dy >= e) r = 11;
  if (dy < e && dy >= g) r = 12;
  if (dy < g && dy >= f) r = 13;
  if (dy < f && dy <= -f) r = 14;
  if (dy > -f && dy <= -g) r = 15;
  return r;
}

int CGameMap::DirectionToObject(const CGameObject* object, const CGameObject* other) const {
  if (!object || !other) return 255;
  int l = 0, t = 0, r = 0, b = 0, ax = 0, ay = 0;
  Footprint_GetRect(other->type, other->pose, l, t, r, b);
  Footprint_GetAnchor(other->type, other->pose, ax, ay);
  // A cell is 16 fine units, so the 8 added to the object's position below is half a cell. The
  // target point takes in the other's footprint and anchor: l 0, r 1 and anchor 0 also give an
  // offset of 8.
  const int tx = other->fineX + 8 * (l + 2 * ax + (r - l));
  const int ty = other->fineY + 8 * (t + 2 * ay + (b - t));
  return DirectionTo(object->fineX + 8, object->fineY + 8, tx, ty);
}

int CGameMap::GetMinimapColourAt(int x, int y, uint8_t colour[3]) {
  if (x < 0 || y < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return 0;
  CGameObject* found = nullptr;
  FindPlaceNear(nullptr, x, y, &found, 1, 0);
  // Answers 1 with colour untouched, so the caller must fill in a default first; 0 is kept for
  // points off the map.
  if (!found || found->type < 320 || found->type > 530) return 1;
  const CTypeTable* types = TypeTable_Instance();
  static constexpr uint8_t kColours[4][3] = {{247, 201, 211}, {5, 75, 6}, {139, 146, 151}, {26, 147, 227}};
  const int kind = types ? types->GetMagicTerrain(found->type) : 0;
  if (kind >= 1 && kind <= 4)
    for (int i = 0; i < 3; ++i) colour[i] = kColours[kind - 1][i];
  return 1;
}
