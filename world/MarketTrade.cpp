// One unit traded or moved by a player's panel: in single player at once, in
// network play when the host's answer runs in a frame on every machine.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/StoreBlock.h"

namespace {
constexpr int kFirstItemCode = 782, kLastItemCode = 883;
constexpr int kResourceEntries = 16, kCreatureEntries = 64;
constexpr int kSellItem = 1, kBuyItem = 2, kSellCreature = 3, kBuyCreature = 4;
constexpr uint32_t kFullCount = 0xFFFF;

// The raw-material slot of an item code, -1 when it has none the market
// and the store know.
int RawSlot(int code) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || code < kFirstItemCode || code > kLastItemCode) return -1;
  const int slot = types->GetRawMaterialSlot(code - kFirstItemCode);
  return slot >= 0 && slot < kResourceEntries ? slot : -1;
}

// A store counter, null when the store has no such list.
int16_t* ItemCount(CGameObject* b, int list, int slot) {
  auto& counts = b->store.counts[static_cast<size_t>(list)];
  return slot >= 0 && slot < static_cast<int>(counts.size()) ? &counts[static_cast<size_t>(slot)] : nullptr;
}

uint32_t Get(const int16_t* c) { return static_cast<uint16_t>(*c); }
void Set(int16_t* c, uint32_t v) { *c = static_cast<int16_t>(static_cast<uint16_t>(v)); }

// The panel's first list is the one stores fill and the market trades.
constexpr int kMainList = 1, kSecondList = 0;

// The own row, or on the host a row a computer plays.
bool IsPanelRow(const IWorldSession* session, int group) {
  if (!session) return true;
  if (group < 0 || group >= 32) return false;
  return session->PlayerId(group) == 0 || (session->IsHost() && (session->PlayerFlags(group) & 1));
}

}  // namespace

void CGameMap::RefreshAfterTrade(CGameObject* building, int group) {
  if (IsPanelRow(session_, group))
    QueuePanelRefresh(building);
  else
    MarkPanelsRefresh();
}

int CGameMap::TradeAtMarket(int transac, int prod, int group, CGameObject* building) {
  return TradeUnit(transac, prod, group, building, true);
}

int CGameMap::MoveStock(int stock, int prod, int group, CGameObject* building) {
  return MoveStockUnit(stock, prod, group, building, true);
}

int CGameMap::TradeUnit(int transac, int prod, int group, CGameObject* building, bool apply) {
  if (!building || !building->HasStore() || transac < kSellItem || transac > kBuyCreature) return 0;
  CClan* clan = GetClan(group);
  if (!clan) return 0;
  const bool item = transac <= kBuyItem;
  // Goods without a market entry (no raw-material slot, a slot of 16 or
  // more, a creature of 64 or more) never trade: their price would be
  // a billion either way.
  int16_t* count = nullptr;
  MarketEntry* entry = nullptr;
  if (item) {
    const int slot = RawSlot(prod);
    if (slot < 0) return 0;
    count = ItemCount(building, kMainList, slot);
    entry = &market_[static_cast<size_t>(slot)];
  } else {
    if (prod < 0 || prod >= kCreatureEntries) return 0;
    count = &building->store.creatures[static_cast<size_t>(prod)];
    entry = &market_[static_cast<size_t>(kResourceEntries + prod)];
  }
  if (!count) return 0;
  const int64_t margin = GetTradeMargin(entry->price);
  const bool selling = transac == kSellItem || transac == kSellCreature;
  if (selling) {
    // A price of 0 or less in the data pays nothing or takes gold: no trade.
    const int64_t pays = entry->price - margin;
    if (Get(count) == 0 || pays <= 0) return 0;
    if (!apply) return 1;
    if (item)
      entry->stock = static_cast<uint16_t>(std::min<uint32_t>(entry->stock + 1u, kFullCount));
    else if (entry->stock < 0xFFFE)
      ++entry->stock;
    clan->gold = static_cast<int32_t>(std::min<int64_t>(int64_t{clan->gold} + pays, INT32_MAX));
    Set(count, Get(count) - 1);
  } else {
    const int64_t cost = entry->price + margin;
    // A full counter would wrap to 0: the unit stays at the market.
    if (cost <= 0 || clan->gold < cost || entry->stock == 0 || Get(count) >= kFullCount) {
      if (apply) QueuePanelRefresh(building);
      return 0;
    }
    if (!apply) return 1;
    --entry->stock;
    clan->gold = static_cast<int32_t>(std::max<int64_t>(int64_t{clan->gold} - cost, 0));
    Set(count, Get(count) + 1);
  }
  QueuePanelRefresh(building);
  UpdateMarketPrices();
  ApplyPlayerCommand(group, prod, transac, 1);
  RefreshAfterTrade(building, group);
  return 1;
}

int CGameMap::MoveStockUnit(int stock, int prod, int group, CGameObject* building, bool apply) {
  const int slot = RawSlot(prod);
  if (!building || !building->HasStore() || slot < 0) return 0;
  int16_t* from = ItemCount(building, stock ? kSecondList : kMainList, slot);
  int16_t* to = ItemCount(building, stock ? kMainList : kSecondList, slot);
  // A full target would wrap: the unit stays where it is.
  if (!from || !to || Get(from) == 0 || Get(to) >= kFullCount) return 0;
  if (!apply) return 1;
  Set(from, Get(from) - 1);
  Set(to, Get(to) + 1);
  if (IsPanelRow(session_, group)) QueuePanelRefresh(building);
  return 1;
}
