// The settlement's planning turn: statistics, demand figures, race choice
// and weight factors. Floats are single precision, computed in the order
// written: peers must compute alike.
#include <algorithm>
#include <cmath>

#include "ai/AiArmy.h"
#include "ai/AiAssigner.h"
#include "ai/AiBreeding.h"
#include "ai/AiConstruct.h"
#include "ai/AiGather.h"
#include "ai/AiLivestock.h"
#include "ai/AiMarketTrader.h"
#include "ai/AiParams.h"
#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "ai/AiShrine.h"
#include "ai/AiTables.h"
#include "ai/AiWorkshop.h"
#include "ai/WorldAccess.h"
#include "behaviour/ClanAgent.h"

namespace {
constexpr uint32_t Bits(std::initializer_list<int> categories) {
  uint32_t m = 0;
  for (int c : categories) m |= 1u << c;
  return m;
}
constexpr uint32_t kFemales = Bits({2, 3, 7, 10, 13, 16, 18, 20, 21});
constexpr uint32_t kS2 = Bits({1, 2, 4, 6, 8, 9, 11, 12, 14, 15, 17, 18, 19, 20, 21, 22, 23, 24, 25});

int32_t Trunc(float v) { return int32_t(v); }
}  // namespace

// PlanEconomy comes first because it sets figures the planners use in the same turn, such as
// specialAiType and specialWeight for the special planner. The assigner comes last, once the
// planners have registered goals and set priorities.
void CAiSettlement::Plan() {
  previousTick_ = tick_;
  tick_ = params_->tick;
  PlanEconomy();
  market_->Plan();
  balance_->Plan();
  workshop_->Plan();
  gather_->Plan();
  if (units_.size() > 1) breeding_->Plan();
  livestock_->Plan();
  special_->Plan();
  construction_->Plan();
  assigner_->Assign();
}

// The counts are rebuilt from units_ each turn, so a unit added or removed shows at the next one.
// RaceShares, the wants and ChooseRace all read the result.
void CAiSettlement::UpdateUnitStats() {
  raceUnits_.fill(0);
  // A category with no unit keeps 1e12, which leaves its race almost no weight in ChooseRace.
  minScore_.fill(1e12f);
  categoryCount_.fill(0);
  categoryMask_ = 0;
  for (const CAiUnit* u : units_) {
    categoryMask_ |= u->categoryBit;
    // An empty mask comes out as 25, so such a unit is still counted.
    const int32_t k = AiTable_LowestBit(u->categoryBit);
    ++categoryCount_[size_t(k)];
    const float w = u->GetWeight();
    if (w < minScore_[size_t(k)]) minScore_[size_t(k)] = w;
    if (u->race >= 0 && u->race < kRaces) ++raceUnits_[size_t(u->race)];
  }
  femaleCount_ = s2Count_ = 0;
  for (int32_t k = 0; k < kCategories; ++k) {
    // The two masks overlap: a unit of category 2, 18, 20 or 21 adds to both counts.
    if (kFemales & (1u << k)) femaleCount_ += categoryCount_[size_t(k)];
    if (kS2 & (1u << k)) s2Count_ += categoryCount_[size_t(k)];
  }
  livestockCount_ = categoryCount_[0];
  creatureCount_ = int32_t(units_.size()) - livestockCount_;
  // Creatures outside kFemales count as male: 10 units, 3 of category 0 and 4 female, give 7
  // creatures and 3 males.
  maleCount_ = creatureCount_ - femaleCount_;
  params_->classCount = categoryCount_;
  params_->creatureCount = creatureCount_;
  params_->livestockCount = livestockCount_;
}

// k is c's share of the five sums, pushed away from the middle: 1 of 4 gives 0.0625 and 3 of 4
// gives 0.9375. Exactly half takes the second branch and gives 0.75. When all sums are 0, so is k.
void CAiSettlement::RaceShares(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e, float* k) const {
  const auto& n = categoryCount_;
  *a = n[1] + n[3];
  *b = n[5] + n[7];
  *c = n[8] + n[10];
  *d = n[11] + n[13];
  *e = n[14] + n[16];
  const int32_t t = *a + *b + *c + *d + *e;
  const float j = t == 0 ? 0.0f : float(*c) / float(t);
  *k = 2 * *c < t ? j * j : 1.0f - (1.0f - j) * (1.0f - j);
}

void CAiSettlement::PlanEconomy() {
  CAiParams& p = *params_;
  // The index moves one step at a time and stops at two less than the number of buildings: with 5
  // buildings it can reach 3.
  if (!layoutFree && siteBlocked && siteIndex_ < std::max(0, int32_t(buildings_.size()) - 2)) {
    ++siteIndex_;
    layoutFree = 1;
    siteBlocked = 0;
  }
  UpdateUnitStats();
  // The wait grows with the player number: player 0 samples after more than 20 ticks, player 3
  // after more than 68.
  if (tick_ > player_ * 16 + lastAreaTick_ + 20) {
    SampleAreaReady();
    SumPresence();
    lastAreaTick_ = tick_;
  }
  atUnitLimit = p.atUnitLimit;
  atLivestockLimit = p.atLivestockLimit;
  p.controllerFlag = controllerFlag;
  p.layoutFree = layoutFree;

  p.buildingCount.fill(0);
  raceBuildings_.fill(0);
  stock_.fill(0);
  for (CAiBuilding* bld : buildings_) {
    if (bld->race >= 0 && bld->race < kRaces) ++raceBuildings_[size_t(bld->race)];
    if (bld->aiType >= 0 && bld->aiType < kAiTypes) ++p.buildingCount[size_t(bld->aiType)];
    bld->UpdateNeeds();
    for (size_t j = 0; j < size_t(kSlots); ++j) stock_[j] += bld->stock[j];
  }
  for (size_t j = 0; j < size_t(kSlots); ++j) {
    stockTarget_[j] = p.stockTarget[j];
    if (j < size_t(kRawSlots)) {
      stockRatio_[j] = 1.0f;
      continue;
    }
    // At target the ratio is 1, and each divisor's worth missing adds 1: target 30, stock 10 and
    // divisor 10 give 3.
    float r = float(stockTarget_[j] - stock_[j]) / float(kStockDivisor[j]) + 1.0f;
    if (r < 0.01f) r = 0.01f;
    // Tested after the floor, so a stock over its limit gives 0 and not 0.01.
    if (stock_[j] > p.stockLimit[j]) r = 0.0f;
    stockRatio_[j] = r;
  }

  const int32_t w = creatureCount_;
  creatureTarget_ = p.creatureTarget;
  // Below 16 creatures the gap is enlarged: 8 creatures with a target of 18 give 8^0.3 * 10, about
  // 18.7, and so a factor of about 10.3.
  float f = w < 16 ? std::pow(float(16 - w), 0.3f) * float(creatureTarget_ - w) : float(creatureTarget_ - w);
  creatureFactor_ = std::max(1.0f, 1.0f + 0.5f * f);
  if (w >= p.creatureCap) creatureFactor_ = 0.0f;
  livestockTarget_ = p.livestockTarget;
  livestockFactor_ = std::max(1.0f, 1.0f + 0.4f * float(livestockTarget_ - livestockCount_));
  if (livestockCount_ >= p.livestockCap) livestockFactor_ = 0.0f;
  p.stockHeld = stock_;
  p.creatureCount = w;
  p.livestockCount = livestockCount_;

  specialWeight = 50.0f;
  alternativeMode = p.altMode == 0 ? 0 : 1;
  specialAiType = alternativeMode ? 7 : 12;
  specialMask = alternativeMode ? 0x9204 : 0x40;

  maxRatio_ = 1e-12f;
  for (float v : demand1_.value) maxRatio_ = std::max(maxRatio_, v);
  for (size_t j = 5; j < size_t(kSlots); ++j) maxRatio_ = std::max(maxRatio_, stockRatio_[j]);

  int32_t a, b, c, d, e;
  float k;
  RaceShares(&a, &b, &c, &d, &e, &k);
  ComputeNeeds(k, a, b, c, d, e);
  ComputeCategoryWants(a, b, c, d, e);

  // 20 females with 9 buildings and an s2Count_ of 15 raise the flag; with 10 buildings they do
  // not. This method never lowers it.
  if (femaleCount_ > 16 && femaleCount_ > 2 * int32_t(buildings_.size()) && femaleCount_ > s2Count_) surplusFemales = 1;
  // The goods balance reports afresh each turn.
  demand1_.amount.fill(0);
  // Clearing has to wait until maxRatio_ and rawShortfall_ are worked out, since both read
  // demand1_.
  demand1_.value.fill(0.0f);
  demand1_.building.fill(nullptr);
  demand2_.amount.fill(0);
  demand2_.building.fill(nullptr);
  army_->Watch();
}

// Needs start as target minus stock, grow by the materials for missing goods and for building,
// then shrink by what the area may yield. They are signed: below 0 means a surplus.
void CAiSettlement::ComputeNeeds(float k, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  const auto& at = areaTotal_;
  const int32_t t = a + b + c + d + e;
  const int32_t l = at[0] + at[2] + at[3] + at[6];
  const float m = l == 0 ? 0.0f : float(at[3] + at[6]) / float(l);
  // mix divides a joint cost between slots 0 and 4, with k weighing twice as much as the area
  // share m: m 0.3 and k 0.6 give 0.5.
  const float mix = (m + 2.0f * k) / 3.0f;
  auto& need = stockNeed_;
  for (size_t j = 0; j < size_t(kSlots); ++j) need[j] = stockTarget_[j] - stock_[j];
  for (int32_t s = 5; s <= 10; ++s) {
    const float g = float(stockTarget_[size_t(s)] - stock_[size_t(s)]);
    const int32_t kind = AiTable_KindOfSlot(s - 5);
    if (s <= 8) {
      // Each step truncates, so the order of the slots is part of the result. Goods above target
      // have a negative g and lower these needs.
      need[0] = Trunc(AiTable_KindFactor(kind, 0) * g * (1.0f - mix) + float(need[0]));
      need[4] = Trunc(AiTable_KindFactor(kind, 0) * g * mix + float(need[4]));
      need[3] = Trunc(AiTable_KindFactor(kind, 1) * g + float(need[3]));
    } else {
      need[4] = Trunc(AiTable_KindFactor(kind, 0) * g + float(need[4]));
    }
  }
  const int32_t w = creatureCount_;
  // Starts above 0 with fewer than 5 buildings and below 0 with more. After the clamp it adds at
  // most 60, divided between slots 0 and 4 by k.
  float pressure = float(5 - int32_t(buildings_.size()));
  if (creatureTarget_ - w > 0) pressure += float(creatureTarget_ - w) / float(kCreatureDivisor);
  if (livestockTarget_ - livestockCount_ > 0)
    pressure += float(livestockTarget_ - livestockCount_) / float(kLivestockDivisor);
  for (size_t j = 5; j < size_t(kSlots); ++j)
    if (stockTarget_[j] - stock_[j] > 0) pressure += float(stockTarget_[j] - stock_[j]) / float(kStockDivisor[j]);
  pressure = std::clamp(pressure, 0.0f, 10.0f);
  need[0] = Trunc(float(need[0]) + 6.0f * pressure * (1.0f - k));
  need[4] = Trunc(float(need[4]) + 6.0f * pressure * k);
  need[2] = Trunc(AiTable_KindFactor(0, 0) * float(creatureTarget_ - w) + float(need[2]));
  need[1] = Trunc(AiTable_KindFactor(8, 0) * float(livestockTarget_ - livestockCount_) + float(need[1]));
  // What the surroundings are expected to yield.
  need[0] -= std::min(50 * (a + b + d + e), at[0]);
  // Both hands and area bound the yield: 3 units could bring 90, but with at[1] at 50 only 50 is
  // taken off.
  need[1] -= std::min(30 * (a + b), at[1]);
  need[2] -= std::min(30 * (a + b), at[2]) + std::min(30 * c, at[3]) + std::min(30 * t, at[4]) +
             (at[7] != 0 ? 40 * (a + d + e) : 0);
  if (at[5] != 0) need[3] -= 40 * d;
  need[4] -= std::min(50 * c, at[6]);

  const auto& g = gatherers_;
  const auto& amount = demand1_.amount;
  const auto& ar = areaReady_;
  // Here reported demand meets the gatherers and the ready area: amount 120, two gatherers and 80
  // ready leave 120 - min(100, 80) = 40.
  rawShortfall_[0] = float(amount[0] - std::min(50 * g[0], ar[0]));
  rawShortfall_[1] = float(amount[1] - std::min(30 * g[1], ar[1]));
  rawShortfall_[2] = float(amount[2] - std::min(30 * g[2], ar[2]));
  rawShortfall_[3] = float(amount[3] - (ar[5] != 0 ? 40 * g[3] : 0));
  rawShortfall_[4] = float(amount[4] - std::min(50 * g[4], ar[6]));
}

void CAiSettlement::ComputeCategoryWants(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  std::array<float, kCategories> v;
  v.fill(1.0f);
  const auto& s = areaTotalSummary_;
  const float base = float(s[0]) / float(a + b + d + e + 1);
  v[1] = v[3] = v[5] = v[7] = base + float(s[1]) / float(a + b + 1);
  v[8] = v[10] = 2.0f * float(s[4]) / float(c + 1);
  v[11] = v[13] = base + 0.5f * float(s[3]) / float(d + 1);
  v[14] = v[16] = base;
  for (size_t k = 0; k < size_t(kCategories); ++k) {
    // Old demand fades faster where units exist: 4 with one unit becomes 2, and blending with a v
    // of 1 gives 1.5 + 0.25 = 1.75.
    categoryDemand_[k] = categoryDemand_[k] / float(categoryCount_[k] + 1);
    categoryDemand_[k] = 0.75f * categoryDemand_[k] + 0.25f * v[k];
  }
  categoryWant_.fill(0.0f);
  float z = 0.0f;
  for (int32_t y = 1; y < kCategories; ++y) {
    const float dy = categoryDemand_[size_t(y)];
    // Demand lands on the parents: category 21 raises 2 and 1. z keeps the peak, which is still
    // needed after the wants of well-filled categories are cleared.
    const size_t m = size_t(AiTable_LowestBit(AiTable_Mother(y, 0)));
    const size_t f = size_t(AiTable_LowestBit(AiTable_Father(y, 0)));
    const float om = categoryWant_[m], of = categoryWant_[f];
    if (dy > om) categoryWant_[m] = dy;
    if (dy > of) categoryWant_[f] = dy;
    z = std::max({z, dy, om, of});
  }
  for (size_t k = 0; k < size_t(kCategories); ++k)
    if (categoryCount_[k] > 1) categoryWant_[k] = 0.0f;
  if (maleCount_ == 0) {
    // The wants set above are at most z, so 1 + 2z puts category 5 ahead of them while there are
    // no males.
    categoryWant_[5] = 1.0f + 2.0f * z;
    if (!atUnitLimit) wantsCreature = 1;
    return;
  }
  const int32_t pens = params_->buildingCount[8];
  if (pens > 0 && livestockCount_ == 0 && !atLivestockLimit) {
    wantsCreature = 1;
    categoryWant_[0] = 1.0f + 2.0f * z;
  } else if (pens > 0 && pens < livestockCount_) {
    categoryWant_[0] = -1.0f;
  }
}

// Draws a race at random, favouring many units, few buildings and low scores.
int32_t CAiSettlement::ChooseRace(int32_t k) {
  std::array<float, kRaces> q;
  const auto& ms = minScore_;
  if (k == 6 || k == 7 || k == 11 || k == 12) {
    q = {ms[2], ms[6], ms[9], ms[12], ms[15], 1000.0f, 1000.0f};
  } else {
    constexpr int32_t kPairs[kRaces][2] = {{1, 3}, {5, 7}, {8, 10}, {11, 13}, {14, 16}, {17, 18}, {19, 20}};
    // The higher score of the pair counts, so a race lacking either category gets 1e12 here.
    for (size_t v = 0; v < size_t(kRaces); ++v) q[v] = std::max(ms[size_t(kPairs[v][0])], ms[size_t(kPairs[v][1])]);
  }
  std::array<float, kRaces> p{};
  float sum = 0.0f;
  for (int32_t v = 0; v < kRaces; ++v) {
    const size_t i = size_t(v);
    q[i] += 1e-8f;
    if (AiTable_VariantMask(v, k) & categoryMask_) {
      // With 4 units and a score of 1 the weight is about 12.3 without a building and 3.1 with
      // one.
      p[i] = (std::pow(float(raceUnits_[i]), 1.3f) + 0.1f) / ((0.5f + 1.5f * float(raceBuildings_[i])) * q[i]);
    }
    sum += p[i];
  }
  if (sum == 0.0f) {
    for (int32_t v = 0; v < kRaces; ++v) {
      if (AiTable_VariantMask(v, k) == 0) continue;
      p[size_t(v)] = 1.0f;
      sum += 1.0f;
    }
  }
  // The synced number is 31 bits; the threshold expects 0..32767.
  const int32_t r = (world_ ? world_->PeekRandom() : 0) % 32768;
  // With weights 1 and 3, an r of 16384 gives a threshold just over 2; the running sum goes 1,
  // then 4, so race 1 is chosen.
  const float threshold = float(r) * sum / 32767.0f;
  int32_t choice = 0;
  float running = 0.0f;
  for (int32_t v = 0; v < kRaces; ++v) {
    running += p[size_t(v)];
    if (running >= threshold) {
      choice = v;
      break;
    }
  }
  // A further choice in the same turn sees this race with one building more; PlanEconomy later
  // recounts from the real buildings.
  ++raceBuildings_[size_t(choice)];
  return choice;
}

float CAiSettlement::StockFactor(int32_t j, int32_t n) const {
  if (j < 0 || j >= kSlots) return 0.0f;
  const size_t i = size_t(j);
  if (stock_[i] > params_->stockLimit[i]) return 0.0f;
  const int32_t div = kStockDivisor[i];
  // n raises the target by n divisors: with divisor 10, target 30 and stock 40, n 1 gives 1 and n
  // 0 falls to the floor.
  return std::max(0.001f, float(n * div + stockTarget_[i] - stock_[i]) / float(div) + 1.0f);
}

// At the limit a negative n gives 0 and a positive one counts as 0. Otherwise target 10, count 5
// and n 2 give 1 + 0.4 * 3 = 2.2.
float CAiSettlement::LivestockFactor(int32_t n) const {
  if (atLivestockLimit) {
    if (n < 0) return 0.0f;
    n = 0;
  }
  const int32_t gap = livestockTarget_ - livestockCount_;
  const float f = n < 0 ? 1.0f + 0.4f * float(gap) : 1.0f + 0.4f * float(gap - n);
  return std::max(0.5f, f);
}

float CAiSettlement::PopulationFactor(int32_t n) const {
  if (atUnitLimit) {
    if (n < 0) return 0.0f;
    n = 0;
  }
  const int32_t w = creatureCount_, t = creatureTarget_;
  if (n >= 0) {
    // n lowers the factor only from 16 creatures on; below that it has no effect.
    const float f = w < 16 ? std::pow(float(16 - w), 0.3f) * float(t - w) : float(t - n - w);
    return std::max(1.0f, 1.0f + 0.5f * f);
  }
  const float f = w < 16 ? std::pow(float(16 - w), 0.3f) * float(t - w) : float(t - w);
  const float x = std::max(1.0f, 1.0f + 0.5f * f);
  int32_t count = 0;
  float sum = 0.0f, mx = 0.0f;
  for (size_t k = 1; k < size_t(kCategories); ++k) {
    const float dk = categoryDemand_[k];
    if (!(dk > 0.0f)) continue;
    ++count;
    sum += dk;
    mx = std::max(mx, dk);
  }
  // A negative n also weighs how uneven demand is: demands 1 and 5 give 2 * 5 / 7, about 1.43,
  // while 3 and 3 stay below 1.
  return std::max(x, float(count) * mx / (sum + 1.0f));
}

void CAiSettlement::RefreshArmyCounts() {
  CClanAgent* agent = GetArmyAgent();
  if (!agent) return;
  const int32_t held = agent->CountUnits();
  // The wanted figure includes the units already held. Without an agent the previous counts stay
  // as they are.
  armyWanted_ = agent->SumMemberCounts() + held;
  armyAssigned_ = held;
  if (CArmyGoal* goal = army_->Goal()) goal->SetCounts(armyAssigned_, armyWanted_);
}
