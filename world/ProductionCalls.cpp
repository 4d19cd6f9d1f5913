// Production's calls into the store stock and the supply search, each in one
// place.
#include <algorithm>

#include "world/GameMap.h"

namespace {
constexpr int kItemIdBase = 782;  // item code c is stocked as 782 + c
}  // namespace

int CGameMap::TakeInput(CGameObject* building, int item, int amount) {
  return std::max(0, TakeFromStock(building, amount, kItemIdBase + item));
}

void CGameMap::AddProduct(CGameObject* building, int product) { AddToStock(building, product, 1); }

bool CGameMap::HasSupplyFor(CGameObject* unit, CGameObject* building, int item) {
  // The supply search for a site: a store of the building's clan, or a
  // source the unit's clan may work; no reserve limit.
  return FindItemSupply(unit, 3.0e7f, building->x, building->y, unit->clan, building->clan, item, unit->type, nullptr,
                        nullptr, building, 0) != nullptr;
}
