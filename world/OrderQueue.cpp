// The order queue of an object and the two ways orders enter it.
#include "world/GameMap.h"

namespace {
constexpr int kRoutingHere = 0x8002;

bool IsComposite(int code) { return code >= 49 && code <= 74; }

// A spell holds the object: it takes no orders.
bool IsHeld(const CGameObject* object) { return (object->stateFlags & kObjNoIdle) != 0; }

// Leaves the links to LinkOrder. Coordinates are cut to 16 bits, and -1 survives that.
COrderNode* MakeNode(int code, int mode, int x, int y, CGameObject* target) {
  auto* node = new COrderNode;
  node->code = static_cast<uint8_t>(code);
  // The mode sits in the upper four bits: mode 2 becomes 0x20.
  node->flags = static_cast<uint8_t>((mode & 0xF) << 4);
  node->x = static_cast<int16_t>(x);
  node->y = static_cast<int16_t>(y);
  node->target = target;
  node->item = 0xFFFF;
  node->stepBits = 0;
  return node;
}
}  // namespace

// Returns 0 when the order is refused. Otherwise it is sent to the session, expanded if composite,
// or queued here.
int CGameMap::GiveOrder(int code, CGameObject* object, CGameObject* target, int x, int y, int mode, int routing) {
  if (code == 0 || !object || IsHeld(object)) return 0;
  // A player's order in a network game is queued when it comes back in its
  // frame's batch, on every machine alike; front orders are the rules' own.
  if (session_ && routing != kRoutingHere && mode != 1) {
    // In a session, only a clan played on this machine may send orders from it.
    if (!IsPlayedHere(object->clan)) return 0;
    return session_->SendOrder(code, object, target, nullptr, x, y, 0xFFFF, 0, mode, -1, -1, 0xFFFF);
  }
  if (IsComposite(code)) {
    ExpandCompositeOrder(code, object, target, nullptr, x, y, 0xFFFF, 0, mode, routing);
    return 1;
  }
  // The old orders must go through PopOrder before linking, since LinkOrder would merely delete
  // them.
  if (mode == 0) ClearOrders(object);
  object->orders = LinkOrder(object->orders, MakeNode(code, mode, x, y, target), mode);
  return 1;
}

// Takes only codes that IsGroupCode accepts; source and destination are kept in group data instead
// of the node's target.
int CGameMap::GiveGroupOrder(int code, CGameObject* object, CGameObject* source, CGameObject* destination, int item,
                             int amount, int mode, int routing) {
  if (!object || code == 0 || IsHeld(object) || !IsGroupCode(code)) return 0;
  if (session_ && routing != kRoutingHere && mode != 1) {
    if (!IsPlayedHere(object->clan)) return 0;
    // Source and destination travel as target and second, the order in which ExecuteNetOrder hands
    // them back.
    return session_->SendOrder(code, object, source, destination, -1, -1, item, amount, mode, -1, -1, 0xFFFF);
  }
  // Only 49 to 56 are expanded here, a narrower range than GiveOrder's 49 to 74.
  if (code >= 49 && code <= 56) {
    ExpandCompositeOrder(code, object, source, destination, -1, -1, item, amount, mode, routing);
    return 1;
  }
  if (mode == 0) ClearOrders(object);
  COrderNode* node = MakeNode(code, mode, -1, -1, nullptr);
  node->group = new CGroupOrderData;
  node->group->source = source;
  node->group->destination = destination;
  node->group->item = static_cast<uint16_t>(item);
  // Eight bits hold the amount, so 255 is the largest that is kept unchanged.
  node->group->amount = static_cast<uint8_t>(amount);
  object->orders = LinkOrder(object->orders, node, mode);
  return 1;
}

// Returns the head of the resulting queue, which the caller must store because a front or
// replacing order changes it.
COrderNode* CGameMap::LinkOrder(COrderNode* head, COrderNode* node, int mode) {
  if (!node) return head;
  node->previous = node->next = nullptr;
  if (head && mode == 0) {
    // The givers have undone each order through PopOrder already.
    while (head->previous) head = head->previous;
    while (head) {
      COrderNode* next = head->next;
      delete head;
      head = next;
    }
  }
  // Also reached after mode 0 has emptied the queue, so the node then stands alone.
  if (!head) return node;
  if (mode == 1) {
    while (head->previous) head = head->previous;
    node->next = head;
    head->previous = node;
    return node;
  }
  // Back (mode 2, and any mode the givers do not name).
  COrderNode* last = head;
  while (last->next) last = last->next;
  last->next = node;
  node->previous = last;
  return head;
}

// Ends only because PopOrder moves the object's head on each time.
void CGameMap::ClearOrders(CGameObject* object) {
  if (!object) return;
  while (object->orders) PopOrder(object);
}

// Returns 1 even for a null object, whose head is given as null.
int CGameMap::GetOrderQueue(CGameObject* object, COrderNode** head) {
  if (head) *head = object ? object->orders : nullptr;
  return 1;
}

// Swaps the pointer only: the previous queue is neither undone nor freed here.
void CGameMap::SetOrderQueue(CGameObject* object, COrderNode* head) {
  if (object) object->orders = head;
}

// Both results may be the same node, and each is null if nothing matches. Either output pointer
// may be null.
void CGameMap::FindLastOrders(const CGameObject* object, COrderNode** last, COrderNode** lastGroup) {
  COrderNode* l = nullptr;
  COrderNode* g = nullptr;
  for (COrderNode* n = object ? object->orders : nullptr; n; n = n->next) {
    l = n;
    if (IsGroupCode(n->code)) g = n;
  }
  if (last) *last = l;
  if (lastGroup) *lastGroup = g;
}

void CGameMap::FindLastOrder(const CGameObject* object, COrderNode** last) { FindLastOrders(object, last, nullptr); }
