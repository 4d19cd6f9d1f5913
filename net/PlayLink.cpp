/*
 * Wraps the transport in an interface of result codes and one callback. Outgoing data and text get
 * a header in front; incoming messages have that header checked and are then reported one at a
 * time. While the callback runs, the link holds the current header, payload and sender, which
 * GetMessageSize and GetMessage hand out. InitConnection has to succeed before searching, creating
 * or joining, and joining by handle also needs the session in the latest search results. One link
 * can be published through a global pointer for NetPlay_Poll to serve.
 */
#include "net/PlayLink.h"

#include <cstring>

#include "platform/ByteSpan.h"
#include "platform/Log.h"

namespace {

// Not owned. Close clears it when it points to the closing link, so destroying the published link
// leaves no dangling pointer here.
CPlayLink* g_polled = nullptr;

// The search and join waits are not copied, since they are passed with each call; the version is
// the build's constant, not a setting.
platform::net::TransportOptions TransportFor(const platform::net::AppId& app, const PlayLinkSettings& s) {
  platform::net::TransportOptions o;
  o.app = app;
  o.version = kProtocolVersion;
  o.discoveryAddress = s.discoveryAddress;
  o.discoveryPort = s.discoveryPort;
  o.gamePort = s.gamePort;
  o.keepaliveMs = s.keepaliveMs;
  o.dropPercent = s.dropPercent;
  o.reorderPercent = s.reorderPercent;
  o.lossSeed = s.lossSeed;
  return o;
}

// Layout: kind at 0, event code at 4, two zero words at 8 and 12, payload length at 16. Kind 0
// gives code 1 (kLinkData), kind 1 gives code 2 (kLinkText). A zero length skips the copy, so data
// may then be null.
std::vector<uint8_t> WithHeader(uint32_t kind, const void* data, size_t length) {
  std::vector<uint8_t> out(kLinkHeaderSize + length, 0);
  platform::StoreLe32(out.data(), kind);
  platform::StoreLe32(out.data() + 4, kind + 1);
  platform::StoreLe32(out.data() + 16, static_cast<uint32_t>(length));
  if (length) std::memcpy(out.data() + kLinkHeaderSize, data, length);
  return out;
}

// Why a delivered message does not carry a well-formed header; null when it does.
const char* CheckHeader(const std::vector<uint8_t>& m) {
  if (m.size() < kLinkHeaderSize) return "shorter than the link header";
  const uint32_t kind = platform::LoadLe32(m.data()), code = platform::LoadLe32(m.data() + 4);
  // Limiting kind to 0 or 1 and tying the code to it means a peer cannot send a code that the
  // callback would take for a system event, such as kLinkSessionLost.
  if (kind > 1 || code != kind + 1 || platform::LoadLe32(m.data() + 8) != 0 || platform::LoadLe32(m.data() + 12) != 0)
    return "link header fields out of range";
  if (platform::LoadLe32(m.data() + 16) != m.size() - kLinkHeaderSize) return "link header length does not match";
  // A text has at least its closing zero, so a receiver can treat the payload as a C string.
  if (kind == 1 && (m.size() == kLinkHeaderSize || m.back() != 0)) return "text not terminated";
  return nullptr;
}

}  // namespace

CPlayLink::CPlayLink(const platform::net::AppId& app, PlayLinkCallback callback, void* context,
                     PlayLinkSettings settings)
    : callback_(callback), context_(context), settings_(settings), transport_(TransportFor(app, settings)) {}

CPlayLink::~CPlayLink() { Close(); }

// Also drops the search results and the initialised state, so InitConnection is needed again
// before the link can be reused. CloseSession keeps both.
void CPlayLink::Close() {
  if (g_polled == this) g_polled = nullptr;
  closes_++;
  transport_.Close();
  sessions_.clear();
  initialised_ = false;
}

int CPlayLink::NextServiceProvider() {
  // One provider: TCP/IP, then the end mark.
  return providerCursor_++ == 0 ? kProviderTcpIp : (providerCursor_ = 0);
}

int CPlayLink::InitConnection(int kind) {
  if (kind != kProviderTcpIp) return kLinkFailed;
  initialised_ = true;
  return kLinkOk;
}

int CPlayLink::SetTcpAddress(const std::string& address, uint16_t port) {
  searchAddress_ = address;
  searchPort_ = port;
  return kLinkOk;
}

// The old results go first, so a failed search leaves an empty list, and handles from an earlier
// search are no longer valid pointers.
int CPlayLink::EnumSessions(int kind) {
  sessions_.clear();
  sessionCursor_ = 0;
  if (kind != kProviderTcpIp || !initialised_) return kLinkFailed;
  // The search goes where the address says, else where the settings say.
  const platform::net::Endpoint to{searchAddress_.empty() ? settings_.discoveryAddress : searchAddress_,
                                   searchPort_ ? searchPort_ : settings_.discoveryPort};
  sessions_ = transport_.FindSessionsAt(to, settings_.searchMs, idle_);
  // A transport error counts as failure only when nothing was found; an empty result without an
  // error is a success.
  return transport_.LastError().empty() || !sessions_.empty() ? kLinkOk : kLinkFailed;
}

// The handle points into the result list and lasts until the next EnumSessions or Close; a caller
// that needs it longer must copy the bytes.
const uint8_t* CPlayLink::NextSession() {
  if (sessionCursor_ >= sessions_.size()) return nullptr;
  return sessions_[sessionCursor_++].instance.data();
}

const char* CPlayLink::GetSessionName(const uint8_t* handle) const {
  if (!handle) return nullptr;
  for (const auto& s : sessions_)
    if (std::memcmp(s.instance.data(), handle, s.instance.size()) == 0) return s.name.c_str();
  return nullptr;
}

int CPlayLink::CreateSession(const std::string& name, const std::string& player, int maxPlayers, bool migrateHost) {
  // Host migration is not offered: when the host goes, the session is lost.
  (void)migrateHost;
  if (!initialised_) return kLinkFailed;
  return transport_.Host(name, player, maxPlayers) ? kLinkOk : kLinkFailed;
}

// The handle is matched by its bytes, not its address, so a copy works as long as the session is
// in the latest results.
int CPlayLink::JoinSession(const uint8_t* handle, const std::string& player) {
  if (!initialised_ || !handle) return kLinkFailed;
  for (const auto& s : sessions_)
    if (std::memcmp(s.instance.data(), handle, s.instance.size()) == 0)
      return transport_.Join(s.host, player, settings_.joinWaitMs, idle_) ? kLinkOk : kLinkFailed;
  return kLinkFailed;
}

int CPlayLink::JoinAddress(const std::string& host, uint16_t port, const std::string& player) {
  if (!initialised_) return kLinkFailed;
  return transport_.Join(platform::net::Endpoint{host, port}, player, settings_.joinWaitMs, idle_) ? kLinkOk
                                                                                                   : kLinkFailed;
}

int CPlayLink::CloseSession(uint32_t flushMs) {
  if (!transport_.IsOpen()) return kLinkFailed;
  // Tells a ReceiveAll loop further up the stack that its remaining events belong to a session
  // that was left.
  closes_++;
  transport_.Close(flushMs);
  return kLinkOk;
}

int CPlayLink::DisableJoin() {
  if (!transport_.IsHost()) return kLinkFailed;
  transport_.SetJoinable(false);
  return kLinkOk;
}

int CPlayLink::EnableJoin() {
  if (!transport_.IsHost()) return kLinkFailed;
  transport_.SetJoinable(true);
  return kLinkOk;
}

int CPlayLink::SetSessionName(const std::string& name) {
  return transport_.SetSessionName(name) ? kLinkOk : kLinkFailed;
}

int CPlayLink::DestroyPlayer(int player) { return transport_.Kick(player) ? kLinkOk : kLinkFailed; }

int CPlayLink::SendData(const void* data, size_t length, int player, bool mayBeLost) {
  const std::vector<uint8_t> m = WithHeader(0, data, length);
  return transport_.Send(player, m.data(), m.size(), mayBeLost) ? kLinkOk : kLinkFailed;
}

// The length includes the zero: "hi" makes a payload of 3 bytes and a message of 23.
int CPlayLink::SendText(const std::string& text, int player) {
  // The text travels with its closing zero.
  const std::vector<uint8_t> m = WithHeader(1, text.c_str(), text.size() + 1);
  return transport_.Send(player, m.data(), m.size()) ? kLinkOk : kLinkFailed;
}

int CPlayLink::GetMessageSize() const { return static_cast<int>(platform::LoadLe32(lastHeader_.data() + 16)); }

// No buffer size is passed, so the buffer must hold GetMessageSize() bytes and the header 20.
// Either pointer may be null to skip that copy.
int CPlayLink::GetMessage(void* buffer, uint8_t* header) const {
  if (buffer && !lastPayload_.empty()) std::memcpy(buffer, lastPayload_.data(), lastPayload_.size());
  if (header) std::memcpy(header, lastHeader_.data(), lastHeader_.size());
  return lastSender_;
}

const char* CPlayLink::GetPlayerName(int player) const {
  const auto& players = transport_.Players();
  auto it = players.find(player);
  return it == players.end() ? nullptr : it->second.c_str();
}

void CPlayLink::Report(int code, int player, bool hasData) {
  if (callback_) callback_(context_, code, player, hasData ? 1 : 0);
}

// Takes the waiting events into a local list and reports them in order. The callback may close the
// session from inside a report; the close counter is compared before each event to notice that.
void CPlayLink::ReceiveAll() {
  if (!transport_.IsOpen()) return;
  std::vector<platform::net::TransportEvent> events;
  transport_.Poll(&events);
  // A counter is used rather than IsOpen, because a callback could close the session and open
  // another, and the old events must not be reported into the new one.
  const uint32_t closes = closes_;
  for (auto& e : events) {
    if (closes_ != closes) break;
    lastSender_ = e.player;
    // Cleared for each event, so a system event reads as size 0 instead of showing the previous
    // message.
    lastHeader_.fill(0);
    lastPayload_.clear();
    switch (e.code) {
      case platform::net::TransportEventCode::Data: {
        if (const char* why = CheckHeader(e.payload)) {
          platform::LogWarning("net: dropped a message of player " + std::to_string(e.player) + ": " + why);
          // A malformed message is logged and skipped without a report; the events after it are
          // still handled.
          continue;
        }
        std::memcpy(lastHeader_.data(), e.payload.data(), kLinkHeaderSize);
        lastPayload_.assign(e.payload.begin() + kLinkHeaderSize, e.payload.end());
        // CheckHeader has limited this word to 1 or 2, which are kLinkData and kLinkText.
        Report(static_cast<int>(platform::LoadLe32(lastHeader_.data() + 4)), e.player, true);
        break;
      }
      case platform::net::TransportEventCode::LocalPlayerRemoved:
        Report(kLinkLocalPlayerDestroyed, 0, false);
        break;
      case platform::net::TransportEventCode::PlayerRemoved:
        Report(kLinkPlayerDestroyed, e.player, false);
        break;
      case platform::net::TransportEventCode::PlayerCreated:
        Report(kLinkPlayerCreated, e.player, false);
        break;
      case platform::net::TransportEventCode::SessionLost:
        Report(kLinkSessionLost, 0, false);
        break;
    }
  }
  // Outside a report GetMessageSize gives 0; only the last sender's index remains.
  lastHeader_.fill(0);
  lastPayload_.clear();
}

// Replaces the previously published link without closing it; null stops the polling.
void NetPlay_Publish(CPlayLink* link) { g_polled = link; }

CPlayLink* NetPlay_Published() { return g_polled; }

void NetPlay_Poll() {
  if (g_polled && g_polled->IsOpen()) g_polled->ReceiveAll();
}
