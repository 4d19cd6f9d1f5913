// One hit on a target: the life it loses, the warning to its player, its
// answer, and everything that happens when it dies.
#include <memory>

#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "gfx/Affiche.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {
bool IsBuildingOrResource(int type) { return type >= 106 && type <= 530; }
bool IsBuilding(int type) { return type >= 106 && type <= 314; }
bool IsLanded(const CGameObject* o) {
  const int k = PoseKind(o->pose);
  return k >= 20 && k <= 22;
}

constexpr int kRoutingHere = 0x8002, kRoutingPlayer = 0x8000;
// Bases to which the object's direction, from GetObjectDirection, is added: direction 3 gives the
// sinking pose 92 or the down pose 132.
constexpr int kSinking = 89, kDown = 129;
constexpr int kRemainsClan = 64;
constexpr int kDrowned = 551, kCarcass = 552, kSerpentRemains = 553;
constexpr int kBoatStepLimit = 20;
}  // namespace

// Returns the low byte of the life left, and 0 for a null target, a blow without damage or a
// death. A victim already at life 0 gives back the damage instead. On a boat the one who loses
// life may be someone aboard, so the target and the victim are passed on separately.
int CGameMap::ApplyHit(CGameObject* t, CGameObject* a, int damage) {
  if (!t) return 0;
  const CTypeTable* types = TypeTable_Instance();
  WarnOfAttack(t, a);
  const bool boatHit = IsBoatType(t->type);
  CGameObject* v = t;
  int extra = 0;
  if (boatHit) {
    v = PickBoatVictim(t);
    QueuePanelRefresh(t);
  } else if (types) {
    // The extra is drawn even when the damage turns out to be 0, because the return for that comes
    // later; moving it up would change the sequence of draws. Life 200 with damage 30 and extra 45
    // leaves 125.
    const int kind = types->GetCreatureKind(v->type);
    if (kind == 2 || kind == 3 || GetRenownValue(v) == 0) extra = SafeMod(SyncRandom(0), 150);  // peers must draw alike
  }
  if (damage == 0) return 0;
  if (v->life == 0) return damage & 0xFF;
  int life = v->life - (damage + extra);
  if (IsBuildingOrResource(v->type)) return HitBuilding(v, a, life) & 0xFF;
  if (life <= 0) {
    KillVictim(t, v, a);
    return 0;
  }
  v->life = static_cast<uint8_t>(life);
  AnswerHit(t, v, a);
  return life & 0xFF;
}

void CGameMap::WarnOfAttack(CGameObject* t, CGameObject* a) {
  const CClan* clan = GetClan(t->clan);
  if (!t->mailbox || !a) return;
  if (!a->mailbox) {
    // An attacker without behaviour stops at its victim's first word; in a
    // network game every machine decides it alike (the player clans).
    const bool human = IsNetworkGame() ? t->clan < 16 : clan && clan->kind == 0;
    if (!human) return;
    a->linked = nullptr;
    SelectGearSlot(a, 0, 0, kRoutingHere);
    return;
  }
  // The warning is this machine's only: the player's own clan.
  if (!clan || clan->kind != 0 || !IsPlayedHere(t->clan) || !IsAttackPose(a)) return;
  int sx = 0, sy = 0;
  CMap10::CellToScreen(a->x, a->y, &sx, &sy, 0, 0, 0);
  const platform::Size screen = Gfx_ScreenSize();
  // The message is posted only when the attacker stands off the screen; the cross is drawn either
  // way.
  if (sx < 0 || sy < 0 || sx >= screen.width || sy >= screen.height) SeamPostAttackMessage(a->x, a->y);
  if (view_) view_->DrawCross(a->x, a->y, 3);
}

// Takes the life already reduced, possibly below zero, and returns it clamped to 0. Falling to the
// current step's work value moves the pose on even while the building still stands.
int CGameMap::HitBuilding(CGameObject* v, CGameObject* a, int life) {
  const CTypeTable* types = TypeTable_Instance();
  QueuePanelRefresh(v);
  if (types && life <= types->GetStepWorkValue(v->type, v->pose, 2)) {
    if (IsFootprintWatched(v)) ApplyPendingPose(v);
    StepPoseAnimation(v, 0);
    RecountPlayerBuildings(v->clan);
    // Looked up after the animation has stepped, so the flag tested belongs to the pose now in
    // force.
    const typedb::CycleStep* step = types->Step(v->type, v->pose);
    if (IsBuilding(v->type) && !(step && (step->flags & 2)) && life <= 0) {
      WithdrawFromClanTotals(v);
      if (v->store.production) ReleaseAllWorkers(v);
      if (CClan* clan = GetClan(v->clan)) {
        // The home must be cleared before the second recount, which would otherwise still run with
        // the lost building as home.
        if (clan->home == v) {
          clan->home = nullptr;
          RecountPlayerBuildings(v->clan);
        }
        if (clan->nextHome == v) clan->nextHome = nullptr;
      }
    }
  }
  if (life <= 0) {
    life = 0;
    if (v->mailbox) {
      v->mailbox->Shutdown();
      v->mailbox.reset();
    }
    HideAroundObject(v);
  } else if (v->mailbox) {
    if (a && a->mailbox) v->mailbox->PostMessage(std::make_unique<CAttackMsg>(a->mailbox.get(), nullptr, 0, 0.0f));
    // Only a target that can move in its pose and has no agent to answer for it is linked straight
    // to the attacker.
    if (CanMoveInPose(v->type, v->pose) && !v->mailbox->Agent()) v->linked = a;
  }
  v->life = static_cast<uint8_t>(life);
  return life;
}

// Here t is what was struck and v is who dies: the same object, or someone aboard the boat t.
// Links, orders and occupancy are undone first, then the final pose or place is set, and the
// mailbox is shut down last.
void CGameMap::KillVictim(CGameObject* t, CGameObject* v, CGameObject* a) {
  const CTypeTable* types = TypeTable_Instance();
  v->life = 0;
  DetachLinkedObject(v);
  if (a) a->linked = nullptr;
  if (CanMoveInPose(v->type, v->pose)) {
    if (a && a->container) DetachLinkedObject(a->container);
    StopMoving(v);
    SelectGearSlot(v, 0, 0, kRoutingHere);
    ClearOrders(v);
    if (IsBoatType(v->type)) {
      if (IsLanded(v)) {
        SeamOccupyFootprint(v, 1);
        SeamRestorePreviousPose(v, 1);
        if (types) {
          // The hull falls apart step by step down its chain.
          int pose = v->pose;
          // A step with work value 0 moves on by one at most; otherwise the chain is followed for
          // up to 20 steps, ending early where the next step is no valid one or has a negative
          // work value.
          const int limit = types->GetStepWorkValue(v->type, pose, 2) == 0 ? 1 : kBoatStepLimit;
          for (int i = 0; i < limit; ++i) {
            const int next = types->GetNextStep(v->type, pose, 2);
            if (next < typedb::kStepBase || types->GetStepWorkValue(v->type, next, 2) < 0) break;
            pose = next;
          }
          SetObjectPose(v, pose);
        }
        if (IsFootprintWatched(v)) MarkForPlayer(v, LocalPlayerClan(), IsNetworkGame() ? kRoutingPlayer : kRoutingHere);
        v->frameStamp = frameCounter_;
      } else {
        ScatterCargo(v);
      }
      WithdrawFromClanTotals(v);
    }
  }
  RemovePathRequest(v);
  ReleaseOccupancy(v);
  QueueMarkerRedraw(v);
  QueuePanelRefresh(v);
  if (a) QueuePanelRefresh(a);
  TransferRenown(a, v);
  // Three ends: a struck boat takes the sinking pose, a victim aboard is put beside the boat, and
  // any other goes down where it stands.
  if (v == t && IsBoatType(v->type)) {
    v->linked = nullptr;
    SetObjectPose(v, kSinking + GetObjectDirection(v));
    v->frameStamp = frameCounter_;
    HideAroundObject(v);
  } else if (v != t) {
    SeamPlaceNextTo(t, v, 1);
  } else {
    if (GetFightClass(v) != 8) v->animFrame = 0;
    SelectGearSlot(v, 0, 0, kRoutingHere);
    SetObjectPose(v, kDown + GetObjectDirection(v));
    HideAroundObject(v);
  }
  // The victim is still read below, so the removal begun in here must not free it at once.
  LeaveRemains(v, a);
  if (CClan* clan = GetClan(v->clan); clan && clan->special == v) {
    MarkChange(v->clan, IsOrderAllowed(35, v) ? 8 : 44);
    clan->special = nullptr;
  }
  if (v->mailbox) {
    v->mailbox->Shutdown();
    v->mailbox.reset();
  }
}

// Acts only on serpents, sharks and victims in the water; others are left lying as they are. A
// victim killed by a shark leaves nothing but is still removed, and without the type table an
// ordinary victim leaves the carcass.
void CGameMap::LeaveRemains(CGameObject* v, CGameObject* a) {
  const CTypeTable* types = TypeTable_Instance();
  const bool inWater = (v->stateFlags & kObjWater) != 0;
  const bool serpent = SeamIsSerpent(v), shark = !serpent && SeamIsShark(v);
  if (!serpent && !shark && !inWater) return;
  int type = serpent ? kSerpentRemains : kCarcass;
  if (!serpent && !shark) {
    const bool eaten = a && SeamIsShark(a);
    type = eaten ? 0 : (types && types->GetDim(v->type) == 1 ? kDrowned : kCarcass);
  }
  if (type) {
    if (CGameObject* r = CreateObject(v->x, v->y, type, 0, 1)) {
      r->clan = kRemainsClan;
      r->animFrame = 1;
      GetOrCreateClan(r, -1);
      const int delay = types ? types->GetDelay(type) : 0;
      // The time stamp is set back by a draw below half the type's delay, so the remains start
      // partly aged: under 50 frames for a delay of 100.
      r->frameStamp = frameCounter_ - SafeMod(SyncRandom(0), delay / 2);  // peers must draw alike
    }
  }
  BeginObjectRemoval(v);
}

// Runs only for a victim that survived. One of fight class 8 struck aboard a boat is put beside it
// half of the time, and the draw is made only when the other conditions hold.
void CGameMap::AnswerHit(CGameObject* t, CGameObject* v, CGameObject* a) {
  const bool boatHit = IsBoatType(t->type) && v != t;
  if (boatHit && GetFightClass(v) == 8 && (SyncRandom(0) & 1)) SeamPlaceNextTo(t, v, 1);  // peers must draw alike
  if (!a || !v->mailbox) return;
  // An attacker riding in something is answered through its carrier.
  CGameObject* from = a->container ? a->container : a;
  COrderNode* last = nullptr;
  FindLastOrder(v, &last);
  // A victim whose last order already has this attacker as its source gets no new attack message,
  // so that order is not disturbed by each further blow.
  const bool hunting = last && (last->code == 38 || last->code == 29) && last->group && last->group->source == a;
  const CTypeTable* types = TypeTable_Instance();
  // The boat answers for those aboard, though the clan and kind tests below still look at the one
  // who was struck.
  CGameObject* answers = boatHit || IsBoatType(t->type) ? t : v;
  if (a->clan != v->clan && !hunting && types && types->GetCreatureKind(v->type) < 2 && from->mailbox &&
      answers->mailbox)
    answers->mailbox->PostMessage(std::make_unique<CAttackMsg>(from->mailbox.get(), nullptr, 0, 0.0f));
  // An existing link is kept, so a second attacker does not draw the answerer away from the first.
  if ((answers->clan <= 32 || answers->clan == 132) && !answers->linked) answers->linked = from;
}
