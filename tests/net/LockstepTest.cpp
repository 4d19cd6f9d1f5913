#include <gtest/gtest.h>

#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "tests/net/SessionFixture.h"
#include "tests/platform/NetPump.h"

namespace {

using namespace nettest;

COrderPacket Order(int type, int obj) { return PackOrder(OrderArgs{.type = type, .obj1 = obj}); }

// Every node ran the same frames with the same seeds and orders.
void ExpectEqualRuns(Game& g, size_t frames) {
  for (auto& n : g.nodes) {
    ASSERT_GE(n->ran.size(), frames) << n->name;
    for (size_t f = 0; f < frames; f++) {
      const FrameBatch& a = g.Host().ran[f];
      const FrameBatch& b = n->ran[f];
      EXPECT_EQ(b.frame, f) << n->name;
      EXPECT_EQ(b.seed, a.seed) << n->name << " frame " << f;
      EXPECT_EQ(b.orders, a.orders) << n->name << " frame " << f;
      EXPECT_EQ(b.paths, a.paths) << n->name << " frame " << f;
    }
  }
}

TEST(NetLockstep, PeersRunTheSameFramesWithEveryonesOrders) {
  Game g;
  ASSERT_TRUE(g.Start(2, 1));
  // Empty frames still go: both heads, no orders, no paths.
  ASSERT_TRUE(g.Run(3));
  for (auto& n : g.nodes) EXPECT_TRUE(n->ran[0].orders.empty() && n->ran[0].paths.empty()) << n->name;
  // 17 orders of the host: one frame of two parts, newest first.
  for (int i = 1; i <= 17; i++) g.Host().session.SendOrder(Order(10, i));
  // Orders and paths of the clients.
  g.nodes[1]->session.SendOrder(Order(11, 100));
  g.nodes[2]->session.SendOrder(Order(12, 200));
  g.nodes[2]->session.AddPath(PathBlock{200, 5, 6, 1, 2, {1, 2, 3}});
  ASSERT_TRUE(g.PumpUntil([&] { return g.Host().session.PendingOrders() == 19; }));
  ASSERT_TRUE(g.Run(3));
  ExpectEqualRuns(g, 6);
  const FrameBatch& withOrders = g.Host().ran[3];
  ASSERT_EQ(withOrders.orders.size(), 19u);
  // The stack's top first: the clients' (arrived last), then the host's 17..1.
  EXPECT_EQ(withOrders.orders[2].Obj1(), 17);
  EXPECT_EQ(withOrders.orders[18].Obj1(), 1);
  // The client's path was filed during the frame, so it goes with a later one.
  size_t pathFrames = 0;
  for (const FrameBatch& b : g.Host().ran) pathFrames += b.paths.size();
  EXPECT_EQ(pathFrames, 1u);
  EXPECT_EQ(g.nodes[1]->hash, g.Host().hash);
  EXPECT_EQ(g.nodes[2]->hash, g.Host().hash);
  EXPECT_EQ(g.Host().window.Count(kNetEventDesync), 0);
}

TEST(NetLockstep, LostAndReorderedFrameMessagesAreAskedForAgain) {
  Game g;
  g.settings.link.dropPercent = 10;
  g.settings.link.reorderPercent = 10;
  g.settings.retryMs = 20;
  ASSERT_TRUE(g.Start(2));
  for (int round = 0; round < 20; round++) {
    for (size_t i = 0; i < g.nodes.size(); i++) g.nodes[i]->session.SendOrder(Order(20 + static_cast<int>(i), round));
    ASSERT_TRUE(g.Run(10)) << round;
  }
  ExpectEqualRuns(g, 200);
  size_t orders = 0;
  for (const FrameBatch& b : g.nodes[2]->ran) orders += b.orders.size();
  EXPECT_EQ(orders, 60u);
  // A repeated end mark carries the hash its first copy carried.
  EXPECT_EQ(g.Host().window.Count(kNetEventDesync), 0);
}

TEST(NetLockstep, AFloodIsCappedPerSenderAndAFrameTakesAtMost16384Orders) {
  Game g;
  g.settings.maxPendingPerSender = 16390;
  ASSERT_TRUE(g.Start(1));
  LogCapture log;
  // Bert may have 16390 orders waiting; 10 more are dropped.
  for (int i = 0; i < 16400; i++) g.nodes[1]->session.SendOrder(Order(30, i & 0x7FFF));
  ASSERT_TRUE(g.PumpUntil([&] { return log.Has("too many orders waiting"); }, 20000));
  ASSERT_TRUE(g.PumpUntil([&] { return g.Host().session.PendingOrders() == 16390; }, 20000));
  EXPECT_TRUE(log.Has("dropped SRVORDER from player 2: too many orders waiting"));
  ASSERT_TRUE(g.Run(2, 60000));
  ExpectEqualRuns(g, 2);
  EXPECT_EQ(g.Host().ran[0].orders.size(), 16384u);
  EXPECT_EQ(g.Host().ran[1].orders.size(), 6u) << "the oldest waited a frame";
  EXPECT_EQ(g.Host().ran[1].orders.back().Obj1(), 0);
}

TEST(NetLockstep, TheHostsOwnRequestIsAnsweredInTheNextBatchEverywhere) {
  Game g;
  ASSERT_TRUE(g.Start(1));
  g.Host().window.answer = [](const CSessionEvent& e) -> intptr_t {
    return e.type == kNetEventJoined || e.type == kNetEventStart || e.type == kNetEventRequest;
  };
  ASSERT_TRUE(g.Run(1));
  g.Host().session.SendOrder(MakeSiteRequest(1, 30, 40, 7, 0));
  // At once, before any frame: event 32 on the host's window.
  ASSERT_EQ(g.Host().window.inbox.size(), 1u);
  EXPECT_EQ(g.Host().window.inbox[0]->type, kNetEventRequest);
  ASSERT_TRUE(g.Run(2));
  ExpectEqualRuns(g, 3);
  int answered = 0;
  for (const FrameBatch& b : g.nodes[1]->ran)
    for (const COrderPacket& o : b.orders) answered += o.IsAnswer() && o.Accepted();
  EXPECT_EQ(answered, 1);
  // A client's request reaches the host's window the same way.
  g.nodes[1]->session.SendOrder(MakeStockRequest(5, 1, 2, 1));
  ASSERT_TRUE(g.PumpUntil([&] { return g.Host().window.Count(kNetEventRequest) == 2; }));
  ASSERT_TRUE(g.Run(2));
  ExpectEqualRuns(g, 5);
}

TEST(NetLockstep, APlayerLeavingWhileTheHostWaitsNoLongerHoldsTheFrame) {
  Game g;
  ASSERT_TRUE(g.Start(2));
  ASSERT_TRUE(g.Run(2));
  // Carl stops stepping: the host waits for his marks.
  Node& carl = *g.nodes[2];
  for (int i = 0; i < 50; i++) {
    g.PumpAll();
    g.Host().Step();
    g.nodes[1]->Step();
    g.clock.Advance(1);
  }
  EXPECT_EQ(g.Host().frame, 2u) << "the host waits for Carl";
  carl.session.LeaveSession();
  ASSERT_TRUE(g.PumpUntil([&] { return g.Host().window.Count(kNetEventLeft) == 1; }));
  EXPECT_TRUE(g.Host().session.Rows()[2].ComputerPlayed());
  g.nodes.pop_back();
  ASSERT_TRUE(g.Run(3));
  // Bert's game goes on: only the host's going ends it.
  EXPECT_TRUE(g.nodes[1]->session.IsJoined());
  EXPECT_EQ(g.nodes[1]->window.Count(kNetEventOtherLeft), 1);
  EXPECT_EQ(g.nodes[1]->window.Count(kNetEventLost), 0);
  EXPECT_TRUE(g.nodes[1]->session.Rows()[2].ComputerPlayed());
  ExpectEqualRuns(g, 5);
}

TEST(NetLockstep, ADifferingClientIsNamedWithItsFrame) {
  Game g;
  ASSERT_TRUE(g.Start(1));
  ASSERT_TRUE(g.Run(3));
  g.nodes[1]->hash ^= 1;  // its world went its own way after frame 2
  ASSERT_TRUE(g.Run(2));
  ASSERT_EQ(g.Host().window.Count(kNetEventDesync), 1);
  for (const auto& [type, data] : g.Host().window.seen)
    if (type == kNetEventDesync) {
      EXPECT_EQ(platform::LoadLe32(data.data()), 2u);
      EXPECT_EQ(platform::LoadLe32(data.data() + 4), 2u);
    }
}

}  // namespace
