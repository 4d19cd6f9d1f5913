// The attack orders of the order step: a unit with behaviour hands the
// attack to its agents; one without fights through its linked target.
#include <memory>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
constexpr int kRoutingHere = 0x8002;

// A type-22 attack on the target, to the top agent of the unit's tree.
bool PostAttack(CGameObject* o, CGameObject* target) {
  CAgent* agent = o->mailbox ? o->mailbox->Agent() : nullptr;
  CAgent* top = agent ? agent->GetRoot() : nullptr;
  if (!top || !top->Mailbox() || !target->mailbox) return false;
  top->Mailbox()->PostMessage(std::make_unique<CAttackMsg>(target->mailbox.get(), o->mailbox.get(), 1, 0.0f));
  return true;
}
}  // namespace

int CGameMap::StepAttack(CGameObject* o, COrderNode* head) {
  CGameObject* target = head->target;
  if (!target || !target->mailbox) {
    PopOrder(o);
    return 1;
  }
  if (o->mailbox && o->mailbox->Agent()) {
    head->code = 24;
    return StepAttackThroughAgents(o, head);
  }
  const CTypeTable* types = TypeTable_Instance();
  const int kind = types && o->type <= 59 ? types->GetCreatureKind(o->type) : 0;
  const bool boat = o->type >= 60 && o->type <= 71;
  if (o->mailbox && !boat && o->clan < 16 && kind < 2) {
    AttachUnitAgent(o);
    PostAttack(o, target);
    PopOrder(o);
    return 1;
  }
  // Without behaviour: the fight step acts on the linked target.
  if (o->linked != target) {
    o->linked = target;
    ClearPath(o);
    const int held = GetGearSlot(o);
    const int category = held > 0 && types ? types->GetItemCategory(held) : 0;
    if (held > 0 && (category == typedb::kUndefini || category >= typedb::kOutil))
      SelectGearSlot(o, 0, 0, kRoutingHere);
  }
  PopOrder(o);
  return 1;
}

int CGameMap::StepAttackThroughAgents(CGameObject* o, COrderNode* head) {
  // Given with a target; one without is dropped, as code 5 drops it.
  if (o->mailbox && o->mailbox->Agent() && head->target) PostAttack(o, head->target);
  PopOrder(o);
  return 1;
}
