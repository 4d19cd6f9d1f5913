// Production's calls into the store stock and the supply search, each in one
// place.
#include <algorithm>

#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kItemIdBase = 782;  // item code c is stocked as 782 + c
}  // namespace

int CGameMap::TakeInput(CGameObject* building, int item, int amount) {
  return std::max(0, TakeFromStock(building, amount, kItemIdBase + item));
}

void CGameMap::AddProduct(CGameObject* building, int product) { AddToStock(building, product, 1); }

bool CGameMap::FetchInput(CGameObject* unit, CGameObject* building, int item) {
  // The supply search for a site: a store of the building's clan (within
  // what a computer clan's building may take from it), or a source the
  // unit's clan may work. Finding one is not enough: the worker is sent,
  // in front of its work order, and carries the item into the building,
  // whose stock the work order then takes.
  const CTypeTable* types = TypeTable_Instance();
  // The building's record, not an agent, keeps the reserve: buildings have
  // no agents, and an agent test would never let a store keep anything back.
  const float limit =
      building->mailbox ? SeamReserveLimit(building, types ? types->GetRawMaterialSlot(item) : -1) : kNoReserveLimit;
  int order = 0;
  CGameObject* supply = FindItemSupply(unit, limit, building->x, building->y, unit->clan, building->clan, item,
                                       unit->type, nullptr, &order, building, 0);
  if (!supply) return false;
  if (IsGroupCode(order)) return GiveGroupOrder(order, unit, supply, building, item, 0, 1, 0x8000) != 0;
  return GiveOrder(order, unit, supply, -1, -1, 1, 0x8000) != 0;
}
