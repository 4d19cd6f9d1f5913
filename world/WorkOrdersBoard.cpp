// Codes 28, 32 and 33: embarking on a boat (calling it to the shore first),
// going into a building's store, and subduing a weaker clan.
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kNormalMode = 0;
constexpr uint32_t kNoBoarding = 0x80;  // of the motion state
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsBoat(int type) { return type >= 60 && type <= 71; }
// The 12-bit boat destination fields read as signed.
int Signed12(uint16_t v) {
  // The mask drops the bits above the field first: 0x1005 reads as 5, and 0xFFF as 4095 - 4096 =
  // -1.
  const int x = v & 0xFFF;
  return x >= 0x800 ? x - 0x1000 : x;
}
}  // namespace

// Bit 1 of stepBits marks that this order has already given its approach. A path left over from an
// earlier order therefore doesn't count on the first pass; afterwards a new approach is given only
// once the path has run out.
void CGameMap::ApproachUnlessUnderWay(CGameObject* unit, COrderNode* head, CGameObject* target) {
  if (unit->path.empty() || !(head->stepBits & 1)) GiveApproach(unit, target);
  head->stepBits |= 1;
}

int CGameMap::StepEmbark(CGameObject* unit, COrderNode* head) {
  const CTypeTable* types = TypeTable_Instance();
  CGameObject* target = head->target;
  if (!target || !types || (unit->motionWord & kNoBoarding)) {
    PopOrder(unit);
    return 0;
  }
  const int kind = PoseKind(target->pose);
  const bool boat = IsBoat(target->type);
  const bool canTake = IsBuilding(target->type) || (boat && kind == 22);
  // A boat in pose kind 20 may be walked towards, but boarding waits until its kind is 22.
  const bool worthWalking = canTake || (boat && kind == 20);
  if (boat && !worthWalking && (head->stepBits & 2)) {
    // The call failed, or the boat is gone.
    if ((target->boatDestX & 0xFFF) == 0xFFF || (target->boatDestY & 0xFFF) == 0xFFF) {
      PopOrder(unit);
      return 0;
    }
  }
  int rowers = 2 * types->GetBoatRowers(target->type);
  int room = types->GetBoatPassengers(target->type);
  // Only an idle boat is called: one with a path, or with a destination x above 0, is left alone.
  if (boat && kind != 22 && kind != 20 && target->path.empty() && Signed12(target->boatDestX) <= 0) {
    int bx = -1, by = -1, lx = -1, ly = -1;
    // Bit 2 is set by a pass that got beyond this block, so a boat that needs a call after that
    // ends the order instead of being called again.
    if (!TraceLineBetween(target, unit, &bx, &by, &lx, &ly) || (head->stepBits & 2)) {
      PopOrder(unit);
      return 0;
    }
    // A full boat is never called to the shore.
    if (target->CountCrew() >= rowers && target->CountPassengers() >= room) {
      PopOrder(unit);
      return 0;
    }
    GiveOrder(1, target, nullptr, bx, by, 1, 0x8000);
    // The order sends the boat to (bx, by), while (lx, ly) goes into its destination fields. X
    // keeps its upper four bits; Y gets 0x1000 there, so ly = 37 is stored as 0x1025.
    target->boatDestX = static_cast<uint16_t>((target->boatDestX & ~0xFFF) | (lx & 0xFFF));
    target->boatDestY = static_cast<uint16_t>((ly & 0xFFF) | 0x1000);
  }
  head->stepBits |= 2;
  if (canTake && IsInReach(unit, target, unit->shownGear, 2, 0)) {
    StopMoving(unit);
    StopMoving(target);
    ResetBehaviour(unit);
    // A docked hull becomes its boat again, moored: its seats, rowers and
    // oars are the boat type's, and only a boat can be sailed away.
    TransformObjectType(target);
    // The type is read again because the transformation may have changed it. A target that is
    // still no boat has navigation 0, so the unit can enter only as a passenger, within the room
    // read earlier.
    const bool nowBoat = IsBoat(target->type);
    const int seats = nowBoat ? 2 * types->GetBoatRowers(target->type) : rowers;
    const int places = nowBoat ? types->GetBoatPassengers(target->type) : room;
    const int navigation = nowBoat ? types->GetBoatNavigation(target->type) : 0;
    if (navigation > 0 && types->HasInventoryItem(unit->type, navigation) && target->CountCrew() < seats) {
      target->AddCrewMember(unit);
      // Whole pairs count: three crew members give one pair, a fourth gives the second.
      target->oarPairs = static_cast<uint8_t>(target->CountCrew() / 2);
    } else if (target->CountPassengers() >= places) {
      PopOrder(unit);
      return 0;
    } else {
      target->AddPassenger(unit);
    }
    QueueMarkerRedraw(unit);
    MarkObjectRemoved(unit);
    unit->stateFlags |= kObjInContainer;
    unit->container = target;
    QueuePanelRefresh(target);
    ClearOrders(unit);
    HideAroundObject(unit);
    return 0;
  }
  if (unit->path.empty() && worthWalking) {
    GiveApproach(unit, target);
    head->stepBits |= 1;
  }
  return kFallThrough;
}

int CGameMap::StepGoInto(CGameObject* unit, COrderNode* head) {
  CGameObject* target = head->target;
  if (!target || !target->HasStore()) {
    PopOrder(unit);
    return 0;
  }
  if (!IsInReach(unit, target, unit->shownGear, 8, 0)) {
    ApproachUnlessUnderWay(unit, head, target);
    return kFallThrough;
  }
  StopMoving(unit);
  if (FaceTargetForAction(unit, target, unit->shownGear, kNormalMode) < 0) return 1;
  // Read before the removal begins, since the store count below still needs it.
  const int type = unit->type;
  PopOrder(unit);
  BeginObjectRemoval(unit);
  if (type >= 0 && type < static_cast<int>(target->store.creatures.size())) {
    // The signed 16-bit field is counted as unsigned: 32767 goes on to 32768, and the count stops
    // at 65535 instead of wrapping to 0.
    auto& count = target->store.creatures[static_cast<size_t>(type)];
    if (static_cast<uint16_t>(count) < 0xFFFF) count = static_cast<int16_t>(static_cast<uint16_t>(count) + 1);
  }
  QueuePanelRefresh(target);
  return 0;
}

int CGameMap::StepSubdue(CGameObject* unit, COrderNode* head) {
  CGameObject* target = head->target;
  const CClan* own = GetClan(unit->clan);
  const CClan* other = target ? GetClan(target->clan) : nullptr;
  // Equal renown is refused too: 50 against 50 ends the order, 50 against 49 goes ahead.
  if (!target || !own || !other || other == own || other->renown >= own->renown) {
    PopOrder(unit);
    return 0;
  }
  if (!IsInReach(unit, target, unit->shownGear, 8, 0)) {
    ApproachUnlessUnderWay(unit, head, target);
    return kFallThrough;
  }
  StopMoving(unit);
  if (FaceTargetForAction(unit, target, unit->shownGear, kNormalMode) < 0) return 1;
  const int receiver = unit->clan, donor = target->clan;
  PopOrder(unit);
  // The join counts: the subdued clan's people become the receiver's.
  MergeClanInto(receiver, donor, 1);
  return 0;
}
