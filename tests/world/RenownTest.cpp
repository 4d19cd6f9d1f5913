// Renown: the worth of a creature, the factor between two clans and what a
// kill moves, counts and tells.
#include <gtest/gtest.h>

#include "ai/AiStream.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

TEST(RenownFactorTest, FallsFromTheBehindEndToTheAheadEnd) {
  struct Case {
    float killer, victim, factor;
  } cases[] = {{0, 9000, 4.9f}, {0, 5000, 4.9f},    {0, 4999, 4.8996f}, {100, 100, 2.9f},
               {2500, 0, 1.9f}, {4999, 0, 0.9004f}, {5000, 0, 0.9f},    {9000, 0, 0.9f}};
  for (const Case& c : cases)
    EXPECT_NEAR(CGameMap::GetRenownFactor(c.killer, c.victim), c.factor, 1e-4f) << c.killer << " vs " << c.victim;
}

TEST(RenownFactorTest, PowerTermsCountThrowingTwice) {
  struct Case {
    float t[6];
    int value;
  } cases[] = {{{0, 0, 0, 0, 0, 0}, 0}, {{3, 0, 0, 0, 0, 0}, 3}, {{0, 3, 0, 0, 0, 0}, 4},  // sqrt 18
               {{3, 4, 0, 0, 0, 0}, 6},                                                    // sqrt 41
               {{1, 1, 1, 1, 1, 1}, 3},                                                    // sqrt 9
               {{2, 0, 2, 0, 2, 0}, 3}};                                                   // sqrt 12
  for (const Case& c : cases)
    EXPECT_EQ(CGameMap::CombinePowerTerms(c.t[0], c.t[1], c.t[2], c.t[3], c.t[4], c.t[5]), c.value);
}

class RenownTest : public FightTest {};

TEST_F(RenownTest, AKillAtEqualRenownMovesTwoPointNineTimesTheVictimsWorth) {
  CGameObject* killer = O(F::kFighters[0]);
  CGameObject* victim = O(F::kEnemy);
  const int value = W().GetRenownValue(victim);
  ASSERT_GT(value, 0);
  CClan* kc = W().GetClan(0);
  CClan* vc = W().GetClan(F::kEnemyClan);
  vc->People() = 3;
  const float amount = W().TransferRenown(killer, victim);
  EXPECT_FLOAT_EQ(amount, 2.9f * static_cast<float>(value));
  EXPECT_FLOAT_EQ(kc->renown, amount);
  EXPECT_FLOAT_EQ(vc->renown, -amount);
  const ClanRelation* ours = kc->relations->At(F::kEnemyClan);
  const ClanRelation* theirs = vc->relations->At(0);
  EXPECT_EQ(ours->flags & 0x7F, 3);
  EXPECT_EQ(theirs->flags & 0x7F, 3);
  EXPECT_EQ(ours->word, 1);  // one kill
  EXPECT_EQ(vc->People(), 2);
  EXPECT_EQ(W().ChangeCell(0, 7), 7);
  EXPECT_EQ(W().ChangeCell(F::kEnemyClan, 24), 24);
  // Kill, both renowns and the fighter count are told.
  EXPECT_EQ(Scenario_StubCalls("Scenario_NotifyEvent"), 4);
  EXPECT_EQ(CGameMap::StubCalls("AiStream_FreeAll"), 0);  // no merge
}

TEST_F(RenownTest, AnUnarmedVictimOrAClanOfSixteenMovesNothingButIsCounted) {
  CGameObject* killer = O(F::kFighters[0]);
  EXPECT_EQ(W().GetRenownValue(O(F::kWoodCarrier)), 0);  // a peasant has no weapon
  CGameObject* outsider = Place(F::kWarriorType, kArenaX, kArenaY, 16);
  ASSERT_NE(outsider, nullptr);
  CClan* oc = W().GetClan(16);
  oc->People() = 2;
  EXPECT_EQ(W().TransferRenown(killer, outsider), 0.0f);
  EXPECT_EQ(oc->People(), 1);
  EXPECT_EQ(W().GetClan(0)->relations->At(16)->word, 1);
  // Above clan 16 the victim is nobody's count.
  CGameObject* far = Place(F::kWarriorType, kArenaX + 4, kArenaY, 20);
  W().GetClan(20)->People() = 2;
  EXPECT_EQ(W().TransferRenown(killer, far), 0.0f);
  EXPECT_EQ(W().GetClan(20)->People(), 2);
}

TEST_F(RenownTest, AClanThatLosesItsLastFighterWhileItOwnsBuildingsIsMerged) {
  // The enemy clan owns nothing but its warrior: it is not merged.
  W().GetClan(F::kEnemyClan)->People() = 1;
  W().TransferRenown(O(F::kFighters[1]), O(F::kEnemy));
  EXPECT_EQ(CGameMap::StubCalls("AiStream_FreeAll"), 0);
  CClan* pc = W().GetClan(0);
  const int buildings = pc->buildings.Count();
  ASSERT_GT(buildings, 0);
  pc->People() = 1;
  AiStream_Alloc(5);
  W().TransferRenown(O(F::kEnemy), O(F::kFighters[0]));
  EXPECT_EQ(pc->People(), 0);
  // Its buildings pass to the killer's clan; a kill counts no join.
  CClan* ec = W().GetClan(F::kEnemyClan);
  EXPECT_EQ(pc->buildings.Count(), 0);
  EXPECT_EQ(ec->buildings.Count(), buildings);
  EXPECT_EQ(ec->byte4, 0);
  EXPECT_EQ(AiStream_Buffer(5), nullptr) << "the merge freed the streams";
}

}  // namespace
}  // namespace fight
