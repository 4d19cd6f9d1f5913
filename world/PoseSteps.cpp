// Objects stepping along their action cycle, by work or by timer, with the
// redraw of the picture they leave.
#include <algorithm>

#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
bool IsPlacedObject(int type) { return type >= 106 && type <= 530; }
// Resources whose picture never changes with the step: no redraw.
bool IsStillResource(int type) { return type >= 349 && type <= 452; }

// Types with housing or a leader product change the clan's counters when
// their step changes.
bool ChangesBuildingCounters(const CTypeTable& types, int type) {
  if (types.HasPersonAction(type) || types.HasLivestockAction(type)) return true;
  const typedb::ObjectTypeDef* def = types.Object(type);
  return def && def->stock && !def->stock->stages.empty() && def->stock->stages.front().casterKind != 0;
}
}  // namespace

void CGameMap::RedrawPoseChange(const int* oldRect, bool oldKnown, CGameObject* object) {
  int now[4];
  const bool newKnown = GetObjectSpriteRect(object, now) != 0;
  if (!oldKnown && !newKnown) return;
  const int* a = oldKnown ? oldRect : now;
  const int* b = newKnown ? now : oldRect;
  // Both rectangles are already cut to the view.
  RedrawRect(std::min(a[0], b[0]), std::min(a[1], b[1]), std::max(a[2], b[2]), std::max(a[3], b[3]));
}

void CGameMap::StepPoseAnimation(CGameObject* object, int constructive) {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types || !IsPlacedObject(object->type)) return;
  const int type = object->type, old = object->pose;
  const int next = types->GetNextStep(type, old, constructive ? 60 : 2);
  if (next < typedb::kStepBase) return;  // no cycle here
  if (constructive) {
    // The clan sees from the step being reached.
    object->pose = static_cast<uint16_t>(next);
    RevealAroundObject(object);
    object->pose = static_cast<uint16_t>(old);
  }
  int oldRect[4];
  const bool known = !types->StepIsDead(type, old) && GetObjectSpriteRect(object, oldRect) != 0;
  const bool samePicture = types->GetStepFrame(type, old) == types->GetStepFrame(type, next);
  object->frameStamp = frameCounter_;
  SetObjectPose(object, next);
  if (types->StepIsDead(type, next)) BeginObjectRemoval(object);
  if (known && !samePicture && !IsStillResource(type)) RedrawPoseChange(oldRect, true, object);
  if (ChangesBuildingCounters(*types, type)) RecountPlayerBuildings(object->clan);
  if (IsFootprintWatched(object)) ShowToLocalPlayer(object);
}

int CGameMap::AdvanceTimedPose(CGameObject* object) {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !types) return -1;
  const int type = object->type, old = object->pose;
  int work = 0;
  const int reached = types->AdvanceCycleStep(type, old, frameCounter_ - object->frameStamp, work);
  if (reached < 0) return reached;
  if (!types->StepUninitTimer(type, old)) {
    const auto value = static_cast<uint8_t>(std::clamp(work, 0, 255));
    if (types->IsLifeReservoir(type))
      object->life = value;
    else
      object->secondBar = value;
  }
  int oldRect[4];
  const bool samePicture = types->GetStepFrame(type, old) == types->GetStepFrame(type, reached);
  const bool redraw = !samePicture && !IsStillResource(type) && GetObjectSpriteRect(object, oldRect) != 0;
  // The counters follow the object from its old step to its new one, so a
  // step counts it once.
  RemoveOccupancyCounters(object);
  SetObjectPose(object, reached);
  // Stamped before a removal starts, which sets the frame it is deleted at.
  object->frameStamp = frameCounter_;
  if (types->StepIsDead(type, reached)) {
    BeginObjectRemoval(object);
    if (type >= 106 && type <= 314) QueuePanelRefresh(object);
  }
  UpdateOccupancyCounters(object);
  if (redraw) RedrawPoseChange(oldRect, true, object);
  return reached;
}

void CGameMap::ApplyPendingPose(CGameObject* object, int) {
  const CTypeTable* types = TypeTable_Instance();
  if (!object || !IsPlacedObject(object->type) || object->pose == object->lastSeenPose) return;
  const uint16_t current = object->pose, shown = object->lastSeenPose;
  object->lastSeenPose = static_cast<uint8_t>(current);
  if (IsStillResource(object->type) || !types) return;
  if (shown && types->GetStepFrame(object->type, shown) == types->GetStepFrame(object->type, current)) return;
  int oldRect[4];
  bool oldKnown = false;
  if (shown) {
    object->pose = shown;
    oldKnown = GetObjectSpriteRect(object, oldRect) != 0;
    object->pose = current;
  }
  if (oldKnown) RedrawRect(oldRect[0], oldRect[1], oldRect[2], oldRect[3]);
  int now[4];
  if (GetObjectSpriteRect(object, now)) RedrawRect(now[0], now[1], now[2], now[3]);
}

void CGameMap::ExtendRedrawForPoseA(CGameObject* object) {
  if (!object || IsStillResource(object->type)) return;
  // Drawn in the local player's view phase; the flags are the object's own
  // again afterwards.
  const uint16_t flags = object->stateFlags;
  object->stateFlags =
      static_cast<uint16_t>((flags & ~kObjViewPhase) | (viewPhases_[viewPhaseIndex_ & 1] & kObjViewPhase));
  int r[4];
  if (GetObjectSpriteRect(object, r)) RedrawRect(r[0], r[1], r[2], r[3]);
  object->stateFlags = flags;
  object->frameStamp = frameCounter_;
}

void CGameMap::ExtendRedrawForPoseB(CGameObject* object) {
  if (!object || IsStillResource(object->type)) return;
  int r[4];
  if (GetObjectSpriteRect(object, r)) RedrawRect(r[0], r[1], r[2], r[3]);
}
