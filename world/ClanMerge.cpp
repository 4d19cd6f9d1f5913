// One clan taken into another (a clan that submits, loses its last fighter
// or is given away by a scenario): members, stock and statistics pass to
// the receiver, and the donor is left empty.
#include <vector>

#include "ai/AiStream.h"
#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kLastMergedClan = 16;

std::vector<CGameObject*> Objects(const CClanList& list) {
  std::vector<CGameObject*> out;
  for (ClanListNode* n = list.Head(); n; n = n->next)
    if (n->object) out.push_back(n->object);
  return out;
}
}  // namespace

void CGameMap::MergeClanInto(int r, int d, int countJoin) {
  if (r == d || r < 0 || d < 0 || r > kLastMergedClan || d > kLastMergedClan) return;
  CClan* receiver = GetClan(r);
  CClan* donor = GetClan(d);
  if (!receiver || !donor) return;
  const CTypeTable* types = TypeTable_Instance();
  DeleteClanController(d);

  // The kind lists first, in list order: peers hand members over alike.
  for (const CClanList* list : {&donor->creatures, &donor->buildings, &donor->boats}) {
    for (CGameObject* o : Objects(*list)) {
      o->clan = static_cast<uint8_t>(r);
      const bool active = o->life > 0 && !(o->stateFlags & kObjDying);
      if (!active) continue;
      if (o->type <= 59 && IsAttackPose(o)) SetObjectPose(o, GetObjectDirection(o) + 1);
      if (!(o->stateFlags & kObjWater) && !o->mailbox) o->mailbox = std::make_unique<CAgentNode>(o);
      // Every creature handed over counts in the receiver, with or without a
      // mailbox of its own: its counts set the receiver's limits.
      if (o->type > 59 || !types) continue;
      if (types->GetCreatureKind(o->type) >= 2) {
        if (receiver->Animals() < receiver->AnimalCapacity()) ++receiver->Animals();
      } else {
        ++receiver->People();
      }
    }
  }
  for (CGameObject* o : Objects(donor->allMembers)) {
    o->clan = static_cast<uint8_t>(r);
    AddObjectToClan(o, nullptr, r);
    if (!CanMoveInPose(o->type, o->pose) || !o->mailbox) continue;
    if (o->mailbox->Agent()) {
      o->mailbox->PostMessage(std::make_unique<CMsgType25>(nullptr));
      ResetBehaviour(o);
    }
    StopMoving(o);
    ClearOrders(o);
    if (o->linked) DetachLinkedObject(o);
  }
  for (CClanList* list : {&donor->allMembers, &donor->creatures, &donor->buildings, &donor->boats}) list->FreeNodes();
  // The donor's housing went with its buildings.
  CountHousing(d, true);

  if (countJoin) ++receiver->byte4;
  for (size_t b = 0; b < receiver->upgrades.size(); ++b)
    receiver->upgrades[b] = static_cast<uint8_t>(receiver->upgrades[b] + donor->upgrades[b]);
  receiver->gold += donor->gold;
  if (!receiver->home) {
    receiver->home = donor->home;
    receiver->nextHome = donor->nextHome;
  }
  if (!receiver->special) receiver->special = donor->special;

  if (types && receiver->resourceTotals && donor->resourceTotals) {
    for (int slot = 0; slot < 16; ++slot) {
      const int item = types->GetResourceItem(slot);
      if (item < 0 || item == 0xFFFF) continue;
      int32_t& total = (*receiver->resourceTotals)[static_cast<size_t>(slot)];
      total += (*donor->resourceTotals)[static_cast<size_t>(slot)];
      ApplyClanUpgrade(r, item);
      Scenario_NotifyEvent(*this, -1, 2, r, 26 + slot, total);
      MarkChange(r, 26 + slot);
    }
  }
  RecountPlayerBuildings(r);
  Scenario_NotifyEvent(*this, r, 7, d, 0, receiver->byte4);

  if (r < kChangeRows) changeGrid_[static_cast<size_t>(r * kChangeCells)] = 0;
  MarkChange(r, 19);
  MarkChange(d, 47);
  donor->home = donor->nextHome = donor->special = nullptr;
  // The donor keeps nothing it handed over: no gold, totals, counts, renown
  // or kills are counted twice.
  donor->gold = 0;
  if (donor->resourceTotals) donor->resourceTotals->fill(0);
  donor->People() = donor->Animals() = 0;
  donor->renown = 0;
  if (donor->relations)
    for (int j = 0; j < donor->relations->Count(); ++j) donor->relations->At(j)->word = 0;
  for (int s = 20; s <= 40; ++s) Scenario_NotifyEvent(*this, -1, 2, d, s, 0);
  for (int s = 2; s <= 6; ++s) Scenario_NotifyEvent(*this, -1, 2, d, s, 0);
  Scenario_NotifyEvent(*this, d, 4, d, 7, 0);
  Scenario_NotifyEvent(*this, d, 9, d, 0, 0);
  MarkChange(r, 22);
  MarkChange(r, 24);
  Scenario_NotifyEvent(*this, -1, 2, r, 24, receiver->People());
  Scenario_NotifyEvent(*this, -1, 2, r, 22, receiver->Animals());
  AiStream_FreeAll();
}
