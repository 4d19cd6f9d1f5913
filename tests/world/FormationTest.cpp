// Formations: the spiral of slots, the members' places and the march step.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "behaviour/Formation.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;
using agenttest::Journal;

namespace {

// One move order as a unit received it. The defaulted comparison lets a test check all five fields
// against a braced value in the order sub, x, y, extra, resent.
struct Move {
  int sub, x, y, extra, resent;
  bool operator==(const Move&) const = default;
};

// Units on objects' mailboxes that note the moves they are sent.
class FormationTest : public ::testing::Test {
 protected:
  CProbeAgent* AddUnit(int x, int y) {
    objects.push_back(agenttest::MakeObject());
    CGameObject* o = objects.back().get();
    o->x = static_cast<int16_t>(x);
    o->y = static_cast<int16_t>(y);
    auto* unit = new CProbeAgent("u" + std::to_string(objects.size()), &journal);
    unit->InitWithNode(o->mailbox.get());
    // Read before the push below, so it is this unit's index in both units and moves. The callback
    // captures it by value because the local is gone by the time a message arrives.
    const size_t k = units.size();
    unit->onMessage = [this, k](CAgentMsg& m) {
      if (m.type != kMsgMove) return;
      auto& move = static_cast<CMoveMsg&>(m);
      // Grown on demand: a unit that has heard no move may have no entry at all, and LastMove then
      // throws from at() instead of reading past the end.
      moves.resize(std::max(moves.size(), k + 1));
      moves[k].push_back({move.subCommand, move.x, move.y, move.extra, move.resent});
    };
    units.push_back(unit);
    return unit;
  }
  // Messages wait in the mailboxes until a unit ticks, so a test must call this before it looks at
  // moves.
  void Drain() {
    for (CProbeAgent* u : units) u->Tick();
  }
  Move LastMove(size_t k) const { return moves.at(k).back(); }

  Journal journal;
  std::vector<std::unique_ptr<CGameObject>> objects;  // outlive the group
  std::vector<CProbeAgent*> units;
  std::vector<std::vector<Move>> moves;
  // Declared last and therefore destroyed first, while the objects, the journal and the moves its
  // units refer to still exist.
  std::unique_ptr<CGroupAgent> group = std::make_unique<CGroupAgent>();
};

// Slots 0 to 8 fill the 3 by 3 square around the origin and slots 9 to 24 complete the 5 by 5 one.
// Slot 25, at (-2, 3), is the first step of the next ring.
TEST_F(FormationTest, SpiralSlotsCloseEachRingBeforeWidening) {
  const std::vector<std::pair<int, int>> expected = {{0, 0},   {0, 1},  {1, 1},  {1, 0},  {1, -1}, {0, -1},  {-1, -1},
                                                     {-1, 0},  {-1, 1}, {-1, 2}, {0, 2},  {1, 2},  {2, 2},   {2, 1},
                                                     {2, 0},   {2, -1}, {2, -2}, {1, -2}, {0, -2}, {-1, -2}, {-2, -2},
                                                     {-2, -1}, {-2, 0}, {-2, 1}, {-2, 2}, {-2, 3}};
  CFormation& f = group->Formation();
  for (size_t k = 0; k < expected.size(); ++k) f.Advance();
  // Stops the test on a wrong count, since the loop below indexes slots by the expected size.
  ASSERT_EQ(f.slots.size(), expected.size());
  for (size_t k = 0; k < expected.size(); ++k)
    EXPECT_EQ(std::make_pair(int(f.slots[k].x), int(f.slots[k].y)), expected[k]) << "slot " << k;
  // Reset starts the spiral over.
  f.Reset();
  f.Advance();
  f.Advance();
  EXPECT_EQ(f.slots.size(), 2u);
  EXPECT_EQ(f.slots[1].x, 0);
  EXPECT_EQ(f.slots[1].y, 1);
}

TEST_F(FormationTest, MembersAreSentToOriginPlusSpreadTimesSlot) {
  group->originX = group->originY = 100;
  CFormation& f = group->Formation();
  f.spread = 2;
  for (int k = 0; k < 10; ++k) f.AddMember(AddUnit(100, 100));
  Drain();
  // Every member given a place counts as moving, the one on the origin's own slot included.
  EXPECT_EQ(group->movingCount, 10);
  std::set<std::pair<int, int>> block;
  for (size_t k = 0; k < 9; ++k) {
    const Move m = LastMove(k);
    EXPECT_EQ(m.sub, 1);
    EXPECT_EQ(m.extra, 1);  // a new slot restarts the unit's waypoints
    // Turns the place back into its slot by taking off the origin and dividing by the spread: 102,
    // 98 gives (1, -1). As a set it ignores who got which slot, but two units sharing one would
    // leave fewer than nine entries.
    block.insert({(m.x - 100) / 2, (m.y - 100) / 2});
  }
  std::set<std::pair<int, int>> square;
  for (int y = -1; y <= 1; ++y)
    for (int x = -1; x <= 1; ++x) square.insert({x, y});
  EXPECT_EQ(block, square);
  EXPECT_EQ(LastMove(4), (Move{1, 102, 98, 1, 0}));  // slot (1, -1)
  EXPECT_EQ(LastMove(9), (Move{1, 98, 104, 1, 0}));  // the tenth starts the next ring at (-1, 2)
}

TEST_F(FormationTest, MarchStepBroadcastsTheOriginBeforeSendingThePlaces) {
  group->originX = group->originY = 20;
  CFormation& f = group->Formation();
  // Units without linked categories: the first joins, the others are placed
  // by hand.
  group->AddUnitAgent(AddUnit(20, 20));
  for (int k = 1; k < 3; ++k) {
    CProbeAgent* unit = AddUnit(20, 20);
    // The qualified call goes past the group's own joining rules and only makes the unit a member,
    // so AddMember has to follow to give it a slot.
    group->CAgent::AddUnitAgent(unit);
    f.AddMember(unit);
  }
  ASSERT_EQ(group->MemberCount(), 3);
  // A group that follows this one listens to it.
  CProbeAgent follower("follower", &journal);
  Move heard{};
  follower.onMessage = [&](CAgentMsg& m) {
    if (m.type == kMsgMove) {
      auto& move = static_cast<CMoveMsg&>(m);
      heard = {move.subCommand, move.x, move.y, move.extra, move.resent};
    }
  };
  follower.Listens().Add(group->Mailbox());
  // Route east then south-east, read from the highest index down.
  f.routeBuffer = {2, 1};
  // The step at index 1 is taken first: direction 1 moves the origin from (20, 20) to (21, 20).
  // Direction 2 at index 0 then leads to (22, 21).
  f.routeIndex = 1;
  f.replaceFlag = 1;
  // Placing the members has already raised the moving count, so it is cleared to make the 3 below
  // come from the march step alone.
  group->movingCount = group->waitingCount = 0;
  group->settled = 1;
  // Delivers and then discards the moves sent while the units joined.
  Drain();
  moves.clear();
  journal.clear();
  f.Update();
  EXPECT_EQ(group->originX, 21);
  EXPECT_EQ(group->originY, 20);
  EXPECT_EQ(f.routeIndex, 0);
  EXPECT_EQ(group->settled, 0);
  EXPECT_EQ(group->movingCount, 3);
  follower.Tick();
  Drain();
  // The follower hears the bare origin marked as resent, while each member below gets its own
  // place with resent 0.
  EXPECT_EQ(heard, (Move{1, 21, 20, 0, 1}));
  ASSERT_EQ(journal.front(), "follower:10");
  // Slots (0, 0), (0, 1), (1, 1) around the new origin, with the re-place flag.
  EXPECT_EQ(LastMove(0), (Move{1, 21, 20, 1, 0}));
  EXPECT_EQ(LastMove(1), (Move{1, 21, 21, 1, 0}));
  EXPECT_EQ(LastMove(2), (Move{1, 22, 21, 1, 0}));
  // The flag is used up by one step, having reached the members as extra 1.
  EXPECT_EQ(f.replaceFlag, 0);
  // Not settled: the next step waits.
  f.Update();
  EXPECT_EQ(group->originX, 21);
  // Set by hand in place of the units' reports, which these probes do not send.
  group->settled = 1;
  group->movingCount = 0;
  f.Update();
  EXPECT_EQ(group->originX, 22);
  EXPECT_EQ(group->originY, 21);
  // An index of -1 means the route is used up.
  EXPECT_EQ(f.routeIndex, -1);
  follower.Listens().Clear();
}

TEST_F(FormationTest, PlacingAtTheOriginPlansNothing) {
  group->originX = 30;
  group->originY = 40;
  group->AddUnitAgent(AddUnit(30, 40));
  CFormation& f = group->Formation();
  // A leftover route, which placing the group where it already stands has to throw away.
  f.routeBuffer = {3, 3};
  f.routeIndex = 1;
  f.Place(30, 40);
  EXPECT_FALSE(f.IsPlanning());
  EXPECT_TRUE(f.routeBuffer.empty());
  EXPECT_EQ(f.routeIndex, -1);
  EXPECT_EQ(group->targetX, 30);
  EXPECT_EQ(group->targetY, 40);
  EXPECT_EQ(group->orderedX, 30);
  EXPECT_EQ(group->placementY, 40);
}

}  // namespace
