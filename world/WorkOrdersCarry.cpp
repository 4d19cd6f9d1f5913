// Codes 12, 13, 14 and 31: carrying goods from a source to a destination,
// one at a time, and picking (13) and pillaging (14) on the way.
#include <algorithm>
#include <memory>

#include "ai/Scenario.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/WorkSave.h"

namespace {
constexpr int kNormalMode = 0, kReadyMode = 1;
constexpr int kPickGear = 45;
bool IsBuilding(int type) { return type >= 106 && type <= 314; }

template <class Message>
void PostToAgent(CGameObject* unit) {
  if (unit->mailbox && unit->mailbox->Agent()) unit->mailbox->PostMessage(std::make_unique<Message>());
}
// The field is read as signed, so the "no item" value 0xFFFF becomes -1 and fails the tests for an
// item above 0.
int Item(const CGroupOrderData& r) { return static_cast<int16_t>(r.item); }
}  // namespace

// Each pass first brings the record up to date (which item, whether the source still has any),
// then either acts on a target in reach or walks to the one the unit's hands call for: the source
// when empty, the destination when carrying. The order ends when that target is missing.
int CGameMap::StepCarry(CGameObject* unit, COrderNode* head) {
  const CTypeTable* types = TypeTable_Instance();
  CGroupOrderData* record = head->group;
  if (!record || !types) return kFallThrough;
  const int code = head->code;
  int table = code == 31 ? 0 : 1;
  unit->motionByte &= static_cast<uint8_t>(~kJobApproach);
  const bool inside = PoseKind(unit->pose) == 13;
  if (inside && unit->linked) {
    // Its host building: the worker slot is kept.
    ExitContainer(unit, unit->linked, 0, 1, 1);
    // With the link cleared, the next pass goes on with the carrying instead of leaving the
    // building again.
    unit->linked = nullptr;
    return 0;
  }
  // Evaluated anew at each use: the block below may change the item, and with it the answer.
  auto carries = [&] { return Item(*record) > 0 && unit->shownGear == Item(*record); };
  if (((!record->destination && carries()) || (!record->source && !carries())) && !inside) {
    PopOrder(unit);
    return 0;
  }
  WorkFileTimedPose(record->destination);
  WorkFileTimedPose(record->source);
  if (CGameObject* a = record->source) {
    const bool building = IsBuilding(a->type);
    const bool rawGear = IsRawMaterial(unit->shownGear);
    if (code == 14) {
      // A raw material already in hand becomes the item, which makes carries() true and turns the
      // unit towards the destination.
      if (rawGear) {
        record->item = static_cast<uint16_t>(unit->shownGear);
      } else if (building) {
        const int slot = WorkLastStockedSlot(a, &table);
        if (slot < 0) {
          record->source = nullptr;
        } else {
          record->item = static_cast<uint16_t>(types->GetResourceItem(slot));
          // Set again on each pass that picks a slot. One take lowers it to 1, so the amount
          // doesn't end the pillaging of a building; running out of stocked slots does.
          record->amount = 2;
        }
      } else if (GetConditionValue(a) != 255) {
        record->item = static_cast<uint16_t>(StepRawMaterial(a->type, a->pose));
      }
    } else if (!building) {
      if (GetConditionValue(a) == 255 || types->GetRemainingWork(a->type, GetConditionValue(a)) <= 0)
        record->source = nullptr;
    } else if (code == 12 || code == 13 || (code == 31 && rawGear)) {
      if (Item(*record) <= 0 || WorkStock(a, Item(*record), table) == 0) record->source = nullptr;
    } else {
      // Code 31 with other goods: the first slot of the source's table 0
      // that the destination stocks.
      record->source = nullptr;
      // The source was cleared just above and comes back only on a match, so a building without
      // suitable goods, or a missing destination, leaves it null.
      for (int slot = 0; slot < types->GetResourceCount() && record->destination; ++slot) {
        const int item = types->GetResourceItem(slot);
        if (item <= 0 || item == 0xFFFF || WorkStock(a, item, 0) == 0) continue;
        if (!types->IsStockItem(record->destination->type, typedb::kItemIdBase + item)) continue;
        record->item = static_cast<uint16_t>(item);
        record->amount = 2;
        record->source = a;
        break;
      }
    }
  }
  // Read only now, because the block above may have dropped the source.
  CGameObject* a = record->source;
  CGameObject* b = record->destination;
  if (a && !carries() && unit->path.empty() && IsInReach(unit, a, Item(*record), 8, 0))
    return CarryAtSource(unit, head, table);
  if (b && carries() && unit->path.empty() && IsInReach(unit, b, Item(*record), 8, 0))
    return CarryAtDestination(unit, head, table);
  if (a && !carries()) {
    // Bit 1 belongs to the way to the source, bit 2 to the way to the destination. If the walk
    // ends out of reach, one pass clears the bit and the next gives a new approach, provided the
    // unit is near the target's zone; otherwise the order ends.
    if (head->stepBits & 1) {
      if (unit->path.empty()) head->stepBits &= ~1;
    } else if (!IsNearTargetZone(unit, a)) {
      PopOrder(unit);
      return 0;
    } else {
      GiveApproach(unit, a);
      head->stepBits |= 1;
    }
  } else if (b && carries()) {
    if (head->stepBits & 2) {
      if (unit->path.empty()) head->stepBits &= ~2;
    } else if (!IsNearTargetZone(unit, b)) {
      PopOrder(unit);
      return 0;
    } else {
      GiveApproach(unit, b);
      head->stepBits |= 2;
    }
  }
  return kFallThrough;
}

int CGameMap::CarryAtSource(CGameObject* unit, COrderNode* head, int table) {
  const CTypeTable* types = TypeTable_Instance();
  CGroupOrderData* record = head->group;
  CGameObject* a = record->source;
  const int code = head->code;
  const int item = Item(*record);
  head->stepBits &= ~1;
  // Kept because the gear is overwritten below, while the last step for code 14 asks what was held
  // on arrival.
  const int gearBefore = unit->shownGear;
  const int action = CheckTypeAction(unit, item);
  if (!action) {
    PopOrder(unit);
    StepAsideFrom(unit, a);
    return 0;
  }
  if (code == 13) {
    // Picking takes several passes: the first puts the pick gear on and starts at frame 1. From
    // frame 11 on, the pick succeeds when the random value modulo 100 is 0 to 20, so 21 values in
    // 100 let it through.
    if (unit->shownGear != kPickGear) {
      if (FaceTargetForAction(unit, a, kPickGear, kReadyMode) < 0) return 2;
      SetShownGear(unit, kPickGear);
      StandObject(unit);
      unit->animFrame = 1;
      return 2;
    }
    // Peers see the same value: the shared state, not advanced.
    if (unit->animFrame < 11 || WorkRandom() % 100 > 20) return 2;
  } else if (FaceTargetForAction(unit, a, item, kNormalMode) < 0) {
    SetShownGear(unit, 0);
    return 1;
  }
  if (PoseKind(unit->pose) == 14) GoBackInside(unit, a);
  SetShownGear(unit, action);
  if (!IsBuilding(a->type)) {
    // The condition value counts the work done on the source. With a step work of 4 and a counter
    // of 3, this visit makes it 4, the source moves to its next pose and the record lets it go. A
    // counter of 255 is not raised.
    const int counter = GetConditionValue(a);
    if (counter != 255) SetConditionValue(a, counter + 1);
    if (!types->HasResourceManagement(a->type)) MarkCoarseCell(a->x, a->y, item, 1);
    const int work = types->GetStepWorkValue(a->type, a->pose, item);
    if (GetConditionValue(a) >= work) {
      SetConditionValue(a, work);
      StepPoseAnimation(a, 1);
      record->source = nullptr;
    }
    if (record->amount > 0) --record->amount;
    if (record->amount == 0) record->source = nullptr;
  } else {
    if (code == 14) {
      if (CClan* clan = GetClan(unit->clan)) {
        ++ClanPillage(*clan);
        Scenario_NotifyEvent(*this, unit->clan, 8, unit->clan, 24, ClanPillage(*clan));
      }
    }
    if (WorkStock(a, item, table) > 0) {
      WorkTakeStock(a, item, 1, table);
      if (record->amount > 0) --record->amount;
      QueuePanelRefresh(a);
    } else {
      // The gear was put on before the stock was looked at, so an empty stock takes it off again,
      // except for code 14.
      if (code != 14) SetShownGear(unit, 0);
      record->source = nullptr;
    }
  }
  if (record->amount == 0) record->source = nullptr;
  PostToAgent<CMsgType32>(unit);
  // Forgets the item so that the next pass sets it from the gear in hand or picks a stocked slot
  // afresh.
  if (code == 14 && !IsRawMaterial(gearBefore)) record->item = 0xFFFF;
  return 1;
}

int CGameMap::CarryAtDestination(CGameObject* unit, COrderNode* head, int table) {
  CGroupOrderData* record = head->group;
  CGameObject* b = record->destination;
  const int code = head->code;
  const int item = Item(*record);
  head->stepBits &= ~2;
  if (FaceTargetForAction(unit, b, item, kNormalMode) < 0) return 1;
  unit->stateFlags &= ~0x18;
  // Goods go into table 1 whatever table they came from: code 31 takes from the source's table 0
  // and delivers here into table 1.
  WorkAddStock(b, item, 1, 1);
  QueuePanelRefresh(b);
  SetShownGear(unit, 0);
  if (PoseKind(unit->pose) == 14) GoBackInside(unit, b);
  // For a single trip, the take lowered the amount from 1 to 0 and cleared the source. Clearing
  // the destination as well lets the next pass of StepCarry find nothing to do and pop the order.
  if (!record->source || record->amount == 0) record->destination = nullptr;
  PostToAgent<CMsgType31>(unit);
  // The source is checked ahead of the next trip, so the unit steps aside from an empty one
  // instead of waiting there.
  if (CGameObject* a = record->source) {
    if (IsBuilding(a->type)) {
      if (code == 14) {
        record->item = 0xFFFF;
      } else if (WorkStock(a, item, table) == 0) {
        StepAsideFrom(unit, a);
        record->source = nullptr;
      }
    } else if (GetConditionValue(a) == 255) {
      StepAsideFrom(unit, a);
      record->source = nullptr;
    }
  }
  return 1;
}
