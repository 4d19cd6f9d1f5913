// Validation requests of network play. The host only tests a request; its
// answer travels in a frame's batch and is applied there on every machine,
// the host too, so money and new ids stay alike everywhere.
#include "behaviour/AgentNode.h"
#include "world/GameMap.h"

namespace {
uint16_t Low(uint32_t w) { return static_cast<uint16_t>(w & 0xFFFF); }
uint16_t High(uint32_t w) { return static_cast<uint16_t>(w >> 16); }

// The four words of a site request as the site operations take them.
void Words(const COrderPacket& p, uint32_t out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = p.words[i];
}
}  // namespace

int CGameMap::CheckRequest(const COrderPacket& request) {
  switch (Low(request.words[0])) {
    case COrderPacket::kRequestSite:
      return TestSiteRequest(request);
    case COrderPacket::kRequestTransaction:
    case COrderPacket::kRequestStockMove:
      return CheckTrade(request);
    default:
      return 0;
  }
}

int CGameMap::CheckTrade(const COrderPacket& request) {
  CGameObject* building = GetObjectById(Low(request.words[1]));
  const int code = Low(request.words[0]);
  const int kind = Low(request.words[2]), prod = High(request.words[2]), group = Low(request.words[3]);
  if (code == COrderPacket::kRequestTransaction) return TradeUnit(kind, prod, group, building, false) ? 1 : 0;
  if (code == COrderPacket::kRequestStockMove) return MoveStockUnit(kind, prod, group, building, false) ? 1 : 0;
  return 0;
}

int CGameMap::TestSiteRequest(const COrderPacket& request) {
  const int x = Low(request.words[2]), y = High(request.words[2]);
  const int type = High(request.words[3]), clan = request.words[3] & 0xFF;
  if (type < 106 || type > 314 || clan == 255 || x >= GetMapWidth() || y >= GetMapHeight()) return 0;
  // Made without an id and unmade at once: the world keeps nothing of it,
  // and a building draws nothing from the generator when made.
  CGameObject* probe = CreateObject(x, y, type, 153, 0);
  if (!probe) return 0;
  const int valid = ValidateBuildingPlacement(probe);
  MarkObjectRemoved(probe);
  if (probe->mailbox) probe->mailbox->Shutdown();
  DeleteObject(probe, 0);
  return valid ? 1 : 0;
}

int CGameMap::ApplyRequestResult(const COrderPacket& answer) {
  if (!IsRequestAnswer(answer)) return 0;
  switch (answer.RequestCode()) {
    case COrderPacket::kRequestSite: {
      if (!answer.Accepted()) return 0;
      // Tested again here, alike on every machine; the site takes the id
      // this world gives, not the one the host's test might have named.
      uint32_t words[4];
      Words(answer, words);
      words[0] &= 0xFFFF;
      return PlaceBuildingSite(words);
    }
    case COrderPacket::kRequestTransaction:
    case COrderPacket::kRequestStockMove:
      return ApplyTradeResult(answer);
    default:
      return 0;
  }
}

int CGameMap::ApplyTradeResult(const COrderPacket& answer) {
  if (!answer.Accepted()) return 0;
  CGameObject* building = GetObjectById(Low(answer.words[1]));
  const int kind = Low(answer.words[2]), prod = High(answer.words[2]), group = Low(answer.words[3]);
  if (answer.RequestCode() == COrderPacket::kRequestTransaction) return TradeAtMarket(kind, prod, group, building);
  return MoveStock(kind, prod, group, building);
}
