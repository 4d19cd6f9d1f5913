// Workers leaving a producing building: those able to fetch a missing
// input, or all of them when the building stops producing.
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
// The inputs of the building's current production step (none without).
const std::vector<typedb::RawInput>* CurrentInputs(const CGameObject* building) {
  const CTypeTable* types = TypeTable_Instance();
  const StockState* p = building->store.production.get();
  const typedb::ObjectTypeDef* o = types ? types->Object(building->type) : nullptr;
  // A stage equal to the number of stages is already past the last one, so null also means the
  // building has no step to feed.
  if (!p || !o || !o->stock || p->stage >= o->stock->stages.size()) return nullptr;
  return &o->stock->stages[p->stage].rawInputs;
}
}  // namespace

// Being able depends on the worker's type alone: it must hold the item of every input in the
// current stage, so one item it can't hold keeps it inside. With no input list, every worker goes.
// Slot marks and orders are not touched here, unlike in ReleaseAllWorkers.
void CGameMap::EjectWorkers(CGameObject* building) {
  if (!building || !building->HasStore() || !building->store.production) return;
  const CTypeTable* types = TypeTable_Instance();
  const auto* inputs = CurrentInputs(building);
  const int slots = static_cast<int>(building->store.production->actorCounters.size());
  for (int slot = 0; slot < slots; ++slot) {
    CGameObject* w = GetSlotWorker(building, slot);
    if (!w) continue;
    bool able = true;
    if (inputs && types)
      for (const typedb::RawInput& in : *inputs) able = able && types->HasInventoryItem(w->type, in.item);
    if (!able) continue;
    PlaceObjectInCell(w);
    ExitContainer(w, building, 1, 1, 1);
  }
}

void CGameMap::ReleaseAllWorkers(CGameObject* building) {
  if (!building || !building->HasStore() || !building->store.production) return;
  const int slots = static_cast<int>(building->store.production->actorCounters.size());
  for (int slot = 0; slot < slots; ++slot) {
    CGameObject* w = GetSlotWorker(building, slot);
    if (!w) continue;
    // The mark belongs to the slot, not the worker, so it is cleared by index while the slot is
    // still known to be this worker's.
    SetSlotMark(building, slot, 0);
    PlaceObjectInCell(w);
    PopOrder(w);
    ExitContainer(w, nullptr, 1, 1, 1);
  }
}
