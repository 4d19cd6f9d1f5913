// The unit agent on its own: the waypoint rules of a move, what each message
// type does and whether it is remembered, and the reports a unit sends its
// group as it waits, arrives and ends its steps.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "behaviour/AgentMessages.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "tests/world/AgentProbe.h"
#include "tests/world/UnitAgentRig.h"
#include "world/StateWalk.h"

using unittest::UnitRig;
using Points = std::vector<std::pair<int, int>>;

namespace {

// Drives a unit agent by hand, with no world behind it: messages go straight to HandleMessage, and
// the outcome is read from the unit's fields, its waypoints and the journal of the probe group
// above it. Reports reach that journal at once, while other messages stay queued in the group's
// mailbox until Queued dispatches them. The table tests call SetUp and TearDown themselves around
// each row, so that no row inherits the state of the one before.
class UnitAgentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = agenttest::MakeObject();
    // The tables count from this position: a move to (10, 10) is a move to where the unit already
    // stands.
    object->x = 10;
    object->y = 10;
    rig = std::make_unique<UnitRig>(object.get());
    unit = rig->unit;
  }
  // The unit lives on the object's mailbox, so the rig has to go first. SetUp replaces the object,
  // and a rig still standing then would lose the mailbox under it.
  void TearDown() override { rig.reset(); }

  std::unique_ptr<CGameObject> object;
  // Made once per test and not renewed by SetUp, so the rows of a table share this second mailbox
  // as their foreign sender.
  std::unique_ptr<CGameObject> other = agenttest::MakeObject();
  std::unique_ptr<UnitRig> rig;
  CUnitAgent* unit = nullptr;
};

// Who sends the move: nobody, the unit's own mailbox, or that of another object. It matters
// because a foreign sender can mark the unit displaced or make it report that it is back in place.
enum class From { None, Self, Other };

struct MoveCase {
  const char* name;
  Points queued;
  bool waiting;
  // Subcommand 1 takes x and y as a map point, 0 as an offset from the last waypoint or, with none
  // queued, from the unit's position. A nonzero extra throws the queued points away first.
  int subCommand, x, y, extra;
  From from;
  bool resent;
  Points expected;
  bool displaced;
  // Codes the group must hear, in order: 10 for back in place, 17 for no longer waiting.
  std::vector<int> reports;
};

// With spread 1 and points at x 11, 12 and 13, a move to 14 is 3 from the oldest and is appended,
// pushing out 11; a move to 15 is 4 away and restarts the queue. With two points the newest
// counts: (12, 12) is 2 from (12, 10), more than 1, and restarts. Offsets add up plainly: (11, 10)
// plus (1, 1) gives (12, 11).
TEST_F(UnitAgentTest, MovesBecomeWaypointsByTheQueueRules) {
  const MoveCase cases[] = {
      {"own position, nothing queued: kept for the tick to drop",
       {},
       false,
       1,
       10,
       10,
       0,
       From::None,
       false,
       {{10, 10}},
       false,
       {}},
      {"own position while waiting: no longer waiting", {}, true, 1, 10, 10, 0, From::None, false, {}, false, {17}},
      {"own position sent by another: back in place", {}, false, 1, 10, 10, 0, From::Other, false, {}, false, {10}},
      {"a fourth close point drops the oldest",
       {{11, 10}, {12, 10}, {13, 10}},
       false,
       1,
       14,
       10,
       0,
       From::Self,
       false,
       {{12, 10}, {13, 10}, {14, 10}},
       true,
       {}},
      {"farther than 3 x spread from the oldest of three restarts",
       {{11, 10}, {12, 10}, {13, 10}},
       false,
       1,
       15,
       10,
       0,
       From::Self,
       false,
       {{15, 10}},
       false,
       {}},
      {"farther than 1 x spread from the newest restarts",
       {{11, 10}, {12, 10}},
       false,
       1,
       12,
       12,
       0,
       From::Self,
       false,
       {{12, 12}},
       false,
       {}},
      {"the extra byte restarts", {{11, 10}, {12, 10}}, false, 1, 12, 11, 1, From::Self, false, {{12, 11}}, false, {}},
      {"relative to the last waypoint",
       {{11, 10}},
       false,
       0,
       1,
       1,
       0,
       From::Self,
       false,
       {{11, 10}, {12, 11}},
       false,
       {}},
      {"relative to the position", {}, false, 0, -2, 3, 0, From::Self, false, {{8, 13}}, false, {}},
      {"another sender marks the unit displaced", {}, false, 1, 11, 10, 0, From::Other, false, {{11, 10}}, true, {}},
      {"a resent move changes nothing", {{11, 10}}, false, 1, 30, 30, 1, From::Other, true, {{11, 10}}, false, {}},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the object and rig that gtest's own SetUp call made. Its TearDown call after the
    // loop then finds an empty rig, which is harmless.
    SetUp();
    rig->Queue(c.queued);
    unit->waiting = c.waiting;
    unit->ready = 0;
    CAgentNode* from = c.from == From::Self ? unit->Mailbox() : c.from == From::Other ? other->mailbox.get() : nullptr;
    CMoveMsg move(c.subCommand, c.x, c.y, c.extra, nullptr, from);
    // Set on the finished message. In the resent row the point is far off and the extra byte is
    // set, either of which would restart the queue if the move were obeyed.
    move.resent = c.resent;
    unit->HandleMessage(move);
    EXPECT_EQ(rig->Points(), c.expected);
    EXPECT_EQ(unit->displaced != 0, c.displaced);
    EXPECT_EQ(rig->Reports(), c.reports);
    EXPECT_LE(unit->WaypointCount(), CUnitAgent::kMaxWaypoints);
    TearDown();
  }
}

TEST_F(UnitAgentTest, AFormationPlaceIsTheOriginPlusTheSlot) {
  unit->slotX = 1;
  unit->slotY = -1;
  // The message's point serves as the origin, so slot (1, -1) gives 20 + 1 and 20 - 1, that is
  // (21, 19).
  CMoveMsg toPlace(2, 20, 20, 1, nullptr, unit->Mailbox());
  unit->HandleMessage(toPlace);
  EXPECT_EQ(rig->Points(), (Points{{21, 19}}));
}

struct MessageCase {
  const char* name;
  // Builds the message anew for each row. The sender's mailbox comes in as an argument because the
  // table's lambdas capture nothing.
  std::function<std::unique_ptr<CAgentMsg>(CAgentNode* other)> make;
  uint8_t answer;
  int remembered;  // last message type afterwards (0: not remembered)
};

// Answer and memory are separate: types 43 and 46 return 1 yet leave lastMessageType at 0. In this
// table only the gone message returns 0.
TEST_F(UnitAgentTest, EveryMessageTypeIsAnsweredAndTheHandledOnesRemembered) {
  const MessageCase cases[] = {
      {"1 gone", [](CAgentNode* o) { return std::make_unique<CGoneMsg>(o); }, 0, 0},
      {"5 arrived", [](CAgentNode*) { return std::make_unique<CReportMsg>(); }, 1, 5},
      {"10 move", [](CAgentNode*) { return std::make_unique<CMoveMsg>(1, 12, 10, 0, nullptr); }, 1, 10},
      {"15 blocked", [](CAgentNode*) { return std::make_unique<CBlockedMsg>(); }, 1, 15},
      {"16 step done", [](CAgentNode*) { return std::make_unique<CStepDoneMsg>(); }, 1, 16},
      {"18 timer", [](CAgentNode*) { return std::make_unique<CTimerMsg>(); }, 1, 18},
      {"20 place query", [](CAgentNode* o) { return std::make_unique<CMsgType20>(o); }, 1, 20},
      {"22 attack without target", [](CAgentNode*) { return std::make_unique<CAttackMsg>(nullptr, nullptr, 0, 0.f); },
       1, 22},
      {"24 stopped", [](CAgentNode*) { return std::make_unique<CStopMovingMsg>(); }, 1, 24},
      {"25 drop target", [](CAgentNode*) { return std::make_unique<CMsgType25>(nullptr); }, 1, 25},
      {"27 work", [](CAgentNode* o) { return std::make_unique<CMsgType27>(o, 1.0f, nullptr, nullptr); }, 1, 27},
      {"28 carry", [](CAgentNode* o) { return std::make_unique<CMsgType28>(o, nullptr); }, 1, 28},
      {"31 done", [](CAgentNode*) { return std::make_unique<CMsgType31>(); }, 1, 31},
      {"32 exhausted", [](CAgentNode*) { return std::make_unique<CMsgType32>(); }, 1, 32},
      {"42 detach", [](CAgentNode* o) { return std::make_unique<CPlainMsg<42, 1>>(o); }, 1, 42},
      // Not remembered itself: the new group's move, handled at once, is.
      {"44 new group", [](CAgentNode* o) { return std::make_unique<CMsgType44>(o, 3, 4); }, 1, 10},
      {"46 subdue", [](CAgentNode* o) { return std::make_unique<CSubdueMsg>(o, nullptr); }, 1, 0},
      {"43 not for units", [](CAgentNode*) { return std::make_unique<CMsgType43>(); }, 1, 0},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    auto message = c.make(other->mailbox.get());
    EXPECT_EQ(unit->HandleMessage(*message), c.answer);
    EXPECT_EQ(unit->lastMessageType, c.remembered);
    TearDown();
  }
}

TEST_F(UnitAgentTest, ASplitStartsANewGroupAtThePoint) {
  CMsgType44 split(unit->Mailbox(), 3, 4);
  unit->HandleMessage(split);
  auto* group = dynamic_cast<CGroupAgent*>(unit->Group());
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->MemberCount(), 1);
  EXPECT_EQ(std::make_pair(int(group->originX), int(group->originY)), std::make_pair(3, 4));
  // Two levels up, because another agent stands between the new group and the clan agent. The
  // split thus stays in the same tree.
  EXPECT_EQ(group->Parent()->Parent(), rig->root.get());
  EXPECT_EQ(rig->group->MemberCount(), 0);
}

TEST_F(UnitAgentTest, WorkOrdersMarkTheirKindAndMailbox) {
  CMsgType27 work(other->mailbox.get(), 1.0f, nullptr, nullptr);
  unit->HandleMessage(work);
  // The stored kind is not the message's type: type 27 leaves 28 here, and the done message below
  // sets it back to 0.
  EXPECT_EQ(unit->orderKind, 28);
  EXPECT_EQ(unit->order27Target.Get(), other->mailbox.get());
  EXPECT_EQ(unit->Stance(), 0);
  // The mailbox dies: the unit's reference goes with it.
  other.reset();
  EXPECT_EQ(unit->order27Target.Get(), nullptr);
  CMsgType31 done;
  unit->HandleMessage(done);
  EXPECT_EQ(unit->orderKind, 0);
  // The done message does not end at the unit; the group hears it too, as type 31 and not as a
  // report.
  EXPECT_EQ(rig->journal.back(), "group:31");
}

TEST_F(UnitAgentTest, AGoneMessageDropsOnlyWhatNamesTheGoneMailbox) {
  auto third = agenttest::MakeObject();
  // Target() reads what this list holds, so setting it here gives the unit a target without an
  // attack message.
  unit->Listens().Set(other->mailbox.get());
  CGoneMsg unrelated(third->mailbox.get());
  EXPECT_EQ(unit->HandleMessage(unrelated), 0);
  EXPECT_EQ(unit->Target(), other->mailbox.get());
  CGoneMsg target(other->mailbox.get());
  unit->HandleMessage(target);
  EXPECT_EQ(unit->Target(), nullptr);
}

TEST_F(UnitAgentTest, AnUrgentAttackMakesTheTargetAndEngages) {
  CAttackMsg attack(other->mailbox.get(), nullptr, 1, 0.f);
  unit->HandleMessage(attack);
  EXPECT_EQ(unit->Target(), other->mailbox.get());
  EXPECT_EQ(unit->engaged, 1);
  // A second target of the group's: the first is dropped, the new one taken.
  auto third = agenttest::MakeObject();
  CAttackMsg next(third->mailbox.get(), nullptr, 1, 0.f);
  unit->HandleMessage(next);
  EXPECT_EQ(unit->Target(), third->mailbox.get());
  // The list must not grow with each order: the first target leaves it before the second goes in.
  EXPECT_EQ(unit->Listens().Count(), 1);
}

struct StepDoneCase {
  const char* name;
  bool waypoint, displaced, waiting;
  std::vector<int> reports;
};

// The third row yields a single code: when the unit was also waiting, 17 takes the place of 10 and
// is not added to it.
TEST_F(UnitAgentTest, AnEndedStepReportsOnlyWhatChanged) {
  const StepDoneCase cases[] = {
      {"no waypoint, not displaced: silent", false, false, false, {}},
      {"no waypoint, displaced: back in place", false, true, false, {10}},
      {"no waypoint, displaced and waiting: no longer waiting", false, true, true, {17}},
      {"more waypoints: back in place", true, true, false, {10}},
  };
  for (const StepDoneCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    if (c.waypoint) rig->Queue({{12, 10}});
    unit->displaced = c.displaced;
    unit->waiting = c.waiting;
    // Both flags start at 1, so the zeros checked below prove that the message cleared them.
    unit->ready = unit->moving = 1;
    CStepDoneMsg done;
    unit->HandleMessage(done);
    EXPECT_EQ(rig->Reports(), c.reports);
    EXPECT_EQ(unit->ready, 0);
    EXPECT_EQ(unit->moving, 0);
    EXPECT_EQ(unit->waiting, 0);
    TearDown();
  }
}

TEST_F(UnitAgentTest, ArrivingAtTheFirstWaypointEndsTheWait) {
  // The unit stands on the first point, (10, 10), so arrival removes it and (11, 10) moves to the
  // front.
  rig->Queue({{10, 10}, {11, 10}});
  unit->waiting = 1;
  CReportMsg arrived;
  unit->HandleMessage(arrived);
  EXPECT_EQ(rig->Reports(), (std::vector<int>{17}));
  EXPECT_EQ(rig->Points(), (Points{{11, 10}}));  // the reached one is dropped
  EXPECT_EQ(unit->displaced, 1);
  // Short of the first waypoint it waits, silently.
  unit->HandleMessage(arrived);
  EXPECT_EQ(unit->waiting, 1);
  EXPECT_EQ(rig->Reports(), (std::vector<int>{17}));
}

TEST_F(UnitAgentTest, BlockedOnItsLastWaypointTheUnitAsksForANewPlace) {
  rig->Queue({{12, 10}});
  unit->moving = 1;
  unit->ready = 0;
  CBlockedMsg blocked;
  unit->HandleMessage(blocked);
  EXPECT_EQ(rig->Reports(), (std::vector<int>{15, 17}));  // waits, then gives up its wait
  EXPECT_EQ(unit->gaveUp, 1);
  EXPECT_TRUE(rig->Points().empty());
  // The request for a place is a queued message, not a report. Reading it dispatches the group's
  // queues, so a second call would not find it again.
  EXPECT_EQ(rig->Queued(), (std::vector<int>{20}));
}

// An ordinary timer drops the front waypoint, (12, 10), and says nothing. With farStep set the
// same message reports 15 and makes the unit ready again.
TEST_F(UnitAgentTest, TheTimerReportsAWaitOnlyForAFarStep) {
  rig->Queue({{12, 10}, {13, 10}});
  CTimerMsg timer;
  unit->HandleMessage(timer);
  EXPECT_TRUE(rig->Reports().empty());
  EXPECT_EQ(rig->Points(), (Points{{13, 10}}));
  unit->farStep = 1;
  unit->HandleMessage(timer);
  EXPECT_EQ(rig->Reports(), (std::vector<int>{15}));
  EXPECT_EQ(unit->ready, 1);
}

TEST_F(UnitAgentTest, TheStateHashSeesWaypointsAndFields) {
  CStateHasher before;
  unit->WalkState(before);
  rig->Queue({{12, 10}});
  CStateHasher queued;
  unit->WalkState(queued);
  EXPECT_NE(before.Result(), queued.Result());
  // The waypoint goes before the slot changes; otherwise it alone could explain the different hash
  // and the slot would go untested.
  unit->ClearWaypoints();
  unit->slotX = 1;
  CStateHasher slotted;
  unit->WalkState(slotted);
  EXPECT_NE(before.Result(), slotted.Result());
}

}  // namespace

namespace {

// Kinds 0 and 1 keep the enemy 20 cells off on both axes although the candidate is only 2 away,
// because the enemy has an agent and the candidate has none. Kind 11 overrides that. Afterwards
// distance decides: 2 against 20 keeps the nearer target, even though the farther one has the
// agent.
TEST_F(UnitAgentTest, OnlyAHitReplacesATargetWithAnAgentByOneWithout) {
  auto enemy = agenttest::MakeObject();
  enemy->x = 30;
  enemy->y = 30;
  agenttest::Journal journal;
  auto* enemyAgent = new agenttest::CProbeAgent("enemy", &journal);
  enemyAgent->InitWithNode(enemy->mailbox.get());
  other->x = 12;
  other->y = 12;
  unit->Listens().Set(enemy->mailbox.get());
  for (int kind : {0, 1}) {
    EXPECT_FALSE(unit->ChooseTarget(other->mailbox.get(), kind)) << kind;
    EXPECT_EQ(unit->Target(), enemy->mailbox.get()) << kind;
  }
  EXPECT_TRUE(unit->ChooseTarget(other->mailbox.get(), 11));
  EXPECT_EQ(unit->Target(), other->mailbox.get());
  // A nearer current target on both axes is kept against a farther one.
  EXPECT_FALSE(unit->ChooseTarget(enemy->mailbox.get(), 11));
  EXPECT_EQ(unit->Target(), other->mailbox.get());
  // The probe belongs to no tree, so nothing else deletes it. It goes while the enemy's mailbox
  // and the journal it writes to still exist.
  delete enemyAgent;
}

}  // namespace
