// Boats in a fight: who a blow on a boat strikes, and the cargo a boat
// leaves on the water when it sinks.
#include <algorithm>

#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {
bool IsWater(int code) { return code == 5 || code == 6; }
constexpr int kCargoClan = 64;
constexpr int kRings = 8;
}  // namespace

CGameObject* CGameMap::PickBoatVictim(CGameObject* boat) {
  if (!boat) return nullptr;
  // Three blows in four strike the hull; peers must draw alike.
  if (SyncRandom(1) % 100 >= 25) return boat;
  const std::vector<CGameObject*>& list = (SyncRandom(1) & 1) ? boat->passengers : boat->crew;
  const int steps = SyncRandom(1) % (static_cast<int>(list.size()) + 1);
  return steps < static_cast<int>(list.size()) && list[static_cast<size_t>(steps)] ? list[static_cast<size_t>(steps)]
                                                                                   : boat;
}

void CGameMap::ScatterCargo(CGameObject* boat) {
  const CTypeTable* types = TypeTable_Instance();
  if (!boat || !types) return;
  const int kinds = types->GetCargoTypeCount(boat->type);
  if (kinds <= 0) return;
  // Peeks in the order written: peers must draw alike (a network game's
  // peeks repeat within a frame, so a ring is taken whole or not at all).
  const int wanted = SafeMod(SyncRandom(0), 20);
  int made = 0;
  // One place of a ring: either of its two rows (or columns).
  auto tryPlace = [&](int x0, int y0, int x1, int y1) {
    if (made >= wanted) return;
    if (SafeMod(SyncRandom(0), 1000) < 700) return;
    const bool second = SafeMod(SyncRandom(0), 20) >= 10;
    const int x = second ? x1 : x0, y = second ? y1 : y0;
    CGameObject* there = nullptr;
    FindObjectInSquare(x, y, 1, &there, 0, 1, 1, 0);
    if (there || !IsWater(GetSubCellCode(x, y))) return;
    const int type = types->GetCargoType(boat->type, SafeMod(SyncRandom(0), kinds));
    CGameObject* goods = CreateObject(x, y, type, 0, 1);
    if (!goods) return;
    goods->clan = kCargoClan;
    goods->animFrame = static_cast<uint16_t>(SafeMod(SyncRandom(0), 10) + 1);
    GetOrCreateClan(goods, -1);
    goods->frameStamp = frameCounter_ - SafeMod(SyncRandom(0), types->GetDelay(type) / 2);
    ++made;
  };
  const int w = GetMapWidth(), h = GetMapHeight();
  int l = boat->x - 1, r = boat->x + 2, t = boat->y, b = boat->y + 7;
  for (int ring = 0; ring < kRings && made < wanted; ++ring) {
    l = std::max(l - 1, 0);
    t = std::max(t - 1, 0);
    r = std::min(r + 1, w - 1);
    b = std::min(b + 1, h - 1);
    for (int x = l; x <= r; ++x) tryPlace(x, t, x, b);
    for (int y = t; y <= b; ++y) tryPlace(l, y, r, y);
  }
  SeamOccupyFootprint(boat, 1);
}

void CGameMap::WithdrawFromClanTotals(CGameObject* o) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types) return;
  // The count-out of a clan's members leaves a boat's store alone: its
  // goods and creatures leave the clan's totals here.
  if (o->HasBoatPart()) {
    CClan* clan = GetClan(o->clan);
    CStoreBlock& s = o->store;
    for (int i = 0; i < typedb::kResourceSlots; ++i) {
      const int item = types->GetResourceItem(i);
      if (item == 0xFFFF || item < 0) continue;
      const int slot = types->GetItemResourceSlot(item);
      int taken = 0;
      for (auto& table : s.counts)
        if (i < static_cast<int>(table.size())) {
          taken += table[static_cast<size_t>(i)];
          table[static_cast<size_t>(i)] = 0;
        }
      if (clan && clan->resourceTotals && slot >= 0 && slot < 16) {
        int32_t& total = (*clan->resourceTotals)[static_cast<size_t>(slot)];
        total = total > taken ? total - taken : 0;
        clan->resourcesChanged = 1;
      }
    }
    for (size_t c = 0; c < s.creatures.size(); ++c) {
      int16_t& n = s.creatures[c];
      if (!n) continue;
      if (clan && types->Creature(static_cast<int>(c))) {
        int16_t& count = types->GetCreatureKind(static_cast<int>(c)) < 2 ? clan->People() : clan->Animals();
        count = static_cast<int16_t>(count > n ? count - n : 0);
      }
      n = 0;
    }
  }
  AccountDeath(o);
}
