// Network packets carried out by the world.
#include "world/GameMap.h"

int CGameMap::GetTradeMargin(int price) {
  const int m = (price * 25) >> 8;
  return m ? m : 1;
}
int CGameMap::MarketBuyResource(CGameObject*, int, int) { return 0; }
int CGameMap::MarketSellResource(CGameObject*, int, int) { return 0; }
int CGameMap::MarketBuyItem(CGameObject*, int, int) { return 0; }
int CGameMap::MarketSellItem(CGameObject*, int, int) { return 0; }
int CGameMap::TradeAtMarket(int, int, int, CGameObject*) { return 0; }
int CGameMap::MoveStock(int, int, int, CGameObject*) { return 0; }
void CGameMap::UpdateMarketPrices() {}
int CGameMap::DecodeNetOrder(const COrderPacket&, CNetCommand*, NetOrderFault*) const { return 0; }
int CGameMap::ExecuteNetOrder(const COrderPacket&) { return 0; }
int CGameMap::ApplyNetPath(const uint8_t*, size_t) { return 0; }
int CGameMap::ApplyNetPathEvent(const uint8_t*, size_t) { return 0; }
int CGameMap::CheckRequest(const COrderPacket&) { return 0; }
int CGameMap::CheckTrade(const COrderPacket&) { return 0; }
int CGameMap::ApplyRequestResult(const COrderPacket&) { return 0; }
int CGameMap::ApplyTradeResult(const COrderPacket&) { return 0; }
