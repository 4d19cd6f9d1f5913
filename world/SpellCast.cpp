// Casting: whether a spell may be cast, making its spell objects, and the
// cast order of a unit up to the casting pose.
#include <algorithm>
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

// List that MakeSpellObject enters each new spell object in. DropSpellObject and
// ForgetSpellReferences clear this list and list 116 together.
constexpr int kSpellClan = 115;

bool IsCreature(int type) { return type >= 0 && type <= 59; }

// The middle of a target's footprint rectangle, in sixteenths.
void FootprintPoint(const CGameObject* t, int* x, int* y) {
  int l = 0, top = 0, r = 0, b = 0;
  Footprint_GetRect(t->type, t->pose, l, top, r, b);
  *x = t->fineX + l * 8 + (r - l) * 8 - 8;
  *y = t->fineY + top * 8 + (b - top) * 8 - 8;
}

// Unit moves on a pose direction (0-15), as the direction table gives them.
constexpr int kDirectionStep[16][2] = {{0, -1}, {1, -1}, {1, -1}, {1, -1}, {1, 0},  {1, 1},   {1, 1},   {1, 1},
                                       {0, 1},  {-1, 1}, {-1, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {-1, -1}, {-1, -1}};

}  // namespace

// Spell types start at 701, so type 703 reads record 2. The result is null without a table or a
// spell, and callers must test it.
const SpellDef* CGameMap::SpellOf(const CGameObject* spell) const {
  const CSpellTable* table = GetSpellTable();
  return table && spell ? table->Record(spell->type - 701) : nullptr;
}

// An empty clan slot counts as not local.
bool CGameMap::IsLocalClan(int index) const {
  const CClan* clan = GetClan(index);
  return clan && (clan->kind == 0 || clan->kind == 1);
}

// Takes a table index, not a type id: callers subtract 701 first. The tests run from cheap to
// specific, and the first that fails refuses the cast.
bool CGameMap::CanCastSpell(int index, const CGameObject* caster, const CGameObject* target, int testMana) {
  const CSpellTable* table = GetSpellTable();
  const SpellDef* def = table ? table->Record(index) : nullptr;
  if (!def) return false;
  // With testMana zero the clan's mana is ignored, as CanCastAtFoe wants it. With it set, a
  // missing caster or clan refuses the cast.
  if (testMana) {
    const CClan* clan = caster ? GetClan(caster->clan) : nullptr;
    if (!clan || clan->mana < def->mana) return false;
  }
  const uint32_t f = def->targets;
  // No target bits means no demand on the target, so even a null one passes.
  if (f == 0) return true;
  if (!target) return (f & spell::kGround) != 0;
  // A spell with a power rank is refused on a target that already carries the mark in subCounter.
  if (table->GetPowerRank(701 + index) >= 0 && (target->subCounter & spell::kSpellMark)) return false;
  // Spells for the dead need life 0 and refuse pose kind 11; the others need a living target. From
  // here on the life question is settled.
  if (f & spell::kDead) {
    if (target->life != 0 || PoseKind(target->pose) == 11) return false;
  } else if (target->life == 0) {
    return false;
  }
  // Relation 3 fails the friends' test and relation 1 the enemies' test; other values pass both.
  if ((f & spell::kFriends) && (!caster || GetObjectRelation(caster, target) == 3)) return false;
  if ((f & spell::kEnemies) && (!caster || GetObjectRelation(caster, target) == 1)) return false;
  if ((f & spell::kPeople) && IsCreature(target->type)) {
    const CClan* clan = GetClan(target->clan);
    if ((f & spell::kNoCaster) && clan && clan->special == target) return false;
    // Without a strength bit each creature will do. Otherwise category 2 answers to weak, 1 to
    // normal and 3 to strong; a type without a creature record gets category 0 and is refused.
    if (!(f & (spell::kWeak | spell::kNormal | spell::kStrong))) return true;
    const CTypeTable* types = TypeTable_Instance();
    const auto* creature = types ? types->Creature(target->type) : nullptr;
    const int category = creature ? creature->category : 0;
    return ((f & spell::kWeak) && category == 2) || ((f & spell::kNormal) && category == 1) ||
           ((f & spell::kStrong) && category == 3);
  }
  if ((f & spell::kBuildings) && target->type >= 106 && target->type <= 314) return true;
  if ((f & spell::kBoats) && target->type >= 60 && target->type <= 71) return true;
  return false;
}

bool CGameMap::CanCastAtFoe(int id, const CGameObject* caster, const CGameObject* foe) {
  const CSpellTable* table = GetSpellTable();
  const SpellDef* def = table ? table->Record(id - 701) : nullptr;
  if (!def) return false;
  // Rings and zones take no target: they go off around the caster.
  if (def->throwKind == spell::kCircle || def->throwKind == spell::kZone) return true;
  // A neutral passes the friends' test; the one being fought is no friend.
  if ((def->targets & spell::kFriends) && !(def->targets & spell::kEnemies)) return false;
  return CanCastSpell(id - 701, caster, foe, 0);
}

// Returns 0xFFFF without a table. Otherwise the table chooses, and the callback lets it test each
// candidate id against this foe.
int CGameMap::PickSpellAgainst(const CGameObject* caster, const CGameObject* foe, const SpellClanState& clan,
                               int32_t random) {
  const CSpellTable* table = GetSpellTable();
  if (!table) return 0xFFFF;
  return table->PickSpellFor(clan, 0, random, [&](int id) { return CanCastAtFoe(id, caster, foe); });
}

bool CGameMap::IsFriendsOnlyOnFoe(const CGameObject* o, const SpellDef& def) const {
  const CGameObject* target = o->spellTarget;
  if (!target || !(def.targets & spell::kFriends) || (def.targets & spell::kEnemies)) return false;
  // The spell object carries its caster's clan, kept when the caster falls.
  return GetObjectRelation(o, target) == 3;
}

// Returns the object off the grid, so that CastSpell can still move it before placing it. Whoever
// calls this must place it or hand it to DropSpellObject.
CGameObject* CGameMap::MakeSpellObject(int id, CGameObject* caster, int x, int y, int pose) {
  CGameObject* o = CreateObject(x, y, id, pose, 1);
  if (!o) return nullptr;
  GetOrCreateClan(o, kSpellClan);
  MarkObjectRemoved(o);
  spell::EffectTimer(*o) = 0;
  spell::Counter(*o) = 0;
  o->animFrame = 0;
  // An arc value of -1 marks a spell that is not lobbed; DrawSpellEffect tests ArcX for it to
  // choose between a plain sprite and a missile with a shadow.
  spell::ArcX(*o) = spell::ArcY(*o) = -1;
  spell::Target(*o) = nullptr;
  if (caster) {
    spell::Caster(*o) = caster;
    spell::StartX(*o) = uint16_t(caster->fineX);
    spell::StartY(*o) = uint16_t(caster->fineY);
    o->clan = caster->clan;
    spell::CasterType(*o) = uint16_t(caster->type);
    const SpellDef* def = SpellOf(o);
    // The power is fixed at the moment of casting and kept in 8 bits. SpellDamageRoll reads this
    // stored value, so later changes to the caster's attack do not alter it.
    spell::Power(*o) = uint8_t(GetAttackValue(caster, def ? def->damage : 0));
  } else {
    spell::Caster(*o) = nullptr;
    spell::StartX(*o) = spell::StartY(*o) = 0;
    o->clan = 0;
    spell::CasterType(*o) = 0;
    spell::Power(*o) = 0;
  }
  const SpellDef* def = SpellOf(o);
  // A spell without start frames goes straight to its travel phase.
  spell::PhaseOf(*o) = def && def->frameCounts[SpellDef::kStart] ? spell::kStart : spell::kTravel;
  return o;
}

// Leaves both spell lists before the object is deleted, so that no list is left with a pointer to
// it.
void CGameMap::DropSpellObject(CGameObject* o) {
  if (!o) return;
  for (int slot : {kSpellClan, 116})
    if (CClan* list = GetClan(slot)) list->allMembers.Remove(o, true);
  // Objects fresh from MakeSpellObject may already be off the grid, and the flag avoids removing
  // them twice.
  if (!(o->stateFlags & kObjOffGrid)) MarkObjectRemoved(o);
  DeleteObject(o, 0);
}

// Clears the raw pointers that clans and spells hold to an object, so it must run before that
// object's memory goes. Spells aimed at it or cast by it stay in play with a null target or
// caster, which SpellDamageRoll tolerates.
void CGameMap::ForgetSpellReferences(const CGameObject* object) {
  // A freed caster is no clan's magician any more (its aura then goes).
  for (int i = 0; i < kClanSlots; ++i)
    if (CClan* clan = GetClan(i); clan && clan->special == object) clan->special = nullptr;
  for (int slot : {kSpellClan, 116}) {
    CClan* list = GetClan(slot);
    if (!list) continue;
    list->allMembers.Remove(const_cast<CGameObject*>(object), true);
    for (ClanListNode* n = list->allMembers.Head(); n; n = n->next) {
      if (!n->object) continue;
      if (n->object->spellCaster == object) n->object->spellCaster = nullptr;
      if (n->object->spellTarget == object) n->object->spellTarget = nullptr;
    }
  }
}

// Returns 2 when the spell is cast and 3 when nothing happened. All objects are built off the grid
// first; sight, mana and placing follow only once the whole set exists, so a failure midway costs
// the clan nothing.
int CGameMap::CastSpell(int id, CGameObject* caster, CGameObject* target, int, int, int x, int y) {
  const CSpellTable* table = GetSpellTable();
  const SpellDef* def = table ? table->Record(id - 701) : nullptr;
  if (!def) return 3;
  const int kind = def->throwKind;
  // The kinds that leave from the caster need one: without, nothing flies.
  if (!caster && kind != spell::kOnTarget) return 3;
  // Without a target the cell is turned into sixteenths: cell 10 gives 160.
  const int aimX = target ? target->fineX : x * 16, aimY = target ? target->fineY : y * 16;
  std::vector<CGameObject*> made;
  auto make = [&](int px, int py, int pose) {
    CGameObject* o = MakeSpellObject(id, caster, px, py, pose);
    if (o) made.push_back(o);
    return o;
  };
  // A cast that cannot make all its objects leaves none in play.
  auto fail = [&]() {
    for (CGameObject* o : made) DropSpellObject(o);
    return 3;
  };
  const CTypeTable* types = TypeTable_Instance();
  switch (kind) {
    case spell::kToTarget:
    case spell::kLob: {
      int dir = IsoDirectionTo(caster->fineX, caster->fineY, aimX, aimY);
      // A negative direction gives no heading, so the caster's own pose supplies one.
      if (dir < 0) dir = kind == spell::kLob ? 2 * GetPoseDirection(caster->pose) : GetPoseDirection(caster->pose) - 1;
      CGameObject* o = make(caster->x, caster->y, dir + 1);
      if (!o) return fail();
      // The object was made on a whole cell; copying the fine position makes it start exactly
      // where the caster stands.
      o->fineX = caster->fineX;
      o->fineY = caster->fineY;
      int ex = x * 16, ey = y * 16;
      if (target && kind == spell::kToTarget) {
        // Aims at the middle of the target by its dimension: 1 adds nothing, 3 adds 16 sixteenths,
        // one cell. Types with no dimension use their footprint size instead.
        int w = types ? types->GetDim(target->type) : 0, h = w;
        if (w < 1) Footprint_GetSize(target->type, target->pose, w, h, false);
        ex = target->fineX + w * 8 - 8;
        ey = target->fineY + h * 8 - 8;
      } else if (target) {
        FootprintPoint(target, &ex, &ey);
        // For a target in pose kind 2 the aim is shifted three cells (48 sixteenths) along its
        // facing: direction 4 adds 48 to x only. The mask keeps the index inside the 16 rows.
        if (PoseKind(target->pose) == 2) {
          const int d = GetPoseDirection(target->pose) & 15;
          ex += kDirectionStep[d][0] * 48;
          ey += kDirectionStep[d][1] * 48;
        }
        const int height = types && IsCreature(target->type) ? types->GetHeight(target->type) : 0;
        const int64_t dx = ex - caster->fineX, dy = ey - caster->fineY;
        const int64_t dist = int64_t(std::sqrt(double(dx * dx + dy * dy)));
        // Pushes the aim past the target by half its height along the line from the caster. With
        // dx 300, dy 400 and height 40 the distance is 500, and the aim moves by 12 and 16. The
        // distance test also prevents a division by zero.
        if (height > 0 && dist > 0) {
          ex += int(dx * height / (2 * dist));
          ey += int(dy * height / (2 * dist));
        }
      }
      spell::EndX(*o) = uint16_t(ex);
      spell::EndY(*o) = uint16_t(ey);
      spell::Target(*o) = target;
      spell::Direction(*o) = o->pose;
      if (kind == spell::kLob) {
        int lx = 0, ly = 0;
        spell::LaunchOffset(caster->type, &lx, &ly);
        // Only a cast at a target starts from the hand offset; one at the ground starts from the
        // caster's own fine position. Both set the arc, so both are drawn as lobbed.
        spell::ArcX(*o) = target ? caster->fineX + lx : caster->fineX;
        spell::ArcY(*o) = target ? caster->fineY + ly : caster->fineY;
      }
      break;
    }
    // The one kind that may come without a caster, so nothing in this branch may read it.
    case spell::kOnTarget: {
      if (target) {
        CGameObject* o = make(target->x, target->y, 1);
        if (!o) return fail();
        int px = 0, py = 0;
        FootprintPoint(target, &px, &py);
        o->fineX = px;
        o->fineY = py;
        spell::EndX(*o) = uint16_t(px);
        spell::EndY(*o) = uint16_t(py);
        spell::Target(*o) = target;
      } else {
        // Returns directly, as nothing has been made yet. Column 0 and row 0 are refused too.
        if (!(x > 0 && x < GetMapWidth() && y > 0 && y < GetMapHeight())) return 3;
        CGameObject* o = make(x, y, 1);
        if (!o) return fail();
        spell::EndX(*o) = uint16_t(x * 16);
        spell::EndY(*o) = uint16_t(y * 16);
      }
      break;
    }
    case spell::kCircle: {
      // Each object flies sightShape cells outwards: with a sightShape of 5 the reach is 80
      // sixteenths, and object 2, at 0 degrees, ends 80 to the right of the caster.
      const int reach = caster->sightShape * 16;
      for (int i = 0; i < 16; ++i) {
        CGameObject* o = make(caster->x, caster->y, i + 1);
        if (!o) return fail();
        o->fineX = caster->fineX;
        o->fineY = caster->fineY;
        const spell::UnitVector& u = spell::CircleAngle(i);
        spell::EndX(*o) = uint16_t(caster->fineX + int(u.cos * reach));
        spell::EndY(*o) = uint16_t(caster->fineY + int(u.sin * reach));
      }
      break;
    }
    case spell::kZone: {
      // The ring lies at about half the sight distance: a sightShape of 5 gives 32 sixteenths, two
      // cells. The objects are put on the ring at once, with start and end the same.
      const int reach = caster->sightShape * 8 - 8;
      for (int i = 0; i < 18; ++i) {
        const spell::UnitVector& u = spell::ZoneAngle(i);
        const int px = caster->fineX + int(u.cos * reach), py = caster->fineY + int(u.sin * reach);
        CGameObject* o = make(caster->x, caster->y, 1);
        if (!o) return fail();
        o->fineX = px;
        o->fineY = py;
        // The cell must be derived again from the fine position, because the object was made in
        // the caster's cell.
        o->x = int16_t(px >> 4);
        o->y = int16_t(py >> 4);
        spell::EndX(*o) = uint16_t(px);
        spell::EndY(*o) = uint16_t(py);
        // The ring takes the caster as its target, and Direction holds degrees here instead of a
        // pose.
        spell::Target(*o) = caster;
        spell::Direction(*o) = uint16_t(spell::ZoneDegrees(i));
      }
      break;
    }
    default:
      return 3;
  }
  // Every case that gets this far has made at least one object, so back() is valid. A new case
  // must keep to that.
  CGameObject* last = made.back();
  if ((def->properties & spell::kVision) && IsLocalClan(last->clan) && !IsWholeMapRevealed()) {
    // Cells are divided by 4 to give tiles, so cell 13 lies in tile 3. Only the last object opens
    // sight, and visionX and visionY record the cell where it did.
    AddViewer(last->x >> 2, last->y >> 2, def->visionRange);
    if (view_) view_->MarkShape(last->x >> 2, last->y >> 2, def->visionRange);
    last->visionX = last->x;
    last->visionY = uint16_t(last->y);
    last->stateFlags |= kObjSightShown;
  }
  if (caster)
    if (CClan* clan = GetClan(caster->clan)) clan->mana = std::max(0, clan->mana - def->mana);
  // Placed last, when the fine positions and cells are final.
  for (CGameObject* o : made) PlaceObjectInCell(o);
  return 2;
}
