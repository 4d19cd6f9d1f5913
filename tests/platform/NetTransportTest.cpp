/*
 * Runs real transports against each other over loopback sockets, all on one thread. The fixture
 * hosts a session, further transports join it, and PumpUntil polls them while their events pile up
 * in Peer objects that the tests then count. As nothing runs in the background, a blocking call
 * such as a join or a search must be handed a callback that polls the host. Raw connections stand
 * in where a test has to send bytes that a transport would not. The frame reader is tested alone,
 * without sockets.
 */
#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/net/FrameReader.h"
#include "platform/net/Socket.h"
#include "tests/platform/NetPump.h"

namespace {

using namespace nettest;
using platform::net::Endpoint;
using platform::net::JoinRefusal;
using platform::net::TransportOptions;

// Port 0 names no fixed discovery port, so a searching transport has to be given the host's own
// DiscoveryPort() to find it.
TransportOptions Options(uint16_t discoveryPort = 0) {
  TransportOptions o;
  o.app = TestApp();
  o.discoveryAddress = "127.0.0.1";
  o.discoveryPort = discoveryPort;
  return o;
}

Endpoint At(const Transport& host) { return Endpoint{"127.0.0.1", host.GamePort()}; }

// Peer keeps a bare pointer to its transport, so hostLink is declared first and outlives host.
// Anna, the hosting player, takes index 1 of the four places.
struct NetTransport : ::testing::Test {
  Transport hostLink{Options()};
  Peer host{&hostLink, {}};
  void SetUp() override { ASSERT_TRUE(hostLink.Host("Game|Anna|1|4|3|0|0|", "Anna", 4)) << hostLink.LastError(); }
  // Joins while the host keeps being polled.
  bool Join(Transport& t, const std::string& name) {
    // Join blocks this thread until the host answers, and the host answers only when polled.
    // Without the callback the join would run into its 5000 ms limit.
    return t.Join(At(hostLink), name, 5000, [&] { hostLink.Poll(&host.events); });
  }
};

TEST_F(NetTransport, DiscoveredJoinedWithEqualIndexesAndRelayed) {
  Transport finder(Options(hostLink.DiscoveryPort()));
  auto found = finder.FindSessions(300, [&] { hostLink.Poll(&host.events); });
  ASSERT_EQ(found.size(), 1u) << finder.LastError();
  EXPECT_EQ(found[0].name, "Game|Anna|1|4|3|0|0|");
  EXPECT_TRUE(found[0].joinable);
  EXPECT_EQ(found[0].host.port, hostLink.GamePort());

  Transport aLink(Options()), bLink(Options());
  Peer a{&aLink, {}}, b{&bLink, {}};
  ASSERT_TRUE(Join(aLink, "Bert")) << aLink.LastError();
  ASSERT_TRUE(Join(bLink, "Carl")) << bLink.LastError();
  EXPECT_EQ(hostLink.LocalIndex(), 1);
  EXPECT_EQ(aLink.LocalIndex(), 2);
  EXPECT_EQ(bLink.LocalIndex(), 3);
  // Bert joined before Carl, so Carl reaches Bert's list only through a later event. Comparing the
  // three lists without this wait could find one with two names.
  ASSERT_TRUE(PumpUntil({&host, &a, &b}, [&] { return Count(a, TransportEventCode::PlayerCreated, 3) == 1; }));
  const std::map<int, std::string> all{{1, "Anna"}, {2, "Bert"}, {3, "Carl"}};
  EXPECT_EQ(hostLink.Players(), all);
  EXPECT_EQ(aLink.Players(), all);
  EXPECT_EQ(bLink.Players(), all);
  // Two and not three, because the host gets no creation event for its own player.
  EXPECT_EQ(Count(host, TransportEventCode::PlayerCreated), 2);

  // To all, to the host alone, from the host to one joiner: in order, named by sender.
  const std::string hi = "hi", one = "one", two = "two";
  ASSERT_TRUE(aLink.Send(-1, reinterpret_cast<const uint8_t*>(hi.data()), hi.size()));
  ASSERT_TRUE(bLink.Send(1, reinterpret_cast<const uint8_t*>(one.data()), one.size()));
  ASSERT_TRUE(hostLink.Send(3, reinterpret_cast<const uint8_t*>(two.data()), two.size()));
  // The host gets "hi" and "one", Carl gets "hi" and "two", which makes two data events each.
  ASSERT_TRUE(PumpUntil({&host, &a, &b}, [&] {
    return Count(host, TransportEventCode::Data) == 2 && Count(b, TransportEventCode::Data) == 2;
  }));
  // The condition never holds, so this polls for the full 50 ms. It gives a message sent back to
  // Bert by mistake the time to arrive before the zero count below is checked.
  PumpUntil(
      {&host, &a, &b}, [] { return false; }, 50);
  EXPECT_EQ(Count(a, TransportEventCode::Data), 0);
  std::vector<std::pair<int, std::string>> atHost, atB;
  for (auto& e : host.events)
    if (e.code == TransportEventCode::Data) atHost.emplace_back(e.player, Text(e));
  for (auto& e : b.events)
    if (e.code == TransportEventCode::Data) atB.emplace_back(e.player, Text(e));
  EXPECT_EQ(atHost, (std::vector<std::pair<int, std::string>>{{2, "hi"}, {3, "one"}}));
  // Order holds per sender; across senders it is the host's.
  std::sort(atB.begin(), atB.end());
  EXPECT_EQ(atB, (std::vector<std::pair<int, std::string>>{{1, "two"}, {2, "hi"}}));
  EXPECT_FALSE(aLink.Send(2, reinterpret_cast<const uint8_t*>(hi.data()), hi.size())) << "not to itself";
  EXPECT_FALSE(aLink.Send(9, reinterpret_cast<const uint8_t*>(hi.data()), hi.size())) << "not to a stranger";
}

TEST_F(NetTransport, LeaveAndKickFreeTheIndexForTheNextJoiner) {
  Transport aLink(Options()), bLink(Options()), cLink(Options());
  Peer a{&aLink, {}}, b{&bLink, {}}, c{&cLink, {}};
  ASSERT_TRUE(Join(aLink, "Bert"));
  ASSERT_TRUE(Join(bLink, "Carl"));
  aLink.Close(100);
  ASSERT_TRUE(PumpUntil({&host, &b}, [&] { return Count(b, TransportEventCode::PlayerRemoved, 2) == 1; }));
  EXPECT_EQ(Count(host, TransportEventCode::PlayerRemoved, 2), 1);
  EXPECT_FALSE(hostLink.Players().count(2));
  // Indexes 1 and 3 are still taken here, so Dora has to fill the gap at 2 instead of getting 4.
  ASSERT_TRUE(Join(cLink, "Dora"));
  EXPECT_EQ(cLink.LocalIndex(), 2) << "the lowest free index";

  ASSERT_TRUE(hostLink.Kick(3));
  // One kick shows up in two forms: the kicked player sees its own removal, while the host and the
  // remaining joiner see index 3 go. All three must have arrived before the states below are
  // compared.
  ASSERT_TRUE(PumpUntil({&host, &b, &c}, [&] {
    return Count(b, TransportEventCode::LocalPlayerRemoved) == 1 &&
           Count(c, TransportEventCode::PlayerRemoved, 3) == 1 &&
           Count(host, TransportEventCode::PlayerRemoved, 3) == 1;
  }));
  EXPECT_FALSE(bLink.IsOpen());
  // Being kicked is reported differently from losing the host, and a client must not get both.
  EXPECT_EQ(Count(b, TransportEventCode::SessionLost), 0);
  EXPECT_EQ(cLink.Players(), (std::map<int, std::string>{{1, "Anna"}, {2, "Dora"}}));
}

TEST_F(NetTransport, ClosingTheHostLosesTheSessionOfEveryJoiner) {
  Transport aLink(Options());
  Peer a{&aLink, {}};
  ASSERT_TRUE(Join(aLink, "Bert"));
  hostLink.Close();
  // Only the joiner is polled from here on, so Close has to make the loss visible without further
  // work by the host.
  ASSERT_TRUE(PumpUntil({&a}, [&] { return Count(a, TransportEventCode::SessionLost) == 1; }));
  EXPECT_FALSE(aLink.IsOpen());
}

TEST_F(NetTransport, JoinsAreRefusedWithTheirReason) {
  Transport aLink(Options());
  ASSERT_TRUE(Join(aLink, "Bert"));
  struct Case {
    const char* what;
    uint8_t app;
    uint32_t version;
    std::function<void()> before;
    JoinRefusal refusal;
  };
  // The order of the cases matters. The third closes the session and the fourth opens it again,
  // which Finn needs to come back and fill it. Application 7 with version 1 is what the host
  // accepts, so the last two cases can fail only for the state of the session.
  const Case cases[] = {
      {"another application", 8, 1, [] {}, JoinRefusal::WrongApplication},
      {"another version", 7, 2, [] {}, JoinRefusal::WrongVersion},
      {"after the start", 7, 1, [&] { hostLink.SetJoinable(false); }, JoinRefusal::Closed},
      {"when full", 7, 1, [&] { hostLink.SetJoinable(true); }, JoinRefusal::Full},
  };
  // Anna, Bert, Eve and Finn fill all four places.
  Transport fillers[2] = {Transport(Options()), Transport(Options())};
  ASSERT_TRUE(Join(fillers[0], "Eve"));
  ASSERT_TRUE(Join(fillers[1], "Finn"));
  for (const Case& c : cases) {
    c.before();
    // The other refusals are tested with a place free, so that a full session cannot be the
    // reason. Finn leaves in the first round, and the wait ends once three players remain. In the
    // next two rounds the count is already three and the wait returns at once.
    if (c.refusal != JoinRefusal::Full) {
      fillers[1].Close();
      PumpUntil({&host}, [&] { return hostLink.Players().size() == 3; });
    } else {
      ASSERT_TRUE(Join(fillers[1], "Finn"));
    }
    TransportOptions o = Options();
    o.app = TestApp(c.app);
    o.version = c.version;
    Transport late(o);
    EXPECT_FALSE(Join(late, "Gus")) << c.what;
    EXPECT_EQ(late.LastRefusal(), c.refusal) << c.what << ": " << late.LastError();
    EXPECT_FALSE(late.IsOpen()) << c.what;
  }
  // A closed session still answers a search, marked not joinable.
  hostLink.SetJoinable(false);
  Transport finder(Options(hostLink.DiscoveryPort()));
  auto found = finder.FindSessions(200, [&] { hostLink.Poll(&host.events); });
  ASSERT_EQ(found.size(), 1u);
  EXPECT_FALSE(found[0].joinable);
  // Another application's search finds nothing.
  TransportOptions other = Options(hostLink.DiscoveryPort());
  other.app = TestApp(9);
  Transport stranger(other);
  EXPECT_TRUE(stranger.FindSessions(100, [&] { hostLink.Poll(&host.events); }).empty());
}

// A raw connection to the host, to say what no honest transport says.
struct RawPeer {
  platform::net::Socket socket;
  explicit RawPeer(const Transport& host) {
    std::string error;
    socket = platform::net::ConnectTcp(At(host), 2000, &error);
    EXPECT_TRUE(socket.Valid()) << error;
  }
  // Sends the bytes as they are, without a length in front, so a test can forge the length itself.
  // One call must take them all, since there is no loop for the rest.
  void Say(const std::vector<uint8_t>& bytes) {
    size_t written = 0;
    ASSERT_EQ(platform::net::SendSome(socket, bytes.data(), bytes.size(), &written), platform::net::IoResult::Done);
    ASSERT_EQ(written, bytes.size());
  }
  // Puts the proper length in front of the body, for the frames the host should be able to cut
  // correctly.
  void SayFrame(const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out;
    platform::net::AppendFrame(out, body.data(), body.size());
    Say(out);
  }
  // True once the host has closed the connection (what it sent before is skipped).
  bool Closed() {
    uint8_t buffer[4096];
    size_t got = 0;
    auto r = platform::net::IoResult::Done;
    // Any result other than Done ends the loop, and only Closed counts as true. PumpUntil calls
    // this again after each poll of the host, so a connection that is still open just means
    // another round.
    while ((r = platform::net::ReceiveSome(socket, buffer, sizeof buffer, &got)) == platform::net::IoResult::Done) {
    }
    return r == platform::net::IoResult::Closed;
  }
};

// Uses the application and version the host accepts, so this greeting makes the connection a
// player.
std::vector<uint8_t> GoodHello(const char* name) {
  return platform::net::EncodeHello(platform::net::HelloFrame{TestApp(), 1, name});
}

TEST_F(NetTransport, OversizeAndGarbageFramesDropTheConnection) {
  struct Case {
    const char* what;
    bool greet;  // a good greeting first, so the host reports the player's removal
    std::vector<uint8_t> bytes;
    const char* logged;
  };
  // The first four bytes are the body length, lowest byte first: 5, 0, 0, 0 announces the five
  // letters of "hello", and 0x01, 0x00, 0x01, 0x00 announces 65537. Bad lengths must fail before a
  // body is looked at, while the other cases have a correct length and fail on their content.
  const Case cases[] = {
      {"oversize length", false, {0x01, 0x00, 0x01, 0x00, 1}, "out of range"},
      {"empty frame", true, {0, 0, 0, 0}, "out of range"},
      {"garbage before the greeting", false, {5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o'}, "no valid greeting"},
      {"unknown kind", true, {1, 0, 0, 0, 99}, "unexpected frame"},
      {"a greeting twice", true, {}, "unexpected frame"},
      {"data with unknown flags", true, {4, 0, 0, 0, 6, 0xFF, 0x80, 1}, "unexpected frame"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // The host lives through all cases, so events of an earlier one would spoil the counts. With
    // one PlayerCreated left over, the wait for exactly one would never succeed.
    host.events.clear();
    RawPeer raw(hostLink);
    if (c.greet) {
      raw.SayFrame(GoodHello("Mallory"));
      ASSERT_TRUE(PumpUntil({&host}, [&] { return Count(host, TransportEventCode::PlayerCreated) == 1; })) << c.what;
    }
    // An empty list marks the repeated greeting, which is built by the encoder and not spelled out
    // in the table.
    if (c.bytes.empty())
      raw.SayFrame(GoodHello("Mallory"));
    else
      raw.Say(c.bytes);
    EXPECT_TRUE(PumpUntil({&host}, [&] { return raw.Closed(); })) << c.what;
    // A connection dropped before its greeting never became a player, so there is no removal to
    // report.
    EXPECT_EQ(Count(host, TransportEventCode::PlayerRemoved), c.greet ? 1 : 0) << c.what;
    EXPECT_TRUE(log.Has(c.logged)) << c.what;
    EXPECT_EQ(hostLink.Players().size(), 1u) << c.what;
  }
}

TEST_F(NetTransport, SilentPeersAreDroppedAfterTenSeconds) {
  // Idle time is measured on this clock, while PumpUntil keeps its limits on the real one. The
  // test can thus pass ten seconds in about one, and its waits still end.
  platform::ManualClock clock(1000);
  platform::InstallClock(&clock);
  Transport aLink(Options());
  Peer a{&aLink, {}};
  ASSERT_TRUE(Join(aLink, "Bert"));
  // This peer greets and then says nothing more, and it never answers the host. It gets index 3,
  // after Bert's 2.
  RawPeer raw(hostLink);
  raw.SayFrame(GoodHello("Quiet"));
  ASSERT_TRUE(PumpUntil({&host, &a}, [&] { return Count(host, TransportEventCode::PlayerCreated) == 2; }));
  // Time moves in steps; the honest joiner and the host keep each other alive.
  // Small steps leave a keepalive many polls to arrive, even on a loaded machine.
  for (int step = 0; step < 22; step++) {
    clock.Advance(500);
    PumpUntil(
        {&host, &a}, [] { return false; }, 40);
  }
  // The installed pointer refers to a local object, so it is taken back before that object goes
  // out of scope.
  platform::InstallClock(nullptr);
  EXPECT_EQ(Count(host, TransportEventCode::PlayerRemoved, 3), 1);
  EXPECT_EQ(Count(host, TransportEventCode::PlayerRemoved, 2), 0);
  EXPECT_TRUE(aLink.IsOpen());
  EXPECT_EQ(Count(a, TransportEventCode::PlayerRemoved, 3), 1);
}

TEST_F(NetTransport, TheLossOptionTouchesOnlyMessagesMarkedMayBeLost) {
  // The options belong to the receiving joiner, and the host sends without loss. Whatever goes
  // missing or changes place does so on the joiner's side.
  TransportOptions lossy = Options();
  lossy.dropPercent = 20;
  lossy.reorderPercent = 20;
  lossy.lossSeed = 5;
  Transport aLink(lossy);
  Peer a{&aLink, {}};
  ASSERT_TRUE(Join(aLink, "Bert"));
  // The first payload byte tells the kind, 0 for sure and 1 for loose, and the second is the
  // running number. 200 messages of each kind keep that number within one byte.
  for (uint8_t i = 0; i < 200; i++) {
    const uint8_t sure[2] = {0, i}, loose[2] = {1, i};
    ASSERT_TRUE(hostLink.Send(2, sure, 2));
    ASSERT_TRUE(hostLink.Send(2, loose, 2, true));
  }
  // All 400 arrive only if nothing is dropped, so this normally runs for its whole 500 ms. The
  // return value is left unused for that reason.
  PumpUntil(
      {&host, &a}, [&] { return Count(a, TransportEventCode::Data) >= 400; }, 500);
  std::vector<int> sure, loose;
  int overtaken = 0;  // a loose message that arrived after the sure one sent after it
  for (auto& e : a.events) {
    if (e.code != TransportEventCode::Data) continue;
    // Sure message i is sent just before loose message i. If loose 5 arrives when sure 6 is
    // already the last one seen, 6 > 5 counts it as overtaken; arriving right after sure 5 is the
    // normal order and does not count.
    if (e.payload[0]) overtaken += !sure.empty() && sure.back() > e.payload[1];
    (e.payload[0] ? loose : sure).push_back(e.payload[1]);
  }
  ASSERT_EQ(sure.size(), 200u);
  // Sure messages must be complete and in their sending order, although loose ones around them are
  // dropped or moved.
  for (int i = 0; i < 200; i++) EXPECT_EQ(sure[i], i);
  // Dropping 20 percent of 200 leaves about 160, and the bounds leave room on both sides of that.
  EXPECT_GT(loose.size(), 120u);
  EXPECT_LT(loose.size(), 190u);
  EXPECT_GT(overtaken, 10);
}

TEST(NetFrameReader, CutsFramesFromAnyPiecesAndRefusesBadLengths) {
  std::vector<uint8_t> stream;
  const std::vector<uint8_t> a{1, 2, 3}, b(platform::net::kMaxFrameBody, 9);
  ASSERT_TRUE(platform::net::AppendFrame(stream, a.data(), a.size()));
  ASSERT_TRUE(platform::net::AppendFrame(stream, b.data(), b.size()));
  // One byte over the limit is refused, and the stream must stay as it was, for the rounds below
  // expect exactly two frames in it.
  EXPECT_FALSE(platform::net::AppendFrame(stream, b.data(), b.size() + 1));
  // Pieces of 1 and 3 bytes split even the four length bytes. 7 is exactly the first frame, four
  // length bytes and three of body, and 70000 holds the whole stream in one piece.
  for (size_t piece : {1u, 3u, 7u, 70000u}) {
    platform::net::FrameReader reader;
    std::vector<std::vector<uint8_t>> got;
    std::vector<uint8_t> body;
    for (size_t at = 0; at < stream.size(); at += piece) {
      // One piece can complete more than one frame, so the reader is emptied after each feed.
      reader.Feed(stream.data() + at, std::min(piece, stream.size() - at));
      while (reader.Next(&body)) got.push_back(body);
    }
    EXPECT_EQ(got, (std::vector<std::vector<uint8_t>>{a, b})) << piece;
    EXPECT_FALSE(reader.Failed());
  }
  platform::net::FrameReader bad;
  // The length alone, 65537, is enough for the refusal, with no body byte sent. Failed() is what
  // tells this apart from a frame that is merely incomplete, since Next returns false for both.
  const uint8_t oversize[4] = {0x01, 0x00, 0x01, 0x00};
  bad.Feed(oversize, 4);
  std::vector<uint8_t> body;
  EXPECT_FALSE(bad.Next(&body));
  EXPECT_TRUE(bad.Failed());
}

}  // namespace
