// The frame step of an object linked to an enemy: approach, pick a weapon,
// turn, strike, shoot or cast.
#include <algorithm>

#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/GameMapMoveSupport.h"
#include "world/GearItems.h"
#include "world/TypeBands.h"

namespace {
using movement::HasAgent;
using movement::kDx;
using movement::kDy;

bool IsBuildingOrResource(int type) { return type >= 106 && type <= 530; }
bool IsLanded(const CGameObject* o) {
  const int k = PoseKind(o->pose);
  return k >= 20 && k <= 22;
}

constexpr int kRoutingHere = 0x8002, kRoutingPlayer = 0x8000;
constexpr uint8_t kActApproaching = 0x01, kActQueueFront = 0x20, kActLetGo = 0x40;
constexpr uint8_t kPendingBlow = 0x02;
constexpr int kDomesticKind = 2;
}  // namespace

bool CGameMap::HasPathOrRequest(const CGameObject* o) const { return !o->path.empty() || o->pathRequest; }

// Works in stages with early returns: hit, finished pose, reach, weapon, facing, then the blow.
// What lasts between calls is kept in the pose, its frame, the path and the motion bits, so a
// later call picks up where this one stopped.
int CGameMap::ActOnTarget(CGameObject* p, CGameObject* r) {
  const CTypeTable* types = TypeTable_Instance();
  if (!p || !r || !types || !CanMoveInPose(p->type, p->pose)) return 0;
  const int kind = types->GetCreatureKind(p->type);
  if (kind > 2 && kind != 4) return 7;
  const bool seaAnimal = IsSeaAnimal(p);
  if ((p->stateFlags & kObjWater) && !seaAnimal) return 7;
  // Resolved before the test for a finished pose, so a blow can land while its pose is still
  // playing.
  ApplyHit(r, p, ResolveStrike(p, r));
  if (!IsPoseFinished(p->type, p->pose, p->animFrame, 0)) return 7;
  // MoveToPoint sets this bit. It is tested only after the pose has finished, so a blow under way
  // is played out first.
  if (p->motionByte & kActLetGo) return 0;
  if (r->stateFlags & kObjDying) {
    p->linked = nullptr;
    return 7;
  }
  if (IsBoatType(p->type)) return IsOrderAllowed(5, p) ? BoatFightStep(p, r) : 7;
  // IsInReach answers 0 for within reach. A unit in a container counts as in sight without being
  // measured.
  const bool inSight = p->container || IsInReach(p, r, 4 * p->sightShape, 1) == 0;
  if (!r->life || !p->life) return 7;
  if (!inSight && !seaAnimal) {
    // The path has run out while the target is still out of sight, so the approach mark is stale.
    if ((p->motionByte & kActApproaching) && p->path.empty()) p->motionByte &= static_cast<uint8_t>(~kActApproaching);
    // A refused approach ends the fight by cutting the link.
    if (!ApproachTarget(p, r, -1, -1, 0, 1)) DetachLinkedObject(p);
    return 7;
  }
  // The weapon for the distance: the bow from afar, the blade in contact.
  const bool contact = IsInReach(p, r, -1, 1) == 0;
  int melee = 0, throwing = 0;
  GetGearItems(p, &melee, &throwing, nullptr, nullptr);
  const int targetKind = types->GetCreatureKind(r->type);
  // A carried item takes precedence, and the gear slots are then left alone.
  if (p->carriedItem > 0) {
    SetShownGear(p, p->carriedItem);
  } else {
    if (throwing && !contact)
      SetShownGear(p, throwing);
    else if (melee)
      SetShownGear(p, melee);
    if (contact)
      SelectGearSlot(p, 1, 0, kRoutingHere);
    else if (throwing && targetKind != kDomesticKind)
      SelectGearSlot(p, 2, 0, kRoutingHere);
  }
  // Against its own clan the melee gear replaces the choice above: for a target of kind 2 in any
  // clan, and for lower kinds only when the clan number is below 32.
  if ((targetKind >= 2 || (p->clan == r->clan && p->clan < 32)) && targetKind <= 2 && r->clan == p->clan)
    SetShownGear(p, melee);
  // A function rather than a value, because the shown gear can change again below and must then be
  // read anew.
  auto category = [&] { return p->shownGear > 0 ? types->GetItemCategory(p->shownGear) : 0; };
  int cat = category();
  // A shark carries no gear: its teeth are its blade.
  if (cat == 0 && seaAnimal && IsSharkKind(p)) cat = typedb::kArmeNormal;
  if (cat < 1 || cat > 5) return 7;
  if (contact && (cat == typedb::kArmeJet || cat == typedb::kMagie)) {
    SetShownGear(p, melee);
    cat = category();
    // No usable melee gear to fall back on: a unit with a path or a request keeps it, and
    // otherwise one draw value in five stays put while the rest step away.
    if (cat < 1 || cat > 5) {
      if (HasPathOrRequest(p)) return 7;
      if (SafeMod(SyncRandom(0), 5) == 0) return 7;  // peers must draw alike
      StepAway(p);
      return 7;
    }
  }
  // A target in sight can be shot from here, so the rest of the path is dropped. Otherwise the
  // test below would end the step until the walk was over.
  if (p->mailbox && !HasAgent(p) && !p->path.empty() && inSight && (cat == typedb::kArmeJet || IsBoatType(p->type)))
    ClearPath(p);
  if (!p->path.empty()) return 0;
  if (contact) {
    if (cat == typedb::kArmeJet) {
      SetShownGear(p, melee);
      if (!IsBuildingOrResource(r->type)) SetShownGear(r, melee);
    } else {
      p->motionByte &= static_cast<uint8_t>(~kPendingBlow);
    }
    int wanted = DirectionToObject(p, r);
    // An object of size 2 faces the side on which it touches the target, and keeps the plain
    // direction when there is no such side.
    if (types->GetDim(p->type) == 2) {
      const int side = GetAdjacentSide(p->x, p->y, r);
      if (side != -1) wanted = side;
    }
    // The strike waits for a later call as long as TurnTowards answers non-zero in its low byte.
    if (TurnTowards(p, wanted) & 0xFF) return 0;
    p->stateFlags &= static_cast<uint16_t>(~0x1F);
    if (kind == 0 || kind == 4)
      SetStrikePoseAgainst(p, r, wanted);
    else if (kind == 1)
      SetFightPose(p, r, wanted);
    return 0;
  }
  if (!IsPoseFinished(p->type, p->pose, p->animFrame, 1)) return 7;
  // A blade out of contact walks to an approach point; if none is found, it waits.
  if (p->mailbox && !HasAgent(p) && p->path.empty() && GetFightClass(p) == 0 &&
      (cat == typedb::kArmeNormal || cat == typedb::kArmeEscrime) && !seaAnimal) {
    int x = -1, y = -1;
    if (FindApproachPoint(p, r, &x, &y)) GiveOrder(1, p, p, x, y, 0, kRoutingPlayer);
    return 0;
  }
  if (cat == typedb::kArmeJet || cat == typedb::kMagie) {
    const int wanted = DirectionToObject(p, r);
    if (GetObjectDirection(p) != wanted) {
      if (!seaAnimal) TurnTowards(p, wanted);
      return 0;
    }
    p->stateFlags &= static_cast<uint16_t>(~0x1F);
    // Selection is this machine's: it steers the caster only in single player.
    const bool selected = !IsNetworkGame() && (p->selection & (kSelSelected | kSelSeveral));
    // The draw comes last, so only uncapped casters use one up. In a network game selected is
    // false on every machine, so a local selection cannot change who draws.
    if (HasCapability(p, 4) && !selected && SafeMod(SyncRandom(0), 5) == 0) {  // peers must draw alike
      const CSpellTable* spells = GetSpellTable();
      const CClan* clan = GetClan(p->clan);
      int spell = -1;
      if (spells && clan) {
        SpellClanState state;
        state.mana = clan->mana;
        // The spells its magic has unlocked: ranks up to that count qualify.
        state.spellLevel = static_cast<int8_t>(clan->flags[0]);
        spell = PickSpellAgainst(p, r, state, SyncRandom(0));
        // Brings the 0xFFFF answer to the same -1 as a missing table or clan, so that the test
        // below rejects both.
        if (spell == 0xFFFF) spell = -1;
      }
      if (spell >= 0) {
        // Set before the order is given, as the order itself carries no spell number.
        p->chosenSpell = static_cast<int16_t>(spell);
        GiveOrder(35, p, r, r->x, r->y, 0, kRoutingPlayer);
        return 0;
      }
    }
    SetStrikePose(p, r, wanted);
  }
  return 0;
}

void CGameMap::StepAway(CGameObject* p) {
  // A peek may be negative in a network game: brought into 0-7 by its
  // remainder's magnitude.
  const int d = ((SyncRandom(0) % 8) + 8) % 8;  // peers must draw alike
  const int sx = SafeMod(SyncRandom(0), 15), sy = SafeMod(SyncRandom(0), 15);
  // With x at 10, a step of 1 and a draw of 4, the goal is 10 + 4 + 5 = 19. The clamp keeps it on
  // the map.
  const int x = std::clamp(p->x + kDx[d] * sx + 5, 0, GetMapWidth() - 1);
  const int y = std::clamp(p->y + kDy[d] * sy + 5, 0, GetMapHeight() - 1);
  GiveOrder(1, p, p, x, y, 0, kRoutingPlayer);
}

int CGameMap::BoatFightStep(CGameObject* b, CGameObject* r) {
  if (!b || !r) return 0;
  if (IsInReach(b, r, 4 * b->sightShape, 1) != 0) {
    // A landed boat does not set off after a target out of reach.
    if (!IsLanded(b)) ApproachTarget(b, r, -1, -1, 0, 1);
    return 0;
  }
  // Fills the low twelve bits and keeps the top four: 0x3012 becomes 0x3FFF.
  b->boatDestX = static_cast<uint16_t>(b->boatDestX | 0x0FFF);
  b->boatDestY = static_cast<uint16_t>(b->boatDestY | 0x0FFF);
  StopMoving(b);
  // A copy: a member's fight may change the list.
  const std::vector<CGameObject*> members = b->passengers;
  for (CGameObject* m : members) {
    if (!m) continue;
    // Each passenger fights through ActOnTarget with the boat's target and sight. Its own sight is
    // put back afterwards, while the link stays.
    m->linked = b->linked;
    const uint8_t sight = m->sightShape;
    m->sightShape = b->sightShape;
    const uint16_t pose = m->pose;
    SelectGearSlot(m, 2, 0, kRoutingHere);
    // Puts back the pose saved before the gear change, so ActOnTarget judges the blow in progress
    // by the right pose.
    SetObjectPose(m, pose);
    ActOnTarget(m, r);
    m->sightShape = sight;
  }
  return 0;
}

// Returns 1 when a walk is under way or asked for, 0 when refused. With free set, units with an
// agent and sea animals are refused; without it, an agent's unit is sent through its group.
int CGameMap::ApproachTarget(CGameObject* p, CGameObject* r, int x, int y, int mode, int free) {
  if (!p || ((HasAgent(p) || IsSeaAnimal(p)) && free) || (!r && x == -1) || p->container) return 0;
  // A walk already in progress is not ordered again.
  if ((p->motionByte & kActApproaching) && !p->path.empty()) return 1;
  if (r) {
    if (!free && HasAgent(p))
      PostMoveToGroup(p, r->x, r->y);
    else
      GiveOrder(1, p, r, -1, -1, (p->motionByte & kActQueueFront) ? 1 : mode, kRoutingPlayer);
  } else {
    // Past the point by a third of the sight (no direction: at the point).
    const int d = DirectionTo(p->x, p->y, x, y);
    if (d >= 0 && d < 8) {
      // The third is a whole number: with a sight of 10 and a step of 1, x goes from 40 to 43.
      x += p->sightShape / 3 * kDx[d];
      y += p->sightShape / 3 * kDy[d];
    }
    if (!free && HasAgent(p)) {
      // An agent's unit already sent to this point is not posted again.
      if ((p->destX == x && p->destY == y) || IsUnitOutOfPlace(p)) return 1;
      PostMoveToGroup(p, x, y);
      p->destX = static_cast<uint16_t>(x);
      p->destY = static_cast<uint16_t>(y);
    } else {
      GiveOrder(1, p, nullptr, x, y, mode, kRoutingPlayer);
    }
  }
  p->animFrame = 0;
  SetObjectPose(p, 1 + GetObjectDirection(p));
  p->motionByte |= kActApproaching;
  return 1;
}
