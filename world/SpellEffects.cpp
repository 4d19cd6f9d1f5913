// What a spell does to its target: the effect begins on the first frame of
// the hit, may act every frame, and ends when its duration runs out.
#include "ai/PlayerCtrl.h"
#include "ai/Scenario.h"
#include "behaviour/AgentNode.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/SpellObject.h"

namespace {

constexpr int kPeopleChange = 24;

int Dir(const CGameObject* o) { return CGameMap::GetPoseDirection(o->pose); }

}  // namespace

// The old agent is shut down before it is replaced. Raw pointers to it must not be used
// afterwards.
void CGameMap::GiveNewAgent(CGameObject* object) {
  if (object->mailbox) object->mailbox->Shutdown();
  object->mailbox = std::make_unique<CAgentNode>(object);
}

// The count stops at zero and is stored before the event goes out, so the scenario receives the
// new value. An empty clan slot is ignored.
void CGameMap::CountControlledUnit(int index, int delta) {
  CClan* clan = GetClan(index);
  if (!clan) return;
  clan->People() = int16_t(std::max(0, clan->People() + delta));
  MarkChange(index, kPeopleChange);
  Scenario_NotifyEvent(*this, -1, 2, index, kPeopleChange, clan->People());
}

// Does nothing once either side is gone; ForgetSpellReferences nulls these pointers when an object
// is freed.
void CGameMap::SpellDamageRoll(CGameObject* o) {
  CGameObject* target = spell::Target(*o);
  CGameObject* caster = spell::Caster(*o);
  if (!target || !caster) return;
  ApplyHit(target, caster, RollDamageAgainst(spell::Power(*o), target));
}

namespace {

// Hands a computer player's unit record to a creature its clan commands again.
void HandBackToController(CGameMap& world, CGameObject* target) {
  // Needs the target's clan and mailbox to be the ones it will keep, since the unit record is
  // built on the current agent.
  CClan* clan = world.GetClan(target->clan);
  if (clan && clan->controller && target->mailbox) clan->controller->AddUnit(new CAiUnit(target->mailbox.get()));
}

}  // namespace

// Runs one frame of the effect. With a duration of 3, timer 0 begins it, 1 is a middle frame and 2
// ends it; the timer then rests at 3 and nothing more happens. With a duration of 1 it begins and
// ends in the same frame.
void CGameMap::StepSpellMain(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (!def) return;
  const int64_t t = spell::EffectTimer(*o), d = def->duration, draws = def->draws;
  const int kind = def->impactKind;
  bool advance = true;
  if (IsFriendsOnlyOnFoe(o, *def)) {
    // A friend's gift that reached a foe does nothing, start or end; the
    // spell plays out.
  } else if (t == 0) {
    // An effect that could not begin (no place for a summoning, no body to
    // raise) tries nothing more and does not count the frame.
    advance = BeginSpellEffect(o, *def);
  } else if (t + 1 < d && kind == spell::kSubLife && draws > 2 && d / draws <= 1) {
    // Reached on middle frames only, and only when the whole-number quotient d / draws is at most
    // 1. Duration 10 with 10 draws rolls on the first frame, the eight between and the last; with
    // 5 draws the quotient is 2 and the middle frames roll nothing.
    SpellDamageRoll(o);
  }
  if (advance && t + 1 == d && !IsFriendsOnlyOnFoe(o, *def)) EndSpellEffect(o, *def);
  // A beginning that failed leaves the timer at 0.
  if (advance && (t == 0 || t + 1 <= d)) ++spell::EffectTimer(*o);
}

CGameObject* CGameMap::SummonCreature(CGameObject* o, int type, int pose) {
  CGameObject* c = CreateObject(o->x, o->y, type, pose, 1);
  if (!c) return nullptr;
  // The clan must be set first, because the call below passes -1 instead of a clan index.
  c->clan = o->clan;
  AddObjectToClan(c, nullptr, -1);
  return c;
}

// Returns false only when a summoning or a raising fails; a missing target returns true, and the
// timer runs on. The target is a reference into the spell object, so assigning to it changes what
// EndSpellEffect will find.
bool CGameMap::BeginSpellEffect(CGameObject* o, const SpellDef& def) {
  CGameObject*& target = spell::Target(*o);
  const int d = def.duration;
  const CTypeTable* types = TypeTable_Instance();
  switch (def.impactKind) {
    case spell::kSubLife:
      SpellDamageRoll(o);
      break;
    case spell::kRonde:
      // A lasting effect needs two frames, one to begin and one to end.
      if (!target || d < 2) break;
      StopMoving(target);
      SetShownGear(target, CheckTypeAction(target, 47));
      // Poses are a base plus the direction: direction 2 gives 35 here, and EndSpellEffect brings
      // it back to 3.
      SetObjectPose(target, Dir(target) + 33);
      GiveNewAgent(target);
      // Stays set until EndSpellEffect clears it.
      target->stateFlags |= kObjNoIdle;
      target->animFrame = 1;
      break;
    case spell::kControl: {
      if (!target || d < 2 || !GetClan(o->clan)) break;
      // The sight is hidden while the target still belongs to its old clan; after the transfer
      // this test would ask about the new one.
      if (IsLocalClan(target->clan) && target->life) HideAroundObject(target);
      MarkObjectRemoved(target);
      // Remembers the way home and must be stored before the transfer changes the clan.
      // EndSpellEffect reads 255 as not lent.
      target->controlledFrom = target->clan;
      // Its clan counts it out while it is lent, as it counts it in again.
      CountControlledUnit(target->clan, -1);
      GiveNewAgent(target);
      TransferObjectToClan(target, GetClan(o->clan));
      // Path, orders and selection come from the old clan and must not carry over to the new one.
      target->linked = nullptr;
      ClearPath(target);
      ClearOrders(target);
      DeselectObject(target);
      PlaceObjectInCell(target);
      SetObjectSight(target);
      CountControlledUnit(o->clan, 1);
      break;
    }
    case spell::kSummonWeak:
    case spell::kSummonNormal:
    case spell::kSummonStrong: {
      if (!types) break;
      const std::vector<int32_t>& list = def.impactKind == spell::kSummonWeak     ? types->WeakList()
                                         : def.impactKind == spell::kSummonNormal ? types->NormalList()
                                                                                  : types->StrongList();
      if (list.empty()) break;
      // Peers must draw alike: the type, then (with a place) the pose.
      const int type = list[size_t(SyncRandom(1)) % list.size()];
      const int dim = types->GetDim(type);
      CGameObject* blocker = nullptr;
      // Without a place the spell goes to its arrived phase, and the pose is never drawn from the
      // synchronised generator.
      if (dim < 1 || FindPlaceNear(nullptr, o->x, o->y, &blocker, dim, 0) != 0) {
        spell::Counter(*o) = 0;
        o->animFrame = 0;
        spell::PhaseOf(*o) = spell::kArrived;
        return false;
      }
      CGameObject* c = SummonCreature(o, type, SyncRandom(1) % 8 + 1);
      if (!c) {
        spell::Counter(*o) = 0;
        o->animFrame = 0;
        spell::PhaseOf(*o) = spell::kArrived;
        return false;
      }
      // Kept as the spell's target so that EndSpellEffect can remove the creature when the time
      // runs out.
      target = c;
      break;
    }
    case spell::kInertia:
      if (!target) break;
      StopMoving(target);
      SetShownGear(target, 0);
      SetObjectPose(target, Dir(target) + 129);
      GiveNewAgent(target);
      target->stateFlags |= kObjNoIdle;
      target->animFrame = 1;
      break;
    case spell::kHeal:
      // Life goes straight to 255, and a dead target is not revived.
      if (target && target->life) target->life = 255;
      break;
    case spell::kMagma:
      if (!target) break;
      // Removal starts at once, and EndSpellEffect has nothing to undo for this kind.
      ClearOrders(target);
      if (IsLocalClan(target->clan)) HideAroundObject(target);
      BeginObjectRemoval(target);
      break;
    case spell::kPetrify:
      if (!target || d < 2) break;
      // Off the grid while its state changes and placed again afterwards; the end of the effect
      // follows the same order.
      MarkObjectRemoved(target);
      target->linked = nullptr;
      ClearPath(target);
      ClearOrders(target);
      DeselectObject(target);
      target->stateFlags |= kObjNoIdle;
      target->subCounter = 3;
      GiveNewAgent(target);
      PlaceObjectInCell(target);
      break;
    case spell::kRiseDead: {
      if (!target || target->life) break;
      // Peers must draw alike.
      CGameObject* c = SummonCreature(o, 22, SyncRandom(1) % 8 + 1);
      // Without a new creature the body is left as it was.
      if (!c) return false;
      // The dead target changes pose but stays the spell's target. The new creature is not stored,
      // so the end of the spell does not take it away.
      SetObjectPose(target, Dir(target) + 89);
      SetObjectSight(target);
      if (IsLocalClan(target->clan)) {
        RevealAroundObject(target);
        if (view_) view_->MarkShape(target->x >> 2, target->y >> 2, target->sightRadius);
      }
      CountControlledUnit(o->clan, 1);
      break;
    }
    case spell::kShadow:
      if (!target || d < 2) break;
      // Overwrites all four modifiers, and the end sets them to zero, so earlier values are not
      // restored.
      for (int i = 0; i < 4; ++i) target->spellModifiers[i] = def.modifiers[i];
      target->subCounter = 2;
      break;
    default:
      break;
  }
  return true;
}

// Undoes what BeginSpellEffect set up, branch by branch. If the target was freed meanwhile there
// is nothing left to undo.
void CGameMap::EndSpellEffect(CGameObject* o, const SpellDef& def) {
  CGameObject* target = spell::Target(*o);
  if (!target) return;
  switch (def.impactKind) {
    case spell::kSubLife:
      // A single draw was already rolled on the first frame.
      if (def.draws > 1) SpellDamageRoll(o);
      break;
    case spell::kRonde:
      SetShownGear(target, 0);
      // A target that died meanwhile keeps its pose and gets no controller record.
      if (target->life) {
        SetObjectPose(target, Dir(target) + 1);
        HandBackToController(*this, target);
      }
      target->stateFlags &= ~kObjNoIdle;
      break;
    case spell::kControl: {
      if (target->controlledFrom == 255) break;
      // Copied first, since the field is reset to 255 before the home clan is counted up.
      const int home = target->controlledFrom;
      if (IsLocalClan(target->clan) && target->life) HideAroundObject(target);
      MarkObjectRemoved(target);
      GiveNewAgent(target);
      // Uses the spell's clan, the same one that was counted up at the start.
      CountControlledUnit(o->clan, -1);
      // By index: the clan record is made again when it was freed meanwhile.
      RemoveObjectFromClan(target, -1, 1);
      // Changed only after the target has left the borrowing clan, and before it is added by its
      // own clan value.
      target->clan = uint8_t(home);
      AddObjectToClan(target, nullptr, -1);
      target->controlledFrom = 255;
      target->linked = nullptr;
      ClearPath(target);
      ClearOrders(target);
      DeselectObject(target);
      PlaceObjectInCell(target);
      SetObjectSight(target);
      CountControlledUnit(home, 1);
      break;
    }
    case spell::kSummonWeak:
    case spell::kSummonNormal:
    case spell::kSummonStrong:
      ClearOrders(target);
      // The sight goes before the removal begins, while the creature is still whole.
      if (IsLocalClan(target->clan)) HideAroundObject(target);
      BeginObjectRemoval(target);
      break;
    case spell::kInertia:
      // A living target with direction 3 goes from pose 132 to 124 at frame 9, while a dead one
      // takes pose 92 from frame 0.
      if (target->life) {
        SetObjectPose(target, Dir(target) + 121);
        target->animFrame = 9;
        HandBackToController(*this, target);
      } else {
        SetObjectPose(target, Dir(target) + 89);
        target->animFrame = 0;
      }
      target->stateFlags &= ~kObjNoIdle;
      break;
    case spell::kPetrify:
      MarkObjectRemoved(target);
      target->stateFlags &= ~kObjNoIdle;
      HandBackToController(*this, target);
      target->subCounter = 0;
      PlaceObjectInCell(target);
      break;
    case spell::kShadow:
      for (int8_t& m : target->spellModifiers) m = 0;
      target->subCounter = 0;
      break;
    default:
      break;
  }
}
