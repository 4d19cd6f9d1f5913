// The poses of a fight: which pose an attacker takes against its target,
// and what the blow of the current frame does.
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"

namespace {
// Both type bands are inclusive. An attacker in this one keeps its pose here; a target in it is
// struck whatever its pose.
bool IsBuildingOrResource(int type) { return type >= 106 && type <= 530; }
bool IsBoatType(int type) { return type >= 60 && type <= 71; }

// Each constant is the pose for direction 0 and the direction is added to it: kStrike with d = 3
// gives pose 44.
constexpr int kStand = 1, kStrike = 41, kParry = 49, kFinish = 81, kFlinch = 121, kDown = 129, kCounter = 137,
              kStagger = 145;
constexpr uint8_t kPendingBlow = 0x02;  // of the action flags
constexpr uint8_t kSeized = 0x80;       // of the selection bits

// Down with life left: the finishing blow when the type has one.
int FinishOrStand(int d, bool hasFinish) { return (hasFinish ? kFinish : kStand) + d; }
}  // namespace

// An object already in fight class 2 keeps its pose and frame, so the strike under way runs on;
// only its pending bit goes.
void CGameMap::SetStrikePose(CGameObject* o, CGameObject*, int d) {
  if (!o || IsBuildingOrResource(o->type)) return;
  if (GetFightClass(o) == 2) {
    o->motionByte &= static_cast<uint8_t>(~kPendingBlow);
    return;
  }
  if (IsSeaAnimal(o)) return;
  SetObjectPose(o, kStrike + d);
  o->animFrame = 0;
}

// Picks the strike unless the target is of class 8 with life left, when FinishOrStand decides.
void CGameMap::SetStrikePoseAgainst(CGameObject* o, CGameObject* t, int d) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !t || !types || SeamIsSerpent(o) || IsBuildingOrResource(o->type)) return;
  int pose = kStrike + d;
  if (!IsBuildingOrResource(t->type) && GetFightClass(t) == 8 && t->life > 0)
    pose = FinishOrStand(d, types->HasFinishAnimation(o->type) != 0);
  // The frame restarts only when the pose changes. Without this test a repeated call would hold
  // the blow at frame 0.
  if (pose != o->pose) {
    o->animFrame = 0;
    SetObjectPose(o, pose);
  }
  // Reads the pose just set. At frame 0 of its strike a shark marks the target as seized and
  // clears its path.
  if (PoseKind(o->pose) == 5 && SeamIsShark(o) && o->animFrame == 0) {
    t->selection |= kSeized;
    ClearPath(t);
  }
}

// The cases go from strongest to weakest: a building or resource is struck, a target without life
// makes the attacker stand, a target linked back to the attacker trades moves with it, and another
// one is simply struck or finished. Combinations not listed keep the current pose.
void CGameMap::SetFightPose(CGameObject* o, CGameObject* t, int d) {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !t || !types || IsBuildingOrResource(o->type)) return;
  const bool hasFinish = types->HasFinishAnimation(o->type) != 0;
  const bool downWithLife = GetFightClass(t) == 8 && t->life > 0;
  int pose = o->pose, frame = 1;
  if (IsBuildingOrResource(t->type)) {
    pose = kStrike + d;
  } else if (t->life == 0) {
    pose = kStand + d;
  } else if (t->linked == o) {
    const int mine = GetFightClass(o), theirs = GetFightClass(t);
    if (mine == 0 || mine == 2) {
      const int move = DecideFightMove(o, t);
      pose = (move == 6 ? kParry : move == 2 ? kStrike : kStand) + d;
      // DecideFightMove answers 0 or 2 for a target of class 8, which would mean standing or
      // striking, so the finish has to overrule it here.
      if (downWithLife) pose = FinishOrStand(d, hasFinish);
    } else if (mine == 6) {
      if (theirs == 0 || theirs == 6) {
        pose = kStrike + d;
      } else if (theirs == 2) {
        // A roll above 0 turns the parry into a counter that starts at frame 8 and makes the
        // target stagger in its own direction. A tie counts as 0 and stays a parry.
        if (RollStrikeExchange(o, t, 0, 0) > 0) {
          pose = kCounter + d;
          frame = 8;
          SetObjectPose(t, kStagger + GetObjectDirection(t));
        } else {
          pose = kParry + d;
        }
      }
    }
  } else {
    pose = downWithLife ? FinishOrStand(d, hasFinish) : kStrike + d;
  }
  if (pose != o->pose) {
    o->animFrame = static_cast<uint16_t>(frame);
    SetObjectPose(o, pose);
  }
}

// Returns the damage of this frame and leaves the target's life alone; the caller gets 0 on frames
// where no blow lands.
int CGameMap::ResolveStrike(CGameObject* a, CGameObject* t) {
  const CTypeTable* types = TypeTable_Instance();
  if (!a || !t || !types) return 0;
  const int mine = GetFightClass(a);
  if (mine != 2 && mine != 3 && mine != 5) return 0;
  // One frame value carries the blow, 20 for class 5 and 10 for classes 2 and 3.
  if (a->animFrame != (mine == 5 ? 20 : 10)) return 0;
  const int gear = a->shownGear;
  const int category = gear < 0 ? gear : types->GetItemCategory(gear);
  if (category == typedb::kMagie) return 0;
  if (category == typedb::kArmeJet) {
    const typedb::CreatureTypeDef* def = types->Creature(a->type);
    int dx = 0, dy = 0;
    GetSideOffset(a, t, &dx, &dy);
    // The projectile is launched here, so the strike itself reports no damage.
    if (def && def->projectiles[0] > 0) SeamCastProjectile(def->projectiles[0], a, t, dx, dy, t->x, t->y);
    return 0;
  }
  int damage = 0;
  if (SeamIsShark(a)) {
    DetachLinkedObject(a);
    // No roll: the damage is all the life the target has left.
    damage = t->life;
  } else if (IsBuildingOrResource(t->type) || IsBoatType(t->type)) {
    damage = RollStrike(a, t);
  } else {
    switch (GetFightClass(t)) {
      case 0:
        damage = RollStrike(a, t);
        break;
      case 2:
      case 4:
        damage = RollStrike(a, t);
        // The divisor is the bonus plus one, so a bonus of 4 adds at most 4. The draw is made even
        // for a bonus of 0.
        if (mine == 3) damage += SyncRandom(1) % (types->GetCounterBonus(a->type) + 1);  // peers must draw alike
        break;
      default:  // parrying, walking, countering, finishing or down: the blow misses
        break;
    }
  }
  TakeHitPose(t, a, damage);
  // The class is read again because TakeHitPose may just have changed the pose. For a class 5 blow
  // this draw, 499 at most, replaces the damage found above.
  if (GetFightClass(t) == 8 && mine == 5) damage = SyncRandom(1) % 500;  // peers must draw alike
  return damage;
}

// Works in two stages: a strong enough blow makes the target flinch, and another one while it
// still flinches in the same direction brings it down, if the attacker's type has a finish
// animation. A blow below the type's blow value changes nothing.
void CGameMap::TakeHitPose(CGameObject* t, CGameObject* a, int damage) {
  const CTypeTable* types = TypeTable_Instance();
  // Only creatures have hit poses.
  if (!types || t->type > 59 || damage < types->GetBlowValue(t->type) || !CanMoveInPose(t->type, t->pose)) return;
  const int d = GetObjectDirection(t);
  auto dropTool = [&] {
    if (t->shownGear > 0 && types->GetItemCategory(t->shownGear) >= typedb::kOutil) SetShownGear(t, 0);
  };
  if (t->pose != kFlinch + d) {
    dropTool();
    t->animFrame = 0;
    SetObjectPose(t, kFlinch + d);
  } else if (types->HasFinishAnimation(a->type)) {
    dropTool();
    if (GetFightClass(t) != 8) t->animFrame = 0;
    SetObjectPose(t, kDown + d);
  }
}
