#pragma once
// Target choice of computer clans: pairs of an own and an enemy settlement,
// each scored by the clan's taste for capital attacks, raids and sieges.

#include <cstdint>
#include <vector>

class CAiSettlement;
class CComputerPlayer;
class CPlayerCtrl;

struct CAiTarget {
  enum Mode : int32_t { kStopped = 0, kCapital = 1, kRaid = 2, kSiege = 3 };
  CAiSettlement* source = nullptr;
  CAiSettlement* target = nullptr;
  int32_t clan = -1;
  int32_t mode = kSiege;
  float distance = 0.0f;
  float score = 0.0f;
};

// Everything a score depends on, read off the world, the two controllers
// and the two settlements.
struct CAiScoreInputs {
  bool seasonsStarted = true;
  float aggression = 0.0f;
  bool attackEnabled = false;
  float overseasPreference = 0.0f;
  bool sameZone = true;
  float enemyRenown = 0.0f, ownRenown = 0.0f;
  float renownHigh = 0.0f, renownLow = 0.0f;
  float clanWeight = 0.0f;
  int32_t surplusSum = 0;
  int32_t targetPresence = 0;  // own + foreign
  float targetWealth = 0.0f;
  float ratingSum = 0.0f;
  float distance = 0.0f;
  float capitalWeight = 0.0f, siegeWeight = 0.0f, raidWeight = 0.0f;
  bool targetHoldsCapital = false;
  int32_t sourceS2 = 0;
  int32_t clock = 0;
};

struct CAiScore {
  float score = 0.0f;
  int32_t mode = CAiTarget::kStopped;
  bool clockReset = false;  // neither season began: the clan's clock restarts
};

// The score of one pair, in single precision and in this order: peers must
// compute alike.
CAiScore AiTarget_Score(const CAiScoreInputs& in);

// Scores the candidate for the controller (its own block and figures)
// against the enemy controller.
void AiTarget_Score(CAiTarget& target, CComputerPlayer& own, const CPlayerCtrl& enemy);

// One settlement as the balance of forces sees it: its combatants, its
// wealth (doubled where the clan's home stands) and its army's wish.
struct CAiBalanceEntry {
  int32_t s2 = 0;
  float wealth = 0.0f;
  int32_t armyWanted = 0;
  int32_t x = 0, y = 0;
};
struct CAiBalanceMove {
  size_t from, to;
  int32_t units;
};
// Surplus combatants go where the wealth is; a settlement whose army wants
// units never gives any. No wealth at all: nothing moves.
std::vector<CAiBalanceMove> AiBalance_Plan(const std::vector<CAiBalanceEntry>& entries);

// Highest score first; equal scores keep their list order, so every peer
// ends with the same list.
void AiTarget_Sort(std::vector<CAiTarget>& targets);
