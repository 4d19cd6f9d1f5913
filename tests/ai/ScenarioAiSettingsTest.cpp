// Trigger consequences 18-28 reach the clan's parameter block through the
// setters, each selector to its own field; numbers without a slot change
// nothing.
#include <gtest/gtest.h>

#include "ai/AiParams.h"
#include "ai/AiStream.h"
#include "ai/PlayerCtrl.h"
#include "ai/ScenarioSeams.h"
#include "platform/ByteSpan.h"

namespace {

class ScenarioAiSettings : public ::testing::Test {
 protected:
  // The call record and the streams are global, so they are emptied after each test; the exact
  // call count in the last test depends on it.
  void TearDown() override {
    AiParams_ResetCalls();
    AiStream_FreeAll();
  }
  // The player must be declared before p_, which refers to the parameter block inside it.
  CComputerPlayer player_{nullptr, nullptr, 3};
  CAiParams& p_ = player_.Params();
};

TEST_F(ScenarioAiSettings, QuotasGoToTheSelectorsSlotWithADeadlineSixteenTicksADelay) {
  const int tick = p_.tick;
  // Fields are type, selector, value and delay: a delay of 5 gives a deadline 5 * 16 = 80 ticks
  // after the current one.
  AiParams_Apply(player_, {18, 2, 40, 5});
  EXPECT_EQ(p_.rawQuotaLow[2], 40);
  EXPECT_EQ(p_.rawQuotaHigh[2], 40);
  EXPECT_EQ(p_.rawDeadline[2], tick + 80);
  EXPECT_TRUE(p_.rawQuotaSet[2]);
  // Selector 7 reaches slot 2 of the late quotas, not a raw slot 7.
  AiParams_Apply(player_, {18, 7, 9, 1});
  EXPECT_EQ(p_.lateQuotaLow[2], 9);
  AiParams_Apply(player_, {18, 11, 12, 2});
  EXPECT_EQ(p_.creatureTarget, 12);
  EXPECT_EQ(p_.creatureCap, 12);
  AiParams_Apply(player_, {18, 12, 6, 2});
  EXPECT_EQ(p_.livestockTarget, 6);
  // Selector 18 is building slot 18 - 13 = 5. The target and the wanted count are written even
  // though the delay is 0.
  AiParams_Apply(player_, {18, 13 + 5, 3, 0});
  EXPECT_EQ(p_.buildingTarget[5], 3);
  EXPECT_EQ(p_.wantedBuildings[5], 3);
  EXPECT_FALSE(p_.buildingQuotaSet[5]) << "a delay of 0 sets no quota in force";
}

TEST_F(ScenarioAiSettings, RatiosSwitchesAndClanWeights) {
  AiParams_Apply(player_, {20, 3, 150, 0});
  EXPECT_FLOAT_EQ(p_.aggression, 1.0f) << "percentages clamp to 1";
  AiParams_Apply(player_, {20, 2, 25, 0});
  EXPECT_FLOAT_EQ(p_.overseasPreference, 0.25f);
  const std::pair<int, uint8_t CAiParams::*> switches[] = {
      {22, &CAiParams::enabled}, {23, &CAiParams::buildingAllowed}, {26, &CAiParams::specialEnabled}};
  // Member pointers let one loop cover three fields. Any nonzero selector is stored as 1, as the 7
  // shows.
  for (const auto& [type, field] : switches) {
    AiParams_Apply(player_, {type, 0, 0, 0});
    EXPECT_EQ(p_.*field, 0) << type;
    AiParams_Apply(player_, {type, 7, 0, 0});
    EXPECT_EQ(p_.*field, 1) << type;
  }
  AiParams_Apply(player_, {27, 255, 0, 0});
  EXPECT_EQ(p_.specialSwitch, -1);
  AiParams_Apply(player_, {27, 1, 0, 0});
  EXPECT_EQ(p_.specialSwitch, 1);
  AiParams_Apply(player_, {28, 4, 0, 50});
  EXPECT_EQ(p_.clanEnabled[4], 0);
  EXPECT_FLOAT_EQ(p_.clanWeight[4], 0.5f);
  // Clan 255 addresses all sixteen clans at once, and the percentage 20 becomes a weight of 0.2.
  AiParams_Apply(player_, {28, 255, 1, 20});
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(p_.clanEnabled[size_t(c)], 1);
    EXPECT_FLOAT_EQ(p_.clanWeight[size_t(c)], 0.2f);
  }
}

TEST_F(ScenarioAiSettings, AttackAndRallyWaitForTheComputerPlayersUpdate) {
  // No Update runs in this test, so the flags and operands must still be waiting when they are
  // read.
  AiParams_Apply(player_, {24, 2, 0, 0});
  EXPECT_EQ(player_.attackPending, 1);
  EXPECT_EQ(player_.attackClan, 2);
  AiParams_Apply(player_, {25, 400, 240, 0});
  EXPECT_EQ(player_.rallyPending, 1);
  EXPECT_EQ(player_.rallyX, 400);
  EXPECT_EQ(player_.rallyY, 240);
}

TEST_F(ScenarioAiSettings, NumbersWithoutASlotChangeNothing) {
  std::vector<uint8_t> before, after;
  platform::ByteWriter b(before);
  p_.WriteImage(b);
  // Comparing whole images also catches a write that lands in a neighbouring field. For type 28,
  // 32 and 254 are neither a clan from 0 to 15 nor the 255 that means all.
  for (const AiSetting s :
       {AiSetting{18, 26, 5, 5}, AiSetting{18, -1, 5, 5}, AiSetting{28, 32, 0, 0}, AiSetting{28, 254, 0, 0},
        AiSetting{20, 8, 50, 0}, AiSetting{19, 10, 10, 0}, AiSetting{21, 1, 1, 1}})
    AiParams_Apply(player_, s);
  platform::ByteWriter a(after);
  p_.WriteImage(a);
  EXPECT_EQ(after, before);
  // A setting without a slot is still recorded as a call, hence seven.
  EXPECT_EQ(AiParams_Calls().size(), 7u);
}

}  // namespace
