// Which gear a creature holds and shows, and the gear modes a player sets
// for a whole group.
#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/GearItems.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type <= 59; }
constexpr int kRoutingHere = 0x8002;

bool InFightPose(int pose) {
  return (pose >= 33 && pose <= 56) || (pose >= 81 && pose <= 88) || (pose >= 137 && pose <= 152);
}

// The item of gear slot 1, 2, 4 or 5; 0 for the others.
int SlotItem(const CGameObject* c, int slot) {
  int melee = 0, throwing = 0, magic = 0, antiMagic = 0;
  GetGearItems(c, &melee, &throwing, &magic, &antiMagic);
  switch (slot) {
    case 1:
      return melee;
    case 2:
      return throwing;
    case 4:
      return magic;
    case 5:
      return antiMagic;
    default:
      return 0;
  }
}
}  // namespace

int CGameMap::GetGearSlot(const CGameObject* o) const {
  return o && IsCreature(o->type) && o->carriedItem > 0 ? o->carriedItem : 0;
}

int CGameMap::GetHeldGearKind(const CGameObject* o, int useShown) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types || !IsCreature(o->type)) return 0;
  const int item = useShown || o->carriedItem <= 0 ? o->shownGear : o->carriedItem;
  if (item <= 0) return 0;
  const int category = types->GetItemCategory(item);
  if (category == typedb::kArmeNormal || category == typedb::kArmeEscrime) return 1;
  return category == typedb::kArmeJet ? 2 : 0;
}

int CGameMap::GetGearSlotState(const CGameObject* c, int slot) const {
  if (!c || !IsCreature(c->type) || (slot != 1 && slot != 2 && slot != 4 && slot != 5)) return 0;
  const int item = SlotItem(c, slot);
  if (item <= 0) return 0;
  return item == c->carriedItem ? 2 : 1;
}

void CGameMap::SelectGearSlot(CGameObject* c, int slot, int flag, int routing) {
  if (!c || !IsCreature(c->type)) return;
  if (session_ && routing != kRoutingHere && slot >= 0 && slot <= 2) {
    // Applied on every machine when the frame's batch comes back.
    if (IsPlayedHere(c->clan))
      // The flag travels in TAG, where the batch's decoder reads it.
      session_->SendOrder(41, c, nullptr, nullptr, slot, slot == 1 ? 0 : -1, 0xFFFF, 0, flag ? 1 : 0, -1, -1, 0xFFFF);
    return;
  }
  const int stand = 1 + GetPoseDirection(c->pose);
  switch (slot) {
    case 0:
      SetShownGear(c, 0);
      DetachLinkedObject(c);
      c->carriedItem = 0;
      if (InFightPose(c->pose)) SetObjectPose(c, stand);
      if (!flag && c->mailbox && c->mailbox->Agent()) ResetBehaviour(c);
      return;
    case 1:
    case 2: {
      const int item = SlotItem(c, slot);
      if (slot == 2 && !item) return;
      if (c->pose >= 33 && c->pose <= 40) {
        SetObjectPose(c, stand);
        SetShownGear(c, item);
      } else if (InFightPose(c->pose)) {
        // A strike under way keeps its picture; the new gear shows with the
        // next pose.
        SetObjectPose(c, stand);
      } else {
        SetShownGear(c, item);
      }
      c->carriedItem = static_cast<int16_t>(item);
      return;
    }
    case 4:
    case 5: {
      const int item = SlotItem(c, slot);
      if (item) c->carriedItem = static_cast<int16_t>(item);
      SetShownGear(c, c->carriedItem > 0 ? c->carriedItem : 0);
      return;
    }
    default:
      return;
  }
}

int CGameMap::SetGearMode(int mode, CGameObject* o, int keep, int routing) {
  if (!o) return 0;
  if (session_ && routing != kRoutingHere) {
    // The batch carries it out with keep = 1 on every machine.
    if (!IsPlayedHere(o->clan)) return 0;
    return session_->SendOrder(72 + mode, o, nullptr, nullptr, -1, -1, 0xFFFF, 0, 0, -1, -1, 0xFFFF);
  }
  CAgentNode* mailbox = o->mailbox.get();
  if (mailbox && mailbox->Agent()) {
    CAgent* group = mailbox->Group();
    if (mode != 0) {
      if (group) group->SetState(mode == 2 ? 2 : 1);
      return 0;
    }
    // Members in insertion order: the group agent's own list.
    const std::vector<CGameObject*> members = mailbox->GetAgentGroup();
    for (CGameObject* m : members) {
      ResetBehaviour(m);
      SelectGearSlot(m, 0, !keep, routing);
      SetObjectPose(m, 1 + GetPoseDirection(m->pose));
    }
    return 0;
  }
  if (mailbox && mode != 0) {
    const int last = GetCurrentOrderCode(o);
    if (last != 38 && last != 29 && IsOrderAllowed(21, o)) {
      AttachUnitAgent(o);
      if (CAgent* group = mailbox->Group()) group->SetState(mode == 2 ? 2 : 1);
      return 0;
    }
  }
  SelectGearSlot(o, mode, !keep, routing);
  return 0;
}

void CGameMap::SetGearModeForList(int mode, const CObjectList* list, int keep, int routing) {
  // Collected first: a mode may change the selection.
  std::vector<CGameObject*> objects;
  for (const ObjectListNode* n = list ? list->head : nullptr; n; n = n->next)
    if (n->object) objects.push_back(n->object);
  for (CGameObject* o : objects) SetGearMode(mode, o, keep, routing);
}
