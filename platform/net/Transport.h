#pragma once
// The session transport: one object per session (several may live in one
// process). A host listens on TCP and answers discovery queries over UDP;
// joiners connect to it and the host relays between them. Player indexes are
// given by the host and are equal on every machine: the host is 1, each
// joiner takes the lowest free index from 2, and 0 is never a player.
// Everything is non-blocking and advances only in Poll, on the caller's
// thread; the bounded waits of FindSessions and Join run an idle hook so
// other work (another session in a test, the window pump) goes on.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/Socket.h"
#include "platform/net/TransportWire.h"

namespace platform::net {

inline constexpr int kHostIndex = 1;

struct TransportOptions {
  AppId app{};
  uint32_t version = 1;
  // Where a discovery query goes (a LAN broadcast address, or one host's
  // address), and on the host the UDP port it listens on (0: any, see
  // DiscoveryPort()).
  std::string discoveryAddress = "255.255.255.255";
  uint16_t discoveryPort = 0;
  // The host's TCP port (0: any, see GamePort()).
  uint16_t gamePort = 0;
  // A connection silent this long is dropped; a side that has said nothing
  // for a quarter of it sends a keepalive.
  uint32_t keepaliveMs = 10000;
  // Test option: of the received messages their sender marked "may be lost",
  // a seeded share is dropped and another held back behind the next one.
  int dropPercent = 0;
  int reorderPercent = 0;
  uint32_t lossSeed = 1;
};

struct SessionInfo {
  AppId instance{};
  Endpoint host;  // the address the answer came from, with the TCP port
  bool joinable = false;
  std::string name;
};

enum class TransportEventCode {
  Data = 1,
  LocalPlayerRemoved = 3,  // the host removed this machine's player
  PlayerRemoved = 4,       // another player left or was removed
  PlayerCreated = 6,
  SessionLost = 9,  // the connection to the host is gone
};

struct TransportEvent {
  TransportEventCode code = TransportEventCode::Data;
  int player = 0;  // sender, or the player created or removed
  std::vector<uint8_t> payload;
};

using IdleHook = std::function<void()>;

class Transport {
 public:
  explicit Transport(TransportOptions options);
  ~Transport();
  Transport(const Transport&) = delete;
  Transport& operator=(const Transport&) = delete;

  // Opens a session as its host, under `sessionName`, for at most
  // `maxPlayers` players (the host included).
  bool Host(std::string_view sessionName, std::string_view playerName, int maxPlayers);
  // Sessions of this application that answer within `waitMs`, in the order found.
  std::vector<SessionInfo> FindSessions(uint32_t waitMs, const IdleHook& idle = {});
  // The same, asking `to` instead of the configured discovery address.
  std::vector<SessionInfo> FindSessionsAt(const Endpoint& to, uint32_t waitMs, const IdleHook& idle = {});
  // Joins the host at `host`, waiting at most `waitMs` for its answer.
  bool Join(const Endpoint& host, std::string_view playerName, uint32_t waitMs = 5000, const IdleHook& idle = {});
  // Leaves the session: the queued sends are flushed for at most `flushMs`.
  void Close(uint32_t flushMs = 0);

  // Host only.
  bool SetSessionName(std::string_view name);
  void SetJoinable(bool joinable);
  bool Kick(int player);

  // A message to one player or, with -1, to every other player.
  bool Send(int to, const uint8_t* data, size_t size, bool mayBeLost = false);
  // Receives what waits, sends what is queued, keeps the connections alive;
  // appends the events in arrival order.
  void Poll(std::vector<TransportEvent>* events);

  bool IsOpen() const { return open_; }
  bool IsHost() const { return host_; }
  bool IsJoinable() const { return joinable_; }
  int LocalIndex() const { return localIndex_; }
  uint16_t GamePort() const { return listener_.LocalPort(); }
  uint16_t DiscoveryPort() const { return discovery_.LocalPort(); }
  const std::string& SessionName() const { return sessionName_; }
  // Players in index order; names as they joined.
  const std::map<int, std::string>& Players() const { return players_; }
  std::string PlayerName(int player) const;
  // Why the last operation failed, and the host's reason when a join was refused.
  const std::string& LastError() const { return error_; }
  JoinRefusal LastRefusal() const { return refusal_; }

 private:
  struct Connection;

  bool Fail(std::string text);
  void ResetSession();
  bool Queue(Connection& c, const std::vector<uint8_t>& body);
  bool Flush(Connection& c);
  // Reads and handles whatever waits on a connection; false when it must go.
  bool ReadFrames(Connection& c, std::vector<TransportEvent>* events);
  bool KeepAlive(Connection& c);
  void Drop(Connection& c, std::string_view reason);
  void Deliver(TransportEvent event, bool mayBeLost, std::vector<TransportEvent>* events);
  uint32_t NextLossDraw();

  // Host side (TransportHost.cpp).
  void PollHost(std::vector<TransportEvent>* events);
  void AnswerQueries();
  bool OnHostFrame(Connection& c, const std::vector<uint8_t>& body, std::vector<TransportEvent>* events);
  bool OnHello(Connection& c, const std::vector<uint8_t>& body, std::vector<TransportEvent>* events);
  void RemoveClient(size_t i, std::vector<TransportEvent>* events);
  Connection* ClientOf(int player);

  // Joiner side.
  void PollClient(std::vector<TransportEvent>* events);
  bool OnClientFrame(const std::vector<uint8_t>& body, std::vector<TransportEvent>* events);
  void LoseSession(std::string_view reason, TransportEventCode code, std::vector<TransportEvent>* events);

  TransportOptions options_;
  bool open_ = false;
  bool host_ = false;
  bool joinable_ = false;
  int localIndex_ = 0;
  int maxPlayers_ = 0;
  std::string sessionName_;
  AppId instance_{};
  std::map<int, std::string> players_;
  std::string error_;
  JoinRefusal refusal_ = JoinRefusal::None;

  Socket listener_;
  Socket discovery_;
  // The host's connections in accept order; a joiner's one connection to the host.
  std::vector<std::unique_ptr<Connection>> clients_;
  std::unique_ptr<Connection> server_;

  uint32_t lossState_ = 0;
  std::optional<TransportEvent> held_;
  bool heldSincePoll_ = false;
};

}  // namespace platform::net
