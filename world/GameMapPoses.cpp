// Poses and turning.
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
// A building whose step produces counts for its clan's housing.
bool IsWorkingStep(int type, int pose) {
  const CTypeTable* types = TypeTable_Instance();
  // Types 315 to 530 fall outside this range and count as not working, so SetObjectPose never
  // recounts housing for them.
  if (!types || type < 106 || type > 314) return false;
  const auto* step = types->Step(type, pose);
  return step && (step->flags & typedb::kStepProduction);
}
}  // namespace

int CGameMap::GetPoseDirection(int pose) { return PoseDirection(pose); }

int CGameMap::GetObjectDirection(const CGameObject* object) { return object ? PoseDirection(object->pose) : 0; }

int CGameMap::GetPoseFrameCount(int type, int pose) {
  if (type > 71) return 1;
  const PoseFrameTable* t = Pose_GetFrameTable();
  return t ? t->Get(type, pose) : 1;
}

bool CGameMap::IsPoseFinished(int type, int pose, int frame, int strict) {
  const int n = GetPoseFrameCount(type, pose);
  const int kind = PoseKind(pose);
  // With strict 0, kinds 1, 12 and 14 may be broken off at any frame; with strict set they must
  // reach frame n like the rest. At n = 8 and frame 3, kind 1 is finished only when strict is 0.
  // The tests below can only turn done on.
  bool done = (kind == 1 || kind == 12 || kind == 14) ? (frame >= n || !strict) : frame >= n;
  if (kind == 20 || kind == 22) done = true;
  if (kind == 3 && ((type >= 60 && type <= 71) || frame == 1)) done = true;
  if (kind == 8 && (frame == n || frame == n / 2)) done = true;
  return done;
}

int CGameMap::GetTurnPose(int direction, int sense) {
  if (direction < 0 || direction > 7) return 0;
  // Turn poses interleave the two senses over 17 to 32: direction 3 gives 24 for sense 16 and 23
  // for sense 8. A result of 0 means no such turn.
  if (sense == 16) return 18 + 2 * direction;
  if (sense == 8) return 17 + 2 * direction;
  return 0;
}

int CGameMap::TurnTowards(CGameObject* object, int wanted) {
  if (!object) return 0;
  const bool boat = object->type >= 60 && object->type <= 71;
  const int c = GetPoseDirection(object->pose);
  const bool ready = boat || IsPoseFinished(object->type, object->pose, object->animFrame, 0);
  // C++ keeps the sign of a remainder, hence the second modulo: from 6 to 1, -5 becomes cw 3 and
  // ccw 5, returned as 3 | 5 << 8 = 1283. When already facing the wanted way, cw is 0 and ccw is
  // 8.
  const int cw = ((wanted - c) % 8 + 8) % 8;
  const int ccw = 8 - cw;
  const int result = cw | (ccw << 8);
  if (!ready || wanted == c) return result;
  // A sense once chosen holds over later calls, so a half turn is not drawn again at each step.
  // ApplyPath clears both bits when it installs a new path.
  if (!(object->stateFlags & (kObjTurnCcw | kObjTurnCw))) {
    if (ccw < cw) {
      object->stateFlags |= kObjTurnCcw;
    } else if (cw < ccw) {
      object->stateFlags |= kObjTurnCw;
    } else {
      object->stateFlags &= ~(kObjTurnCcw | kObjTurnCw);
      // A half turn: network play always turns counter-clockwise; otherwise
      // the world's generator decides (even clockwise, odd counter-clockwise).
      const bool ccwTurn = IsNetworkGame() || (SyncRandom(1) & 1);
      object->stateFlags |= ccwTurn ? kObjTurnCcw : kObjTurnCw;
    }
  }
  const int sense = (object->stateFlags & kObjTurnCcw) ? 8 : 16;
  const int pose = GetTurnPose(c, sense);
  SetObjectPose(object, pose);
  object->animFrame = static_cast<uint16_t>(boat ? 1 : GetPoseInitialFrame(pose));
  return result;
}

bool CGameMap::CanMoveInPose(int type, int pose) const {
  if (type <= 71) return true;  // creatures and boats
  if (type >= 106 && type <= 530) {
    const CTypeTable* types = TypeTable_Instance();
    const auto* step = types ? types->Step(type, pose) : nullptr;
    return step && (step->flags & typedb::kStepNaval);
  }
  return false;
}

void CGameMap::SetObjectPose(CGameObject* object, int pose) {
  if (!object) return;
  const bool boat = object->type >= 60 && object->type <= 71;
  // Boats compare by direction, as SlotOf does, so a new pose with the same heading is stored
  // without giving up the sprite.
  const int oldKey = boat ? GetPoseDirection(object->pose) + 1 : object->pose;
  const int newKey = boat ? GetPoseDirection(pose) + 1 : pose;
  if (boat && oldKey != newKey) SetBoatDirection(object, newKey);
  if (oldKey == newKey) {
    object->pose = static_cast<uint16_t>(pose);
    return;
  }
  // Must run before the pose changes: the cache slot is worked out from object->pose, so a later
  // release would look up the new pose's entry and leave the old one held.
  ReleaseObjectSprite(object);
  if (object->type >= 106 && object->type <= 530) {
    MarkObjectRemoved(object);
    object->soundGuard = 0;
    // Read before the pose is overwritten; the recount below runs only when the production flag
    // differs between the two steps.
    const bool wasWorking = IsWorkingStep(object->type, object->pose);
    object->pose = static_cast<uint16_t>(pose);
    const CTypeTable* types = TypeTable_Instance();
    if (sound_ && sound_->SoundOn() && types) {
      const int soundId = types->GetStepSoundId(object->type, pose);
      if (soundId > 0) sound_->PlayAt(object->x, object->y, soundId, &object->soundGuard, 7);
    }
    PlaceObjectInCell(object);
    if (wasWorking != IsWorkingStep(object->type, object->pose)) RecountHousingFor(object, object->clan);
  } else {
    object->pose = static_cast<uint16_t>(pose);
  }
}

bool CGameMap::IsUnitBoatOrBuilding(int type) { return type <= 71 || (type >= 106 && type <= 314); }

int CGameMap::GetDirectionIndex(int pose) {
  const int kind = PoseKind(pose);
  if (kind == 1 || kind == 2 || kind == 3 || kind == 10 || kind == 23) return GetPoseDirection(pose);
  return pose;
}

void CGameMap::SetDestination(CGameObject* object, int x, int y) {
  if (!object || (object->stateFlags & kObjDying)) return;
  if (object->destX == x && object->destY == y) return;
  if (!object->path.empty()) {
    // Still walking: only the current step is kept.
    object->path.resize(std::min<size_t>(object->path.size(), object->pathStep + 1u));
    return;
  }
  // Reached only with an empty path. A -1 is stored as 0xFFFF, the value ApplyPath writes when no
  // route is found.
  object->destX = static_cast<uint16_t>(x);
  object->destY = static_cast<uint16_t>(y);
}
