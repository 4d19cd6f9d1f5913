// A host's and a client's receive path over fuzzed messages, in each state:
// the first byte picks the side (host or client), the phase (lobby, or
// started with a frame under way) and whether the messages get a good
// envelope (so the checks behind the check byte are reached too). The rest
// is a list of messages: sender, length, bytes; between messages the frame
// step runs and the clock moves.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "net/GameSession.h"
#include "net/NetEnvelope.h"
#include "net/NetMessages.h"
#include "platform/ByteSpan.h"
#include "platform/Clock.h"

namespace {

// Answers every event at once, as a window would on its next pass.
struct InstantWindow : INetEventTarget {
  CGameSession* session = nullptr;
  std::vector<uint8_t> desc = WriteGameDesc(GameDesc{"G", "H", "", 0, 2, 0, 0});
  void PostNetEvent(CSessionEvent* e) override {
    intptr_t answer = 1;
    if (e->type == WSKNETMSG_DESCREQ) answer = reinterpret_cast<intptr_t>(desc.data());
    session->ProcessEvent(e, answer);
  }
};

std::vector<CPlayerRow> Rows(bool host) {
  std::vector<CPlayerRow> rows(4);
  rows[0].id = host ? 0 : 1;
  rows[1].id = host ? 2 : 0;
  rows[2].id = 3;
  rows[3].id = -1;
  rows[3].flags = CPlayerRow::kComputer;
  return rows;
}

void Feed(CGameSession& s, int sender, int type, std::vector<uint8_t> payload, bool wrap) {
  if (wrap)
    s.OnDataMessage(sender, BuildEnvelope(type, payload.data(), payload.size()));
  else
    s.OnDataMessage(sender, payload);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  if (size < 1) return 0;
  const bool host = data[0] & 1, started = data[0] & 2, wrap = data[0] & 4, stepping = data[0] & 8;
  static platform::ManualClock clock(1000);
  platform::InstallClock(&clock);
  GameSessionSettings settings;
  settings.link.discoveryAddress = "127.0.0.1";
  settings.link.discoveryPort = 0;
  settings.seedSource = 7;
  InstantWindow window;
  {
    CGameSession s(platform::net::AppId{}, settings);
    window.session = &s;
    s.EnumServiceProviders();
    const std::string name = "Fuzz";
    s.InitConnection(3, &window, &name);
    if (host) {
      if (!s.CreateSession("G", "Fuzz", 4, 0, 0, "")) return 0;
    } else {
      Feed(s, 1, WSKNETMSG_JOINACCEPTED, {}, true);
    }
    if (started) {
      s.SetPlayerTable(Rows(host));
      s.PrepareGameStart();
      s.BeginGame();
      if (host) {
        Feed(s, 2, WSKNETMSG_READY, {}, true);
        Feed(s, 3, WSKNETMSG_READY, {}, true);
      } else {
        Feed(s, 1, WSKNETMSG_START, {9, 0, 0, 0}, true);
      }
      s.SyncFrame(0, 0);
    }
    platform::ByteReader r(data + 1, size - 1);
    uint32_t frame = 0;
    while (r.Remaining() >= 3) {
      const int sender = r.U8() % 5;
      const size_t length = r.U16() % 2048;
      auto bytes = r.Bytes(std::min(length, r.Remaining()));
      std::vector<uint8_t> m(bytes.begin(), bytes.end());
      if (wrap && !m.empty()) {
        const int type = m[0];
        m.erase(m.begin());
        Feed(s, sender, type, m, true);
      } else {
        Feed(s, sender, 0, m, false);
      }
      if (stepping) {
        clock.Advance(50);
        if (s.IsStarted() && s.SyncFrame(frame, 0) == 0) frame++;
      }
    }
    if (s.Rows().size() > static_cast<size_t>(kMaxLobbyRows)) __builtin_trap();
  }
  platform::InstallClock(nullptr);
  return 0;
}
