// A creature's fighting and working values, computed from its type's
// inventory, its clan's bonuses and upgrade levels and its own experience.
#include <algorithm>
#include <cmath>

#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "world/GameMap.h"
#include "world/GearItems.h"

namespace {
bool IsCreature(int type) { return type >= 0 && type <= 59; }

// Experience bytes of the creature record's six stat bytes (signed).
enum Experience { kArmourExperience = 2, kMeleeExperience = 3, kThrowingExperience = 4, kToolExperience = 5 };
// The cast makes the byte signed, so 0xFE counts as -2 and experience can lower a value.
int ExperienceOf(const CGameObject* o, Experience which) { return static_cast<int8_t>(o->stats[which]); }

// Upgrade categories.
enum Upgrade { kTools = 0, kMelee = 1, kThrowing = 2, kMagic = 3, kAntiMagic = 4, kArmour = 5 };
}  // namespace

// Finds one item code for each kind of gear, 0 meaning none. An output pointer may be null when
// the caller does not need that kind, and the others are written even for a null object or a type
// that is not a creature.
void GetGearItems(const CGameObject* o, int* melee, int* throwing, int* magic, int* antiMagic) {
  int m = 0, t = 0, g = 0, a = 0;
  const CTypeTable* types = TypeTable_Instance();
  if (o && types && IsCreature(o->type)) {
    int bestMelee = 0, bestThrowing = 0;
    for (int code = 0; code <= 28; ++code) {
      const int category = types->GetItemCategory(code);
      const int value = types->GetInventoryValue(o->type, code);
      // The strict comparison lets the lower code win a tie and keeps out items with a value of 0.
      if ((category == typedb::kArmeNormal || category == typedb::kArmeEscrime) && value > bestMelee) {
        bestMelee = value;
        m = code;
      } else if (category == typedb::kArmeJet && value > bestThrowing) {
        bestThrowing = value;
        t = code;
      } else if (category == typedb::kMagie) {
        // No value is compared here: the last code of the category wins, even if the type's
        // inventory value for it is 0. The same holds for anti-magic below.
        g = code;
      } else if (category == typedb::kAmagie) {
        a = code;
      }
    }
  }
  if (melee) *melee = m;
  if (throwing) *throwing = t;
  if (magic) *magic = g;
  if (antiMagic) *antiMagic = a;
}

int CGameMap::ClanUpgradeLevel(const CGameObject* o, int category) const {
  const CClan* clan = o ? GetClan(o->clan) : nullptr;
  if (!clan || category < 0 || category > 5) return 0;
  // The levels follow the six flat bonuses in the same array, so category 5 is read from byte 11.
  return clan->upgrades[static_cast<size_t>(6 + category)];
}

int CGameMap::ClanUpgradeValue(const CGameObject* o, int category) const {
  const CTypeTable* types = TypeTable_Instance();
  const CClan* clan = o ? GetClan(o->clan) : nullptr;
  if (!clan || !types) return 0;
  // The table counts categories from 1, so kMelee is looked up as 2.
  return types->GetUpgradeValue(category + 1, ClanUpgradeLevel(o, category));
}

// The clan's flat bonuses sit in the first six upgrade bytes, by category.
int CGameMap::ClanBonus(const CGameObject* o, int which) const {
  const CClan* clan = o ? GetClan(o->clan) : nullptr;
  return clan && which >= 0 && which < 6 ? clan->upgrades[static_cast<size_t>(which)] : 0;
}

// Combines the tools as the root of the sum of their squares, rounded down: values 3 and 4 give 5,
// not 7. A second tool therefore adds less than its own value.
int CGameMap::GetToolPower(const CGameObject* creature) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!creature || !types || !IsCreature(creature->type)) return 0;
  int64_t sum = 0;
  for (int code = 0; code < typedb::kItemCodeCount; ++code) {
    if (types->GetItemCategory(code) != typedb::kOutil) continue;
    // Squares are summed in 64 bits so that large inventory values cannot overflow an int.
    const int64_t v = types->GetInventoryValue(creature->type, code);
    sum += v * v;
  }
  // Integer square root: the same on every machine.
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(sum)));
  while (root * root > sum) --root;
  while ((root + 1) * (root + 1) <= sum) ++root;
  return static_cast<int>(root);
}

int CGameMap::GetToolPowerWithUpgrade(const CGameObject* creature) const {
  const int power = GetToolPower(creature);
  // A creature without tools gets 0 whatever its clan's level, whereas stat 0 of GetCreatureStat
  // still adds the upgrade.
  if (!power) return 0;
  const int64_t u = ClanUpgradeValue(creature, kTools);
  const int64_t sum = u * u + power;
  int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(sum)));
  while (root * root > sum) --root;
  while ((root + 1) * (root + 1) <= sum) ++root;
  return static_cast<int>(root);
}

// Values by type and clan upgrade only. Experience, flat clan bonuses and the gear shown at the
// moment play no part, so a result can differ from GetStrikeValue or GetArmourValue for the same
// creature.
int CGameMap::GetCreatureStat(const CGameObject* c, int stat) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!c || !types || !IsCreature(c->type)) return 0;
  int melee = 0, throwing = 0, magic = 0, antiMagic = 0;
  GetGearItems(c, &melee, &throwing, &magic, &antiMagic);
  // An upgrade counts only for gear the type really has: 6 with an upgrade of 2 gives 8, but 0
  // stays 0. This also covers a magic code that GetGearItems chose despite a value of 0.
  auto withUpgrade = [&](int item, int upgrade) {
    const int v = types->GetInventoryValue(c->type, item);
    return v ? v + upgrade : 0;
  };
  switch (stat) {
    case 0:
      return GetToolPower(c) + ClanUpgradeValue(c, kTools);
    case 1:
      return withUpgrade(melee, ClanUpgradeValue(c, kMelee));
    case 2:
      return withUpgrade(throwing, ClanUpgradeValue(c, kThrowing));
    case 3:
      return types->GetArmour(c->type) + ClanUpgradeValue(c, kArmour);
    case 4:
      return withUpgrade(magic, ClanUpgradeValue(c, kMagic));
    case 5:
      // The anti-magic value follows the magic level, as the interface shows it.
      return withUpgrade(antiMagic,
                         GetClan(c->clan) ? types->GetUpgradeValue(kAntiMagic + 1, ClanUpgradeLevel(c, kMagic)) : 0);
    default:
      return 0;
  }
}

// The terms of a strike with the shown gear, without the final + 1.
static int StrikeTerms(const CGameMap& w, const CGameObject* o, int v) {
  // Not tested for null here; both callers do that first.
  const CTypeTable* types = TypeTable_Instance();
  switch (types->GetItemCategory(o->shownGear)) {
    case typedb::kMagie:
      // Magic is the one category without an experience term.
      return v + w.ClanUpgradeValue(o, kMagic);
    case typedb::kArmeJet:
      return v + w.ClanUpgradeValue(o, kThrowing) + ExperienceOf(o, kThrowingExperience);
    case typedb::kOutil:
      return v + w.ClanUpgradeValue(o, kTools) + ExperienceOf(o, kToolExperience);
    // Any category not named above counts as melee.
    default:
      return v + w.ClanUpgradeValue(o, kMelee) + ExperienceOf(o, kMeleeExperience);
  }
}

// Never returns less than 1, so the rolls can use it as a divisor. An inventory value of 10 with
// melee upgrade 2, experience 3 and flat bonus 4 gives 10 + 2 + 3 + 1 + 4 = 20.
int CGameMap::GetStrikeValue(const CGameObject* o) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types || !IsCreature(o->type)) return 1;
  int v = StrikeTerms(*this, o, types->GetInventoryValue(o->type, o->shownGear)) + 1;
  const int category = types->GetItemCategory(o->shownGear);
  // The flat clan bonus goes to melee gear only, by the same division of categories as in
  // StrikeTerms.
  if (category != typedb::kMagie && category != typedb::kArmeJet && category != typedb::kOutil)
    v += ClanBonus(o, kMelee);
  // Negative experience can pull the sum below 1, hence the lower bound.
  return std::clamp(v, 1, 255);
}

// Uses the same terms as GetStrikeValue, plus the base and without the added 1, so it can be 0.
// With the numbers given there and a base of 5 the result is 24. For an object that is not a
// creature the base is dropped too.
int CGameMap::GetAttackValue(const CGameObject* o, int base) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types || !IsCreature(o->type)) return 0;
  int v = StrikeTerms(*this, o, base + types->GetInventoryValue(o->type, o->shownGear));
  const int category = types->GetItemCategory(o->shownGear);
  if (category != typedb::kMagie && category != typedb::kArmeJet && category != typedb::kOutil)
    v += ClanBonus(o, kMelee);
  return std::clamp(v, 0, 255);
}

// Returns 1 to 255, ready to be the divisor of a roll.
int CGameMap::GetArmourValue(const CGameObject* o) const {
  const CTypeTable* types = TypeTable_Instance();
  if (!o || !types) return 1;
  int a = 0;
  if (CanMoveInPose(o->type, o->pose)) {
    a = types->GetArmour(o->type);
    if (IsCreature(o->type)) a += ExperienceOf(o, kArmourExperience);
  } else {
    // The gear argument is fixed at 2 here, while RollDamageOnObject passes the gear the attacker
    // shows, so the two can find different armour for the same pose.
    a = types->GetStepArmour(o->type, o->pose, 2);
  }
  const int s = a + ClanBonus(o, kArmour) + ClanUpgradeValue(o, kArmour);
  // A sum of 0 gives 1, and sums from 254 up give 255.
  return s < 0 ? 1 : std::min(s + 1, 255);
}

int CGameMap::GetMagicDefence(const CGameObject* o, int modifier) const {
  const CTypeTable* types = TypeTable_Instance();
  // Without a type table only the modifier is left to count.
  if (!o || !types) return std::clamp(modifier, 0, 255);
  // The anti-magic upgrade is read at the magic level.
  const int u = GetClan(o->clan) ? types->GetUpgradeValue(kAntiMagic + 1, ClanUpgradeLevel(o, kMagic)) : 0;
  // The modifier may be negative: upgrade 3, inventory value 10 and modifier -20 make -7, which is
  // returned as 0.
  return std::clamp(u + types->GetInventoryValue(o->type, 24) + modifier, 0, 255);
}

// The mean strike of the passengers, rounded down; the crew does not count. Strikes of 10, 7 and 8
// give 25 / 3 = 8. The early return for an empty boat also prevents a division by zero.
int CGameMap::GetBoatStrikeValue(const CGameObject* boat) const {
  if (!boat || boat->passengers.empty()) return 0;
  int sum = 0;
  for (const CGameObject* p : boat->passengers) sum += GetStrikeValue(p);
  return sum / static_cast<int>(boat->passengers.size());
}
