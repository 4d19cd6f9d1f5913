/*
 * Checks that sessions survive peers that do not follow the protocol. The first test starts a real
 * three-player game and sends forged messages straight through one client's link, past its
 * session, then runs on to see that all machines still agree. The second replaces the host with a
 * bare link driven by hand, so the test decides which parts of a frame the client receives. Socket
 * waits there use real time, while retry timing uses a manual clock.
 */
#include <gtest/gtest.h>

#include "net/NetEnvelope.h"
#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "tests/net/SessionFixture.h"
#include "tests/platform/NetPump.h"

namespace {

using namespace nettest;

// Row r plays the objects whose id ends in r.
struct ClanByLastDigit : INetOrderCheck {
  // The row is not the player index: player 3 sits in row 2 and so plays object 32 but not 21.
  bool SenderPlays(int row, const COrderPacket& o) override { return o.Obj1() % 10 == row; }
  bool SenderPlaysPath(int row, const PathBlock& p) override { return static_cast<int>(p.object % 10) == row; }
};

// Wraps the payload in a valid envelope, so only the receiver's rules on type, size and sender can
// reject it. A target of -1 sends to all. kLinkOk says only that the link took the message, and
// the assertion ends this helper, not the calling test.
void Forge(Node& from, int to, int type, std::vector<uint8_t> payload) {
  const std::vector<uint8_t> m = BuildEnvelope(type, payload.data(), payload.size());
  ASSERT_EQ(from.session.Link()->SendData(m.data(), m.size(), to), kLinkOk);
}

// Sends the bytes as they are, for envelopes that were damaged after they were built.
void ForgeRaw(Node& from, int to, std::vector<uint8_t> bytes) {
  ASSERT_EQ(from.session.Link()->SendData(bytes.data(), bytes.size(), to), kLinkOk);
}

std::vector<uint8_t> OrderBytes(int obj) {
  std::vector<uint8_t> b(16);
  PackOrder(OrderArgs{.type = 10, .obj1 = obj}).Write(b.data());
  return b;
}

// Each forgery breaks one rule, and a single good order is sent last to show that the sender
// itself is not shut out.
TEST(NetSessionGuard, AHostilePeersForgeriesAreDroppedAndLogged) {
  Game g;
  ASSERT_TRUE(g.Start(2));
  ClanByLastDigit check;
  g.Host().session.SetOrderCheck(&check);
  Node& mallory = *g.nodes[2];  // index 3, row 2
  // Every node stops with frame 2 as its next one, which the forged frame head below depends on.
  ASSERT_TRUE(g.Run(2));
  LogCapture log;
  std::vector<uint8_t> badCheck = BuildEnvelope(WSKNETMSG_SRVORDER, OrderBytes(32).data(), 16);
  // Flips one bit of the envelope and leaves the payload valid, so the check byte is the only
  // reason to drop it.
  badCheck[1] ^= 0x10;
  std::vector<uint8_t> badLength = BuildEnvelope(WSKNETMSG_SRVORDER, OrderBytes(32).data(), 16);
  // The envelope now claims 12 bytes while 16 follow. The log expected for it names the payload
  // size, not the check byte.
  badLength[2] = 12;
  Forge(mallory, -1, WSKNETMSG_START, {1, 2, 3, 4});                            // host-only, to all
  // Claims frame 2 has one part with one order and seed 5. If Bert took it, his next frame would
  // differ from the host's and the hashes would part.
  Forge(mallory, -1, WSKNETMSG_FRAMEORDERS, WriteFrameHead({2, 1, 1, 5}));      // host-only frame data
  Forge(mallory, 2, WSKNETMSG_LOBBYROW, WriteLobbyRow({0, 0x200, "Mallory"}));  // host-only, to Bert
  Forge(mallory, 1, WSKNETMSG_SRVORDER, std::vector<uint8_t>(15, 0));           // a short order
  Forge(mallory, 1, WSKNETMSG_SRVORDER, OrderBytes(21));                        // another clan's object
  Forge(mallory, 1, WSKNETMSG_SRVPATH, WritePathBlock({41, 1, 1, 1, 1, {1}}));  // another clan's path
  Forge(mallory, 1, WSKNETMSG_ASKBEGIN, {0, 0, 0, 0});                          // to the host, a host's type
  Forge(mallory, 1, 2, {});                                                     // a type nobody defined
  ForgeRaw(mallory, 1, badCheck);
  ForgeRaw(mallory, 1, badLength);
  Forge(mallory, 1, WSKNETMSG_SRVORDER, OrderBytes(32));  // its own clan's: taken
  // Only pumping happens here and no frame is stepped, so the accepted order stays pending and can
  // be counted.
  ASSERT_TRUE(g.PumpUntil([&] { return g.Host().session.PendingOrders() == 1; }));
  // The two messages sent to all are dropped by both the host and Bert, which gives four lines.
  // The other eight bad messages reach one receiver each, which makes twelve. The good order adds
  // none.
  ASSERT_TRUE(g.PumpUntil([&] {
    int drops = 0;
    for (const std::string& l : log.lines) drops += l.find("from player 3") != std::string::npos;
    return drops == 12;  // START and frame data dropped by the host and by Bert
  })) <<
      [&] {
        std::string all;
        for (const std::string& l : log.lines) all += l + "\n";
        return all;
      }();
  EXPECT_TRUE(log.Has("dropped START from player 3: not a type this sender may send here"));
  EXPECT_TRUE(log.Has("dropped SRVORDER from player 3: the sender does not play the order's clan"));
  EXPECT_TRUE(log.Has("dropped SRVORDER from player 3: check byte does not match"));
  EXPECT_TRUE(log.Has("dropped SRVORDER from player 3: payload size is not the type's"));
  EXPECT_TRUE(log.Has("dropped type 2 from player 3: unknown type"));
  // Steps the game again so the pending order is put into a frame. Nodes stop at the same frame
  // number, which makes their hashes comparable.
  ASSERT_TRUE(g.Run(3));
  // The honest peers stayed equal; the one good order ran everywhere.
  int ran = 0;
  for (auto& n : g.nodes) {
    EXPECT_EQ(n->hash, g.Host().hash) << n->name;
    EXPECT_FALSE(n->window.Count(WSKNETMSG_LOBBYROW)) << n->name;
  }
  // The good order counts 1 and any other 100, so a total of 1 proves that it ran exactly once and
  // alone. A stray order beside it would give 101.
  for (const FrameBatch& b : g.nodes[1]->ran)
    for (const COrderPacket& o : b.orders) ran += o.Obj1() == 32 ? 1 : 100;
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(g.nodes[1]->window.Count(kNetEventLost), 0);
}

// A host played by the test: it answers the join and sends frame data by hand.
struct ScriptedHost {
  std::vector<std::pair<int, std::vector<uint8_t>>> heard;  // type, payload
  CPlayLink link;
  // The link keeps this object's address as callback context, so the object must stay where it was
  // built.
  ScriptedHost() : link(TestApp(), &ScriptedHost::OnEvent, this, LocalSettings().link) {
    link.InitConnection(kProviderTcpIp);
    EXPECT_EQ(link.CreateSession("S", "Anna", 4, false), kLinkOk);
  }
  // Accepts every player as soon as the link reports one, and stores each data message by type.
  // The buffer is sized from GetMessageSize before the message is fetched. Other codes are
  // ignored.
  static void OnEvent(void* context, int code, int player, int) {
    auto* self = static_cast<ScriptedHost*>(context);
    if (code == kLinkPlayerCreated) self->Send(player, WSKNETMSG_JOINACCEPTED, {});
    if (code != kLinkData) return;
    std::vector<uint8_t> m(static_cast<size_t>(self->link.GetMessageSize()));
    uint8_t header[kLinkHeaderSize];
    self->link.GetMessage(m.data(), header);
    const OpenedEnvelope e = OpenEnvelope(m);
    ASSERT_EQ(e.error, nullptr);
    self->heard.emplace_back(e.type, std::vector<uint8_t>(e.payload.begin(), e.payload.end()));
  }
  void Send(int to, int type, const std::vector<uint8_t>& payload) {
    const std::vector<uint8_t> m = BuildEnvelope(type, payload.data(), payload.size());
    link.SendData(m.data(), m.size(), to);
  }
  // Returns the payloads of one type in arrival order, then forgets everything heard, other types
  // included. Each call therefore covers only what came since the last one, and a message of
  // another type that is still needed must be read first or asked for again.
  std::vector<std::vector<uint8_t>> Asks(int type) {
    std::vector<std::vector<uint8_t>> asks;
    for (auto& [t, p] : heard)
      if (t == type) asks.push_back(p);
    heard.clear();
    return asks;
  }
};

std::vector<COrderPacket> Orders(int first, int count) {
  std::vector<COrderPacket> list;
  for (int i = 0; i < count; i++) list.push_back(PackOrder(OrderArgs{.type = 10, .obj1 = first + i}));
  return list;
}

// SyncFrame returns 1 while the client waits, 2 when it has just asked again for what is missing,
// and 0 when the frame can run.
TEST(NetSessionGuard, AClientAsksForALostPartEveryRetryAndIgnoresDuplicates) {
  platform::ManualClock clock(5000);
  platform::InstallClock(&clock);
  {
    // This block destroys the client and host before the manual clock is uninstalled.
    ScriptedHost host;
    Node bert("Bert");
    bert.session.Link()->SetIdleHook([&] { host.link.ReceiveAll(); });
    ASSERT_TRUE(bert.session.JoinAddress("127.0.0.1", host.link.GamePort()));
    auto pump = [&](const std::function<bool()>& done) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      for (;;) {
        if (done()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        host.link.ReceiveAll();
        bert.Pump();
      }
    };
    ASSERT_TRUE(pump([&] { return bert.session.IsJoined(); }));
    CPlayerRow anna, own;
    // The row id is the host's index on the link, as seen from Bert.
    anna.id = 1;
    anna.name = "Anna";
    own.name = "Bert";
    bert.session.SetPlayerTable({anna, own});
    ASSERT_TRUE(bert.session.PrepareGameStart());
    bert.session.BeginGame();
    host.Send(2, WSKNETMSG_START, {7, 0, 0, 0});
    ASSERT_TRUE(pump([&] { return bert.session.IsStarted(); }));
    EXPECT_EQ(host.Asks(WSKNETMSG_READY).size(), 1u);

    // The first call for a frame also sends its begin mark, which the host hears next with frame
    // number 0.
    EXPECT_EQ(bert.session.SyncFrame(0, 0), 1);
    ASSERT_TRUE(pump([&] { return !host.heard.empty(); }));
    EXPECT_EQ(host.Asks(WSKNETMSG_FRAMEBEGIN), (std::vector<std::vector<uint8_t>>{{0, 0, 0, 0}}));
    // Asked again before anything of the frame came: the begin mark is
    // repeated; no end mark exists yet, so none is made up.
    host.Send(2, WSKNETMSG_ASKEND, {0, 0, 0, 0});
    host.Send(2, WSKNETMSG_ASKBEGIN, {0, 0, 0, 0});
    ASSERT_TRUE(pump([&] { return !host.heard.empty(); }));
    // An absent message cannot be waited for, so the test pumps for 30 ms of real time to give a
    // wrong end mark the chance to arrive.
    const auto settleAsks = std::chrono::steady_clock::now() + std::chrono::milliseconds(30);
    pump([&] { return std::chrono::steady_clock::now() > settleAsks; });
    EXPECT_TRUE(host.Asks(WSKNETMSG_FRAMEEND).empty());
    // The Asks call above also discarded the repeated begin mark, so it is requested once more to
    // be counted.
    host.Send(2, WSKNETMSG_ASKBEGIN, {0, 0, 0, 0});
    ASSERT_TRUE(pump([&] { return !host.heard.empty(); }));
    EXPECT_EQ(host.Asks(WSKNETMSG_FRAMEBEGIN).size(), 1u);
    // Five parts (70 orders); part 3 is lost on the way.
    const std::vector<COrderPacket> all = Orders(100, 70);
    // The head gives frame 0, five parts, 70 orders and seed 1234. A part holds up to 16 orders,
    // so four full parts carry 64 and the last carries 6.
    host.Send(2, WSKNETMSG_FRAMEORDERS, WriteFrameHead({0, 5, 70, 1234}));
    // Announces that the frame has no paths, so the missing order part is all the client still
    // lacks.
    host.Send(2, WSKNETMSG_FRAMEPATHS, WriteFrameHead({0, 0, 0, 1234}));
    for (uint32_t part : {0u, 1u, 2u, 4u}) {
      const size_t n = part == 4 ? 6 : 16;
      host.Send(2, WSKNETMSG_FRAMEORDERS,
                WriteOrdersPart(0, part, std::span<const COrderPacket>(all.data() + part * 16, n)));
    }
    // Let the parts arrive.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(50);
    pump([&] { return std::chrono::steady_clock::now() > settle; });
    EXPECT_EQ(bert.session.SyncFrame(0, 0), 1);
    for (int retry = 0; retry < 2; retry++) {
      // The wait must exceed 200 ms. The clock starts at 5000 and has not moved, so 5200 is too
      // early and 5201 asks. The wait then restarts from that ask: 5401 is too early and 5402 asks
      // again.
      clock.Advance(200);
      EXPECT_EQ(bert.session.SyncFrame(0, 0), 1) << "not before 200 ms";
      clock.Advance(1);
      EXPECT_EQ(bert.session.SyncFrame(0, 0), 2) << retry;
      ASSERT_TRUE(pump([&] { return !host.heard.empty(); }));
      // Exactly one request goes out per retry, for part 3 alone and not for the parts already
      // held.
      EXPECT_EQ(host.Asks(WSKNETMSG_ASKORDERS), (std::vector<std::vector<uint8_t>>{WriteAsk(0, 3)})) << retry;
    }
    // A duplicate first, then the lost part.
    host.Send(2, WSKNETMSG_FRAMEORDERS, WriteOrdersPart(0, 1, std::span<const COrderPacket>(all.data() + 16, 16)));
    host.Send(2, WSKNETMSG_FRAMEORDERS, WriteOrdersPart(0, 3, std::span<const COrderPacket>(all.data() + 48, 16)));
    // Step keeps trying until SyncFrame returns 0. Had the repeated part 1 counted as a fifth
    // part, the frame could have run with a gap; had it been appended, there would be 86 orders.
    ASSERT_TRUE(pump([&] { return bert.Step(); }));
    EXPECT_EQ(bert.ran[0].orders, all);
    EXPECT_EQ(bert.ran[0].seed, 1234u);
    ASSERT_TRUE(pump([&] { return !host.heard.empty(); }));
    // The end mark exists only after the frame has run, and it goes out once.
    const auto ends = host.Asks(WSKNETMSG_FRAMEEND);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(platform::LoadLe32(ends[0].data()), 0u);
  }
  platform::InstallClock(nullptr);
}

}  // namespace
