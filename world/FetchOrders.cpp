// Where a unit gets an item (a stocked store or a source) and the orders
// that send it there or carry its load to a store.
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentNode.h"
#include "data/Geometry.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/OrderNode.h"

namespace {
constexpr int kCarryOrder = 12;  // "TRANSPORTER"
// Compared with a ratio of squared distances, so it stands for roughly seven times as far.
constexpr int kFarRatio = 50;

// Takes an item id or a bare code. A code below the base passes unchanged, so OrderFetchItem can
// hand its result to FindItemSupply, which converts again.
int ItemCode(int item) { return item >= typedb::kItemIdBase ? item - typedb::kItemIdBase : item; }
}  // namespace

// A stocked store is looked for first; a source is searched for only when there is none or when
// compare is set. The order reported is the carry order for a store and the source's own step
// order for a source.
CGameObject* CGameMap::FindItemSupply(CGameObject* unit, float limit, int x, int y, int clanA, int clanB, int item,
                                      int unitType, int* waitingOut, int* orderOut, const CGameObject* excluded,
                                      int compare) {
  const CTypeTable* types = TypeTable_Instance();
  const int code = ItemCode(item);
  int waiting = 0, order = kCarryOrder;
  CGameObject* store = FindStockedStore(limit, x, y, clanB, code + typedb::kItemIdBase, excluded);
  CGameObject* answer = store;
  if (!store || compare) {
    // With a store found, the waiting flag is not requested and stays 0.
    CGameObject* source = FindResourceSource(x, y, clanA, code, unitType, store ? nullptr : &waiting);
    const CClan* clan = GetClan(unit ? unit->clan : clanA);
    // The clan's controller may veto the source; a clan without a controller accepts it.
    if (source && clan && clan->controller &&
        !clan->controller->MayUseSourceAt(unit ? unit->mailbox.get() : nullptr, source->x, source->y))
      source = nullptr;
    bool take = source && !store;
    if (source && store) {
      // A source far nearer than the store wins.
      const int32_t d1 = Math_DistanceSquared(x, y, source->x, source->y);
      // The zero test guards the division, which drops the remainder: 5200 against 100 gives 52
      // and the source wins, while 5000 gives 50 and the store stays.
      take = d1 != 0 && Math_DistanceSquared(x, y, store->x, store->y) / d1 > kFarRatio;
    }
    if (take) {
      answer = source;
      order = types ? types->GetStepOrder(source->type, source->pose) : 0;
    }
  }
  if (waitingOut) *waitingOut = waiting;
  if (orderOut) *orderOut = order;
  return answer;
}

int CGameMap::OrderFetchItem(CGameObject* unit, CGameObject* destination, int x, int y, int clanA, int clanB, int item,
                             int unitType, const CGameObject* excluded, int compare) {
  const CTypeTable* types = TypeTable_Instance();
  const int code = ItemCode(item);
  // The destination's record keeps the reserve (buildings have no agents):
  // none gives no limit.
  float limit = kNoReserveLimit;
  if (destination && destination->mailbox)
    limit = SeamReserveLimit(destination, types ? types->GetRawMaterialSlot(code) : -1);
  int waiting = 0, order = 0;
  CGameObject* supply =
      FindItemSupply(unit, limit, x, y, clanA, clanB, code, unitType, &waiting, &order, excluded, compare);
  // With no supply, the caller gets the waiting value of the source search instead of the 1 that
  // reports an order.
  if (!supply) return waiting;
  // A group order carries both supply and destination; a plain one names the supply alone.
  if (IsGroupCode(order))
    GiveGroupOrder(order, unit, supply, destination, code, 0, 1, 0x8000);
  else
    GiveOrder(order, unit, supply, -1, -1, 1, 0x8000);
  return 1;
}

void CGameMap::OrderCarryToStore(CGameObject* unit) {
  const CTypeTable* types = TypeTable_Instance();
  const COrderNode* head = unit ? unit->orders : nullptr;
  // The goods come from what the unit is working on: the source of a group order, else the plain
  // target.
  CGameObject* target = head ? (head->group ? head->group->source : head->target) : nullptr;
  if (!types || !target) return;
  const int code = types->GetStepItem(target->type, target->pose);
  if (types->GetItemCategory(code) != typedb::kBrut) return;
  CGameObject* store = FindNearestStore(unit->x, unit->y, unit->clan, code + typedb::kItemIdBase, 1, nullptr);
  GiveGroupOrder(kCarryOrder, unit, target, store, code, 0, 1, 0x8000);
}
