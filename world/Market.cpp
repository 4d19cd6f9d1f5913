// The world market as the computer players and the behaviour code use it:
// a building's store trades several units at once with its clan's gold.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kFirstItemCode = 782;
constexpr int kResourceEntries = 16, kCreatureEntries = 64;

// Gold stays a signed 32-bit value whatever a trade adds.
int32_t ClampGold(int64_t gold) { return static_cast<int32_t>(std::clamp<int64_t>(gold, INT32_MIN, INT32_MAX)); }

// What a trade needs to know of one good: the store code, the market entry
// and the clan that pays. Null entry: no trade.
struct Good {
  int code = -1;
  MarketEntry* entry = nullptr;
  bool resource = false;
  CClan* clan = nullptr;
};

}  // namespace

int CGameMap::GetTradeMargin(int price) {
  // Arithmetic shift, as the market has always priced; 0 becomes 1.
  const int m = static_cast<int>((int64_t{price} * 25) >> 8);
  return m ? m : 1;
}

void CGameMap::UpdateMarketPrices() {
  const CTypeTable* types = TypeTable_Instance();
  if (!types) return;
  const int resources = std::min(types->GetResourceCount(), kResourceEntries);
  for (int s = 0; s < resources; ++s) {
    const int item = types->GetResourceItem(s);
    const int64_t margin = types->GetItemTradeMargin(item), count = market_[static_cast<size_t>(s)].stock;
    market_[static_cast<size_t>(s)].price =
        static_cast<int32_t>(count < 1024 ? ((margin * count) >> 10) + types->GetItemBuyPrice(item) : -margin);
  }
  for (int t = 0; t < kCreatureEntries; ++t) {
    MarketEntry& e = market_[static_cast<size_t>(kResourceEntries + t)];
    const int64_t margin = types->GetCreatureTradeMargin(t), count = e.stock;
    e.price = static_cast<int32_t>(count < 16384 ? ((margin * count) >> 14) + types->GetCreatureBuyPrice(t) : -margin);
  }
}

namespace {

// The good of resource slot `index` (resource) or creature type `index`,
// when the building's type may store it and the market has an entry.
Good FindGood(CGameMap& world, CGameObject* building, bool resource, int index) {
  Good g;
  const CTypeTable* types = TypeTable_Instance();
  if (!types || !building || index < 0) return g;
  if (resource) {
    // Slots past the market's 16 entries or unknown to the type database
    // have no price: nothing trades.
    if (index >= kResourceEntries || index >= types->GetResourceCount()) return g;
    const int item = types->GetResourceItem(index);
    if (item < 0) return g;
    g.code = item + kFirstItemCode;
  } else {
    if (index >= kCreatureEntries) return g;
    g.code = index;
  }
  if (!types->IsStockItem(building->type, g.code)) return g;
  g.clan = world.GetClan(building->clan);
  if (!g.clan) return g;
  g.entry = &world.Market()[static_cast<size_t>(resource ? index : kResourceEntries + index)];
  g.resource = resource;
  return g;
}

int Buy(CGameMap& world, CGameObject* building, const Good& g, int n) {
  if (!g.entry || n <= 0) return 0;
  const int64_t p = g.entry->price, unit = p + CGameMap::GetTradeMargin(g.entry->price);
  // A price of 0 or less in the data would divide by it or pay the buyer.
  if (unit <= 0 || g.clan->gold <= 0) return 0;
  n = static_cast<int>(std::min<int64_t>(n, g.clan->gold / unit));
  if (n <= 0) return 0;
  // The gold goes first: the store's report tells the clan's new gold.
  g.clan->gold = ClampGold(g.clan->gold - n * unit);
  const int added = world.AddToStock(building, g.code, n, 0, 1);
  // A full counter takes less: what did not fit is not paid for.
  if (added < n) g.clan->gold = ClampGold(g.clan->gold + (n - added) * unit);
  // The market's own stock does not limit a purchase.
  g.entry->stock = static_cast<uint16_t>(g.entry->stock > added ? g.entry->stock - added : 0);
  return added;
}

int Sell(CGameMap& world, CGameObject* building, const Good& g, int n) {
  if (!g.entry || n <= 0) return 0;
  n = std::min(n, world.GetStock(building, g.code, 1));
  if (n <= 0) return 0;
  const int64_t p = g.entry->price, unit = p - CGameMap::GetTradeMargin(g.entry->price);
  if (unit <= 0) return 0;
  if (g.entry->stock < 65535 - n)
    g.entry->stock = static_cast<uint16_t>(g.entry->stock + n);
  else if (g.resource)
    g.entry->stock = 65535;
  g.clan->gold = ClampGold(g.clan->gold + n * unit);
  return world.TakeFromStock(building, n, g.code, 1);
}

}  // namespace

int CGameMap::MarketBuyResource(CGameObject* building, int resource, int count) {
  return Buy(*this, building, FindGood(*this, building, true, resource), count);
}

int CGameMap::MarketSellResource(CGameObject* building, int resource, int count) {
  return Sell(*this, building, FindGood(*this, building, true, resource), count);
}

int CGameMap::MarketBuyItem(CGameObject* building, int item, int count) {
  return Buy(*this, building, FindGood(*this, building, false, item), count);
}

int CGameMap::MarketSellItem(CGameObject* building, int item, int count) {
  return Sell(*this, building, FindGood(*this, building, false, item), count);
}
