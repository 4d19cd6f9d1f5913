// The spell step: every spell object moves through its phases once a frame,
// in the order of the spell list.
#include <cmath>
#include <vector>

#include "data/Footprint.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/SpellAngles.h"
#include "world/SpellObject.h"

namespace {

// The clan whose member list is the spell list. The clan field of a spell object names the side it
// belongs to, and RevealClanSpells filters this list by it.
constexpr int kSpellClan = 115;

// Type minus 701 is the spell's number for CanCastSpell, so type 701 is spell 0.
bool IsSpellType(int type) { return type >= 701 && type <= 750; }

// A phase step that counts up to a limit: one frame more while below it.
bool CountUp(CGameObject& o, int limit) {
  // With a limit of 3, three calls return false and the fourth returns true; a limit of 0 returns
  // true at once.
  if (spell::Counter(o) < limit) {
    ++spell::Counter(o);
    ++o.animFrame;
    return false;
  }
  return true;
}

// All phases share one counter and one frame number, so both must start from zero. The effect
// timer is left alone, as it runs across phases.
void EnterPhase(CGameObject& o, uint8_t phase) {
  spell::Counter(o) = 0;
  o.animFrame = 0;
  spell::PhaseOf(o) = phase;
}

// Screen height of a fine point at the base zoom: a world fact, the same
// whatever zoom this machine shows.
int ScreenY(int fineX, int fineY) { return int(std::floor(24.0 * double(fineY - fineX) / 32.0)); }

}  // namespace

// Takes a spell's sight out of the fog grid or puts it in. Callers remove it, move the object,
// then add it again. A radius of -1 means the spell gives no sight, and spells of other clans
// change nothing here.
void CGameMap::MoveSpellViewer(CGameObject* o, int radius, bool add) {
  if (radius < 0 || !IsLocalClan(o->clan) || IsWholeMapRevealed()) return;
  if (!add) {
    // Only what this object put in the fog grid comes out of it (the other
    // objects of a circle, a spell loaded from a saved game).
    if (!(o->stateFlags & kObjSightShown)) return;
    // Uses the place remembered when the sight was added, since the object may have moved since.
    // Adding and removing must shift alike: x 22 falls in fog column 5 both times.
    RemoveViewer(o->visionX >> 2, int(o->visionY) >> 2, radius);
    o->stateFlags &= uint16_t(~kObjSightShown);
    return;
  }
  AddViewer(o->x >> 2, o->y >> 2, radius);
  if (view_) view_->MarkShape(o->x >> 2, o->y >> 2, radius);
  o->visionX = o->x;
  o->visionY = uint16_t(o->y);
  o->stateFlags |= kObjSightShown;
}

void CGameMap::RevealClanSpells(int clan) {
  const CClan* list = GetClan(kSpellClan);
  if (!list) return;
  for (ClanListNode* n = list->allMembers.Head(); n; n = n->next) {
    CGameObject* o = n->object;
    // A spell already shown is skipped, or its sight would be added twice and removed only once.
    if (!o || o->clan != clan || (o->stateFlags & (kObjSightShown | kObjDying))) continue;
    const SpellDef* def = SpellOf(o);
    if (def && (def->properties & spell::kVision)) MoveSpellViewer(o, def->visionRange, true);
  }
}

// Takes each spell through flight, counter test, resist test and hit. Phases below 128 are handled
// first and those from 128 up after them, so one frame can carry a spell from its last flight step
// into its hit. The order of the calls decides which phases run in the same frame.
void CGameMap::StepSpells() {
  CClan* list = GetClan(kSpellClan);
  if (!list) return;
  // Taken before any is handled: a step may end one or make others.
  std::vector<CGameObject*> members;
  for (ClanListNode* n = list->allMembers.Head(); n; n = n->next)
    if (n->object) members.push_back(n->object);
  for (CGameObject* o : members) {
    // The list is asked before the object is read, because a step earlier in this frame may have
    // ended it.
    if (!list->allMembers.Contains(o) || (o->stateFlags & kObjDying)) continue;
    // Out of its cell while it moves; the call at the end of the loop puts it back. Paths that
    // continue before that leave it out.
    MarkObjectRemoved(o);
    // References into the record, so clearing them below also clears what the phase steps and the
    // next frame see.
    CGameObject*& target = spell::Target(*o);
    CGameObject*& caster = spell::Caster(*o);
    if (target && (target->stateFlags & kObjDying)) target = nullptr;
    if (caster && (caster->stateFlags & kObjDying)) caster = nullptr;
    const SpellDef* def = SpellOf(o);
    if (!def) {
      DropSpellObject(o);
      continue;
    }
    const int radius = (def->properties & spell::kVision) ? def->visionRange : -1;
    if (spell::PhaseOf(*o) < 128) {
      // A start phase that ends here flows straight into the travel test below, so the first
      // flight step comes in the same frame.
      if (spell::PhaseOf(*o) == spell::kStart) StepSpellPhaseStart(o);
      if (spell::PhaseOf(*o) == spell::kTravel) {
        MoveSpellViewer(o, radius, false);
        // The place before the step, which AimSpell needs to test a lob at both ends of it.
        stepFromX_ = o->fineX;
        stepFromY_ = o->fineY;
        StepSpellTravel(o);
        // Runs even when the travel step has just set kTravelEnd, so a hit on the last step still
        // counts. Only when nothing is hit does StepSpellEnd follow.
        AimSpell(o);
        MoveSpellViewer(o, radius, true);
      }
      if (spell::PhaseOf(*o) == spell::kTravelEnd) {
        StepSpellEnd(o);
      } else if (spell::PhaseOf(*o) == spell::kArrived) {
        // FindCounterCaster enters kArrived again if the spell is countered, and kNotCountered
        // otherwise. Only the second goes on to the resist test.
        FindCounterCaster(o);
        if (spell::PhaseOf(*o) == spell::kNotCountered) EndSpellHit(o);
      }
    }
    // What the phases above reached is played on in the same frame.
    if (spell::PhaseOf(*o) >= 128) {
      const uint8_t p = spell::PhaseOf(*o);
      // By now both values have their second meaning: kArrived is countered and kNotCountered is
      // missed. A phase in a saved game is read the same way, as it was stored after a step.
      if (p == spell::kArrived) {
        StepSpellCounter(o);
      } else if (p == spell::kNotCountered) {
        StepSpellMiss(o);
      } else {
        if (p == spell::kHitStart) StepSpellHitStart(o);
        // The phase is read again because StepSpellHitStart may just have moved it to kHit, which
        // then begins in this frame.
        if (spell::PhaseOf(*o) != spell::kHitStart) {
          MoveSpellViewer(o, radius, false);
          GetSpellTarget(o);
          MoveSpellViewer(o, radius, true);
          if (spell::PhaseOf(*o) == spell::kHit) StepSpellHit(o);
          // Runs in the hit phase and in the hit end phase alike, including the frame that passes
          // from one to the other.
          StepSpellMain(o);
          if (spell::PhaseOf(*o) == spell::kHitEnd) StepSpellHitEnd(o);
        }
      }
    }
    if (spell::PhaseOf(*o) == spell::kFinished) {
      // The sight must go first, while the object still holds the place it was added at.
      MoveSpellViewer(o, radius, false);
      DropSpellObject(o);
      continue;
    }
    // Once its last picture has played, a lasting effect goes on unseen.
    if (spell::PhaseOf(*o) == spell::kHitEnd && spell::Counter(*o) >= def->frameCounts[SpellDef::kHitEnd]) continue;
    PlaceObjectInCell(o);
  }
}

void CGameMap::StepSpellPhaseStart(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (CountUp(*o, def ? def->frameCounts[SpellDef::kStart] : 0)) EnterPhase(*o, spell::kTravel);
}

// Each step works out the position anew from start, end and step number, so rounding errors do not
// add up. It also turns the arc of a lob and ends the phase after the last step.
void CGameMap::StepSpellTravel(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (!def) return;
  const int n = ++spell::Counter(*o);
  const int sx = spell::StartX(*o), sy = spell::StartY(*o), ex = spell::EndX(*o), ey = spell::EndY(*o);
  int b = def->speed;
  if (def->travelKind == spell::kLinear || def->travelKind == spell::kTravelLob) {
    const double d = std::sqrt(double(ex - sx) * double(ex - sx) + double(ey - sy) * double(ey - sy));
    // Here speed is time per distance, so a larger value flies slower. A distance of 810 at speed
    // 50 takes 40 steps in a line and 50 as a lob. Other travel kinds use speed as the number of
    // steps.
    b = int(d * def->speed * (def->travelKind == spell::kLinear ? 0.001 : 0.00125));
  }
  // A start equal to the end gives 0 steps, and b is a divisor below.
  b = std::max(b, 1);
  if (def->travelKind == spell::kLinear || def->travelKind == spell::kTravelLob) {
    // Multiplied before dividing to keep the fraction. From 100 to 300 in 40 steps, step 10 gives
    // 150, which is map cell 9.
    o->fineX = sx + n * (ex - sx) / b;
    o->fineY = sy + n * (ey - sy) / b;
    o->x = int16_t(o->fineX >> 4);
    o->y = int16_t(o->fineY >> 4);
  }
  // An ArcX of -1 means there is no arc; the end of travel and a hit in AimSpell set it.
  if (def->travelKind == spell::kTravelLob && spell::ArcX(*o) != -1) {
    // The lob leaves the hand: the launch offset, and the hand's height (a
    // screen offset) as a map offset at the base zoom.
    int lx = 0, ly = 0;
    spell::LaunchOffset(spell::CasterType(*o), &lx, &ly);
    const int ct = spell::CasterType(*o);
    lx += sx + (16 * 0 - 32 * ct) / 48;
    ly += sy + (16 * 0 + 32 * ct) / 48;
    // Zero at the first and last step and lowest midway: with b 40 and n 20 it is -200. That adds
    // 200 to x and takes 200 from y, which makes ScreenY 300 less, so the lob rises.
    const int64_t e = int64_t(n - b) * n / 2;
    const int oldX = spell::ArcX(*o), oldY = spell::ArcY(*o);
    const int ax = int(lx + int64_t(n) * (ex - lx) / b - e);
    const int ay = int(ly + int64_t(n) * (ey - ly) / b + e);
    spell::ArcX(*o) = ax;
    spell::ArcY(*o) = ay;
    // The direction follows the arc from the last point to this one and is stored counting from 1.
    // A negative result keeps the old one.
    const int dir = IsoDirectionTo(oldX, oldY, ax, ay);
    if (dir >= 0) spell::Direction(*o) = uint16_t(dir + 1);
  }
  // Step b is exactly the end point, and travel ends on the step after it.
  if (n > b) {
    spell::ArcX(*o) = -1;
    EnterPhase(*o, spell::kTravelEnd);
    return;
  }
  // Frame 0 belongs to the entry into the phase; with a count of 4 the flight then shows 1, 2, 3,
  // 4, 1.
  if (++o->animFrame > def->frameCounts[SpellDef::kTravel]) o->animFrame = 1;
}

// Returns the first object in the cell's list that covers the point and that the spell may be cast
// on. Others covering the same point are passed over. With useStart set, the launch point is
// tested instead of the present one.
CGameObject* CGameMap::FindObjectAtProjectile(CGameObject* o, int useStart) {
  if (!o) return nullptr;
  const int fx = useStart ? spell::StartX(*o) : o->fineX, fy = useStart ? spell::StartY(*o) : o->fineY;
  const int x = fx >> 4, y = fy >> 4;
  // Off the map there is no cell to look in, so this comes before CellHead.
  if (fx < 0 || fy < 0 || x >= GetMapWidth() || y >= GetMapHeight()) return nullptr;
  for (CMapObject* e = CellHead(x >> GetShiftX(), y >> GetShiftY()); e; e = e->next) {
    CGameObject* t = e->Owner();
    if (!t || t == o || (t->stateFlags & kObjDying) || IsSpellType(t->type)) continue;
    if (t->type >= 320 && t->type <= 530) continue;
    if (t->type >= 106 && !IsHittable(t)) continue;
    int value = 0;
    bool covers = FootprintSolidAt(x, y, t, 1, &value) || (useStart && value == 4);
    if (!covers && CanMoveInPose(t->type, t->pose)) {
      // Creatures and boats have no footprint cells: their box counts.
      int l = 0, top = 0, r = 0, b = 0;
      Footprint_GetRect(t->type, t->pose, l, top, r, b);
      covers = x >= t->x + l && x < t->x + r && y >= t->y + top && y < t->y + b;
    }
    if (covers && CanCastSpell(o->type - 701, spell::Caster(*o), t, 0)) return t;
  }
  return nullptr;
}

// Finds creatures by their fine position, with a margin, where FindObjectAtProjectile goes by
// whole map cells. Only the cell under the spell is searched.
CGameObject* CGameMap::FindObjectHitByProjectile(CGameObject* o, int checkHeight) {
  if (!o) return nullptr;
  const int px = o->fineX, py = o->fineY;
  if (px < 0 || py < 0 || (px >> 4) >= GetMapWidth() || (py >> 4) >= GetMapHeight()) return nullptr;
  const CTypeTable* types = TypeTable_Instance();
  for (CMapObject* e = CellHead((px >> 4) >> GetShiftX(), (py >> 4) >> GetShiftY()); e; e = e->next) {
    CGameObject* t = e->Owner();
    if (!t || t->type < 0 || t->type > 59 || (t->stateFlags & kObjDying)) continue;
    const int size = std::max(1, types ? types->GetDim(t->type) : 1) * 16;
    // The box is widened by 8, half a map cell, on each side. A creature at fineX 160 with size 16
    // is met from 152 to 184.
    if (t->fineX > px + 8 || t->fineX + size < px - 8 || t->fineY > py + 8 || t->fineY + size < py - 8) continue;
    if (checkHeight) {
      // The height of the spell above the creature's own point on the screen. It must be from 0 up
      // to just under the type's height, so a spell passing overhead does not hit.
      const int below = ScreenY(t->fineX, t->fineY) - ScreenY(px, py);
      if (below < 0 || below >= (types ? types->GetHeight(t->type) : 0)) continue;
    }
    if (CanCastSpell(o->type - 701, spell::Caster(*o), t, 0)) return t;
  }
  return nullptr;
}

// Decides whether the flight has met something. If so, the object met becomes the target and the
// phase becomes kArrived; if not, it returns with the phase unchanged.
void CGameMap::AimSpell(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (!def) return;
  CGameObject*& target = spell::Target(*o);
  if (def->travelKind == spell::kLinear) {
    CGameObject* t = FindObjectAtProjectile(o, 0);
    if (!t) t = FindObjectHitByProjectile(o, 1);
    if (!t) return;
    // Whatever stands in the way replaces the target the spell was cast at.
    target = t;
  } else if (def->travelKind == spell::kTravelLob) {
    CGameObject* under = FindObjectAtProjectile(o, 0);
    if (under) {
      // The object must lie under the step's start point too.
      const int stepX = o->fineX, stepY = o->fineY;
      // The search reads the position from the object, so the earlier point is put in for one call
      // and must be restored before any return.
      o->fineX = stepFromX_;
      o->fineY = stepFromY_;
      CGameObject* before = FindObjectAtProjectile(o, 0);
      o->fineX = stepX;
      o->fineY = stepY;
      if (before != under) return;
      if (spell::ArcX(*o) != -1) {
        // The hit happens where the arc has reached, not at the point on the straight line. The
        // arc is cleared only after it has been read.
        o->fineX = spell::ArcX(*o);
        o->fineY = spell::ArcY(*o);
        o->x = int16_t(o->fineX >> 4);
        o->y = int16_t(o->fineY >> 4);
      }
      spell::ArcX(*o) = spell::ArcY(*o) = -1;
      target = under;
    } else {
      CGameObject* t = FindObjectHitByProjectile(o, 1);
      if (!t) return;
      const CTypeTable* types = TypeTable_Instance();
      const int dim = types ? types->GetDim(t->type) : 1;
      // Centres a one-cell object on the target: a dim of 1 adds 0, a dim of 3 adds 16, one whole
      // cell.
      o->fineX = t->fineX + dim * 8 - 8;
      o->fineY = t->fineY + dim * 8 - 8;
      o->x = int16_t(o->fineX >> 4);
      o->y = int16_t(o->fineY >> 4);
      target = t;
    }
  } else if (!CanCastSpell(o->type - 701, spell::Caster(*o), target, 0)) {
    return;
  }
  // Started here and not in EnterPhase, because StepSpellHitEnd measures it against the duration
  // over all the hit phases.
  spell::EffectTimer(*o) = 0;
  EnterPhase(*o, spell::kArrived);
}

// Reached when the flight ends without a hit: the end pictures play and the spell finishes, with
// no counter or resist test.
void CGameMap::StepSpellEnd(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (CountUp(*o, def ? def->frameCounts[SpellDef::kEnd] : 0)) EnterPhase(*o, spell::kFinished);
}

// Asks the clans in slot order whether one counters the spell, and the first success ends the
// search. A spell with a rank below 0 cannot be countered. The tests before the draws decide how
// many random numbers are used, so they must come out the same on every peer.
void CGameMap::FindCounterCaster(CGameObject* o) {
  const CSpellTable* table = GetSpellTable();
  const SpellDef* def = SpellOf(o);
  const int rank = table ? table->GetPowerRank(o->type) : -1;
  if (def && rank >= 0) {
    for (int i = 0; i < kClanSlots; ++i) {
      CClan* clan = GetClan(i);
      if (!clan || GetClanRelation(i, o->clan) == 1) continue;
      CGameObject* member = clan->special;
      if (!member || !HasCapability(member, 5) || clan->counterRank < rank || clan->mana < def->mana) continue;
      const int64_t dx = member->x - o->x, dy = member->y - o->y;
      const int64_t reach = (member->sightShape - 1) >> 1;
      // A sightShape of 21 gives a reach of 10, and a distance of exactly 10 still counts.
      if (dx * dx + dy * dy > reach * reach) continue;
      // Peers must draw alike: both numbers, in this order.
      const int r1 = SyncRandom(1);
      const int r2 = SyncRandom(1);
      // A tie counters the spell. With power 5 and r2 13 the spell rolls 1; with defence 3 and r1
      // 9 the defender also rolls 1, and 0 passes. The added 1 lets the full value be rolled and
      // keeps a zero from becoming a divisor.
      if (r2 % (spell::Power(*o) + 1) - r1 % (GetMagicDefence(member, def->damage) + 1) <= 0) {
        // Only a successful counter is paid for, at the spell's own mana cost; after a failed roll
        // the next clan may try.
        clan->mana -= def->mana;
        EnterPhase(*o, spell::kArrived);
        return;
      }
    }
  }
  EnterPhase(*o, spell::kNotCountered);
}

void CGameMap::EndSpellHit(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  CGameObject* target = spell::Target(*o);
  // Without an attack test or a target there is no roll, and the spell goes on to its hit.
  const bool resisted = def && def->attackTest && target && RollDamage(target, spell::Power(*o)) != 0;
  EnterPhase(*o, resisted ? spell::kNotCountered : spell::kHitStart);
}

void CGameMap::StepSpellCounter(CGameObject* o) {
  const CSpellTable* table = GetSpellTable();
  if (CountUp(*o, table ? table->SharedAnimFrames(0) : 0)) EnterPhase(*o, spell::kFinished);
}

void CGameMap::StepSpellMiss(CGameObject* o) {
  const CSpellTable* table = GetSpellTable();
  if (CountUp(*o, table ? table->SharedAnimFrames(1) : 0)) EnterPhase(*o, spell::kFinished);
}

void CGameMap::StepSpellHitStart(CGameObject* o) {
  // Repeated on each frame of the phase, which does no harm as it only sets a bit.
  MarkSpellTarget(o);
  const SpellDef* def = SpellOf(o);
  if (CountUp(*o, def ? def->frameCounts[SpellDef::kHitStart] : 0)) EnterPhase(*o, spell::kHit);
}

void CGameMap::GetSpellTarget(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  CGameObject* target = spell::Target(*o);
  // Only impact travel kind 1 follows its target. Once a dying target has been cleared, the spell
  // stays at the last place it was given.
  if (!def || def->impactTravelKind != 1 || !target) return;
  o->x = target->x;
  o->y = target->y;
  o->fineX = target->fineX;
  o->fineY = target->fineY;
}

void CGameMap::StepSpellHit(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (!def) return;
  // Here the counter measures the duration while the pictures loop on their own, so a short
  // animation can fill a long hit.
  if (spell::Counter(*o) < def->impactDuration) {
    ++spell::Counter(*o);
    if (++o->animFrame > def->frameCounts[SpellDef::kHit]) o->animFrame = 1;
    return;
  }
  EnterPhase(*o, spell::kHitEnd);
}

void CGameMap::StepSpellHitEnd(CGameObject* o) {
  const SpellDef* def = SpellOf(o);
  if (!def) return;
  if (spell::Counter(*o) < def->frameCounts[SpellDef::kHitEnd]) {
    ++spell::Counter(*o);
    ++o->animFrame;
    return;
  }
  // The counter stays at its limit while the effect lasts, and StepSpells uses that to keep the
  // object out of its cell.
  if (int64_t(spell::EffectTimer(*o)) < def->duration) return;
  UnmarkSpellTarget(o);
  EnterPhase(*o, spell::kFinished);
}

void CGameMap::MarkSpellTarget(CGameObject* o) {
  const CSpellTable* table = GetSpellTable();
  CGameObject* target = spell::Target(*o);
  // Only bit 7 is touched, as the rest of the byte is not the spell's: 0x05 becomes 0x85 and
  // UnmarkSpellTarget turns it back to 0x05.
  if (target && table && table->GetPowerRank(o->type) >= 0) target->subCounter |= spell::kSpellMark;
}

void CGameMap::UnmarkSpellTarget(CGameObject* o) {
  const CSpellTable* table = GetSpellTable();
  CGameObject* target = spell::Target(*o);
  if (target && table && table->GetPowerRank(o->type) >= 0) target->subCounter &= uint8_t(~spell::kSpellMark);
}
