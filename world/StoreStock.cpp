// The stock counters of a store block: items by raw-material slot in two
// tables, stocked creatures by type. Each change is told to the clan's
// totals after the building's own count has changed.
#include <algorithm>

#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/StoreBlock.h"

namespace {
constexpr int kFirstItemId = 782, kLastItemId = 883, kCreatureIds = 60;
constexpr uint32_t kFull = 0xFFFF;

bool IsItemId(int code) { return code >= kFirstItemId && code <= kLastItemId; }

const CStoreBlock* StoreOf(const CGameObject* o) { return o && o->HasStore() ? &o->store : nullptr; }

// The counter of an item in a table, or null when the item has no slot or
// the table has no room for it.
int16_t* ItemCounter(CStoreBlock& s, int code, int table) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || (table != 0 && table != 1)) return nullptr;
  const int slot = types->GetRawMaterialSlot(code - kFirstItemId);
  auto& counts = s.counts[static_cast<size_t>(table)];
  return slot >= 0 && slot < static_cast<int>(counts.size()) ? &counts[static_cast<size_t>(slot)] : nullptr;
}

int16_t* CounterOf(CStoreBlock& s, int code, int table) {
  if (IsItemId(code)) return ItemCounter(s, code, table);
  if (code >= 0 && code < kCreatureIds) return &s.creatures[static_cast<size_t>(code)];
  return nullptr;
}

// Counters are unsigned 16-bit in the record and the file.
uint32_t Read(const int16_t* c) { return c ? static_cast<uint16_t>(*c) : 0; }
void Write(int16_t* c, uint32_t v) { *c = static_cast<int16_t>(static_cast<uint16_t>(v)); }
}  // namespace

int CGameMap::GetStock(const CGameObject* o, int code, int table) const {
  const CStoreBlock* s = StoreOf(o);
  if (!s) return 0;
  return static_cast<int>(Read(CounterOf(const_cast<CStoreBlock&>(*s), code, table)));
}

bool CGameMap::HasStockRoom(const CGameObject* o, int code, int table) const {
  const CStoreBlock* s = StoreOf(o);
  if (!s || !IsItemId(code)) return false;
  const int16_t* c = ItemCounter(const_cast<CStoreBlock&>(*s), code, table);
  return c && Read(c) < kFull;
}

int CGameMap::AddToStock(CGameObject* o, int code, int amount, int, int table) {
  if (!StoreOf(o) || amount <= 0) return 0;
  int16_t* c = CounterOf(o->store, code, table);
  if (!c) return 0;
  // A full counter stays full: only what fits is stored and reported.
  const uint32_t before = Read(c);
  const uint32_t added = std::min<uint32_t>(static_cast<uint32_t>(amount), kFull - before);
  if (added == 0) return 0;
  Write(c, before + added);
  ApplyPlayerCommand(o->clan, code, IsItemId(code) ? 2 : 4, static_cast<int>(added));
  return static_cast<int>(added);
}

int CGameMap::TakeFromStock(CGameObject* o, int amount, int code, int table) {
  if (!StoreOf(o) || amount <= 0) return 0;
  int16_t* c = CounterOf(o->store, code, table);
  if (!c) return 0;
  const uint32_t before = Read(c);
  const uint32_t taken = std::min<uint32_t>(static_cast<uint32_t>(amount), before);
  if (taken == 0) return 0;
  Write(c, before - taken);
  ApplyPlayerCommand(o->clan, code, IsItemId(code) ? 1 : 3, static_cast<int>(taken));
  return static_cast<int>(taken);
}

int CGameMap::ClearUnstockedItem(CGameObject* o, int code) {
  const CTypeTable* types = TypeTable_Instance();
  if (!types || !StoreOf(o) || !IsItemId(code) || types->IsStockItem(o->type, code)) return 0;
  int16_t* c = ItemCounter(o->store, code, 1);
  const uint32_t amount = Read(c);
  if (!c || amount == 0) return 0;
  Write(c, 0);
  ApplyPlayerCommand(o->clan, code, 1, static_cast<int>(amount));
  return static_cast<int>(amount);
}

int CGameMap::GetAvailableAmount(const CGameObject* o, int code) const {
  if (!o) return 0;
  if (o->type >= 106 && o->type <= 314) return GetStock(o, code, 1);
  // A life reservoir counts its life, others their work.
  const CTypeTable* types = TypeTable_Instance();
  return types && types->IsLifeReservoir(o->type) ? o->life : o->secondBar;
}
