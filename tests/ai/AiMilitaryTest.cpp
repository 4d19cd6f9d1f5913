// Target scores: the overseas preference, the time threshold, the winning
// mode, and the order of equal scores.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

#include "ai/AiExpedition.h"
#include "ai/AiMilitary.h"

namespace {

// A raid worth about 0.834 at a clock far past the threshold.
CAiScoreInputs Raid() {
  // Fields not set here keep the struct's defaults, so each test starts from a target that scores
  // and changes only the inputs it is about.
  CAiScoreInputs in;
  in.aggression = 1.0f;
  in.attackEnabled = true;
  in.overseasPreference = 0.5f;
  in.clanWeight = 1.0f;
  in.surplusSum = 100;
  in.targetPresence = 10;
  in.targetWealth = 100.0f;
  in.ratingSum = 100.0f;
  in.raidWeight = 1.0f;
  in.clock = 100000;
  return in;
}

// Near either end of the range one side is shut out entirely: 0.04 leaves only targets in the same
// zone and 0.96 only those in the other, while 0.5 lets both score.
TEST(AiTargetScore, OverseasPreference) {
  const struct Case {
    float preference;
    bool sameZone, scores;
  } cases[] = {
      {0.04f, false, false}, {0.04f, true, true}, {0.96f, true, false},
      {0.96f, false, true},  {0.5f, true, true},  {0.5f, false, true},
  };
  for (const Case& c : cases) {
    CAiScoreInputs in = Raid();
    in.overseasPreference = c.preference;
    in.sameZone = c.sameZone;
    const CAiScore s = AiTarget_Score(in);
    EXPECT_EQ(s.score > 0.0f, c.scores) << c.preference << " " << c.sameZone;
  }
  // An even preference weighs both zones alike.
  CAiScoreInputs same = Raid(), other = Raid();
  other.sameZone = false;
  // This is an exact comparison with no tolerance, so an even preference must give the same float
  // on both paths.
  EXPECT_EQ(AiTarget_Score(same).score, AiTarget_Score(other).score);
}

TEST(AiTargetScore, TimeThreshold) {
  // L = 12000 / 1.1; the raid is worth 0.834, so the threshold 1 - clock / L
  // holds it back until the clock passes about 0.166 L (1810 frames).
  const float raid = std::pow(0.5f * 0.5f * (75.0f / (10.0f + 75.0f + 1e-9f)), 0.12f);
  // At 1800 the threshold is 1 - 0.165 = 0.835, just above the raid's 0.834; at 1820 it is about
  // 0.833 and the raid goes through. 10909 and 10910 lie on either side of L, where the threshold
  // passes zero.
  const struct Case {
    int clock;
    bool attacks;
  } cases[] = {{0, false}, {1000, false}, {1800, false}, {1820, true}, {10909, true}, {10910, true}, {50000, true}};
  for (const Case& c : cases) {
    CAiScoreInputs in = Raid();
    in.clock = c.clock;
    const CAiScore s = AiTarget_Score(in);
    EXPECT_EQ(s.score > 0.0f, c.attacks) << c.clock;
    // The clock only decides whether the raid may go: once past the threshold the score is the
    // full raid value, the same at 1820 as at 50000.
    if (c.attacks) {
      EXPECT_EQ(s.mode, CAiTarget::kRaid);
      EXPECT_FLOAT_EQ(s.score, raid);
    }
  }
}

TEST(AiTargetScore, NothingScoresWithoutSeasonsAggressionPermissionOrWeight) {
  const struct Case {
    const char* what;
    void (*change)(CAiScoreInputs&);
    // Only a game without a begun season asks for the clock to be reset; the other refusals leave
    // it running.
    bool clockReset;
  } cases[] = {
      {"no season begun", [](CAiScoreInputs& in) { in.seasonsStarted = false; }, true},
      {"no aggression", [](CAiScoreInputs& in) { in.aggression = 0.0f; }, false},
      {"attack not enabled", [](CAiScoreInputs& in) { in.attackEnabled = false; }, false},
      {"no clan weight", [](CAiScoreInputs& in) { in.clanWeight = 0.0f; }, false},
      {"a negative weight gives no NaN", [](CAiScoreInputs& in) { in.raidWeight = -1.0f; }, false},
      {"a small army", [](CAiScoreInputs& in) { in.targetPresence = 1000; }, false},
      {"a far raid on the own island", [](CAiScoreInputs& in) { in.distance = 161.0f; }, false},
  };
  for (const Case& c : cases) {
    CAiScoreInputs in = Raid();
    // Each change is made to a fresh raid, so it alone must be enough to stop the attack.
    c.change(in);
    const CAiScore s = AiTarget_Score(in);
    // Exact equality also catches a NaN, which equals nothing, so the negative weight has to end
    // in a real zero.
    EXPECT_EQ(s.score, 0.0f) << c.what;
    EXPECT_EQ(s.clockReset, c.clockReset) << c.what;
  }
}

// The steps build on one input, so their order matters: the enemy renown set below keeps the
// capital out for the rest of the test.
TEST(AiTargetScore, TheHighestModeWinsCapitalFirstOnTies) {
  CAiScoreInputs in = Raid();
  in.capitalWeight = 1.0f;
  in.targetHoldsCapital = true;
  EXPECT_EQ(AiTarget_Score(in).mode, CAiTarget::kCapital) << "capital and raid tie";
  in.enemyRenown = 1.0f;  // a stronger enemy is no capital target
  EXPECT_EQ(AiTarget_Score(in).mode, CAiTarget::kRaid);
  in.siegeWeight = 100.0f;
  in.sourceS2 = 4;
  EXPECT_EQ(AiTarget_Score(in).mode, CAiTarget::kSiege);
  // One less in sourceS2 rules the siege out in spite of its weight of 100, and the raid is the
  // best mode left.
  in.sourceS2 = 3;
  EXPECT_EQ(AiTarget_Score(in).mode, CAiTarget::kRaid);
}

TEST(AiTargetScore, EqualScoresKeepTheirListOrder) {
  // Enough candidates that an unstable sort would reorder equal ones.
  std::vector<CAiTarget> targets(64);
  for (size_t i = 0; i < targets.size(); ++i) {
    // The clan number records the original position, so it shows after the sort whether equal
    // scores kept their order. The result runs 2, 5, 8 and so on, then 1, 4, 7, then 0, 3, 6.
    targets[i].clan = int32_t(i);
    targets[i].score = float(i % 3) * 0.25f;
  }
  AiTarget_Sort(targets);
  for (size_t i = 1; i < targets.size(); ++i) {
    ASSERT_GE(targets[i - 1].score, targets[i].score);
    if (targets[i - 1].score == targets[i].score) EXPECT_LT(targets[i - 1].clan, targets[i].clan);
  }
}

TEST(AiBalance, SurplusGoesWhereTheWealthIs) {
  using Moves = std::vector<std::tuple<size_t, size_t, int32_t>>;
  const struct Case {
    const char* what;
    std::vector<CAiBalanceEntry> entries;
    // A move is source index, destination index and units: {3, 0, 20} sends 20 units from entry 3
    // to entry 0. The expected order is part of the check. 2147483520 is the largest float below
    // 2^31, so it still converts to int32_t.
    Moves moves;
  } cases[] = {
      {"rich and poor", {{24, 1.0f, 0, 0, 0}, {4, 1.0f, 0, 10, 0}}, {{0, 1, 10}}},
      {"an army that wants units gives none", {{24, 1.0f, 1, 0, 0}, {4, 1.0f, 0, 10, 0}}, {}},
      {"no wealth anywhere", {{24, 0.0f, 0, 0, 0}, {0, 0.0f, 0, 10, 0}}, {}},
      {"wealth summing to nothing", {{24, 5.0f, 0, 0, 0}, {0, -5.0f, 0, 10, 0}}, {}},
      // A ratio near 2e12: the excesses are held at the int range.
      {"a huge ratio stays in range", {{2000000, -1.0f, 0, 0, 0}, {0, 1.000001f, 0, 10, 0}}, {{0, 1, 2147483520}}},
      // Both want 20: the first asks first and the nearer donor serves it.
      {"the largest need first, the nearest donor",
       {{4, 2.0f, 0, 0, 0}, {4, 2.0f, 0, 100, 0}, {24, 0.0f, 0, 90, 0}, {24, 0.0f, 0, 5, 0}},
       {{3, 0, 20}, {2, 1, 20}}},
  };
  for (const Case& c : cases) {
    Moves got;
    // Moves become tuples because these compare and print as a whole, so one check covers their
    // number, order and contents.
    for (const CAiBalanceMove& m : AiBalance_Plan(c.entries)) got.emplace_back(m.from, m.to, m.units);
    EXPECT_EQ(got, c.moves) << c.what;
  }
}

TEST(AiExpeditionCrews, CrewTotalAndTransportCount) {
  // A transport holds 14. A single unit beyond full crews is left out (15 gives 14, 29 gives 28),
  // two beyond them open another transport (16 gives 16 in 2), and a lone unit is raised to a crew
  // of 2.
  const struct {
    int units, total, transports;
  } cases[] = {{1, 2, 1}, {14, 14, 1}, {15, 14, 1}, {16, 16, 2}, {29, 28, 2}};
  for (const auto& c : cases) {
    const CAiCrews crews = AiExpedition_Crews(c.units);
    EXPECT_EQ(crews.total, c.total) << c.units;
    EXPECT_EQ(crews.transports, c.transports) << c.units;
  }
}

}  // namespace
