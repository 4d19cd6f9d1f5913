// The blow of a frame: when it lands, whom it misses, and how the struck
// creature reels and falls.
#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

// Poses are written as the first of a block of eight plus a direction: 41 + 1 is a strike in
// direction 1, and 41 + 5 is the same in the opposite direction. The last argument of SetFightPose
// and SetStrikePoseAgainst is that direction.
class StrikeTest : public FightTest {};

TEST_F(StrikeTest, ABlowLandsOnlyOnItsHitFrame) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  struct Case {
    int pose, hitFrame;
  } cases[] = {{41 + 1, 10}, {137 + 1, 10}, {81 + 1, 20}};
  for (const Case& c : cases) {
    int landed = 0;
    for (int frame = 0; frame <= 30; ++frame) {
      for (uint32_t seed = 1; seed <= 20; ++seed) {
        // Both poses and the frame are set again for every seed, because a blow can change the
        // target's pose and would spoil the next try.
        a->pose = static_cast<uint16_t>(c.pose);
        a->animFrame = static_cast<uint16_t>(frame);
        b->pose = 1 + 5;  // standing
        Script(seed);
        const int damage = W().ResolveStrike(a, b);
        if (frame != c.hitFrame) {
          EXPECT_EQ(damage, 0) << c.pose << " frame " << frame;
          // A fresh generator with the same seed has the same state only if the strike drew
          // nothing. A stray draw would shift every later roll.
          EXPECT_EQ(W().Random().State(), CSyncRandom(seed).State()) << "no roll off the hit frame";
        } else if (damage > 0) {
          ++landed;
        }
      }
    }
    // A blow may roll no damage even on the hit frame, so it is enough that one of the 20 seeds
    // hurts.
    EXPECT_GT(landed, 0) << c.pose;
  }
}

TEST_F(StrikeTest, WalkingParryingAndCounteringTargetsTakeNothing) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  for (int pose : {9 + 5, 49 + 5, 137 + 5, 81 + 5}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      // The attacker stands on hit frame 10 of its strike, so a zero can only come from the
      // target's pose.
      a->pose = 41 + 1;
      a->animFrame = 10;
      b->pose = static_cast<uint16_t>(pose);
      Script(seed);
      EXPECT_EQ(W().ResolveStrike(a, b), 0) << pose;
      EXPECT_EQ(b->pose, pose);
    }
  }
}

TEST_F(StrikeTest, AHardBlowStaggersThenFellsAndAFinishingBlowRollsFiveHundred) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  const CTypeTable* types = TypeTable_Instance();
  ASSERT_TRUE(types->HasFinishAnimation(a->type));
  const int blow = types->GetBlowValue(b->type);
  W().GetClan(0)->upgrades[1] = 20;  // a strong melee bonus
  // Seeds whose blow reaches the blow value.
  std::vector<uint32_t> hard;
  // Damage is rolled, so seeds are tried until two give a blow that reaches the threshold.
  // Replaying such a seed from the same poses repeats the hard blow.
  for (uint32_t seed = 1; seed <= 400 && hard.size() < 2; ++seed) {
    a->pose = 41 + 1;
    a->animFrame = 10;
    b->pose = 1 + 5;
    Script(seed);
    if (W().ResolveStrike(a, b) >= blow) hard.push_back(seed);
  }
  ASSERT_EQ(hard.size(), 2u) << "no blow reaches " << blow;
  b->pose = 1 + 5;
  b->animFrame = 4;
  a->animFrame = 10;
  a->pose = 41 + 1;
  Script(hard[0]);
  W().ResolveStrike(a, b);
  EXPECT_EQ(b->pose, 121 + 5);  // reels
  EXPECT_EQ(b->animFrame, 0);
  // A reeling target is struck as one standing.
  b->pose = 121 + 5;
  a->animFrame = 10;
  Script(hard[0]);
  W().ResolveStrike(a, b);
  EXPECT_EQ(b->pose, 129 + 5);  // down
  // Down: only a finishing blow reaches it, for up to 499.
  a->pose = 81 + 1;
  a->animFrame = 20;
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    CSyncRandom s = Script(seed);
    // Script returns a generator in step with the world's, so its first draw foretells the damage:
    // a draw of 1234 gives 234. The remainder keeps it within 0 to 499.
    EXPECT_EQ(W().ResolveStrike(a, b), s.Draw() % 500);
  }
}

TEST_F(StrikeTest, AFighterFacingADownedFoeFinishesIt) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  b->pose = 129 + 5;
  W().SetStrikePoseAgainst(a, b, 1);
  EXPECT_EQ(a->pose, 81 + 1);
  EXPECT_EQ(a->animFrame, 0);
  // The foe is still in the downed pose; only its life of 0 now keeps the fighter from taking a
  // fighting pose.
  b->life = 0;
  a->pose = 1 + 1;
  W().SetFightPose(a, b, 1);
  EXPECT_EQ(a->pose, 1 + 1);  // nothing left to fight
  // A building is struck, whatever it does.
  W().SetFightPose(a, O(F::kWorkshop), 2);
  EXPECT_EQ(a->pose, 41 + 2);
}

TEST_F(StrikeTest, AParryMeetingAStrikeCountersAndStaggersOrKeepsParrying) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  int counters = 0, parries = 0;
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    a->pose = 49 + 1;
    b->pose = 41 + 5;
    Script(seed);
    W().SetFightPose(a, b, 1);
    if (a->pose == 137 + 1) {
      ++counters;
      // The counter starts at frame 8, two frames short of the hit frame 10 that the first test
      // expects of this pose.
      EXPECT_EQ(a->animFrame, 8);
      EXPECT_EQ(b->pose, 145 + 5);
    } else {
      ++parries;
      EXPECT_EQ(a->pose, 49 + 1);
      EXPECT_EQ(b->pose, 41 + 5);
    }
  }
  // The outcome is rolled, so both branches must turn up within the 60 seeds, or one of them would
  // go unchecked.
  EXPECT_GT(counters, 0);
  EXPECT_GT(parries, 0);
}

}  // namespace
}  // namespace fight
