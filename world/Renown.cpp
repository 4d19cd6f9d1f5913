// Renown: what a creature is worth in a fight, and how a kill moves renown
// from the victim's clan to the killer's.
#include <algorithm>
#include <cmath>

#include "ai/Scenario.h"
#include "data/TypeTable.h"
#include "world/GameMap.h"
#include "world/GearItems.h"

namespace {
constexpr int kMeleeCategory = 1, kThrowingCategory = 2;
constexpr int kHostileState = 3;
constexpr int kDomesticKind = 2;

// Both entries of a kill turn hostile; the watch bit is kept.
void MakeHostile(ClanRelation* entry) {
  // Clears bits 0 to 6 before setting the state, so 0x84 becomes 0x83. A missing entry is ignored.
  if (entry) entry->flags = static_cast<uint8_t>((entry->flags & 0x80) | kHostileState);
}
}  // namespace

// Any output pointer may be null. Those given are always written, with 0 for terms that do not
// apply.
void CGameMap::GetKillStatistics(const CGameObject* c, float* melee, float* throwing, float* meleeBonus,
                                 float* throwingBonus, float* meleeUpgrade, float* throwingUpgrade) const {
  float terms[6] = {};
  const CTypeTable* types = TypeTable_Instance();
  int m = 0, t = 0;
  GetGearItems(c, &m, &t, nullptr, nullptr);
  if (types && c) {
    terms[0] = static_cast<float>(m > 0 ? types->GetInventoryValue(c->type, m) : 0);
    terms[1] = static_cast<float>(t > 0 ? types->GetInventoryValue(c->type, t) : 0);
  }
  // A creature without weapons is worth nothing, whatever its clan.
  if (terms[0] != 0.0f || terms[1] != 0.0f) {
    terms[2] = static_cast<float>(ClanBonus(c, kMeleeCategory));
    terms[3] = static_cast<float>(ClanBonus(c, kThrowingCategory));
    terms[4] = static_cast<float>(ClanUpgradeValue(c, kMeleeCategory));
    terms[5] = static_cast<float>(ClanUpgradeValue(c, kThrowingCategory));
  }
  float* outs[6] = {melee, throwing, meleeBonus, throwingBonus, meleeUpgrade, throwingUpgrade};
  for (int i = 0; i < 6; ++i)
    if (outs[i]) *outs[i] = terms[i];
}

// A weighted vector length, cut to a whole number: melee 30 and throwing 20 alone give the root of
// 2 * 400 + 900 = 1700, so 41. Squaring drops the signs, which lets GetPowerDistance pass
// differences.
int CGameMap::CombinePowerTerms(float melee, float throwing, float meleeBonus, float throwingBonus, float meleeUpgrade,
                                float throwingUpgrade) {
  // Throwing counts twice: a creature that strikes from afar is worth more.
  const float ranged = throwing * throwing + throwingBonus * throwingBonus + throwingUpgrade * throwingUpgrade;
  const float close = melee * melee + meleeBonus * meleeBonus + meleeUpgrade * meleeUpgrade;
  const float sum = 2.0f * ranged + close;
  return sum > 0.0f ? static_cast<int>(std::sqrt(sum)) : 0;
}

int CGameMap::GetRenownValue(const CGameObject* creature) const {
  float t[6];
  GetKillStatistics(creature, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5]);
  return CombinePowerTerms(t[0], t[1], t[2], t[3], t[4], t[5]);
}

// The order of arguments matters: a killer at 3000 against a victim at 1000 gets 2.1, the reverse
// 3.7.
float CGameMap::GetRenownFactor(float killer, float victim) {
  // 2.9 at equal renown, falling 0.0004 per point of lead: the line meets
  // both fixed ends (4.9 five thousand behind, 0.9 five thousand ahead).
  const float d = killer - victim;
  if (d <= -5000.0f) return 4.9f;
  if (d >= 5000.0f) return 0.9f;
  return std::clamp(2.9f - 0.0004f * d, 0.9f, 4.9f);
}

float CGameMap::GetRenownFactorBetween(const CGameObject* object, const CGameObject* other) const {
  // A missing object or clan counts as renown 0 rather than failing.
  const CClan* a = object ? GetClan(object->clan) : nullptr;
  const CClan* b = other ? GetClan(other->clan) : nullptr;
  return GetRenownFactor(a ? a->renown : 0.0f, b ? b->renown : 0.0f);
}

// Compares term by term, so it is not the difference of two renown values: melee 30 alone is worth
// 30 and throwing 30 alone 42, yet their distance is 51.
int CGameMap::GetPowerDistance(const CGameObject* object, const CGameObject* other) const {
  float a[6], b[6];
  GetKillStatistics(object, &a[0], &a[1], &a[2], &a[3], &a[4], &a[5]);
  GetKillStatistics(other, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]);
  return CombinePowerTerms(a[0] - b[0], a[1] - b[1], a[2] - b[2], a[3] - b[3], a[4] - b[4], a[5] - b[5]);
}

float CGameMap::TransferRenown(CGameObject* killer, CGameObject* victim) {
  // Only victims of types 0 to 59 count. Clan 16 is let through, but the check below leaves its
  // amount at 0.
  if (!killer || !victim || victim->type < 0 || victim->type > 59 || victim->clan > 16) return 0.0f;
  const int k = killer->clan, v = victim->clan;
  CClan* kc = GetClan(k);
  CClan* vc = GetClan(v);
  if (!kc && !vc) return 0.0f;
  float amount = 0.0f;
  // Computed once, before either clan's renown changes, so the gain and the loss below use the
  // same figure.
  if (k < 16 && v < 16)
    amount =
        static_cast<float>(GetRenownValue(victim)) * GetRenownFactor(kc ? kc->renown : 0.0f, vc ? vc->renown : 0.0f);
  if (kc && kc->relations) {
    kc->renown += amount;
    MarkChange(k, 7);
    if (vc && vc->relations) {
      ClanRelation* theirs = vc->relations->At(k);
      ClanRelation* ours = kc->relations->At(v);
      // The two entries move in opposite directions: the victim's clan's entry for the killer
      // falls by the amount, the killer's clan's entry for the victim rises by it.
      if (theirs) theirs->hostility -= amount;
      if (ours) ours->hostility += amount;
      MakeHostile(theirs);
      MakeHostile(ours);
      // Incremented first, so the event carries the total including this kill.
      const int kills = ours ? ++ours->word : 0;
      Scenario_NotifyEvent(*this, k, 9, v, 0, kills);
    }
    Scenario_NotifyEvent(*this, k, 4, k, 7, static_cast<int>(kc->renown));
  }
  // Independent of the killer's side: a victim's clan loses renown and a member even when the
  // killer has no clan record to gain them.
  if (vc && vc->relations) {
    vc->renown -= amount;
    const CTypeTable* types = TypeTable_Instance();
    const bool domestic = types && types->GetCreatureKind(victim->type) == kDomesticKind;
    // A reference, so the decrement changes the clan's own counter and the event below reports the
    // new value. Without a type table the victim counts as one of the people.
    int16_t& count = domestic ? vc->Animals() : vc->People();
    const int cell = domestic ? 22 : 24;
    if (count > 0) --count;
    MarkChange(v, cell);
    Scenario_NotifyEvent(*this, -1, 2, v, cell, count);
    MarkChange(v, 7);
    Scenario_NotifyEvent(*this, v, 4, v, 7, static_cast<int>(vc->renown));
    // Comes last, once the counts and events are done. It is tested after an animal's death too,
    // so a clan already without people can also be merged then.
    if (vc->People() == 0 && v < 16 && (vc->buildings.Count() > 0 || vc->boats.Count() > 0)) SeamMergeClanInto(k, v, 0);
  }
  // A result of 0 does not mean nothing happened: an unarmed victim is worth 0 but still lowers
  // its clan's count.
  return amount;
}
