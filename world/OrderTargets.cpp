// What an object's orders aim at: targets that died, and the code and item
// the queue shows to the player.
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr uint16_t kGone = kObjDying | kObjRefresh;

bool IsGone(const CGameObject* o) { return o && (o->stateFlags & kGone); }

// Replaces the gone targets of one queue by their last positions; true when
// anything changed.
bool ForgetInQueue(COrderNode* head) {
  bool changed = false;
  for (COrderNode* n = head; n; n = n->next) {
    if (CGroupOrderData* g = n->group) {
      if (IsGone(g->source)) {
        g->sourceX = g->source->x;
        g->sourceY = g->source->y;
        g->source = nullptr;
        changed = true;
      }
      if (IsGone(g->destination)) {
        g->destinationX = g->destination->x;
        g->destinationY = g->destination->y;
        g->destination = nullptr;
        changed = true;
      }
    } else if (IsGone(n->target)) {
      CGameObject* dead = n->target;
      n->x = dead->x;
      n->y = dead->y;
      // A hunt given as a plain order follows what its prey was linked to.
      n->target = n->code == 29 ? dead->linked : nullptr;
      changed = true;
    }
  }
  return changed;
}
}  // namespace

int CGameMap::ForgetDeadTargets(CGameObject* object) {
  if (!object) return 0;
  const bool changed = ForgetInQueue(object->orders);
  // The parked queue becomes current later: it must not keep a target that
  // is freed meanwhile.
  ForgetInQueue(object->pendingOrders);
  if (CGameObject* l = object->linked; l && CanMoveInPose(object->type, object->pose)) {
    if ((l->stateFlags & (kObjDying | kObjInContainer | kObjOffGrid)) || l->life == 0) object->linked = nullptr;
  }
  if (changed) {
    ClearPath(object);
    // Only creatures and boats have standing poses.
    if (object->type <= 71) SetObjectPose(object, 1 + GetPoseDirection(object->pose));
  }
  return (object->stateFlags & kObjDying) ? 0 : 1;
}

int CGameMap::GetCurrentOrderCode(CGameObject* object) {
  if (!object) return 0;
  COrderNode* last = nullptr;
  FindLastOrder(object, &last);
  if (last) return last->code;
  return object->type <= 59 && object->linked ? 5 : 0;
}

int CGameMap::GetCurrentOrderKind(CGameObject* object) {
  if (!object) return -1;
  if (object->type <= 59 && object->linked) return -1;
  COrderNode* last = nullptr;
  COrderNode* lastGroup = nullptr;
  FindLastOrders(object, &last, &lastGroup);
  auto groupItem = [&]() -> int {
    if (!lastGroup || !lastGroup->group) return -1;
    return lastGroup->group->item;
  };
  int item = -1;
  if (last) {
    const CGameObject* target = last->target;
    if (IsGroupCode(last->code)) {
      item = last->group ? last->group->item : -1;
    } else if (target && target->type >= 320 && target->type <= 530) {
      const CTypeTable* types = TypeTable_Instance();
      int step = 0;
      item = types ? types->FindRawMaterialStep(target->type, target->pose, step) : -1;
    } else {
      item = last->item != 0xFFFF ? last->item : groupItem();
    }
  } else {
    item = groupItem();
  }
  if (item <= 0 || item == 0xFFFF) return -1;
  return typedb::kItemIdBase + item;
}
