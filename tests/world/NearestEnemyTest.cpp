// The nearest enemy of a unit: inside its sight square, not touching it,
// not down; one that is after the unit comes before a nearer one.
#include <gtest/gtest.h>

#include "tests/world/FightSupport.h"

namespace {

using fight::F;
using NearestEnemyTest = fight::FightTest;

// Checks target choice at two levels: the comparison of two candidates, then the full search
// around one unit. Both tests place their units once and then change links, flags, poses and life
// in place, so the expectations depend on the changes made before them. DownPose scans the pose
// codes from 1 up for the first of kind 16, the kind the search has to pass over, and gives -1 if
// there is none.
int DownPose() {
  for (int p = 1; p < kPoseCodes; ++p)
    if (PoseKind(p) == 16) return p;
  return -1;
}

TEST_F(NearestEnemyTest, ChoosingBetweenTwoCandidates) {
  CGameObject* me = Place(F::kWarriorType, kArenaX, kArenaY, 0);
  CGameObject* near = Place(F::kWarriorType, kArenaX + 3, kArenaY, F::kEnemyClan);
  CGameObject* far = Place(F::kWarriorType, kArenaX + 6, kArenaY, F::kEnemyClan);
  CGameObject* same = Place(F::kWarriorType, kArenaX, kArenaY + 3, F::kEnemyClan);
  ASSERT_TRUE(me && near && far && same);
  struct Case {
    const char* what;
    CGameObject *a, *b, *farTarget, *expected;
  };
  const Case cases[] = {
      {"the nearer", far, near, nullptr, near},
      {"a tie keeps the first", near, same, nullptr, near},
      {"one after us comes first", near, far, me, far},
      {"after someone else counts for nothing", far, near, near, near},
      {"no first", nullptr, far, nullptr, far},
      {"no second", far, nullptr, nullptr, far},
  };
  for (const Case& c : cases) {
    // All cases share the one far unit, so its link is set again each time, null included;
    // otherwise a link from an earlier case would decide a later one.
    far->linked = c.farTarget;
    EXPECT_EQ(W().ChooseNearerTarget(me, c.a, c.b), c.expected) << c.what;
  }
  far->linked = me;
  EXPECT_EQ(W().GetMobileTarget(far), me);
  me->stateFlags |= kObjDying;
  EXPECT_EQ(W().GetMobileTarget(far), nullptr) << "a dying target is nobody's";
  me->stateFlags &= uint16_t(~kObjDying);
  EXPECT_EQ(W().GetMobileTarget(O(F::kLongship)), nullptr);
}

TEST_F(NearestEnemyTest, TheNearestEnemyInSightThatIsNeitherTouchingNorDown) {
  CGameObject* me = Place(F::kWarriorType, kArenaX, kArenaY, 0);
  ASSERT_NE(me, nullptr);
  me->sightRadius = 3;  // tiles: a square of 12 units around it
  CGameObject* east = Place(F::kWarriorType, kArenaX + 6, kArenaY, F::kEnemyClan);
  CGameObject* south = Place(F::kWarriorType, kArenaX + 4, kArenaY + 4, F::kEnemyClan);
  CGameObject* touching = Place(F::kWarriorType, kArenaX + 1, kArenaY, F::kEnemyClan);
  CGameObject* friendly = Place(F::kWarriorType, kArenaX + 2, kArenaY + 2, 0);
  ASSERT_TRUE(east && south && touching && friendly);
  // South is 4 off on both axes and east 6 off on one. South is nearer in a straight line, 32
  // against 36 squared, though the summed axes, 8 against 6, would favour east.
  EXPECT_EQ(W().FindNearestEnemy(me), south);
  east->linked = me;
  EXPECT_EQ(W().FindNearestEnemy(me), east) << "it is after us";
  east->pose = uint16_t(DownPose());
  EXPECT_EQ(W().FindNearestEnemy(me), south) << "down";
  south->life = 0;
  EXPECT_EQ(W().FindNearestEnemy(me), nullptr) << "only the one touching is left";
  me->sightRadius = 0;
  EXPECT_EQ(W().FindNearestEnemy(me), nullptr);
  EXPECT_EQ(W().FindNearestEnemy(nullptr), nullptr);
}

}  // namespace
