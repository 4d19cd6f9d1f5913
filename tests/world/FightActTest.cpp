// A fight run frame by frame: approach, weapons, turning, blows.
#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "tests/world/FightSupport.h"

namespace fight {
namespace {

class FightActTest : public FightTest {};

TEST_F(FightActTest, TwoWarriorsFightToTheDeathAndTheFallenIsRemoved) {
  auto [a, b] = Duel();
  ASSERT_TRUE(a && b);
  // Bystanders stand still: their idle choices would draw from the generator
  // the duel's rolls come from.
  for (int id = 0; id <= F::kLogs; ++id)
    if (CGameObject* o = W().GetObjectById(id); o && o != a && o != b) o->stateFlags |= kObjNoIdle;
  W().GetClan(0)->upgrades[1] = W().GetClan(F::kEnemyClan)->upgrades[1] = 6;
  int blows = 0, counters = 0;
  for (int frame = 0; frame < 3000 && a->life && b->life; ++frame) {
    const uint8_t lives[2] = {a->life, b->life};
    const int classes[2] = {CGameMap::GetFightClass(a), CGameMap::GetFightClass(b)};
    const int frames[2] = {a->animFrame, b->animFrame};
    W().RunFrame();
    for (int i = 0; i < 2; ++i) {
      // Fighter i struck when the other lost life: only on its hit frame.
      if ((i ? a : b)->life >= lives[i ? 0 : 1]) continue;
      ++blows;
      counters += classes[i] == 3;
      const int hitFrame = classes[i] == 5 ? 20 : 10;
      EXPECT_TRUE(classes[i] == 2 || classes[i] == 3 || classes[i] == 5) << "frame " << frame;
      EXPECT_EQ(frames[i], hitFrame) << "frame " << frame;
    }
  }
  EXPECT_GT(blows, 10);
  EXPECT_GT(counters, 0);
  ASSERT_TRUE(!a->life || !b->life) << "nobody fell";
  CGameObject* dead = a->life ? b : a;
  const int id = dead->id, d = CGameMap::GetObjectDirection(dead);
  EXPECT_EQ(dead->pose, 129 + d);
  // Down, then lying still, then gone after two hundred frames.
  int gone = -1;
  for (int frame = 0; frame < 400 && gone < 0; ++frame) {
    W().RunFrame();
    if (W().GetObjectById(id) != dead)
      gone = frame;
    else if (frame > 20)
      EXPECT_EQ(dead->pose, 89 + d);
  }
  EXPECT_GE(gone, 200);
  EXPECT_LE(gone, 210);
}

}  // namespace
}  // namespace fight
