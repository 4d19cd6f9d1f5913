// Composite orders: one code that stands for several steps, so that in a
// network game every machine carries out all of them in the same frame.
#include "behaviour/AgentNode.h"
#include "world/GameMap.h"

namespace {
bool IsBoat(const CGameObject* o) { return o->type >= 60 && o->type <= 71; }
// An object without a mailbox does not count as bare, so GiveAgentIfMissing leaves it alone.
bool HasBareMailbox(const CGameObject* o) { return o->mailbox && !o->mailbox->Agent(); }
}  // namespace

// Frees only the parked queue; the orders under way stay.
void CGameMap::DropPending(CGameObject* object) { FreeOrderQueue(object->pendingOrders); }

void CGameMap::ParkQueue(CGameObject* object) {
  // A queue parked over an older one replaces it whole.
  FreeOrderQueue(object->pendingOrders);
  // The queue changes hands without a copy. Clearing orders leaves it one owner, otherwise both
  // fields would lead to the same queue and it could be freed twice.
  object->pendingOrders = object->orders;
  object->orders = nullptr;
}

// With nothing parked the current orders stay. Otherwise they are cleared first, since the parked
// queue takes their place.
void CGameMap::TakePendingQueue(CGameObject* object) {
  if (!object->pendingOrders) return;
  ClearOrders(object);
  object->orders = object->pendingOrders;
  object->pendingOrders = nullptr;
}

// The single order is given only when the group order returns 0, so an object does not receive
// both.
int CGameMap::GiveGroupFirst(int code, CGameObject* object, CGameObject* target, int x, int y, int mode, int routing) {
  if (GiveGroupOrderA(code, object, target, x, y, mode)) return 1;
  return GiveOrder(code, object, target, x, y, mode, routing);
}

// Same rule for orders with a source and a destination, falling back on GiveGroupOrder.
int CGameMap::GiveGroupFirstB(int code, CGameObject* object, CGameObject* source, CGameObject* destination, int item,
                              int amount, int mode, int routing) {
  if (GiveGroupOrderB(code, object, source, destination, item, amount, mode)) return 1;
  return GiveGroupOrder(code, object, source, destination, item, amount, mode, routing);
}

void CGameMap::GiveAgentIfMissing(CGameObject* object) {
  if (object && HasBareMailbox(object)) AttachUnitAgent(object);
}

// Without a leader that has a mailbox, the object merely gets its own agent. ExpandCompositeOrder
// has already turned away a null object, which this method relies on.
void CGameMap::JoinFormation(CGameObject* object, CGameObject* leader) {
  if (!leader || !leader->mailbox) {
    GiveAgentIfMissing(object);
    return;
  }
  // Comes before the test for object == leader, so a leader told to join itself still gets its
  // agent.
  GiveAgentIfMissing(leader);
  if (!object->mailbox || object == leader) return;
  // A newcomer gets its own unit and group agents first; either way its
  // group then goes over to the leader's.
  GiveAgentIfMissing(object);
  MergeGroupInto(object, leader);
}

// Splits the aim in two: the boat's destination fields keep the free cell, while x and y come back
// as the water point for the move order.
void CGameMap::AimBoatAt(CGameObject* boat, int* x, int* y) {
  int px = 0, py = 0;
  if (SeamFindFreeCellAround(*x, *y, boat->x, boat->y, &px, &py)) {
    // The low 12 bits hold the cell and the top four are kept: 0x3005 with px = 200 becomes
    // 0x30C8.
    boat->boatDestX = static_cast<uint16_t>((boat->boatDestX & 0xF000) | (px & 0x0FFF));
    boat->boatDestY = static_cast<uint16_t>((boat->boatDestY & 0xF000) | (py & 0x0FFF));
    // Must follow the two stores above, because it works on px and py in place and the free cell
    // would be lost.
    NearestWaterPoint(&px, &py, boat->x, boat->y);
    *x = px;
    *y = py;
  } else {
    // No free cell: both fields take the highest 12-bit value, their top bits are cleared, and x
    // and y stay as given.
    boat->boatDestX = boat->boatDestY = 4095;
  }
}

void CGameMap::LandBoat(CGameObject* boat) {
  OccupyFootprint(boat, 0);      // water not allowed
  RestorePreviousPose(boat, 1);  // kept off the grid
}

// The parked queue is taken back first, so that case 71 adds its order to it and can then park the
// whole again.
void CGameMap::PrepareCast(CGameObject* caster) {
  TakePendingQueue(caster);
  DetachLinkedObject(caster);
  RecentreGroup(caster);
  ClearPath(caster);
}

// Returns 1 for every code once the object exists, even when a step refuses its order, so the
// result does not tell whether anything was done.
int CGameMap::ExpandCompositeOrder(int code, CGameObject* o, CGameObject* target, CGameObject* second, int x, int y,
                                   int item, int amount, int mode, int routing) {
  if (!o) return 0;
  switch (code) {
    case 49:
      GiveGroupFirstB(38, o, target, second, item, amount, mode, routing);
      break;
    case 50:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56: {
      // Indexed by code - 50: 50 gives 12 and 56 gives 29. The 0 at index 1 only fills the place
      // of 51, which has its own case.
      static constexpr int kGroupCode[] = {12, 0, 20, 13, 14, 31, 29};
      DropPending(o);
      GiveGroupFirstB(kGroupCode[code - 50], o, target, second, item, amount, mode, routing);
      break;
    }
    case 51:
    case 60:
    case 70:
      DropPending(o);
      GiveGroupFirst(code == 51 ? 18 : code == 60 ? 19 : 32, o, target, -1, -1, mode, routing);
      break;
    case 57:
      GiveOrder(5, o, target, -1, -1, mode, routing);
      // Parking comes last, so it moves the queue as GiveOrder left it.
      if (IsOrderAllowed(21, o)) ParkQueue(o);
      break;
    case 58:
    case 59:
      // Code 58 ends in the same group order 18 as code 51, but cuts the link first.
      DetachLinkedObject(o);
      DropPending(o);
      GiveGroupFirst(code == 58 ? 18 : 28, o, target, -1, -1, mode, routing);
      break;
    case 61:
      LandBoat(o);
      QueuePanelRefresh(o);
      break;
    case 62:
      if (o->linked) {
        // Set only when there is a link to cut, and before it is cut.
        o->motionByte |= 0x40;
        DetachLinkedObject(o);
      }
      if (IsBoat(o)) {
        // A boat keeps its parked queue, unlike other objects. Its x and y may be rewritten here,
        // so the order below must come after.
        AimBoatAt(o, &x, &y);
      } else {
        DropPending(o);
      }
      GiveOrder(1, o, o, x, y, mode, routing);
      break;
    case 63:
      DropPending(o);
      GiveOrder(2, o, target, x, y, mode, routing);
      break;
    case 64:
    case 65:
    case 69:
      DropPending(o);
      GiveGroupFirst(code == 65 ? 33 : 3, o, target, x, y, mode, routing);
      break;
    case 66:
    case 67:
      JoinFormation(o, target);
      break;
    case 68:
      // Unlike 66 and 67 this attaches an agent without merging any groups.
      GiveAgentIfMissing(o);
      DropPending(o);
      GiveOrder(1, o, target, x, y, mode, routing);
      break;
    case 71:
      PrepareCast(o);
      GiveOrder(35, o, target, x, y, mode, routing);
      if (IsOrderAllowed(21, o)) ParkQueue(o);
      break;
    default:  // 72-74: the session runs the gear modes itself
      break;
  }
  return 1;
}
