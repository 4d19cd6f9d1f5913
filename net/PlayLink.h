#pragma once
// The session's link to the transport: providers (TCP/IP alone here),
// session search, create and join, players by index, data and text messages
// behind a 20-byte header of its own, and every received message or event
// reported to one callback. It runs on the thread that polls it: the window
// pump calls NetPlay_Poll, so modal screens keep receiving.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Transport.h"

// Provider kinds; only TCP/IP is usable.
enum PlayProviderKind {
  kProviderOther = 1,
  kProviderIpx = 2,
  kProviderTcpIp = 3,
  kProviderSerial = 4,
  kProviderModem = 5
};

// Results of the link's operations.
inline constexpr int kLinkOk = 0;
inline constexpr int kLinkFailed = 4;

// Event codes reported to the callback.
enum PlayLinkEvent {
  kLinkData = 1,
  kLinkText = 2,
  kLinkLocalPlayerDestroyed = 3,
  kLinkPlayerDestroyed = 4,
  kLinkBecameHost = 5,
  kLinkPlayerCreated = 6,
  kLinkSessionLost = 9,
};

inline constexpr size_t kLinkHeaderSize = 20;

// Callback: context, event code, player index, has-data flag.
using PlayLinkCallback = void (*)(void* context, int code, int player, int hasData);

// Where the link searches and listens, and the transport's test options.
struct PlayLinkSettings {
  std::string discoveryAddress = "255.255.255.255";
  uint16_t discoveryPort = 47624;
  uint16_t gamePort = 0;
  uint32_t searchMs = 500;
  uint32_t joinWaitMs = 5000;
  uint32_t keepaliveMs = 10000;
  int dropPercent = 0;
  int reorderPercent = 0;
  uint32_t lossSeed = 1;
};

inline constexpr uint32_t kProtocolVersion = 1;

class CPlayLink {
 public:
  CPlayLink(const platform::net::AppId& app, PlayLinkCallback callback, void* context, PlayLinkSettings settings = {});
  ~CPlayLink();
  CPlayLink(const CPlayLink&) = delete;
  CPlayLink& operator=(const CPlayLink&) = delete;

  void Close();
  // The kind of the next usable provider; 0 at the end (the cursor starts again).
  int NextServiceProvider();
  int InitConnection(int kind);
  // The address a search asks ("" the configured one: the local network)
  // and the discovery port (0: the configured one).
  int SetTcpAddress(const std::string& address, uint16_t port);
  int EnumSessions(int kind);
  // Handle of the next session found (its 16-byte instance), null at the end.
  const uint8_t* NextSession();
  const char* GetSessionName(const uint8_t* handle) const;
  int CreateSession(const std::string& name, const std::string& player, int maxPlayers, bool migrateHost);
  int JoinSession(const uint8_t* handle, const std::string& player);
  // Joins a host by address and TCP port without a search.
  int JoinAddress(const std::string& host, uint16_t port, const std::string& player);
  // Leaves the session, flushing queued sends for at most `flushMs`.
  int CloseSession(uint32_t flushMs = 0);
  int DisableJoin();
  int EnableJoin();
  int SetSessionName(const std::string& name);
  int DestroyPlayer(int player);
  // To one player index or -1 for all. `mayBeLost` marks the frame
  // protocol's messages, which the transport's loss test option may touch.
  int SendData(const void* data, size_t length, int player, bool mayBeLost = false);
  int SendText(const std::string& text, int player);
  // Of the message being reported: its payload length, and a copy of it and
  // of its header; the result is the sender's index.
  int GetMessageSize() const;
  int GetMessage(void* buffer, uint8_t* header) const;
  const char* GetPlayerName(int player) const;
  // Receives everything waiting and reports it to the callback.
  void ReceiveAll();

  bool IsOpen() const { return transport_.IsOpen(); }
  bool IsHost() const { return transport_.IsHost(); }
  int OwnIndex() const { return transport_.LocalIndex(); }
  const std::string& LastError() const { return transport_.LastError(); }
  platform::net::JoinRefusal LastRefusal() const { return transport_.LastRefusal(); }
  uint16_t GamePort() const { return transport_.GamePort(); }
  uint16_t DiscoveryPort() const { return transport_.DiscoveryPort(); }
  // Runs while a search or a join waits (the window pump; another link in a test).
  void SetIdleHook(std::function<void()> idle) { idle_ = std::move(idle); }

 private:
  void Report(int code, int player, bool hasData);

  PlayLinkCallback callback_;
  void* context_;
  PlayLinkSettings settings_;
  platform::net::Transport transport_;
  std::function<void()> idle_;
  int providerCursor_ = 0;
  bool initialised_ = false;
  std::string searchAddress_;
  uint16_t searchPort_ = 0;
  std::vector<platform::net::SessionInfo> sessions_;
  size_t sessionCursor_ = 0;
  // The message being reported: header and payload; a system event has none.
  std::array<uint8_t, kLinkHeaderSize> lastHeader_{};
  std::vector<uint8_t> lastPayload_;
  int lastSender_ = 0;
  // Counts closes, so a report loop stops when its callback left the session.
  uint32_t closes_ = 0;
};

// The link the window pump polls (none: nothing to poll).
void NetPlay_Publish(CPlayLink* link);
CPlayLink* NetPlay_Published();
// Called in every pump pass: the published link receives what waits.
void NetPlay_Poll();
