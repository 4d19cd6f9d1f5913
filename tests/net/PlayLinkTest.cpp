/*
 * Runs CPlayLink over real sockets on the loopback address. Stations in this process record each
 * event their link reports, and a separate peer program plays the machine that gets killed.
 * Nothing moves unless a link is polled, so the tests pump the stations until a condition holds or
 * a deadline passes. A link that blocks while searching or joining needs its idle hook to keep a
 * host in the same thread answering. Within a session the host is player 1 and joiners are
 * numbered from 2.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/NetEnvelope.h"
#include "net/PlayLink.h"
#include "platform/ChildProcess.h"
#include "tests/net/NetTestApp.h"
#include "tests/platform/NetPump.h"
#include "tests/support/Tool.h"

namespace {

// One event as the callback got it; the payload stays empty for events without data, while the
// header is always kLinkHeaderSize bytes.
struct Heard {
  int code, player;
  std::vector<uint8_t> payload;
  std::vector<uint8_t> header;
};

// A link with a recording callback.
struct Station {
  // Declared before the link, so it exists before the first callback can come and outlives the
  // link on destruction.
  std::vector<Heard> heard;
  CPlayLink link;
  // The link keeps this station's address as callback context, so a station must stay where it was
  // built.
  explicit Station(PlayLinkSettings s = Local()) : link(nettest::TestApp(), &Station::OnEvent, this, s) {
    link.InitConnection(kProviderTcpIp);
  }
  static PlayLinkSettings Local() {
    PlayLinkSettings s;
    s.discoveryAddress = "127.0.0.1";
    // Port 0 lets the system choose a free port, so parallel runs don't collide; tests ask
    // DiscoveryPort() for the real one.
    s.discoveryPort = 0;
    s.searchMs = 200;
    return s;
  }
  // The message can be fetched only here, during the callback's turn: the size is asked first so
  // the buffer fits, then GetMessage fills payload and header and must name the same player as the
  // event.
  static void OnEvent(void* context, int code, int player, int hasData) {
    auto* self = static_cast<Station*>(context);
    Heard h{code, player, {}, std::vector<uint8_t>(kLinkHeaderSize)};
    if (hasData) h.payload.resize(static_cast<size_t>(self->link.GetMessageSize()));
    EXPECT_EQ(self->link.GetMessage(h.payload.data(), h.header.data()), player);
    self->heard.push_back(std::move(h));
  }
  // A negative player counts the event for all players.
  int Count(int code, int player = -1) const {
    int n = 0;
    for (const Heard& h : heard) n += h.code == code && (player < 0 || h.player == player);
    return n;
  }
};

// Tests the condition before the deadline and before polling, so one that already holds succeeds
// at once. Only the listed stations are polled; leaving one out keeps it from handling its
// traffic.
bool PumpUntil(std::vector<Station*> stations, const std::function<bool()>& done, unsigned waitMs = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    for (Station* s : stations) s->link.ReceiveAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(NetPlayLink, FindsJoinsAndCarriesDataAndText) {
  Station host, joiner;
  // The list of providers has one entry, then 0 as its end, and the next call starts over.
  EXPECT_EQ(host.link.NextServiceProvider(), kProviderTcpIp);
  EXPECT_EQ(host.link.NextServiceProvider(), 0);
  EXPECT_EQ(host.link.NextServiceProvider(), kProviderTcpIp);
  // Asking for an unsupported provider fails but leaves the link usable, as the session created
  // next shows.
  EXPECT_EQ(host.link.InitConnection(kProviderModem), kLinkFailed);
  ASSERT_EQ(host.link.CreateSession("Coast|Anna|1|4|3|0|0|", "Anna", 4, true), kLinkOk);

  // Host and joiner share one thread: without this hook nobody would answer while the joiner waits
  // inside its search and its join.
  joiner.link.SetIdleHook([&] { host.link.ReceiveAll(); });
  joiner.link.SetTcpAddress("127.0.0.1", host.link.DiscoveryPort());
  ASSERT_EQ(joiner.link.EnumSessions(kProviderTcpIp), kLinkOk);
  const uint8_t* handle = joiner.link.NextSession();
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(joiner.link.NextSession(), nullptr);
  EXPECT_STREQ(joiner.link.GetSessionName(handle), "Coast|Anna|1|4|3|0|0|");
  ASSERT_EQ(joiner.link.JoinSession(handle, "Bert"), kLinkOk) << joiner.link.LastError();
  EXPECT_EQ(joiner.link.OwnIndex(), 2);
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.Count(kLinkPlayerCreated, 2) == 1; }));
  EXPECT_STREQ(host.link.GetPlayerName(2), "Bert");
  EXPECT_STREQ(joiner.link.GetPlayerName(1), "Anna");
  EXPECT_EQ(host.link.GetPlayerName(5), nullptr);

  const std::vector<uint8_t> message = BuildEnvelope(13, nullptr, 0);
  // The target -1 names no single player; the host is the only other one and hears it.
  ASSERT_EQ(joiner.link.SendData(message.data(), message.size(), -1), kLinkOk);
  ASSERT_EQ(host.link.SendText("hello", 2), kLinkOk);
  ASSERT_TRUE(PumpUntil({&host, &joiner}, [&] { return host.Count(kLinkData) == 1 && joiner.Count(kLinkText) == 1; }));
  const Heard& data = host.heard.back();
  EXPECT_EQ(data.player, 2);
  EXPECT_EQ(data.payload, message);
  // The header is five little-endian words: kind (0 data, 1 text), receiving player, two zero
  // words, and payload length. Here player 1 receives the 4 bytes of an empty envelope.
  EXPECT_EQ(data.header, (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}));
  const Heard& text = joiner.heard.back();
  EXPECT_EQ(text.player, 1);
  EXPECT_EQ(text.payload, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o', 0}));
  EXPECT_EQ(text.header[0], 1);
  EXPECT_EQ(text.header[4], 2);
  EXPECT_EQ(text.header[16], 6) << "a text counts its closing zero";

  // The pump polls the published link only.
  NetPlay_Publish(&host.link);
  ASSERT_EQ(joiner.link.SendData(message.data(), message.size(), 1), kLinkOk);
  // Uses NetPlay_Poll alone, not PumpUntil, so the second message can arrive only through the
  // published link.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (host.Count(kLinkData) < 2 && std::chrono::steady_clock::now() < until) NetPlay_Poll();
  EXPECT_EQ(host.Count(kLinkData), 2);
  // Closing also withdraws the published link, so the poll after it has nothing to touch and must
  // simply return.
  host.link.Close();
  EXPECT_EQ(NetPlay_Published(), nullptr);
  NetPlay_Poll();
  ASSERT_TRUE(PumpUntil({&joiner}, [&] { return joiner.Count(kLinkSessionLost) == 1; }));
}

TEST(NetPlayLink, MessagesWithoutAGoodHeaderAreDroppedAndLogged) {
  Station host;
  ASSERT_EQ(host.link.CreateSession("S", "Anna", 4, false), kLinkOk);
  platform::net::TransportOptions o;
  o.app = nettest::TestApp();
  o.version = kProtocolVersion;
  // A bare transport with the same application identifier and version can join the host, yet sends
  // bytes without the header that CPlayLink would add.
  platform::net::Transport raw(o);
  ASSERT_TRUE(raw.Join({"127.0.0.1", host.link.GamePort()}, "Mallory", 5000, [&] { host.link.ReceiveAll(); }));
  // A 20-byte header and 4 payload bytes: receiver 1 at byte 4, length 4 at byte 16, and kind 0
  // for data.
  std::vector<uint8_t> good(kLinkHeaderSize + 4, 0);
  good[4] = 1;
  good[16] = 4;
  std::vector<std::vector<uint8_t>> bad = {{1, 2, 3}, good, good, good, good};
  bad[1][16] = 5;  // length
  bad[2][0] = 2;   // kind
  bad[3][8] = 1;   // a reserved word
  bad[4][0] = 1;   // a text without its closing zero
  bad[4][4] = 2;
  bad[4].back() = 'x';
  nettest::LogCapture log;
  for (const auto& b : bad) ASSERT_TRUE(raw.Send(1, b.data(), b.size()));
  // The good message goes last and the wait is for it, so the counts below rely on the five bad
  // ones having been handled by then.
  ASSERT_TRUE(raw.Send(1, good.data(), good.size()));
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.Count(kLinkData) == 1; }));
  EXPECT_EQ(host.heard.size(), 2u) << "the join and the one good message";
  int drops = 0;
  for (const std::string& l : log.lines) drops += l.find("dropped a message of player 2") != std::string::npos;
  EXPECT_EQ(drops, 5);
}

// The other machine, in its own process, so it can be killed.
struct PeerProcess {
  platform::ChildProcess child;
  bool Start(const std::vector<std::string>& args) {
    return child.Start(testsupport::ToolPath("orlo-net-peer").string(), args);
  }
  // Waits for a line starting with `prefix` while the stations keep polling.
  std::string Await(const std::string& prefix, std::vector<Station*> stations = {}) {
    // Lines that don't match are used up, so events must be awaited in the order the peer prints
    // them. They are kept only for the failure text. On timeout the test is marked failed and an
    // empty string returned, so the caller goes on.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string skipped;
    while (std::chrono::steady_clock::now() < until) {
      for (Station* s : stations) s->link.ReceiveAll();
      if (auto line = child.ReadLine(5)) {
        if (line->rfind(prefix, 0) == 0) return *line;
        skipped += *line + "\n";
      }
    }
    ADD_FAILURE() << "no line " << prefix << "; skipped:\n" << skipped;
    return {};
  }
};

TEST(NetPlayLink, AKilledJoinerIsDestroyedEverywhere) {
  Station host, other;
  ASSERT_EQ(host.link.CreateSession("S", "Anna", 4, false), kLinkOk);
  PeerProcess peer;
  ASSERT_TRUE(peer.Start({"join", "127.0.0.1", std::to_string(host.link.GamePort()), "Carl"})) << peer.child.Error();
  EXPECT_EQ(peer.Await("joined", {&host}), "joined 2");
  other.link.SetIdleHook([&] { host.link.ReceiveAll(); });
  ASSERT_EQ(other.link.JoinAddress("127.0.0.1", host.link.GamePort(), "Dora"), kLinkOk);
  EXPECT_EQ(other.link.OwnIndex(), 3);
  // The peer must have heard of player 3 before it is killed; both stations are polled meanwhile
  // so the news can reach it.
  EXPECT_EQ(peer.Await("event 6 3", {&host, &other}), "event 6 3");
  peer.child.Kill();
  // Both the host and the remaining joiner must report the loss of player 2, and just once each.
  ASSERT_TRUE(PumpUntil({&host, &other}, [&] {
    return host.Count(kLinkPlayerDestroyed, 2) == 1 && other.Count(kLinkPlayerDestroyed, 2) == 1;
  }));
  EXPECT_EQ(peer.child.Wait(), -1);
  // Losing a joiner, unlike losing the host, leaves the session open for the others.
  EXPECT_TRUE(other.link.IsOpen());
  EXPECT_EQ(host.link.GetPlayerName(2), nullptr);
}

TEST(NetPlayLink, AKilledHostLosesTheSession) {
  PeerProcess peer;
  ASSERT_TRUE(peer.Start({"host", "Anna"})) << peer.child.Error();
  // The peer picks its own ports and prints them, game port first, so the joiner can search at the
  // right one.
  const std::string ports = peer.Await("ports");
  unsigned game = 0, discovery = 0;
  ASSERT_EQ(std::sscanf(ports.c_str(), "ports %u %u", &game, &discovery), 2) << ports;
  Station joiner;
  joiner.link.SetTcpAddress("127.0.0.1", static_cast<uint16_t>(discovery));
  // The other process may answer late on a loaded machine: search again.
  const uint8_t* handle = nullptr;
  // Stops at the first session found and gives up after ten searches; an empty search still
  // returns kLinkOk, so only the handle tells success.
  for (int attempt = 0; attempt < 10 && !handle; attempt++) {
    ASSERT_EQ(joiner.link.EnumSessions(kProviderTcpIp), kLinkOk);
    handle = joiner.link.NextSession();
  }
  ASSERT_NE(handle, nullptr);
  ASSERT_EQ(joiner.link.JoinSession(handle, "Bert"), kLinkOk) << joiner.link.LastError();
  // Waiting for the host's own report of player 2 shows that the join is complete on its side
  // before the text is sent.
  EXPECT_EQ(peer.Await("event 6 2"), "event 6 2");
  const std::string hi = "hi";
  ASSERT_EQ(joiner.link.SendText(hi, 1), kLinkOk);
  EXPECT_EQ(peer.Await("data"), "data 2 hi");
  peer.child.Kill();
  // The killed host sends no farewell of its own, so the joiner must notice the loss itself,
  // report it once and close its link.
  ASSERT_TRUE(PumpUntil({&joiner}, [&] { return joiner.Count(kLinkSessionLost) == 1; }));
  EXPECT_FALSE(joiner.link.IsOpen());
}

}  // namespace
