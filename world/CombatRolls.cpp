// The rolls of a fight and the fight classes of poses. Every roll draws
// from SyncRandom in the order written: peers must draw alike.
#include <algorithm>

#include "data/Pose.h"
#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/TypeBands.h"

namespace {
// Remainder of a draw; a divisor of 0 or less gives 0.

constexpr int kArmourCategory = 5, kToolCategory = 0;
}  // namespace

// Class numbers are not pose kinds: kind 5 is class 2, kind 16 is class 8. Null and unlisted kinds
// give 0. Only the pose is read, so SetObjectPose can change the class between two calls.
int CGameMap::GetFightClass(const CGameObject* o) {
  if (!o) return 0;
  switch (PoseKind(o->pose)) {
    case 2:
      return 1;
    case 5:
      return 2;
    case 6:
      return 6;
    case 10:
      return 5;
    case 16:
      return 8;
    case 17:
      return 3;
    case 18:
      return 4;
    default:
      return 0;
  }
}

// True for the kinds to which GetFightClass gives a class other than 0, except kind 2.
bool CGameMap::IsAttackPose(const CGameObject* o) {
  if (!o) return false;
  const int k = PoseKind(o->pose);
  return k == 5 || k == 6 || k == 10 || k == 16 || k == 17 || k == 18;
}

// Returns the margin of o over t, with ties and losses as 0. Strike values 10 and 6 without
// modifiers draw 0 to 9 against 0 to 6.
int CGameMap::RollStrikeExchange(const CGameObject* o, const CGameObject* t, int a, int b) {
  auto strike = [this](const CGameObject* x) {
    return IsBoatType(x->type) ? GetBoatStrikeValue(x) : GetStrikeValue(x);
  };
  // The draws stand in separate statements because C++ does not fix the order of the two operands
  // of a subtraction.
  const int r1 = SafeMod(SyncRandom(1), a + strike(o));  // peers must draw alike
  const int r2 = SafeMod(SyncRandom(1), strike(t) + b + 1);
  return std::max(0, r1 - r2);
}

int CGameMap::RollDamage(const CGameObject* o, int defence) {
  const int r1 = SafeMod(SyncRandom(1), std::max(GetStrikeValue(o), 1));  // peers must draw alike
  // The added 1 makes the full defence reachable: a defence of 4 draws 0 to 4.
  const int r2 = SafeMod(SyncRandom(1), defence + 1);
  return std::max(0, r1 - r2);
}

int CGameMap::RollStrikeVsArmour(const CGameObject* a, const CGameObject* t) {
  const int r1 = SafeMod(SyncRandom(1), std::max(GetStrikeValue(a), 1));  // peers must draw alike
  // GetArmourValue already includes the added 1 and is never below 1, so it serves as the divisor
  // directly.
  const int r2 = SafeMod(SyncRandom(1), GetArmourValue(t));
  return std::max(0, r1 - r2);
}

int CGameMap::RollDamageAgainst(int strength, const CGameObject* t) {
  // The strength comes as a plain number, so the 1 that GetStrikeValue would include is added
  // here.
  const int r1 = SafeMod(SyncRandom(1), strength + 1);  // peers must draw alike
  const int r2 = SafeMod(SyncRandom(1), GetArmourValue(t));
  return std::max(0, r1 - r2);
}

// Only the cover is rolled; the strike counts in full. A strike of 30 against a cover of 11 gives
// 20 to 30.
int CGameMap::RollDamageOnObject(const CGameObject* a, const CGameObject* t) {
  const CTypeTable* types = TypeTable_Instance();
  if (!a || !t || !types) return 0;
  const int armour = CanMoveInPose(t->type, t->pose) ? types->GetArmour(t->type)
                                                     : types->GetStepArmour(t->type, t->pose, a->shownGear);
  const int cover = ClanBonus(t, kArmourCategory) + ClanUpgradeValue(t, kToolCategory) + armour + 1;
  return std::max(0, GetStrikeValue(a) - SafeMod(SyncRandom(1), cover));  // peers must draw alike
}

// Attack and defence come from the cycle step of the current pose. A missing step counts as 0 for
// both but still uses two draws, while the early return uses none.
int CGameMap::RollBuildingDamage(const CGameObject* b) {
  const CTypeTable* types = TypeTable_Instance();
  if (!b || !types || CanMoveInPose(b->type, b->pose)) return 0;
  const typedb::CycleStep* step = types->Step(b->type, b->pose);
  const int attack = step ? step->weaponValue : 0, defence = step ? step->weaponArmour : 0;
  const int r1 = SafeMod(SyncRandom(1), ClanBonus(b, kToolCategory) + ClanUpgradeValue(b, kToolCategory) + attack + 1);
  const int r2 = SafeMod(SyncRandom(1), ClanBonus(b, kArmourCategory) + defence + 1);  // peers must draw alike
  return std::max(0, r1 - r2);
}

// Answers 6 to parry, 2 to strike and 0 to stand, which SetFightPose turns into poses.
int CGameMap::DecideFightMove(CGameObject* a, CGameObject* t) {
  const CTypeTable* types = TypeTable_Instance();
  if (!a || !t || !types) return 0;
  // Tested before the fight class, so such a target is struck whatever its pose.
  if (types->GetCreatureKind(t->type) >= 2) return 2;
  const int theirs = GetFightClass(t);
  if (theirs == 8) return 0;
  if (theirs == 0 || theirs == 6) return 2;
  if (theirs != 2) return 0;
  const int parry = types->GetParry(a->type);
  // A parry is possible only on the one frame of the target's strike that equals the attacker's
  // parry value. On that frame a lost roll means standing, not striking.
  if (GetFightClass(a) == 0 && t->animFrame == parry) {
    const int roll = RollStrikeExchange(a, t, 0, 0);
    return t->animFrame == parry && roll > 0 ? 6 : 0;
  }
  // Here the strike follows when the roll gives 0. With a strike value of 1 the first draw is 0,
  // so the answer is 2.
  return RollDamage(a, types->GetStandTestValue(a->type)) == 0 ? 2 : 0;
}
