// Group agents: who may join, the spread, the counters that let the march
// go on, and the split into single-unit groups.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "tests/world/AgentProbe.h"
#include "tests/world/GroupSupport.h"

using grouptest::CategoryTypes;
using grouptest::kArcher;
using grouptest::kCaster;
using grouptest::kFighter;
using grouptest::kWorker;
using grouptest::Type;

namespace {

// A clan tree without a world: clan agent, holding agent, groups, units on
// objects' mailboxes.
class GroupAgentTest : public ::testing::Test {
 protected:
  CUnitAgent* Unit(int type, int x, int y) {
    objects.push_back(agenttest::MakeObject());
    CGameObject* o = objects.back().get();
    o->type = static_cast<int16_t>(type);
    o->x = static_cast<int16_t>(x);
    o->y = static_cast<int16_t>(y);
    return new CUnitAgent(o);
  }
  CGroupAgent* NewGroup() {
    auto* group = new CGroupAgent();
    root->AddGroupAgent(group);
    return group;
  }
  // A group of `n` units of one type standing at (x, y).
  CGroupAgent* GroupOf(int type, int n, int x = 40, int y = 40) {
    CGroupAgent* group = NewGroup();
    for (int k = 0; k < n; ++k) group->AddUnitAgent(Unit(type, x, y));
    return group;
  }
  static CUnitAgent* Member(CGroupAgent* group, int k) {
    auto it = group->Members().begin();
    std::advance(it, k);
    return static_cast<CUnitAgent*>(*it);
  }
  // Every member stands on its place with nothing queued.
  static void StandAtPlaces(CGroupAgent* group) {
    for (CAgent* agent : group->Members()) {
      auto* unit = static_cast<CUnitAgent*>(agent);
      unit->Mailbox()->UrgentQueue().Free();
      unit->Mailbox()->NormalQueue().Free();
      unit->ClearWaypoints();
      unit->Object()->x = static_cast<int16_t>(group->originX + group->GetSpread() * unit->slotX);
      unit->Object()->y = static_cast<int16_t>(group->originY + group->GetSpread() * unit->slotY);
    }
  }
  int GroupCount() {
    int n = 0;
    for (CAgent* order : root->Members())
      for (CAgent* member : order->Members()) n += dynamic_cast<CGroupAgent*>(member) ? 1 : 0;
    return n;
  }

  CategoryTypes types;
  std::vector<std::unique_ptr<CGameObject>> objects;  // outlive the tree
  CWorldAccess access{nullptr};
  std::unique_ptr<CClanAgent> root = std::make_unique<CClanAgent>(&access);
};

TEST_F(GroupAgentTest, OnlyUnitsOfTheLinkedCategoryOfTheFirstJoin) {
  struct Case {
    Type first, second;
    bool joins;
  };
  const Case cases[] = {
      {kFighter, kFighter, true}, {kFighter, kArcher, false}, {kArcher, kArcher, true},
      {kCaster, kCaster, true},   {kFighter, kWorker, false}, {kWorker, kWorker, false},
  };
  for (const Case& c : cases) {
    CGroupAgent* group = GroupOf(c.first, 1);
    CGroupAgent* home = GroupOf(c.second, 1, 50, 50);
    CUnitAgent* unit = Member(home, 0);
    EXPECT_EQ(group->AddUnitAgent(unit), c.joins) << c.first << " takes " << c.second;
    EXPECT_EQ(group->MemberCount(), c.joins ? 2 : 1);
    if (!c.joins) EXPECT_EQ(home->joinRefused, 1);
    EXPECT_EQ(group->spellUse, c.first == kCaster ? 1 : 0);
  }
}

TEST_F(GroupAgentTest, SpreadWidensAtTheThirdUnitAndNarrowsBack) {
  CGroupAgent* group = GroupOf(kFighter, 2);
  EXPECT_EQ(group->Formation().spread, 1);
  group->AddUnitAgent(Unit(kFighter, 40, 40));
  EXPECT_EQ(group->Formation().spread, 2);
  group->AddUnitAgent(Unit(kFighter, 40, 40));
  EXPECT_EQ(group->Formation().spread, 2);  // only the third widens it
  ASSERT_EQ(group->MemberCount(), 4);
  EXPECT_EQ(group->Formation().slots.size(), 4u);

  // Leaving: the last member takes the leaver's rank, the slots are dealt
  // again in rank order.
  CUnitAgent* fourth = Member(group, 3);
  delete Member(group, 1);
  EXPECT_EQ(Member(group, 1), fourth);
  EXPECT_EQ(group->Formation().spread, 2);
  EXPECT_EQ(fourth->slotX, 0);
  EXPECT_EQ(fourth->slotY, 1);
  delete Member(group, 2);
  EXPECT_EQ(group->Formation().spread, 1);
  delete Member(group, 1);
  EXPECT_EQ(group->Formation().spread, 1);  // never below 1
  EXPECT_EQ(group->MemberCount(), 1);
  EXPECT_EQ(group->Formation().slots.size(), 1u);
  // The last one leaving ends the group.
  delete Member(group, 0);
  EXPECT_EQ(GroupCount(), 0);
}

TEST_F(GroupAgentTest, MergingAGroupHandsOverEveryUnitAndEndsIt) {
  CGroupAgent* group = GroupOf(kFighter, 2);
  CGroupAgent* other = GroupOf(kFighter, 3, 60, 60);
  const CUnitAgent* first = Member(other, 0);
  EXPECT_FALSE(group->AddGroupAgent(GroupOf(kArcher, 1)));
  EXPECT_TRUE(group->AddGroupAgent(other));
  EXPECT_EQ(group->MemberCount(), 5);
  EXPECT_EQ(Member(group, 2), first);
  EXPECT_EQ(GroupCount(), 2);  // the group and the refused archer's
  // Units that came from a group that ended keep no link to it.
  EXPECT_EQ(Member(group, 2)->formerGroup.Get(), nullptr);
}

TEST_F(GroupAgentTest, ASpreadOrderSplitsOnlyOnceAllStandInPlace) {
  CGroupAgent* group = GroupOf(kFighter, 3);
  group->HandleMessage(*std::make_unique<CMsgType43>());
  ASSERT_NE(group->currentOrder, nullptr);
  EXPECT_EQ(group->Formation().spread, 2);
  // The units still stand together on the origin: not in place.
  group->Update();
  EXPECT_EQ(group->MemberCount(), 3);
  EXPECT_EQ(GroupCount(), 1);
  StandAtPlaces(group);
  group->Update();
  EXPECT_EQ(group->MemberCount(), 1);
  EXPECT_EQ(GroupCount(), 3);
  EXPECT_EQ(group->currentOrder, nullptr);
  EXPECT_EQ(group->Formation().spread, 1);
}

TEST_F(GroupAgentTest, MarchReadinessFollowsTheWaitingShares) {
  struct Case {
    uint8_t settled, stance1Engaged, complete;
    int moving, waiting, engaged, mode;
    bool ready;
    int threshold;
  };
  // Five members, none engaged unless said.
  const Case cases[] = {
      {1, 1, 0, 4, 0, 1, 0, true, 20},                                    // an engaged member in stance 1
      {1, 0, 0, 3, 3, 0, 0, true, 70},                                    // 3 of 5 waiting: below 70 per cent
      {1, 0, 0, 4, 4, 0, 0, false, 70},                                   // 4 of 5: every place held, wait
      {1, 0, 0, 3, 3, 0, 1, false, 60},                                   // a computer clan waits at 60 per cent
      {0, 0, 0, 3, 3, 0, 0, false, 20},                                   // members still moving
      {1, 0, 0, 4, 3, 0, 0, false, 20}, {0, 0, 1, 4, 1, 0, 0, true, 20},  // complete: under 40 per cent go on
      {0, 0, 1, 4, 2, 0, 0, false, 20},
  };
  CGroupAgent* group = GroupOf(kFighter, 5);
  for (const Case& c : cases) {
    root->SetMode(c.mode);
    group->settled = c.settled;
    group->stance1Engaged = c.stance1Engaged;
    group->formationComplete = c.complete;
    group->movingCount = c.moving;
    group->waitingCount = c.waiting;
    group->engagedCount = c.engaged;
    group->threshold = 20;
    EXPECT_EQ(group->IsReadyToAdvance(), c.ready) << "moving " << c.moving << " waiting " << c.waiting;
    EXPECT_EQ(group->threshold, c.threshold);
  }
  root->SetMode(0);
  // Marching compares unsigned products: more engaged than waiting is no march.
  group->Formation().routeBuffer = {1};
  group->Formation().routeIndex = 0;
  group->formationComplete = 0;
  group->threshold = 20;
  group->waitingCount = 0;
  group->engagedCount = 0;
  EXPECT_TRUE(group->IsMarching());
  group->engagedCount = 1;
  EXPECT_FALSE(group->IsMarching());
}

TEST_F(GroupAgentTest, AnOrderedAttackGivesTheGroupAndEveryMemberTheTarget) {
  CGroupAgent* group = GroupOf(kFighter, 3);
  CUnitAgent* enemy = Unit(kArcher, 46, 40);
  CAttackMsg attack(enemy->Mailbox(), nullptr, 1, 0.0f);
  group->HandleMessage(attack);
  EXPECT_EQ(group->Target(), enemy->Mailbox());
  EXPECT_EQ(group->Listens().Count(), 1);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Member(group, k)->Target(), enemy->Mailbox()) << k;
  // A resent attack (a member passing one on) is not the group's business.
  CUnitAgent* other = Unit(kArcher, 48, 40);
  CAttackMsg passedOn(other->Mailbox(), nullptr, 1, 0.0f);
  passedOn.resent = 1;
  group->HandleMessage(passedOn);
  EXPECT_EQ(group->Target(), enemy->Mailbox());
  // Dropping the target drops it everywhere.
  CMsgType25 drop(nullptr);
  group->HandleMessage(drop);
  EXPECT_EQ(group->Target(), nullptr);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(Member(group, k)->Target(), nullptr) << k;
  delete enemy;
  delete other;
}

TEST_F(GroupAgentTest, UnitReportsKeepTheCounters) {
  CGroupAgent* group = GroupOf(kFighter, 3);
  group->movingCount = 3;
  group->waitingCount = 0;
  group->settled = 0;
  auto report = [&](int code) {
    CUnitReportMsg m(static_cast<uint8_t>(code));
    group->HandleMessage(m);
  };
  report(15);
  EXPECT_EQ(group->waitingCount, 1);
  EXPECT_EQ(group->movingCount, 4);
  report(10);
  EXPECT_EQ(group->movingCount, 3);
  EXPECT_EQ(group->settled, 1);
  report(17);
  EXPECT_EQ(group->waitingCount, 0);
  EXPECT_EQ(group->movingCount, 2);
  CUnitReportMsg resent(15);
  resent.resent = 1;
  group->HandleMessage(resent);
  EXPECT_EQ(group->waitingCount, 0);
}

}  // namespace
