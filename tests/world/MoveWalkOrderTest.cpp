// A creature behind a rock wall given a player's move order: the path it is
// given, the detour through the gap, its poses, where it ends up; and, with
// a behaviour agent bound that answers moves as a group will, what it hears.
#include <gtest/gtest.h>

#include <vector>

#include "behaviour/Agent.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/OrderMsg.h"
#include "data/Pose.h"
#include "tests/world/MoveSupport.h"

using testsupport::WorldInstall;
using namespace walk;

namespace {

struct Walk {
  std::vector<uint8_t> path;  // as first given
  std::vector<std::pair<int, int>> cells;
  std::vector<int> poses;
  int frames = 0;
};

// Runs frames until the creature has no order left and stands still.
Walk RunWalk(CGameMap& world, CGameObject* c, CAgent* agent = nullptr) {
  Walk w;
  for (int frame = 0; frame < 2000; ++frame) {
    world.RunFrame();
    if (agent) agent->Tick();
    ++w.frames;
    if (w.path.empty() && !c->path.empty()) w.path = c->path;
    if (w.cells.empty() || w.cells.back() != std::make_pair(int(c->x), int(c->y))) w.cells.emplace_back(c->x, c->y);
    w.poses.push_back(c->pose);
    if (!c->orders && c->path.empty() && !c->pathRequest && PoseKind(c->pose) == 1) break;
  }
  return w;
}

// Answers a type-10 move with a direct move (order 23), as a group does,
// and writes down every message type it hears.
class AnsweringAgent : public CAgent {
 public:
  AnsweringAgent(CGameMap& world, CGameObject* unit) : world_(world), unit_(unit) {}
  uint8_t HandleMessage(CAgentMsg& message) override {
    heard.push_back(message.type);
    if (message.type == kMsgMove) {
      auto& move = static_cast<CMoveMsg&>(message);
      world_.GiveOrder(23, unit_, nullptr, move.x, move.y, 0, 0x8002);
    }
    return 1;
  }
  std::vector<int> heard;

 private:
  CGameMap& world_;
  CGameObject* unit_;
};

class WalkOrderTest : public WalkTest {
 protected:
  void SetUp() override {
    WalkTest::SetUp();
    Build(testsupport::WallMap());
    c = PlaceWalker(*world, WorldInstall::kWalker[0][3], 8, 8, 1);
    ASSERT_NE(c, nullptr);
  }
  CGameObject* c = nullptr;
};

}  // namespace

TEST_F(WalkOrderTest, ACreatureBehindTheWallWalksThroughTheGapToItsPoint) {
  ASSERT_EQ(world->GiveOrder(1, c, nullptr, 40, 8, 0, 0x8000), 1);
  const Walk w = RunWalk(*world, c);
  ASSERT_FALSE(w.path.empty());
  // The path, read from its last byte down, leads from (8, 8) to (40, 8)
  // over walkable ground, crossing the wall's column in the gap's row.
  int x = 8, y = 8;
  bool throughGap = false;
  for (auto it = w.path.rbegin(); it != w.path.rend(); ++it) {
    x += kDx[*it & 7];
    y += kDy[*it & 7];
    EXPECT_TRUE(world->IsWalkableFor(x, y, 1)) << x << "," << y;
    if (x >> 2 == testsupport::kWallColumn) throughGap = throughGap || y >> 2 == testsupport::kWallGapRow;
  }
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 8);
  EXPECT_TRUE(throughGap);
  // A detour: far longer than the 32 steps of the straight line.
  EXPECT_GT(w.path.size(), 60u);
  EXPECT_EQ(w.cells.size(), w.path.size() + 1);  // every step taken once
  // Walking poses face the step's direction; at the end it stands on the
  // point facing the last step.
  for (int pose : w.poses) EXPECT_TRUE(PoseKind(pose) == 2 || PoseKind(pose) == 1) << pose;
  EXPECT_EQ(c->x, 40);
  EXPECT_EQ(c->y, 8);
  EXPECT_EQ(c->pose, (w.path.front() & 7) + 1);
  EXPECT_EQ(c->orders, nullptr);
  EXPECT_EQ(c->destX, 0xFFFF);
  // The walk reaches no later issue's work.
  for (const char* later : {"ActOnTarget", "SendReport", "StepBoat", "ExpandCompositeOrder", "SendOutOfBuilding"})
    EXPECT_EQ(CGameMap::StubCalls(later), 0) << later;
}

TEST_F(WalkOrderTest, TheWalkIsTheSameRunTwice) {
  ASSERT_EQ(world->GiveOrder(1, c, nullptr, 40, 8, 0, 0x8000), 1);
  const Walk first = RunWalk(*world, c);
  const uint32_t hash = world->ComputeStateHash();
  SetUp();
  ASSERT_EQ(world->GiveOrder(1, c, nullptr, 40, 8, 0, 0x8000), 1);
  const Walk second = RunWalk(*world, c);
  EXPECT_EQ(first.path, second.path);
  EXPECT_EQ(first.poses, second.poses);
  EXPECT_EQ(world->ComputeStateHash(), hash);
}

TEST_F(WalkOrderTest, WithAnAgentTheMoveGoesThroughItsAnswer) {
  auto* agent = new AnsweringAgent(*world, c);
  c->mailbox->BindAgent(agent);
  ASSERT_EQ(world->GiveOrder(1, c, nullptr, 40, 8, 0, 0x8000), 1);
  RunWalk(*world, c, agent);
  EXPECT_EQ(c->x, 40);
  EXPECT_EQ(c->y, 8);
  // It heard the move and answered it. The walk's end stops the unit and
  // drops its destination, so no arrival is told on the way.
  EXPECT_EQ(agent->heard, (std::vector<int>{kMsgMove}));
  // Sent where it stands, the unit is there before any path: it arrives.
  agent->heard.clear();
  world->GiveOrder(23, c, nullptr, 40, 8, 0, 0x8002);
  world->RunFrame();
  agent->Tick();
  EXPECT_EQ(agent->heard, (std::vector<int>{kMsgReport}));
  EXPECT_EQ(c->destX, 0xFFFF);
  EXPECT_EQ(c->pathRequest, nullptr);
  c->mailbox->BindAgent(nullptr);
  delete agent;
}
