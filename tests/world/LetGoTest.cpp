// Letting go of what an object holds.
#include <gtest/gtest.h>

#include "tests/world/WorldFixture.h"
#include "world/GameMap.h"

using testsupport::WorldInstall;

class LetGoTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    CWorldBuilder b(*world);
    o = b.Place(WorldInstall::kSmallCreature, 8, 8, 3, 0);
    l = b.Place(WorldInstall::kSmallCreature, 12, 8, 7, 1);
    m = b.Place(WorldInstall::kSmallCreature, 16, 8, 7, 1);
  }
  CGameObject *o = nullptr, *l = nullptr, *m = nullptr;
};

TEST_F(LetGoTest, AFighterThatLetsGoStandsAndFreesItsOpponent) {
  struct Case {
    int opponentPose;
    bool opponentHoldsUs;
    uint8_t life;
    bool stands;
  } cases[] = {
      {41, true, 10, true},    // opponent strikes at us: we take our standing pose
      {137, true, 10, true},   // another fight pose
      {41, true, 0, false},    // no life: no standing pose
      {20, true, 10, false},   // not a fight pose
      {41, false, 10, false},  // the opponent holds someone else
  };
  constexpr int kWalking = 11;
  const int standing = CGameMap::GetPoseDirection(kWalking) + 1;
  ASSERT_NE(standing, kWalking);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.opponentPose << " " << c.opponentHoldsUs << " " << int(c.life));
    world->SetObjectPose(o, kWalking);
    o->life = c.life;
    o->linked = l;
    o->motionByte = 0x61;
    l->pose = static_cast<uint16_t>(c.opponentPose);
    l->linked = c.opponentHoldsUs ? o : m;
    m->linked = nullptr;
    world->DetachLinkedObject(o);
    EXPECT_EQ(o->linked, nullptr);
    EXPECT_EQ(o->motionByte, 0x40);  // the fight flags go, the move flag stays
    EXPECT_EQ(o->pose, c.stands ? standing : kWalking);
    // The opponent lets go of us; of another only when that one shares our
    // container (here: none).
    EXPECT_EQ(l->linked, nullptr);
  }
}

TEST_F(LetGoTest, NothingHeldChangesNothing) {
  o->motionByte = 0x21;
  world->DetachLinkedObject(o);
  EXPECT_EQ(o->motionByte, 0x21);
  world->DetachLinkedObject(nullptr);
}
