/*
 * Runs a host and its joiners in one process over loopback and checks which session events reach
 * each window. A session polls its link, turns traffic into events for its window, and the window
 * hands each event back with an answer that can accept or refuse a joiner. The tests drive both
 * ends from one thread, so a message only shows its effect after the receiving node is pumped, and
 * each check waits on a condition.
 */
#include <gtest/gtest.h>

#include "net/NetMessages.h"
#include "tests/net/SessionFixture.h"

namespace {

using namespace nettest;

// Tests the condition before the deadline and before any pumping, so a condition that already
// holds costs nothing. The condition may do the work itself: the first test passes no nodes and
// polls the host inside it. The limit is five seconds of real time.
bool PumpNodes(std::vector<Node*> nodes, const std::function<bool()>& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    for (Node* n : nodes) n->Pump();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

// The host takes player index 1, so joiners get 2, 3 and 4 in the order they join.
struct NetSessionEvents : ::testing::Test {
  Node host{"Anna"};
  void SetUp() override { ASSERT_TRUE(host.session.CreateSession("Coast", "Anna", 4, 0, 0, "")); }
  // True means the link connected, not that the player is in: IsJoined turns true only after the
  // host's window has accepted. The hook polls the host session without processing its window, so
  // the join event stays unanswered until a test pumps the host or calls Process.
  bool Join(Node& n) {
    n.session.Link()->SetIdleHook([this] { host.session.Poll(); });
    return n.session.JoinAddress("127.0.0.1", host.session.Link()->GamePort());
  }
};

TEST_F(NetSessionEvents, EventsWaitForAWindowAndArePostedOnceInArrivalOrder) {
  // With no window the session has to hold its events, which WaitingEvents counts.
  host.session.AttachWindow(nullptr);
  Node bert("Bert"), carl("Carl"), dora("Dora");
  ASSERT_TRUE(Join(bert));
  ASSERT_TRUE(Join(carl));
  ASSERT_TRUE(Join(dora));
  ASSERT_TRUE(PumpNodes({}, [&] {
    host.session.Poll();
    return host.session.WaitingEvents() == 3;
  }));
  host.session.AttachWindow(&host.window);
  ASSERT_EQ(host.window.inbox.size(), 3u);
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(host.window.inbox[i]->type, kNetEventJoined);
    EXPECT_EQ(host.window.inbox[i]->sender, 2 + i);
  }
  // The three events are posted but not yet passed back, so they still belong to the session here.
  // Attaching the same window again must not post them a second time.
  host.session.AttachWindow(&host.window);
  EXPECT_EQ(host.window.inbox.size(), 3u) << "nothing is posted twice";
  // The default answer accepts a join. The inbox pointers must not be used after this call.
  host.window.Process(host.session);
  EXPECT_EQ(host.session.WaitingEvents(), 0u) << "passed back, so freed";
  ASSERT_TRUE(PumpNodes({&bert, &carl, &dora},
                        [&] { return bert.session.IsJoined() && carl.session.IsJoined() && dora.session.IsJoined(); }));
  EXPECT_EQ(bert.session.HostIndex(), 1);
}

TEST_F(NetSessionEvents, TheWindowHearsTheProvidersAtOnce) {
  host.session.AttachWindow(&host.window);
  // OnProvider is called directly and no event is queued. The Node constructor enumerates too, but
  // before its window is attached, so the list holds just this call's two entries.
  host.session.EnumServiceProviders();
  EXPECT_EQ(host.window.providers, (std::vector<int>{3, 0})) << "TCP/IP, then the end mark";
  EXPECT_TRUE(host.window.inbox.empty());
}

TEST_F(NetSessionEvents, ChatLinesAreNamedCleanedAndCut) {
  Node bert("Bert");
  ASSERT_TRUE(Join(bert));
  // The two control bytes are removed, while the printable "[31m" after the escape byte stays.
  std::string text = "hi\x01\x1b[31m there";
  text += std::string(300, 'x');
  ASSERT_TRUE(bert.session.SendChatTo(1, text));
  ASSERT_TRUE(PumpNodes({&host}, [&] { return host.window.Count(kNetEventChat) == 1; }));
  for (const auto& [type, data] : host.window.seen)
    if (type == kNetEventChat) {
      const std::string line(reinterpret_cast<const char*>(data.data()));
      // The cut to 255 counts the cleaned text and not the "Bert: " prefix. "hi[31m there" is 12
      // characters, which leaves room for 243 of the 300 x's. Cutting before cleaning would leave
      // 241.
      EXPECT_EQ(line, "Bert: hi[31m there" + std::string(255 - 12, 'x'));
    }
}

TEST_F(NetSessionEvents, ARefusedJoinClosesTheJoinersSession) {
  // Set before Bert joins, because the answer to his join event decides whether he gets in.
  host.window.answer = [](const CSessionEvent&) -> intptr_t { return 0; };
  Node bert("Bert");
  ASSERT_TRUE(Join(bert));
  ASSERT_TRUE(PumpNodes({&host, &bert}, [&] { return bert.window.Count(WSKNETMSG_JOINREFUSED) == 1; }));
  EXPECT_FALSE(bert.session.IsJoined());
  EXPECT_FALSE(bert.session.Link()->IsOpen());
  EXPECT_EQ(bert.session.HostIndex(), 0);
  // Index 2 may take further pumps to come free after Bert has seen the refusal, so this is waited
  // for.
  ASSERT_TRUE(PumpNodes({&host}, [&] { return host.session.Link()->GetPlayerName(2) == nullptr; }))
      << "the refused player holds no place";
}

TEST_F(NetSessionEvents, KickAndTheHostsGoingEndTheJoinersSession) {
  Node bert("Bert"), carl("Carl");
  ASSERT_TRUE(Join(bert));
  ASSERT_TRUE(Join(carl));
  ASSERT_TRUE(PumpNodes({&host, &bert, &carl}, [&] { return bert.session.IsJoined() && carl.session.IsJoined(); }));
  ASSERT_TRUE(host.session.KickPlayer(2));
  // One departure gives three different events: lost for the player kicked, left for the host and
  // other-left for the remaining client.
  ASSERT_TRUE(PumpNodes({&host, &bert, &carl}, [&] {
    return bert.window.Count(kNetEventLost) == 1 && host.window.Count(kNetEventLeft) == 1 &&
           carl.window.Count(kNetEventOtherLeft) == 1;
  }));
  EXPECT_FALSE(bert.session.IsJoined());
  EXPECT_TRUE(carl.session.IsJoined()) << "another player's going does not end it";
  // The host leaves its session and joins another as a client.
  Node other("Eve");
  ASSERT_TRUE(other.session.CreateSession("Isles", "Eve", 4, 0, 0, ""));
  EXPECT_TRUE(host.session.LeaveSession());
  EXPECT_FALSE(host.session.IsHost());
  ASSERT_TRUE(PumpNodes({&carl}, [&] { return carl.window.Count(kNetEventLost) == 1; }));
  // The roles are now reversed: the former host is the joiner, so its hook has to serve the new
  // host.
  host.session.Link()->SetIdleHook([&] { other.session.Poll(); });
  ASSERT_TRUE(host.session.JoinAddress("127.0.0.1", other.session.Link()->GamePort()));
  ASSERT_TRUE(PumpNodes({&host, &other}, [&] { return host.session.IsJoined(); }));
  EXPECT_FALSE(host.session.IsHost());
  // A host queues orders for a coming frame, so a count above zero here would mean the session
  // still acts as one.
  host.session.SendOrder(PackOrder(OrderArgs{.type = 3, .obj1 = 5}));
  EXPECT_EQ(host.session.PendingOrders(), 0u) << "a client's order goes to its host";
}

}  // namespace
