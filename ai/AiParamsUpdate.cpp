// The clan block's per-frame sum over its settlements and the share-out of
// clan-wide targets that grow with the clan's playing time. Floats in single
// precision and in this order: peers must compute alike.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/AiLinks.h"
#include "ai/AiParams.h"
#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "world/Clan.h"

namespace {
constexpr float kK1 = 2.1701389e-6f;  // nearest 1 / 460800
constexpr float kK2 = 4.340278e-6f;   // nearest 2 / 460800
// Building targets are kA * t + kB by AI type, with t from Update. At tick 0, t is 0.0625, so type
// 0 gets 18 * 0.0625 + 5.5 = 6.625, cut to 6.
constexpr int kA[kAiTypes] = {18, 3, 3, 4, 3, 1, 2, 0, 6, 20, 12, 2, 0};
constexpr float kB[kAiTypes] = {5.5f, 2.2f, 2.2f, 2.2f, 2.2f, 2.2f, 2.2f, 2.2f, 2.9f, 3.2f, 2.2f, 2.2f, 2.2f};

int Max1(int v) { return v > 1 ? v : 1; }

// Without a clan the counts and limits stay 0 and join stays 1, so targets are not multiplied, and
// Update finds the limits reached because 0 >= -1.
struct Counts {
  int units = 0, unitLimit = 0, livestock = 0, livestockLimit = 0, join = 1;
};

Counts ClanCounts(const CPlayerCtrl* c) {
  Counts k;
  CClan* clan = c ? c->Clan() : nullptr;
  if (!clan) return k;
  k.units = clan->unitCounts[0];
  k.unitLimit = clan->unitCounts[1];
  k.livestock = clan->unitCounts[2];
  k.livestockLimit = clan->unitCounts[3];
  k.join = clan->byte4 + 1;
  return k;
}

// The creature or livestock share of steps 6 and 7.
void Share(std::vector<CAiParams*>& blocks, int g, int h, int count, bool livestock) {
  const int n = int(blocks.size());
  int j = 0;
  for (CAiParams* p : blocks) j += livestock ? p->livestockShare : p->creatureShare;
  for (CAiParams* p : blocks) {
    int32_t& cap = livestock ? p->livestockCap : p->creatureCap;
    int32_t& target = livestock ? p->livestockTarget : p->creatureTarget;
    const int held = livestock ? p->livestockCount : p->creatureCount;
    const bool part = livestock ? p->livestockShare : p->creatureShare;
    if (j == 0) {
      cap = Max1(h / n);
      target = Max1(g / n);
    } else if (part) {
      // What the clan still lacks is split among the j qualifying settlements on top of what each
      // holds: with h 167, count 47 and j 3, cap is held + 40. Once the clan is over its number,
      // Max1 still leaves room for one more.
      cap = held + Max1((h - count) / j);
      target = held + Max1((g - count) / j);
    } else {
      cap = target = held + 1;
    }
  }
}
}  // namespace

// Takes the counts the settlement blocks already hold, sums them, and writes targets and limits
// back into the same blocks. The sums and altMode must be complete before the sharing starts,
// because the shares below draw on both.
void CAiParams::Update() {
  areaTotalSummary.fill(0);
  areaReadySummary.fill(0);
  stockHeld.fill(0);
  buildingCount.fill(0);
  creatureCount = livestockCount = 0;
  CWorldAccess* world = controller ? controller->WorldAccess() : nullptr;
  tick = (world ? world->GetFrameCount() : 0) - startFrame;
  std::vector<CAiParams*> blocks;
  if (controller)
    for (CAiSettlement* s : controller->GetSettlementList()) {
      CAiParams* p = AiLink_SettlementParams(s);
      if (!p || controller->IsLost(s)) continue;
      p->tick = tick;
      for (size_t i = 0; i < 5; ++i) {
        areaTotalSummary[i] += p->areaTotalSummary[i];
        areaReadySummary[i] += p->areaReadySummary[i];
      }
      for (size_t i = 0; i < 11; ++i) stockHeld[i] += p->stockHeld[i];
      for (size_t i = 0; i < size_t(kAiTypes); ++i) buildingCount[i] += p->buildingCount[i];
      creatureCount += p->creatureCount;
      livestockCount += p->livestockCount;
      p->storehouseOrFree = p->buildingCount[5] > 0 || p->layoutFree;
      blocks.push_back(p);
    }
  const int n = int(blocks.size());
  // The divisions by n and blocks.front() below rely on this return.
  if (n == 0) return;
  classCount.fill(0);
  for (CAiParams* p : blocks) {
    p->specialSwitch = altMode;
    p->altMode = altMode;
    p->specialEnabled = 0;
    for (size_t i = 0; i < size_t(kAiCategories); ++i) classCount[i] += p->classCount[i];
  }
  // -1 leaves the choice to the class counts: the larger sum wins, and a tie falls to the second
  // comparison, whose >= gives mode 1 when all counts are 0.
  if (specialSwitch == -1) {
    const int a = classCount[2] + classCount[12] + classCount[15] + classCount[9], b = classCount[6];
    if (a != b)
      altMode = a > b ? 1 : 0;
    else
      altMode = classCount[1] + classCount[14] + classCount[8] + classCount[11] >= classCount[4] ? 1 : 0;
  } else {
    altMode = specialSwitch;
  }
  if (specialEnabled) {
    const auto* cp = dynamic_cast<const CComputerPlayer*>(controller);
    // The bit stays 0 without a computer player or leader, and that alone is enough to raise the
    // flag. Otherwise the leader's category must fit the mode. Just the first counted block gets
    // the flag.
    const uint32_t bit = cp && cp->leader ? cp->leader->categoryBit : 0;
    if (!bit || (altMode == 0 && (bit & 0x3A09204)) || (altMode == 1 && (bit & 0x400040)))
      blocks.front()->specialEnabled = 1;
  }
  const Counts k = ClanCounts(controller);
  // The added 28800 gives a new clan a head start: t is 0.0625 at tick 0 and reaches 1 at tick
  // 432000.
  const float t = float(tick + 28800) * kK1;
  const int32_t elapsed = tick + 28800;

  // Creatures.
  atUnitLimit = k.units >= k.unitLimit - 1;
  int g = creatureTarget, h = creatureCap;
  if (!creatureQuotaSet) {
    g = int(64.0f - float(elapsed) * kK1 * -250.0f);
    h = 167;
  }
  g = ScaleByDeadline(g, creatureDeadline, elapsed) * k.join;
  h *= k.join;
  for (CAiParams* p : blocks) {
    p->creatureShare =
        (p->areaTotalSummary[2] > 0 || p->storehouseOrFree) && (p->buildingCount[0] > 0 || p->layoutFree);
    p->atUnitLimit = atUnitLimit;
  }
  Share(blocks, g, h, k.units, false);

  // Livestock.
  atLivestockLimit = k.livestock >= k.livestockLimit - 1;
  g = livestockTarget, h = livestockCap;
  if (!livestockQuotaSet) {
    g = int(8.0f + 45.0f * t);
    h = 31;
  }
  g = ScaleByDeadline(g, livestockDeadline, elapsed) * k.join;
  h *= k.join;
  const int herd = classCount[1] + classCount[3] + classCount[5] + classCount[7];
  for (CAiParams* p : blocks) {
    p->livestockShare = ((herd > 0 && p->areaTotalSummary[1] > 0) || p->storehouseOrFree) &&
                        (p->buildingCount[8] > 0 || (p->layoutFree && herd > 0));
    p->atLivestockLimit = atLivestockLimit;
  }
  Share(blocks, g, h, k.livestock, true);

  // Set from four below the limit, where atUnitLimit waits until one below: 96 against 99 of 100.
  nearUnitLimit = k.units >= k.unitLimit - 4;
  nearLivestockLimit = k.livestock >= k.livestockLimit - 4;
  int l = 0;
  for (CAiParams* p : blocks) {
    p->buildingAllowed = buildingAllowed;
    p->nearUnitLimit = nearUnitLimit;
    p->nearLivestockLimit = nearLivestockLimit;
    l += p->layoutFree ? 1 : 0;
  }

  // Buildings: the join factor before the deadline scaling here.
  for (size_t m = 0; m < size_t(kAiTypes); ++m) {
    int u = buildingTarget[m], w = wantedBuildings[m];
    if (!buildingQuotaSet[m]) {
      u = int(float(kA[m]) * t + kB[m]);
      // Only the wanted number of type 0 stops at 18; its target keeps growing.
      w = m == 0 ? std::min(u, 18) : u;
    }
    // With a target of 3, join 2 and a factor of 1.5 this gives 9, where the creature order would
    // round 4.5 up to 5 and give 10.
    u = ScaleByDeadline(u * k.join, buildingDeadline[m], elapsed);
    w *= k.join;
    for (CAiParams* p : blocks) {
      if (l == 0) {
        p->wantedBuildings[m] = Max1(w / n);
        p->buildingTarget[m] = Max1(u / n);
      } else if (p->layoutFree) {
        // buildingCount[m] is the clan's sum, p->buildingCount[m] the settlement's own: with w 11,
        // 5 standing and l 3, a free settlement that has 2 gets 4.
        p->wantedBuildings[m] = p->buildingCount[m] + Max1((w - buildingCount[m]) / l);
        p->buildingTarget[m] = p->buildingCount[m] + Max1((u - buildingCount[m]) / l);
      } else {
        p->wantedBuildings[m] = p->buildingTarget[m] = p->buildingCount[m] + 1;
      }
    }
  }

  // Raw slots.
  for (size_t d = 0; d < 5; ++d) {
    int a = rawQuotaLow[d], b = rawQuotaHigh[d];
    if (!rawQuotaSet[d]) {
      a = std::min(100, int(30.0f + 50.0f * t));
      b = 32767;
    }
    a = ScaleByDeadline(a, rawDeadline[d], elapsed) * k.join;
    b *= k.join;
    int users = 0;
    for (CAiParams* p : blocks) users += p->areaTotalSummary[d] != 0;
    noRawConsumer[d] = users == 0;
    for (CAiParams* p : blocks) {
      if (users == 0) {
        p->stockLimit[d] = std::max(10, b / n);
        p->stockTarget[d] = std::max(10, a / n);
        continue;
      }
      // The divisor counts a settlement with a nonzero area total as 3 shares and the others as 1:
      // with 4 settlements, 1 of them such a user, it is 6. A lack of 120 then makes a1 20, so the
      // user's target is held + 70 and the others' held + 30.
      const int a1 = Max1((a - stockHeld[d]) / (n + 2 * users)), b1 = Max1((b - stockHeld[d]) / (n + 2 * users));
      if (p->areaTotalSummary[d] != 0) {
        p->stockLimit[d] = p->stockHeld[d] + 3 * b1 + 10;
        p->stockTarget[d] = p->stockHeld[d] + 3 * a1 + 10;
      } else {
        p->stockLimit[d] = p->stockTarget[d] = p->stockHeld[d] + a1 + 10;
      }
    }
  }

  // Goods slots.
  for (size_t s = 5; s < 11; ++s) {
    const size_t i = s - 5;
    int a = lateQuotaLow[i], b = lateQuotaHigh[i];
    if (!lateQuotaSet[i]) {
      a = std::min(1000, int(50.0f + 1350.0f * (float(elapsed) * kK2)));
      b = 32767;
    }
    a = ScaleByDeadline(a, lateDeadline[i], elapsed) * k.join;
    b *= k.join;
    // Without a deadline, slot 9 drops to zero in mode 0 and slot 10 in mode 1; a deadline keeps
    // the quota in either mode.
    if (lateDeadline[i] == 0 && ((s == 9 && altMode == 0) || (s == 10 && altMode == 1))) a = b = 0;
    int sum = 0;
    for (CAiParams* p : blocks) {
      const auto& z = p->areaTotalSummary;
      p->distributionWeight = s <= 6 ? z[0] + z[4] + 4 * z[3] : s <= 8 ? z[0] + z[3] + z[4] : z[4];
      sum += p->distributionWeight;
    }
    if (sum == 0) {
      for (CAiParams* p : blocks) {
        p->stockLimit[s] = b / n;
        p->stockTarget[s] = a / n;
      }
      continue;
    }
    const float total = float(sum + 10 * n);
    // Each settlement weighs its distributionWeight plus 10. If 240 are lacking and two
    // settlements have weights 20 and 0, ra is 240 / 40 = 6 and they get 180 and 60 on top of
    // their stock. With a surplus ra is negative, and targets drop below what is held.
    const float ra = float(a - stockHeld[s]) / total, rb = float(b - stockHeld[s]) / total;
    for (CAiParams* p : blocks) {
      const int x = p->distributionWeight;
      if (x > 0) {
        p->stockLimit[s] = p->stockHeld[s] + int(rb * float(x + 10));
        p->stockTarget[s] = p->stockHeld[s] + int(ra * float(x + 10));
      } else {
        p->stockLimit[s] = p->stockHeld[s] - int(rb * -10.0f);
        p->stockTarget[s] = p->stockHeld[s] - int(ra * -10.0f);
      }
    }
  }
}
