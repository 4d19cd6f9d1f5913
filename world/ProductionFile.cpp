// The production state in the map file's store record.
#include "world/ProductionFile.h"

#include <algorithm>

#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/MapFileData.h"

namespace {
constexpr size_t kRecordSlots = 10;  // room for slots and inputs in the record
}  // namespace

void FillProductionRecord(const CGameObject& building, MapStoreFields* f) {
  const StockState* p = building.HasStore() ? building.store.production.get() : nullptr;
  if (!p) return;
  // Written whenever there is a state: empty slots are 0xFFFF, so the
  // reader always finds the block.
  f->hasSlots = true;
  for (size_t k = 0; k < kRecordSlots; ++k) {
    const bool used = k < p->actorCounters.size();
    // The state holds a worker as id plus one, with 0 for an empty slot, while the record holds
    // the plain id: counter 42 is written as 41, counter 0 as 0xFFFF. Places beyond the type's own
    // slots get 0.
    f->slotIds[k] = used ? (p->actorCounters[k] > 0 ? uint16_t(p->actorCounters[k] - 1) : 0xFFFF) : 0;
    f->slotBytes[k] = k < p->actorBytes.size() ? p->actorBytes[k] : 0;
    f->levelBytes[k] = k < p->rawInputBytes.size() ? p->rawInputBytes[k] : 0;
  }
  f->levelBefore = p->progress;
  f->level = p->stage;
}

void ApplyProductionRecord(const CGameMap& world, CGameObject* building, const MapStoreFields& f) {
  const CTypeTable* types = TypeTable_Instance();
  if (!building || !building->HasStore() || !f.hasSlots || !types) return;
  const typedb::ObjectTypeDef* o = types->Object(building->type);
  // The step is checked against the type's stages before a state is made from it, since the file
  // may name one the type lacks.
  if (!o || !o->stock || f.level >= o->stock->stages.size()) return;
  std::unique_ptr<StockState> p = types->CreateStockState(building->type, f.level);
  if (!p) return;
  for (size_t k = 0; k < p->actorCounters.size() && k < kRecordSlots; ++k) {
    const CGameObject* w = f.slotIds[k] == 0xFFFF ? nullptr : world.GetObjectById(f.slotIds[k]);
    if (!w || w->type < 1 || w->type > 59) continue;
    // Back to id plus one, so that 0 still means an empty slot.
    p->actorCounters[k] = w->id + 1;
    if (k < p->actorBytes.size()) p->actorBytes[k] = f.slotBytes[k];
  }
  for (size_t k = 0; k < p->rawInputBytes.size() && k < kRecordSlots; ++k) p->rawInputBytes[k] = f.levelBytes[k];
  p->progress = f.levelBefore;
  // Installed only when complete: every earlier return leaves the building's present state as it
  // was.
  building->store.production = std::move(p);
}
