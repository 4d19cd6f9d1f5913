// Target choice: the candidate list and the score of each pair.
#include <algorithm>
#include <cmath>

#include "ai/AiMilitary.h"
#include "ai/AiSettlement.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "world/Clan.h"

namespace {
// Clamps and maps NaN to the low end: a ratio of nothing is no ratio.
float Clamp(float v, float lo, float hi) { return v >= lo ? (v <= hi ? v : hi) : lo; }
// A power of a share; a share that is not positive gives nothing (a
// negative weight would make NaN).
float Power(float base, float exponent) { return base > 0.0f ? std::pow(base, exponent) : 0.0f; }
}  // namespace

// Works from its inputs alone: it scores capital, siege and raid, and keeps the best if it beats a
// reluctance that fades with time. An early return leaves the mode at kSiege and the score at its
// default.
CAiScore AiTarget_Score(const CAiScoreInputs& in) {
  CAiScore out;
  out.mode = CAiTarget::kSiege;
  if (!in.seasonsStarted) {
    out.clockReset = true;
    return out;
  }
  // Written as a negation so that a NaN aggression is refused as well.
  if (!(in.aggression > 0.0f) || !in.attackEnabled) return out;
  const float a = in.overseasPreference;
  // The extremes of the preference are absolute: below 0.05 other zones are ruled out, above 0.95
  // the own zone is.
  if (a < 0.05f && !in.sameZone) return out;
  if (a > 0.95f && in.sameZone) return out;
  // In between it is a weight: a preference of 0.3 gives 0.7 to a target in the same zone and 0.3
  // to one overseas.
  const float u = in.sameZone ? 1.0f - a : a;
  const float m = std::max(std::fabs(std::trunc(in.renownHigh)), std::fabs(std::trunc(in.renownLow)));
  // Maps the enemy's renown onto a share around one half. With m at 10, a renown of 5 gives 5 / 20
  // + 0.5 = 0.75. The tiny addend keeps the division defined when m is 0.
  const float x2 = Clamp(in.enemyRenown / (2.0f * m + 1e-9f) + 0.5f, 0.1f, 0.9f);
  const float q = std::min(in.clanWeight, 1.0f);
  if (!(q > 0.0f)) return out;
  // Counts three quarters of the surplus as usable army. A sum of 40 gives 30, which against a
  // presence of 20 makes e 0.6.
  const float army = 0.75f * float(in.surplusSum);
  const float e = Clamp(army / (float(in.targetPresence) + army + 1e-9f), 0.1f, 0.9f);
  const float d = Clamp(in.targetWealth / (in.targetWealth + in.ratingSum + 1e-9f), 0.1f, 0.9f);
  // Nearness falls from 1 to 0 over a distance of 256, but r keeps 0.3 of its weight beyond that.
  // At distance 16, dn is 1/16, its power 1/8, k 0.875 and the factor 0.9125.
  const float dn = std::min(1.0f, in.distance / 256.0f);
  const float k = 1.0f - std::pow(dn, 0.75f);
  const float r = q * u * (0.3f + 0.7f * k);
  // The small exponent lifts capital and raid well above siege for equal products: 0.5 becomes
  // about 0.92 here but about 0.66 with the siege's 0.6.
  float capital = Power(in.capitalWeight * r * e, 0.12f);
  // A capital is out of the question if the target does not hold it, if the enemy has more renown,
  // or if the army's share is under 0.35.
  if (!in.targetHoldsCapital || in.enemyRenown > in.ownRenown || e < 0.35f) capital = 0.0f;
  float siege = Power(in.siegeWeight * r * x2, 0.6f);
  if (in.sourceS2 < 4) siege = 0.0f;
  float raid = Power(in.raidWeight * r * d * e, 0.12f);
  // The distance limit of 160 applies within one zone; an overseas raid is not bound by it.
  if ((in.distance > 160.0f && in.sameZone) || e < 0.35f) raid = 0.0f;
  // The reluctance drops in a line from 1 at clock 0 to 0 at the limit, and higher aggression
  // shortens the wait. With aggression 0.5 the limit is 20000, so a clock of 5000 leaves 0.75 to
  // beat.
  const float limit = 12000.0f / (in.aggression + 0.1f);
  const float f = float(in.clock) <= limit ? 1.0f - float(in.clock) / limit : 0.0f;
  // A tie goes to waiting. Three zero scores also end here, as f is never below 0, so a mode
  // chosen below has a positive score.
  if (f >= raid && f >= capital && f >= siege) return out;
  if (capital >= raid && capital >= siege) {
    out.mode = CAiTarget::kCapital;
    out.score = capital;
  } else if (raid >= capital && raid >= siege) {
    out.mode = CAiTarget::kRaid;
    out.score = raid;
  } else {
    out.mode = CAiTarget::kSiege;
    out.score = siege;
  }
  return out;
}

// Collects the inputs for one pair from both controllers and the world, and stores the result in
// t. A pair without a source or target keeps a score of 0.
void AiTarget_Score(CAiTarget& t, CComputerPlayer& own, const CPlayerCtrl& enemy) {
  t.mode = CAiTarget::kStopped;
  t.clan = enemy.GetStreamIndex();
  t.mode = CAiTarget::kSiege;
  t.score = 0.0f;
  if (!t.source || !t.target) return;
  CAiParams& p = own.Params();
  CWorldAccess* world = own.WorldAccess();
  CAiScoreInputs in;
  // With no world to ask, the seasons count as started, and both zones below are -1, so the pair
  // counts as sharing one.
  in.seasonsStarted = !world || world->GetSeasonCount(0) != 0 || world->GetSeasonCount(1) != 0;
  in.aggression = p.aggression;
  in.attackEnabled = t.clan >= 0 && t.clan < kAiClans && p.clanEnabled[size_t(t.clan)] != 0;
  in.overseasPreference = p.overseasPreference;
  const int zs = world ? world->GetZoneOfPoint(t.source->CentreX(), t.source->CentreY()) : -1;
  const int zt = world ? world->GetZoneOfPoint(t.target->CentreX(), t.target->CentreY()) : -1;
  in.sameZone = zs == zt;
  in.enemyRenown = enemy.GetRenown();
  in.ownRenown = own.GetRenown();
  in.renownHigh = own.renownHigh;
  in.renownLow = own.renownLow;
  in.clanWeight = t.clan >= 0 && t.clan < kAiClans ? p.clanWeight[size_t(t.clan)] : 0.0f;
  in.surplusSum = own.surplusSum;
  t.target->SumPresence();
  in.targetPresence = t.target->OwnPresence() + t.target->ForeignPresence();
  in.targetWealth = t.target->GetWealth();
  in.ratingSum = own.ratingSum;
  const float dx = float(t.source->CentreX() - t.target->CentreX());
  const float dy = float(t.source->CentreY() - t.target->CentreY());
  t.distance = std::sqrt(dx * dx + dy * dy);
  in.distance = t.distance;
  in.capitalWeight = p.capitalWeight;
  in.siegeWeight = p.siegeWeight;
  in.raidWeight = p.raidWeight;
  const CClan* enemyClan = enemy.Clan();
  const CAiBuilding* home = t.target->FindHomeBuilding();
  // Compares objects, so an enemy settlement with some other home building does not pass for the
  // capital.
  in.targetHoldsCapital = home && enemyClan && home->GetObject() == enemyClan->home;
  in.sourceS2 = t.source->GetS2Count();
  in.clock = p.expeditionClock;
  const CAiScore s = AiTarget_Score(in);
  // The clock is reset in the controller's own parameters, since p is a reference.
  if (s.clockReset) p.expeditionClock = 0;
  t.mode = s.mode;
  t.score = s.score;
}

// Highest score first, as the callers read the front entry. The sort is stable, so equal scores
// keep the order in which the clans and settlements were listed.
void AiTarget_Sort(std::vector<CAiTarget>& targets) {
  std::stable_sort(targets.begin(), targets.end(),
                   [](const CAiTarget& a, const CAiTarget& b) { return a.score > b.score; });
}

void CComputerPlayer::AddTargetsOf(const CPlayerCtrl& enemy, bool needBuildings) {
  // Kept across the enemy's settlements on purpose: one best source per clan.
  CAiSettlement* best = nullptr;
  // A squared distance, so a source must lie less than 10000 away unless it is the first one found
  // in the target's own zone.
  int64_t bestDistance = 100000000;
  bool sameZone = false;
  for (CAiSettlement* t : enemy.GetSettlementList()) {
    if (needBuildings && t->Buildings().empty()) continue;
    const int32_t home = t->GetZoneLink(t->CentreX(), t->CentreY());
    for (CAiSettlement* o : settlements_) {
      const int32_t link = t->GetZoneLink(o->CentreX(), o->CentreY());
      if (link == -1 || (t->Buildings().empty() && t->Units().empty())) continue;
      const int64_t dx = int64_t(o->CentreX()) - t->CentreX(), dy = int64_t(o->CentreY()) - t->CentreY();
      const int64_t d2 = dx * dx + dy * dy;
      // The first source in the target's own zone replaces an overseas one whatever its distance;
      // after that only a nearer one in the same zone does. The flag outlasts the settlement, so
      // later overseas sources are ignored too.
      if (link == home) {
        if (!sameZone || d2 < bestDistance) best = o, bestDistance = d2;
        sameZone = true;
      } else if (!sameZone && d2 < bestDistance) {
        best = o, bestDistance = d2;
      }
    }
    if (!best) continue;
    CAiTarget candidate;
    candidate.source = best;
    candidate.target = t;
    AiTarget_Score(candidate, *this, enemy);
    targets.push_back(candidate);
  }
}

// The renown range starts at the clan's own value and the relation range at 0, so both contain
// those values however the enemies stand.
void CComputerPlayer::ResetTargets() {
  targets.clear();
  renownHigh = renownLow = GetRenown();
  relationHigh = relationLow = 0.0f;
}

void CComputerPlayer::WidenRanges(const CPlayerCtrl& enemy) {
  const float r = enemy.GetRenown();
  renownHigh = std::max(renownHigh, r);
  renownLow = std::min(renownLow, r);
  const float rel = GetRelation(enemy.GetStreamIndex());
  relationHigh = std::max(relationHigh, rel);
  relationLow = std::min(relationLow, rel);
}

// A clan's renown must widen the range before its targets are added, since the score reads
// renownHigh and renownLow. Own clan and clans without a controller are skipped.
void CComputerPlayer::ChooseTargets() {
  ResetTargets();
  for (int i = 0; world_ && i < kAiClans; ++i) {
    const CClan* c = world_->GetClan(i);
    if (!c || c == clan_ || !c->controller) continue;
    WidenRanges(*c->controller);
    AddTargetsOf(*c->controller, true);
  }
  AiTarget_Sort(targets);
}

// Like ChooseTargets but for one clan, and it also admits settlements without buildings. An
// unknown clan or the own one leaves the list empty.
void CComputerPlayer::ListTargetsOf(int clan) {
  ResetTargets();
  const CClan* c = world_ ? world_->GetClan(clan) : nullptr;
  if (c && c != clan_ && c->controller) {
    WidenRanges(*c->controller);
    AddTargetsOf(*c->controller, false);
  }
  AiTarget_Sort(targets);
}
