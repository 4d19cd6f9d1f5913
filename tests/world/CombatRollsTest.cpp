// Fight classes, the damage rolls and the choice of a duel's next move.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/TypeTable.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

TEST(FightClassTest, PoseFamiliesGiveTheirClasses) {
  struct Case {
    int pose, fightClass;
    bool attack;
  } cases[] = {{1, 0, false},  {9, 1, false},  {16, 1, false}, {41, 2, true},   {48, 2, true},
               {49, 6, true},  {81, 5, true},  {89, 0, false}, {121, 0, false}, {129, 8, true},
               {137, 3, true}, {145, 4, true}, {152, 4, true}, {153, 0, false}};
  for (const Case& c : cases) {
    CGameObject o;
    o.pose = static_cast<uint16_t>(c.pose);
    EXPECT_EQ(CGameMap::GetFightClass(&o), c.fightClass) << c.pose;
    EXPECT_EQ(CGameMap::IsAttackPose(&o), c.attack) << c.pose;
  }
  EXPECT_EQ(CGameMap::GetFightClass(nullptr), 0);
}

class CombatRollsTest : public FightTest {};

TEST_F(CombatRollsTest, RollsDrawTwiceInOrderAndNeverGoBelowZero) {
  CGameObject* warrior = O(F::kFighters[0]);
  CGameObject* enemy = O(F::kEnemy);
  W().SetShownGear(warrior, F::kSword);
  const int strike = W().GetStrikeValue(warrior), armour = W().GetArmourValue(enemy);
  ASSERT_GT(strike, 1);
  ASSERT_GT(armour, 1);
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    CSyncRandom s = Script(seed);
    const int r1 = s.Draw() % strike, r2 = s.Draw() % armour;
    EXPECT_EQ(W().RollStrike(warrior, enemy), std::max(0, r1 - r2));
    EXPECT_EQ(W().Random().State(), s.State()) << "two draws, no more";
    Script(seed);
    const int d = W().RollDamageAgainst(7, enemy);
    EXPECT_GE(d, 0);
    EXPECT_LE(d, 7);
    Script(seed);
    EXPECT_LE(W().RollDamage(warrior, 1000), strike);
  }
  // No strength: the first remainder is 0, so nothing gets through.
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Script(seed);
    EXPECT_EQ(W().RollDamageAgainst(0, enemy), 0);
  }
}

TEST_F(CombatRollsTest, AnExchangeUsesBothStrikeValues) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  const int sa = W().GetStrikeValue(a), sb = W().GetStrikeValue(b);
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    CSyncRandom s = Script(seed);
    const int r1 = s.Draw() % (3 + sa), r2 = s.Draw() % (sb + 2 + 1);
    EXPECT_EQ(W().RollStrikeExchange(a, b, 3, 2), std::max(0, r1 - r2));
  }
  // A divisor of 0 gives no remainder: a bonus that cancels the strike.
  Script(9);
  EXPECT_EQ(W().RollStrikeExchange(a, b, -sa, 0), 0);
}

TEST_F(CombatRollsTest, BuildingDamageNeedsAStandingBuilding) {
  Script(3);
  EXPECT_EQ(W().RollBuildingDamage(O(F::kFighters[0])), 0);  // a creature can move
  EXPECT_EQ(W().Random().State(), CSyncRandom(3).State());   // and draws nothing
  for (uint32_t seed = 1; seed <= 30; ++seed) {
    Script(seed);
    EXPECT_GE(W().RollBuildingDamage(O(F::kWorkshop)), 0);
    Script(seed);
    EXPECT_GE(W().RollDamageOnObject(O(F::kFighters[0]), O(F::kDamagedHouse)), 0);
  }
}

TEST_F(CombatRollsTest, DecideFightMoveAnswersByTheTargetsClass) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  const CTypeTable* types = TypeTable_Instance();
  const int parry = types->GetParry(a->type);
  EXPECT_EQ(W().DecideFightMove(a, O(F::kPrey)), 2);  // a wild animal: strike
  struct Case {
    int pose;
    int expected;  // -1: 2 or 0 by the stand test
  } cases[] = {{1 + 5, 2}, {49 + 5, 2}, {129 + 5, 0}, {9 + 5, 0}, {137 + 5, 0}};
  for (const Case& c : cases) {
    b->pose = static_cast<uint16_t>(c.pose);
    EXPECT_EQ(W().DecideFightMove(a, b), c.expected) << c.pose;
  }
  // Struck at the parry frame: a parry when the exchange goes its way.
  b->pose = 41 + 5;
  b->animFrame = static_cast<uint16_t>(parry);
  a->pose = 1 + 1;
  int parries = 0, stands = 0;
  for (uint32_t seed = 1; seed <= 100; ++seed) {
    Script(seed);
    const int move = W().DecideFightMove(a, b);
    EXPECT_TRUE(move == 6 || move == 0) << move;
    (move == 6 ? parries : stands)++;
  }
  EXPECT_GT(parries, 0);
  EXPECT_GT(stands, 0);
  // Struck away from the parry frame: strike back only when the stand test
  // lets nothing through.
  b->animFrame = static_cast<uint16_t>(parry + 1);
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    Script(seed);
    const int stand = W().RollDamage(a, types->GetStandTestValue(a->type));
    Script(seed);
    EXPECT_EQ(W().DecideFightMove(a, b), stand == 0 ? 2 : 0);
  }
}

}  // namespace
}  // namespace fight
