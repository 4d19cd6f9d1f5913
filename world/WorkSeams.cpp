// The store a computer player names for a unit's load (its slot 15).
#include "ai/PlayerCtrl.h"
#include "world/GameMap.h"

CGameObject* CGameMap::WorkControllerStore(CGameObject* unit) {
  CClan* clan = unit ? GetClan(unit->clan) : nullptr;
  if (!clan || !clan->controller || !unit->mailbox) return nullptr;
  return clan->controller->GetStorehouseOf(unit->mailbox.get());
}
