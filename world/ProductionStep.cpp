// Order 19: workers go into a producing building, and while every slot holds
// a worker inside and the step's inputs are complete, the worker of slot 0
// advances the building's progress until the step delivers its product.
#include <algorithm>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {
constexpr int kFallThrough = -1;
constexpr int kEndProduction = 782;  // item code 0 as a product
constexpr int kGeneticChild = 891;   // a child of the workers of slots 0 and 1

// Null for an unknown type, a type without stock or an index out of range, so callers must test
// the result.
const typedb::FabricationStage* Stage(int type, int index) {
  const CTypeTable* types = TypeTable_Instance();
  const typedb::ObjectTypeDef* o = types ? types->Object(type) : nullptr;
  if (!o || !o->stock || index < 0 || index >= static_cast<int>(o->stock->stages.size())) return nullptr;
  return &o->stock->stages[static_cast<size_t>(index)];
}

bool InsidePose(int pose) { return pose >= 105 && pose <= 112; }
bool ComingOutPose(int pose) { return pose >= 113 && pose <= 120; }
}  // namespace

// Each call first checks that the building can still produce and moves inputs from its store into
// the step. A unit inside or in reach then enters or works; one farther off is sent walking, or
// fetching if an input it can carry is short.
int CGameMap::StepWorkInBuilding(CGameObject* unit, COrderNode* head) {
  const CTypeTable* types = TypeTable_Instance();
  CGameObject* b = head->target;
  if (!types || !b || b->type < 106 || b->type > 530 || !types->StepProduces(b->type, b->pose) ||
      (ProductionFlags(b) & kProductionFlagBits) != 0 || IsPlayerAtUnitLimit(b, 1) || ProductionCount(b) == 0) {
    PopOrder(unit);
    return 0;
  }
  bool ready = true;
  // Negative when the unit has no slot; the code below tests for that before touching slot marks.
  const int slot = AssignWorkerSlot(b, unit);
  StockState* p = b->store.production.get();
  const typedb::FabricationStage* stage = p ? Stage(b->type, p->stage) : nullptr;
  if (p) {
    const size_t n = stage ? std::min(stage->rawInputs.size(), p->rawInputBytes.size()) : 0;
    // What the store holds goes in first.
    for (size_t i = 0; i < n; ++i) {
      // Only the shortfall is asked for: with 5 needed and 2 already in, at most 3 are taken from
      // the store.
      const int want = stage->rawInputs[i].amount - p->rawInputBytes[i];
      if (want > 0)
        p->rawInputBytes[i] = static_cast<uint8_t>(p->rawInputBytes[i] + TakeInput(b, stage->rawInputs[i].item, want));
    }
    // A missing input holds this worker back only if its type can carry the item. Others still go
    // in and wait there, where CheckProductionReady decides whether work proceeds.
    for (size_t i = 0; i < n; ++i)
      if (p->rawInputBytes[i] < stage->rawInputs[i].amount &&
          types->HasInventoryItem(unit->type, stage->rawInputs[i].item))
        ready = false;
    QueuePanelRefresh(b);
  }

  const bool inside = PoseKind(unit->pose) == 13;
  if ((inside || IsInReach(unit, b, unit->shownGear, 8, 1)) && ready) {
    if (!unit->path.empty()) ClearPath(unit);
    if (!InsidePose(unit->pose) && !ComingOutPose(unit->pose) && FaceTargetForAction(unit, b, unit->shownGear, 1) < 0)
      return 1;
    if (ComingOutPose(unit->pose)) {
      // In through the door: back to the cell it came from.
      unit->fineX = 16 * unit->startX;
      unit->fineY = 16 * unit->startY;
      // Must follow the two lines above, which still need the old start cell; from here start is
      // the cell the unit stood on.
      unit->startX = unit->x;
      unit->startY = unit->y;
      // Half a turn in eight directions: 6 becomes (6 + 4) & 7 = 2, which gives inside pose 107.
      const int opposite = (GetPoseDirection(unit->pose) + 4) & 7;
      if (slot < 0) {
        SetObjectPose(unit, 105 + opposite);
        PopOrder(unit);
        ExitContainer(unit, b, 1, 1, 1);
        return 0;
      }
      QueueMarkerRedraw(unit);
      SetObjectPose(unit, 105 + opposite);
      MarkObjectRemoved(unit);
      // Back inside: no longer out fetching.
      SetSlotMark(b, slot, static_cast<uint8_t>((GetSlotMark(b, slot) | kSlotInside) & ~kSlotFetch));
    }
    const int readiness = CheckProductionReady(b);
    // Only the worker of slot 0 adds progress, so a building with several workers does not advance
    // once for each of them.
    if (readiness == 1 && slot == 0 && b->store.production) {
      const int sum = b->store.production->progress + RollBuildingDamage(b);
      // Progress is a byte and 255 completes the step: 250 plus a roll of 10 delivers, while 200
      // plus 10 is stored as 210. Return at once, because delivery can clear the unit's orders,
      // head among them, and replaces the state p points to.
      if (sum >= 255) return DeliverProduct(unit, b);
      b->store.production->progress = static_cast<uint8_t>(sum);
    }
    if (readiness == -1) EjectWorkers(b);
    return kFallThrough;
  }

  const bool passing = unit->pose >= 97 && unit->pose <= 120;
  if ((!unit->path.empty() && (head->stepBits & 1)) || passing) {
    if (InsidePose(unit->pose)) EjectWorkers(b);
  } else if (head->stepBits & 1) {
    // Bit 0 says a walk or a fetch was tried. With the path gone and the unit still outside,
    // clearing it lets the next call try again.
    head->stepBits &= static_cast<uint8_t>(~1);
  } else if (ready) {
    GiveOrder(1, unit, b, -1, -1, 1, 0x8000);
    head->stepBits |= 1;
  } else {
    const size_t n = stage && p ? std::min(stage->rawInputs.size(), p->rawInputBytes.size()) : 0;
    for (size_t i = 0; i < n; ++i) {
      // Set before the fetch is tried, so after the loop the order names the last input looked at,
      // whether or not a supply was found.
      head->item = static_cast<uint16_t>(stage->rawInputs[i].item);
      // The fetch order goes in front: this one resumes when the input is in.
      if (p->rawInputBytes[i] < stage->rawInputs[i].amount && FetchInput(unit, b, stage->rawInputs[i].item)) {
        if (slot >= 0) SetSlotMark(b, slot, static_cast<uint8_t>(GetSlotMark(b, slot) | kSlotFetch));
        break;
      }
    }
    // Set even when no supply was found: the next call then only clears the bit, so a failed
    // search is not repeated on every call.
    head->stepBits |= 1;
  }
  return kFallThrough;
}

int CGameMap::DeliverProduct(CGameObject* unit, CGameObject* b) {
  StockState* p = b->store.production.get();
  const typedb::FabricationStage* current = Stage(b->type, p->stage);
  if (current && sound_ && sound_->SoundOn() && current->sound > 0)
    sound_->PlayAt(b->x, b->y, current->sound, &b->soundGuard, 7);
  const int next = current ? current->nextStage : 0;
  if (ProductionCount(b) > 0) --ProductionCount(b);
  if (b->mailbox && b->mailbox->Fallback()) b->mailbox->PostMessage(std::make_unique<CMsgType39>());
  // What is delivered is written on the step being entered, not on the one just finished.
  const typedb::FabricationStage* following = Stage(b->type, next);
  const int leader = following ? following->casterKind : 0;
  const int product = following ? following->product : 0;
  if (leader) {
    if (CClan* clan = GetClan(unit->clan)) {
      // A replaced leader stands, like every other standing reset.
      if (clan->special)
        SetObjectPose(clan->special, 1 + GetObjectDirection(clan->special));
      else
        SpawnOrbitingSpellObjects(unit);
      // Only after the former leader has been dealt with above, as this overwrites the only
      // pointer to it used here.
      clan->special = unit;
      MarkChange(unit->clan, leader == 1 ? 8 : 44);
    }
    EjectWorkers(b);
    ReplaceProductionState(b, next);
    ClearOrders(unit);
    ProductionCount(b) = 1;
    StepAsideFrom(unit, b);
    return 0;
  }
  // Leaves before the state is replaced, so the building stays at its finished step.
  if (product == kEndProduction) {
    ReleaseAllWorkers(b);
    ProductionFlags(b) |= kProductionEnded;
    return 0;
  }
  // Codes from 60 up go into the building's store, except 891; lower codes and 891 bring a unit
  // into the world.
  if (product >= 60 && product != kGeneticChild)
    AddProduct(b, product);
  else
    SpawnProductChild(unit, b, product);
  ReplaceProductionState(b, next);
  return kFallThrough;
}

void CGameMap::SpawnProductChild(CGameObject* unit, CGameObject* b, int product) {
  if (product != kGeneticChild) {
    // A creature product brings one of the worker's own type.
    SpawnUnitFromBuilding(unit, b, unit->type, -1, -1, 0x8000);
    return;
  }
  CGameObject* first = GetSlotWorker(b, 0);
  CGameObject* second = GetSlotWorker(b, 1);
  // An empty slot counts as type 0 in the pair.
  const int child = PickGeneticChild(second ? second->type : 0, first ? first->type : 0);
  if (child > 0) {
    SpawnUnitFromBuilding(unit, b, child, -1, -1, 0x8000);
    return;
  }
  CGameObject* parent = nullptr;
  const uint8_t flags = ProductionFlags(b);
  if (flags & kParentSlot0)
    parent = first;
  else if (flags & kParentSlot1)
    parent = second;
  // A roll of 31 to 99 picks the worker of slot 1, 0 to 30 that of slot 0; if the picked slot is
  // empty, nothing is spawned.
  if (!parent) parent = PeekRandom() % 100 > 30 ? second : first;
  if (parent) SpawnUnitFromBuilding(unit, b, unit->type, -1, -1, 0x8000);
}
