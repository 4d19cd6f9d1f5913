// The right click: the most natural order for what lies under the mouse, the
// move to a point, and letting go of what an object holds.
#include <vector>

#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kRoutingPlayer = 0x8000;

bool IsCreature(const CGameObject* o) { return o->type >= 0 && o->type <= 59; }
bool IsBoat(const CGameObject* o) { return o->type >= 60 && o->type <= 71; }
bool IsBuilding(const CGameObject* o) { return o->type >= 106 && o->type <= 314; }
bool IsResource(const CGameObject* o) { return o->type >= 320 && o->type <= 530; }
// Both the hover and the click refuse an object with this bit set, and so does the move to a
// point.
bool IsHeld(const CGameObject* o) { return (o->stateFlags & kObjNoIdle) != 0; }
bool HasAgent(const CGameObject* o) { return o->mailbox && o->mailbox->Agent(); }
bool IsFightPose(int pose) {
  return (pose >= 41 && pose <= 56) || (pose >= 81 && pose <= 88) || (pose >= 137 && pose <= 152);
}

// What the right click of O on T amounts to, tested in the order the click
// gives them.
enum class Click { None, Hunt, Attack, Gather, Board, BoardReverse, Bring, Repair, Work, Used };

struct ClickTest {
  Click kind = Click::None;
  int relation = 0;
};

// Shared by the hover and the click: the click tests relations where the
// hover does not (boarding), and asks the unit limit with a message.
ClickTest ClassifyClick(CGameMap& w, const CTypeTable& types, CGameObject* o, CGameObject* t, bool click) {
  ClickTest r;
  r.relation = w.GetObjectRelation(o, t);
  // The mover must be in a pose that can move. The target must be too, unless it is a building,
  // which passes in whatever pose it stands.
  if (w.CanMoveInPose(o->type, o->pose) && (w.CanMoveInPose(t->type, t->pose) || IsBuilding(t))) {
    // Tested before the relation, so a creature of kind above 2 that yields a resource is hunted
    // even when its relation would also allow an attack. When order 29 is not allowed, it falls
    // through to the attack test.
    if (types.GetCreatureKind(t->type) > 2 && types.GetCreatureResourceType(t->type) && w.IsOrderAllowed(29, o))
      return r.kind = Click::Hunt, r;
    if ((r.relation == 2 || r.relation == 3) && w.IsOrderAllowed(5, o)) return r.kind = Click::Attack, r;
  }
  if (IsCreature(o) && IsResource(t) && w.IsCellInZone(o->x, o->y, t->zone) && types.GetStepOrder(t->type, t->pose) &&
      w.CanInteractByType(o->type, t) && !types.StepHasTimer(t->type, t->pose))
    return r.kind = Click::Gather, r;
  // The hover passes this without looking at the relation, so it can answer 28 where the click,
  // which demands relation 1, goes on to the later tests.
  const bool allied = !click || r.relation == 1;
  if (IsCreature(o) && w.CanMoveInPose(t->type, t->pose) && t->GetStoreBlock() && allied)
    return r.kind = Click::Board, r;
  // The mirror of the test above: here O has the store block and the creature T is the one to go
  // in.
  if (IsCreature(t) && w.CanMoveInPose(o->type, o->pose) && o->GetStoreBlock() && allied)
    return r.kind = Click::BoardReverse, r;
  // From here on O is a creature and T a building; other pairs stay None.
  if (!IsCreature(o) || !IsBuilding(t)) return r;
  // The stock is asked for by item id, the shown gear plus 782: gear 5 is looked up as 787.
  if (types.GetItemCategory(o->shownGear) == 7 && types.IsStockItem(t->type, 782 + o->shownGear))
    return r.kind = Click::Bring, r;
  const bool produces = types.StepProduces(t->type, t->pose) != 0;
  if (!produces) {
    // A condition value of 255 leaves nothing to repair, so the click stays None.
    r.kind = CGameMap::GetConditionValue(t) == 255 ? Click::None : Click::Repair;
    return r;
  }
  // The unit limit is asked last, so a click raises its message only when the building could
  // otherwise take this worker.
  if (w.CanTakeWorker(t, o) && !w.IsPlayerAtUnitLimit(t, click ? 1 : 0)) return r.kind = Click::Work, r;
  r.kind = Click::Used;
  return r;
}

// The order set for the whole type wins; the order of the current step is the fallback when that
// is 0. GiveDefaultOrder branches on the code returned here.
int RepairOrderOf(const CTypeTable& types, const CGameObject* t) {
  const int h = types.GetGlobalOrder(t->type);
  return h ? h : types.GetStepOrder(t->type, t->pose);
}
}  // namespace

// The hover's answer, an order code or 0. It need not be the code the click issues: Hunt shows 29
// but gives 38 or 49, and Gather shows 9 but gives 18 or 58. None and Used both show 0.
int CGameMap::GetDefaultAction(CGameObject* o, CGameObject* t) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !t || !types || IsHeld(o) || !IsVisibleToClan(t, o->clan)) return 0;
  switch (ClassifyClick(*this, *types, o, t, false).kind) {
    case Click::Hunt:
      return 29;
    case Click::Attack:
      return 5;
    case Click::Gather:
      return 9;
    case Click::Board:
    case Click::BoardReverse:
      return 28;
    case Click::Bring:
      return 12;
    case Click::Repair:
      return RepairOrderOf(*types, t);
    case Click::Work:
      return 19;
    default:
      return 0;
  }
}

// The first member with an answer speaks for the whole selection; later ones are not asked.
int CGameMap::CanSelectionActOn(CObjectList* selection, CGameObject* target) {
  for (ObjectListNode* n = selection ? selection->head : nullptr; n; n = n->next)
    if (const int action = GetDefaultAction(n->object, target)) return action;
  return 0;
}

// Returns 1 when the click is used up, whether or not an order came of it, and 0 when it is
// refused or means nothing. The click is classified anew, with its stricter tests, rather than
// taken from the hover.
int CGameMap::GiveDefaultOrder(CGameObject* o, CGameObject* t, int mode) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !t || !types || IsHeld(o) || !IsVisibleToClan(t, o->clan)) return 0;
  const bool net = IsNetworkGame();
  const Click kind = ClassifyClick(*this, *types, o, t, true).kind;
  // A network player's machine changes nothing of its own: the composite
  // code does every step on every machine.
  auto letGo = [&] {
    if (!net) DetachLinkedObject(o);
  };
  switch (kind) {
    // Hunt and Attack return without calling letGo, so the link O already has is not cut here.
    case Click::Hunt:
      if (net)
        GiveGroupOrder(49, o, t, nullptr, 0xFFFF, 0, mode, kRoutingPlayer);
      else
        GiveGroupFirstB(38, o, t, nullptr, 0xFFFF, 0, mode, kRoutingPlayer);
      return 1;
    case Click::Attack:
      if (net) {
        GiveOrder(57, o, t, -1, -1, mode, kRoutingPlayer);
      } else {
        GiveOrder(5, o, t, -1, -1, mode, kRoutingPlayer);
        if (IsOrderAllowed(21, o)) ParkQueue(o);
      }
      return 1;
    case Click::Gather:
    case Click::Board:
      letGo();
      if (net) {
        GiveOrder(kind == Click::Gather ? 58 : 59, o, t, -1, -1, mode, kRoutingPlayer);
      } else {
        DropPending(o);
        GiveGroupFirst(kind == Click::Gather ? 18 : 28, o, t, -1, -1, mode, kRoutingPlayer);
      }
      return 1;
    case Click::BoardReverse:
      letGo();
      if (net) {
        // The roles are swapped: the creature T receives the order and O is its target, although
        // it is O whose link and pending orders were dropped.
        GiveOrder(59, t, o, -1, -1, mode, kRoutingPlayer);
      } else {
        DropPending(o);
        GiveGroupFirst(28, t, o, -1, -1, mode, kRoutingPlayer);
      }
      return 1;
    case Click::None:
      // A creature clicked on a building with nothing to repair still lets go of its link, yet the
      // 0 tells the caller that no order was given.
      if (!IsCreature(o) || !IsBuilding(t)) return 0;
      letGo();
      return 0;
    default:
      break;
  }
  // Bring, Repair, Work and Used arrive here, so even a click that gives no order cuts the link in
  // single player.
  letGo();
  if (kind == Click::Bring) {
    if (net) {
      // The load is the gear O already shows, so no source is passed, only T as the destination.
      GiveGroupOrder(50, o, nullptr, t, o->shownGear, 1, mode, kRoutingPlayer);
    } else {
      DropPending(o);
      GiveGroupFirstB(12, o, nullptr, t, o->shownGear, 1, mode, kRoutingPlayer);
    }
    return 1;
  }
  if (kind == Click::Repair) {
    const int h = RepairOrderOf(*types, t);
    if (net) {
      // At most one of these applies, since each tests a different value of h: 3 is sent as 64, 9
      // as 51, and 12 or 13 as the same group order as Bring.
      if (h == 3) GiveOrder(64, o, t, -1, -1, mode, kRoutingPlayer);
      if (h == 9) GiveOrder(51, o, t, -1, -1, mode, kRoutingPlayer);
      if (h == 12 || h == 13) GiveGroupOrder(50, o, nullptr, t, o->shownGear, 1, mode, kRoutingPlayer);
    } else if (h == 12 || h == 13) {
      GiveGroupFirstB(12, o, nullptr, t, o->shownGear, 1, mode, kRoutingPlayer);
    } else {
      DropPending(o);
      GiveGroupFirst(h, o, t, -1, -1, mode, kRoutingPlayer);
    }
    return 1;
  }
  if (kind == Click::Work) {
    if (net) {
      GiveOrder(60, o, t, -1, -1, mode, kRoutingPlayer);
    } else {
      DropPending(o);
      GiveGroupFirst(19, o, t, -1, -1, mode, kRoutingPlayer);
    }
  }
  return 1;  // a producing building uses the click up
}

// The members are copied first, so the loop does not depend on the selection's nodes while orders
// are given. Each member gets its own default order, and the selection speaks once at the end.
int CGameMap::OrderSelectionOnObject(CObjectList* selection, CGameObject* target, int mode) {
  int any = 0;
  std::vector<CGameObject*> members;
  for (ObjectListNode* n = selection ? selection->head : nullptr; n; n = n->next) members.push_back(n->object);
  for (CGameObject* o : members)
    if (GiveDefaultOrder(o, target, mode)) any = 1;
  if (any) SpeakLastOrder(selection);
  return any;
}

int CGameMap::MoveToPoint(CGameObject* o, int x, int y, int mode) {
  if (!o || IsHeld(o) || !CanMoveInPose(o->type, o->pose)) return 0;
  if (IsNetworkGame()) return GiveOrder(62, o, o, x, y, mode, kRoutingPlayer);
  // Must come before the detach, which can clear the link tested here. ActOnTarget reads the same
  // bit and stops fighting once the current pose is finished.
  if (o->linked) o->motionByte |= 0x40;
  DetachLinkedObject(o);
  if (IsBoat(o)) {
    // The aim is passed by address, so the order below uses whatever point comes back.
    AimBoatAt(o, &x, &y);
    mode = 0;  // a boat's move always replaces its queue
  }
  DropPending(o);
  return GiveOrder(1, o, o, x, y, mode, kRoutingPlayer);
}

int CGameMap::OrderSelectionAtPoint(CObjectList* selection, int x, int y, int mode) {
  std::vector<CGameObject*> members;
  for (ObjectListNode* n = selection ? selection->head : nullptr; n; n = n->next) members.push_back(n->object);
  // The last member whose move was accepted also casts the marker; with none accepted there is
  // neither speech nor marker.
  CGameObject* last = nullptr;
  for (CGameObject* o : members)
    if (MoveToPoint(o, x, y, mode)) last = o;
  if (!last) return 0;
  SpeakLastOrder(selection);
  // The marker is a world object: a network player's click would make it on
  // the sending machine alone.
  if (!IsNetworkGame()) CastSpell(750, last, nullptr, 0, 0, x, y);
  return 1;
}

// Cuts the link from O's side and, where the other object has a mailbox but no agent, from that
// side too. A boat's passengers are detached even when the boat itself has no link.
void CGameMap::DetachLinkedObject(CGameObject* o) {
  if (!o) return;
  if (IsBoat(o)) DetachPassengers(o);
  if (!o->linked) return;
  // Clears bits 0x01 and 0x20, the approach marks that ApproachTarget works with. This happens
  // even when an agent then keeps the link.
  if (IsCreature(o)) o->motionByte &= static_cast<uint8_t>(~0x21);
  if (HasAgent(o)) return;  // the agent keeps the link
  CGameObject* l = o->linked;
  if (l->mailbox && !l->mailbox->Agent()) {
    // The other side is undone only if the link is mutual.
    if (l->linked == o) {
      if (IsBoat(l))
        DetachPassengers(l);
      else if (IsFightPose(l->pose) && o->life)
        SetObjectPose(o, GetPoseDirection(o->pose) + 1);
      l->linked = nullptr;
    }
    // A link back to O is already null here, so M is a third object. That link is cut when M
    // shares O's container or is that container.
    if (IsCreature(l) && l->linked) {
      const CGameObject* m = l->linked;
      if (o->container == m->container || o->container == m) l->linked = nullptr;
    }
  }
  o->linked = nullptr;
}
