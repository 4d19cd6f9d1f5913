// The production state of a building from one step to the next, the last
// stocked resource slot, and the states in the world's hash.
#include "data/TypeTable.h"
#include "world/GameMap.h"

void CGameMap::ReplaceProductionState(CGameObject* building, int step) {
  const CTypeTable* types = TypeTable_Instance();
  if (!building || !building->HasStore() || !types) return;
  std::unique_ptr<StockState> fresh = types->CreateStockState(building->type, step);
  // Without a fresh state the old one stays in place.
  if (!fresh) return;
  // The workers and their marks stay; inputs and progress start again.
  if (const StockState* old = building->store.production.get()) {
    // The two steps may have different numbers of slots: only those both have are copied, and
    // extra ones stay as created.
    for (size_t i = 0; i < fresh->actorCounters.size() && i < old->actorCounters.size(); ++i)
      fresh->actorCounters[i] = old->actorCounters[i];
    for (size_t i = 0; i < fresh->actorBytes.size() && i < old->actorBytes.size(); ++i)
      fresh->actorBytes[i] = old->actorBytes[i];
  }
  // This destroys the old state, so a StockState pointer taken before the call must not be used
  // after it.
  building->store.production = std::move(fresh);
}

int CGameMap::FindLastStockedSlot(const CGameObject* building, int* tableSelector) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!building || !building->HasStore() || !types) return 0xFFFF;
  const auto& s = building->store;
  auto holds = [&](int table, int slot) {
    const auto& counts = s.counts[static_cast<size_t>(table)];
    return slot < static_cast<int>(counts.size()) && counts[static_cast<size_t>(slot)] != 0;
  };
  // Runs from the highest slot down, and at the same slot table 0 is tried before table 1.
  for (int slot = types->GetResourceCount() - 1; slot >= 0; --slot) {
    if (holds(0, slot)) {
      if (tableSelector) *tableSelector = 0;
      return slot;
    }
    // The selector is not written for table 1, so a caller that needs to tell the tables apart
    // must set it beforehand.
    if (holds(1, slot)) return slot;
  }
  return 0xFFFF;
}

void CGameMap::WalkProduction(IStateVisitor& v) const {
  // By id: peers walk alike.
  v.BeginList("production");
  for (const auto& entry : ids_) {
    const CGameObject* b = entry.get();
    if (!b || !b->HasStore() || !b->store.production) continue;
    const StockState& p = *b->store.production;
    v.BeginGroup("");
    v.U16("id", b->id);
    v.U8("flags", b->store.byte0);
    v.U8("count", b->store.byte1);
    v.BeginList("workers");
    // These are the stored values, id plus one and 0 for empty, not plain ids.
    for (int32_t w : p.actorCounters) v.I32("", w);
    v.EndList();
    v.Bytes("marks", p.actorBytes);
    v.Bytes("inputs", p.rawInputBytes);
    v.U8("progress", p.progress);
    v.U8("stage", p.stage);
    v.EndGroup();
  }
  v.EndList();
}
