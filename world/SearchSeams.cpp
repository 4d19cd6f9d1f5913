// The searches' questions to computer players: how much a building keeps
// back of a slot, its record's slot priority (none without a record).
#include "ai/AiRecord.h"
#include "world/GameMap.h"

namespace {
const CAiBuilding* RecordOf(const CGameObject* building) {
  return building ? AiBuildingOf(building->mailbox.get()) : nullptr;
}
}  // namespace

float CGameMap::SeamStoreReserve(const CGameObject* store, int slot) {
  const CAiBuilding* record = RecordOf(store);
  return record ? record->GetSlotPriority(slot) : kNoReserveLimit;
}

float CGameMap::SeamReserveLimit(const CGameObject* destination, int slot) {
  const CAiBuilding* record = RecordOf(destination);
  return record ? record->GetSlotPriority(slot) : kNoReserveLimit;
}
