// What the host puts on the wire for a frame, as a client played by the
// test hears it: an empty frame still sends both heads; 17 orders go as a
// head and two parts of 16 and 1, newest first.
#include <gtest/gtest.h>

#include "net/NetEnvelope.h"
#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "tests/net/SessionFixture.h"

namespace {

using namespace nettest;

// A joiner played by the test: it keeps every frame message it hears.
struct ScriptedClient {
  std::vector<std::pair<int, std::vector<uint8_t>>> heard;  // type, payload
  CPlayLink link;
  ScriptedClient() : link(TestApp(), &ScriptedClient::OnEvent, this, LocalSettings().link) {
    link.InitConnection(kProviderTcpIp);
  }
  static void OnEvent(void* context, int code, int, int) {
    auto* self = static_cast<ScriptedClient*>(context);
    if (code != kLinkData) return;
    std::vector<uint8_t> m(static_cast<size_t>(self->link.GetMessageSize()));
    uint8_t header[kLinkHeaderSize];
    self->link.GetMessage(m.data(), header);
    const OpenedEnvelope e = OpenEnvelope(m);
    ASSERT_EQ(e.error, nullptr);
    if (e.type == WSKNETMSG_FRAMEORDERS || e.type == WSKNETMSG_FRAMEPATHS)
      self->heard.emplace_back(e.type, std::vector<uint8_t>(e.payload.begin(), e.payload.end()));
  }
  void Send(int type, std::vector<uint8_t> payload) {
    const std::vector<uint8_t> m = BuildEnvelope(type, payload.data(), payload.size());
    link.SendData(m.data(), m.size(), platform::net::kHostIndex);
  }
  void Mark(int type, uint32_t frame) {
    std::vector<uint8_t> p(type == WSKNETMSG_FRAMEEND ? 8 : 4, 0);
    platform::StoreLe32(p.data(), frame);
    Send(type, p);
  }
  // The frame's order messages (heads are 12 bytes, parts 8 + 16 n).
  std::vector<std::vector<uint8_t>> Orders() const {
    std::vector<std::vector<uint8_t>> list;
    for (const auto& [type, p] : heard)
      if (type == WSKNETMSG_FRAMEORDERS) list.push_back(p);
    return list;
  }
  bool HasPathHead() const {
    for (const auto& [type, p] : heard)
      if (type == WSKNETMSG_FRAMEPATHS && p.size() == 12) return true;
    return false;
  }
};

TEST(NetLockstepWire, AnEmptyFrameSendsBothHeadsAndSeventeenOrdersGoAsSixteenAndOne) {
  platform::ManualClock clock(1000);
  platform::InstallClock(&clock);
  {
    Node host("Anna");
    ASSERT_TRUE(host.session.CreateSession("Coast", "Anna", 4, 0, 0, ""));
    ScriptedClient bert;
    auto pump = [&](const std::function<bool()>& done) {
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
      while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        host.Pump();
        bert.link.ReceiveAll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
      }
      return true;
    };
    bert.link.SetIdleHook([&] { host.Pump(); });
    ASSERT_EQ(bert.link.JoinAddress("127.0.0.1", host.session.Link()->GamePort(), "Bert"), kLinkOk);
    ASSERT_TRUE(pump([&] { return host.window.Count(kNetEventJoined) == 1; }));
    CPlayerRow anna, other;
    anna.name = "Anna";
    other.id = bert.link.OwnIndex();
    other.name = "Bert";
    host.session.SetPlayerTable({anna, other});
    ASSERT_TRUE(host.session.PrepareGameStart());
    host.session.BeginGame();
    bert.Send(WSKNETMSG_READY, {});
    ASSERT_TRUE(pump([&] { return host.session.IsStarted(); }));

    // Frame 0, nothing to send: the order head (no parts) and the path head.
    EXPECT_EQ(host.session.SyncFrame(0, 0), 1) << "the host waits for Bert's begin";
    bert.heard.clear();
    bert.Mark(WSKNETMSG_FRAMEBEGIN, 0);
    // The host broadcasts from its sync once the begin mark is in.
    ASSERT_TRUE(pump([&] { return host.session.SyncFrame(0, 0) == 1 && bert.HasPathHead(); }));
    ASSERT_EQ(bert.Orders().size(), 1u);
    const FrameHead empty = ReadFrameHead(bert.Orders()[0]);
    EXPECT_EQ(empty.frame, 0u);
    EXPECT_EQ(empty.parts, 0);
    EXPECT_EQ(empty.count, 0);
    bert.Mark(WSKNETMSG_FRAMEEND, 0);
    ASSERT_TRUE(pump([&] { return host.session.SyncFrame(0, 0) == 0; }));

    // Frame 1 with 17 of the host's orders.
    for (int i = 1; i <= 17; ++i) host.session.SendOrder(PackOrder(OrderArgs{.type = 10, .obj1 = i}));
    EXPECT_EQ(host.session.SyncFrame(1, 0), 1);
    bert.heard.clear();
    bert.Mark(WSKNETMSG_FRAMEBEGIN, 1);
    ASSERT_TRUE(pump([&] { return host.session.SyncFrame(1, 0) == 1 && bert.HasPathHead(); }));
    const auto orders = bert.Orders();
    ASSERT_EQ(orders.size(), 3u);
    const FrameHead head = ReadFrameHead(orders[0]);
    EXPECT_EQ(head.frame, 1u);
    EXPECT_EQ(head.parts, 2);
    EXPECT_EQ(head.count, 17);
    const std::vector<COrderPacket> first = ReadOrdersPart(orders[1]), second = ReadOrdersPart(orders[2]);
    ASSERT_EQ(first.size(), 16u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(platform::LoadLe32(orders[2].data() + 4), 1u) << "the second part's index";
    EXPECT_EQ(first.front().Obj1(), 17) << "newest first";
    EXPECT_EQ(first.back().Obj1(), 2);
    EXPECT_EQ(second[0].Obj1(), 1);
  }
  platform::InstallClock(nullptr);
}

}  // namespace
