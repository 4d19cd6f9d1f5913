// The per-frame update of one object: its order step, its path step, its
// pose frame; and the state changes drawing once made, now made here for
// every object whatever the view.
#include "behaviour/AgentNode.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"

using namespace movement;

namespace {
constexpr uint16_t kActing = 0x4000;  // also keeps a fallen object down
constexpr uint16_t kTerrainMode = kObjWater;

bool IsBuilding(int type) { return type >= 106 && type <= 314; }
}  // namespace

void CGameMap::UpdateObject(CGameObject* o) {
  if (!o) return;
  ForgetDeadTargets(o);
  if (o->stateFlags & kObjDying) return;
  ExecuteOrder(o);
  if (o->creatureBytes[1]) --o->creatureBytes[1];
  if (o->clan != 255 && IsFootprintWatched(o)) {
    if (IsBuilding(o->type) && o->lastSeenPose != o->pose) ApplyPendingPose(o, localClan_);
    if (localClan_ >= 0 && !(o->seenBy & localBit_) && o->creatureBytes[1] == 0) MarkForPlayer(o, localClan_, 0x8000);
  }
  const CTypeTable* types = TypeTable_Instance();
  if (o->kind == ObjectKind::Creature) {
    const int direction = GetPoseDirection(o->pose);
    const int p = PoseKind(o->pose);
    if (o->life == 0 && p != 11 && p != 16) {
      SetObjectPose(o, direction + 129);
      o->animFrame = 0;
      if (o->mailbox) {
        o->mailbox->Shutdown();
        o->mailbox.reset();
      }
      o->linked = nullptr;
    }
    if (!o->container && !(o->stateFlags & kObjInContainer)) {
      const int q = PoseKind(o->pose);
      if (q == 12) {
        o->stateFlags |= kActing;
        if (o->animFrame == 16) {
          SetObjectPose(o, (direction + 4) % 8 + 113);
          o->animFrame = 0;
        }
      } else if (q == 14) {
        o->stateFlags &= ~kActing;
        if (o->animFrame == 11) {
          SetObjectPose(o, direction + 1);
          o->animFrame = 0;
        }
      } else if (q == 26) {
        // The species' idle frequency comes with wild animals; until then
        // none is known and the animal stands at once.
        SetObjectPose(o, direction + 1);
        o->animFrame = 0;
      }
      StepAlongPath(o, 2, types ? types->GetDim(o->type) : 1);
    }
    AnimateObject(o);
  } else if (IsBoatObject(o)) {
    StepAlongPath(o, 8, 8);
    StepBoatMarks(o);
    switch (PoseKind(o->pose)) {
      case 11:
        // Sunk: the wreckage floats and the boat goes (on every machine,
        // whatever its view shows).
        if (types && frameCounter_ - o->frameStamp > types->GetDelay(o->type)) {
          ScatterObject(o, 1);
          BeginObjectRemoval(o);
        }
        break;
      case 2:
        o->animFrame = static_cast<uint16_t>(o->animFrame % 16 + 1);
        break;
      case 20:
      case 21:
        StepBoatLanding(o);
        break;
      default:
        o->animFrame = 1;
        break;
    }
  }
  if (view_ && o->clan <= 64 && !o->container && !(o->stateFlags & kObjInContainer) &&
      (IsFootprintWatched(o) || (IsBuilding(o->type) && o->lastSeenPose != o->pose))) {
    const CClan* clan = GetClan(o->clan);
    view_->DrawObject(o, clan ? clan->colour : 0);
  }
}

void CGameMap::AnimateObject(CGameObject* o) {
  if (!o) return;
  int n = GetPoseFrameCount(o->type, o->pose);
  if ((o->stateFlags & kTerrainMode) && !IsSeaAnimal(o)) n = 15;
  if (o->creatureBytes[0]) --o->creatureBytes[0];
  const int p = PoseKind(o->pose);
  int f = o->animFrame;
  if (p == 3 && (o->pose - 17) % 2 == 0) {
    if (--f < 1) f = n;
  } else if (++f > n && !(p == 16 && (o->stateFlags & kActing))) {
    f = 1;
  }
  o->animFrame = static_cast<uint16_t>(f);
}

void CGameMap::StepDrawnState() {
  const CTypeTable* types = TypeTable_Instance();
  // In id order: every peer steps the same objects in the same order.
  for (const auto& slot : ids_) {
    CGameObject* o = slot.get();
    if (!o || (o->stateFlags & (kObjDying | kObjOffGrid))) continue;
    if (o->kind == ObjectKind::Creature && (o->stateFlags & kObjWater)) {
      // A swimming unit carries no agent and shows no gear.
      ResetBehaviour(o);
      o->selection &= ~kSelGroup;
      SetShownGear(o, 0);
    } else if (o->type >= 551 && o->type <= 600 && o->pose == 89) {
      if (++o->animFrame > 8) {
        o->animFrame = 1;
        BeginObjectRemoval(o);
      }
    } else if (o->type >= 531 && o->type <= 600 && types && types->GetGenericRefType(o->type) > 0) {
      if (++o->animFrame >= types->GetDelay(o->type)) BeginObjectRemoval(o);
    } else if (o->type >= 320 && o->type <= 530 && (o->selection & kSelSelected)) {
      // A hit resource flashes for three frames, then the hit is over.
      if (++o->animFrame > 3) {
        o->animFrame = 1;
        o->selection &= ~(kSelSelected | kSelSeveral);
      }
    }
  }
}
