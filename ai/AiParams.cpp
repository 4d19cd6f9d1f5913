/*
 * Fills a parameter block from outside: start values for a clan block, then the quotas, ratios and
 * clan settings that a scenario imposes. A quota setter stores its numbers, turns the delay into a
 * deadline on the block's own clock and sets a flag. Update reads them later, using its own growth
 * formula where a flag is down, and passes the first number of a quota through ScaleByDeadline.
 * Attack and rally orders bypass the block and go straight to the computer player behind it.
 */
#include "ai/AiParams.h"

#include "ai/AiLinks.h"
#include "ai/PlayerCtrl.h"
#include "platform/ByteSpan.h"
#include "world/GameObject.h"

CAiParams::CAiParams(CPlayerCtrl* owner, int32_t frame, uint32_t peek) : startFrame(frame), controller(owner) {
  clanWeight.fill(0.5f);
  clanEnabled.fill(1);
  overseasPreference = spareRatio = capitalWeight = raidWeight = siegeWeight = 0.5f;
  // The peek is 31-bit; the formula expects r below 32768.
  const uint32_t r = peek % 32768u;
  // With r from 0 to 32767 this gives 0.5 up to about 0.7; r = 16384 gives 0.6.
  aggression = 0.5f + float(r) * 6.1037019e-6f;
  wander = owner && owner->IsComputer() ? 1 : 0;
}

float CAiParams::PercentFactor(int percent) {
  const float f = float(percent) * 0.01f;
  return f < 0.0f ? 0.0f : f > 1.0f ? 1.0f : f;
}

// Until elapsed reaches the deadline the value passes unchanged; after that it grows by elapsed /
// deadline. Since Update passes tick + 28800, a value of 7 with deadline 28800 is 7 at tick 0 and
// 11 at tick 14400 (10.5 rounded up).
int32_t CAiParams::ScaleByDeadline(int32_t value, int32_t deadline, int32_t elapsed) {
  if (deadline <= 0 || deadline > elapsed) return value;
  // Rounded up: in single precision the added 0.9999999 would lift an exact
  // quotient to the next integer.
  return int32_t(double(value) * double(elapsed) / double(deadline) + 0.9999999);
}

namespace {
bool In(int i, int n) { return i >= 0 && i < n; }
}  // namespace

// Setters store nothing for an index outside the table they name.
void CAiParams::SetResourceQuota(int delay, int slot, int lower, int upper) {
  if (!In(slot, 5)) return;
  rawQuotaLow[size_t(slot)] = lower;
  rawQuotaHigh[size_t(slot)] = upper;
  rawDeadline[size_t(slot)] = tick + delay * 16;
  // A delay of 0 or less lowers the flag, and Update then puts its own formula in place of both
  // numbers.
  rawQuotaSet[size_t(slot)] = delay > 0;
}

void CAiParams::SetResourceQuotaLate(int delay, int index, int lower, int upper) {
  if (!In(index, 6)) return;
  lateQuotaLow[size_t(index)] = lower;
  lateQuotaHigh[size_t(index)] = upper;
  lateDeadline[size_t(index)] = tick + delay * 16;
  lateQuotaSet[size_t(index)] = delay > 0;
}

void CAiParams::SetBuildingQuota(int delay, int aiType, int target, int wanted) {
  if (!In(aiType, kAiTypes)) return;
  buildingTarget[size_t(aiType)] = target;
  wantedBuildings[size_t(aiType)] = wanted;
  buildingDeadline[size_t(aiType)] = tick + delay * 16;
  buildingQuotaSet[size_t(aiType)] = delay > 0;
}

void CAiParams::SetCreatureQuota(int delay, int target, int cap) {
  creatureTarget = target;
  creatureCap = cap;
  creatureDeadline = tick + delay * 16;
  creatureQuotaSet = delay > 0;
}

void CAiParams::SetLivestockQuota(int delay, int target, int cap) {
  livestockTarget = target;
  livestockCap = cap;
  livestockDeadline = tick + delay * 16;
  livestockQuotaSet = delay > 0;
}

void CAiParams::SetRatio(int selector, int percent) {
  // The order of this table is the meaning of the selector: 3 with 70 percent sets aggression to
  // 0.7.
  float* fields[8] = {&ratioA,     &ratioB,        &overseasPreference, &aggression,
                      &spareRatio, &capitalWeight, &raidWeight,         &siegeWeight};
  if (In(selector, 8)) *fields[selector] = PercentFactor(percent);
}

void CAiParams::SetClanEnabled(int clan, uint8_t value) {
  if (In(clan, kAiClans)) clanEnabled[size_t(clan)] = value;
}
void CAiParams::SetAllClansEnabled(uint8_t value) { clanEnabled.fill(value); }
void CAiParams::SetClanWeight(int clan, int percent) {
  if (In(clan, kAiClans)) clanWeight[size_t(clan)] = PercentFactor(percent);
}
void CAiParams::SetAllClanWeights(int percent) { clanWeight.fill(PercentFactor(percent)); }

void CAiParams::OrderAttack(int clan) {
  // Without a computer player as controller, null included, the order is dropped.
  if (auto* cp = dynamic_cast<CComputerPlayer*>(controller)) {
    cp->attackClan = clan;
    cp->attackPending = 1;
  }
}

void CAiParams::OrderRally(int x, int y) {
  if (auto* cp = dynamic_cast<CComputerPlayer*>(controller)) {
    cp->rallyX = x, cp->rallyY = y;
    cp->rallyPending = 1;
  }
}

float CAiParams::GetWeighted(int slot) const {
  CGameObject* store = settlement ? AiLink_SettlementStorehouse(settlement) : nullptr;
  const CAiBuilding* record = store ? AiBuildingOf(store->mailbox.get()) : nullptr;
  return record ? record->GetSlotPriority(slot) : 3.0e7f;
}
