// The host's half of the transport: accepting joiners, answering discovery
// queries, relaying messages between the players.
#include <random>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/net/Transport.h"
#include "platform/net/TransportConnection.h"

namespace platform::net {

namespace {

// Connections that have not said who they are yet.
constexpr size_t kMaxStrangers = 16;

}  // namespace

// Ends any earlier session, then opens both sockets before setting the session state, so a failure
// leaves the object closed. The upper limit keeps indexes within the one byte they travel in:
// OnHello gives out the lowest free one, so with maxPlayers 4 they stay within 1 to 4.
bool Transport::Host(std::string_view sessionName, std::string_view playerName, int maxPlayers) {
  Close();
  error_.clear();
  if (!ValidPlayerName(playerName)) return Fail("not a valid player name");
  if (maxPlayers < 1 || maxPlayers > 254) return Fail("players out of range");
  if (sessionName.size() > kMaxSessionName) return Fail("session name too long");
  listener_ = ListenTcp(options_.gamePort, &error_);
  if (!listener_.Valid()) return false;
  discovery_ = BindUdp(options_.discoveryPort, &error_);
  if (!discovery_.Valid()) {
    listener_.Reset();
    return false;
  }
  // The instance only tells sessions apart in a search; it steers nothing.
  std::random_device random;
  // Each 32-bit draw fills four bytes, lowest first: 0x11223344 is stored as 44 33 22 11. The size
  // of instance_ must be a multiple of four, or the inner loop would run past its end.
  for (size_t i = 0; i < instance_.size(); i += 4) {
    const uint32_t v = random();
    for (size_t k = 0; k < 4; k++) instance_[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  open_ = host_ = joinable_ = true;
  localIndex_ = kHostIndex;
  maxPlayers_ = maxPlayers;
  sessionName_ = std::string(sessionName);
  players_[kHostIndex] = std::string(playerName);
  return true;
}

// The new name goes out with later discovery answers; players who already joined are not told.
bool Transport::SetSessionName(std::string_view name) {
  if (!open_ || !host_) return Fail("not hosting a session");
  if (name.size() > kMaxSessionName) return Fail("session name too long");
  sessionName_ = std::string(name);
  return true;
}

// The flag is sent in discovery answers and checked in OnHello. Players already in the session
// stay.
void Transport::SetJoinable(bool joinable) {
  if (host_) joinable_ = joinable;
}

// Index 0 is excluded because all connections not yet accepted share it, so it identifies no
// player.
Transport::Connection* Transport::ClientOf(int player) {
  for (auto& c : clients_)
    if (c->index == player && player != 0) return c.get();
  return nullptr;
}

// The player keeps its index and its place until PollHost closes the connection and RemoveClient
// reports it gone. The host's own index has no connection, and a second kick finds closing set, so
// both fail.
bool Transport::Kick(int player) {
  if (!open_ || !host_) return Fail("not hosting a session");
  Connection* c = ClientOf(player);
  if (!c || c->closing) return Fail("no player " + std::to_string(player));
  // The player hears why before its connection closes.
  Queue(*c, EncodeBare(FrameKind::Kicked));
  Flush(*c);
  c->closing = true;
  return true;
}

// Taking at most 64 datagrams per poll keeps a flood of queries from holding up the players. The
// query's version is not compared here; OnHello refuses a joiner whose version differs.
void Transport::AnswerQueries() {
  uint8_t buffer[256];
  size_t got = 0;
  Endpoint from;
  for (int i = 0; i < 64 && ReceiveDatagram(discovery_, buffer, sizeof buffer, &got, &from) == IoResult::Done; i++) {
    auto q = DecodeQuery(buffer, got);
    if (!q || q->first != options_.app) continue;
    const std::vector<uint8_t> answer =
        EncodeAnswer(DiscoveryAnswer{options_.app, instance_, GamePort(), joinable_, sessionName_});
    SendDatagram(discovery_, from, answer.data(), answer.size());
  }
}

// Frame handlers walk clients_ while it is being read, so the reading pass only closes sockets and
// the entries are erased in a second pass.
void Transport::PollHost(std::vector<TransportEvent>* events) {
  Endpoint from;
  for (Socket s = AcceptTcp(listener_, &from); s.Valid(); s = AcceptTcp(listener_, &from)) {
    // Refused joiners whose connection is still open also have index 0 and count here.
    size_t strangers = 0;
    for (auto& c : clients_) strangers += c->index == 0;
    if (strangers >= kMaxStrangers) continue;  // closed at once
    auto c = std::make_unique<Connection>();
    c->socket = std::move(s);
    c->peer = from;
    c->lastHeardMs = c->lastSpokeMs = TickCount();
    clients_.push_back(std::move(c));
  }
  AnswerQueries();
  for (size_t i = 0; i < clients_.size() && open_; i++) {
    Connection& c = *clients_[i];
    if (c.socket.Valid() && !ReadFrames(c, events)) c.socket.Reset();
    if (c.socket.Valid() && !c.closing && !KeepAlive(c)) c.socket.Reset();
    if (c.socket.Valid() && c.closing) {
      // Its last words went out (or cannot): it goes now.
      if (!Flush(c) || c.outStart == c.out.size()) c.socket.Reset();
    }
  }
  // Going backwards, an erase shifts only entries already visited: with 1 and 3 dead, 3 goes first
  // and 1 keeps its place.
  for (size_t i = clients_.size(); i-- > 0;)
    if (!clients_[i]->socket.Valid()) RemoveClient(i, events);
}

// The index is copied first because the erase frees the connection. A connection that never became
// a player leaves without an event. Freeing the index here, and not in Kick, puts PlayerDel ahead
// of any PlayerAdd that reuses the number.
void Transport::RemoveClient(size_t i, std::vector<TransportEvent>* events) {
  const int index = clients_[i]->index;
  clients_.erase(clients_.begin() + static_cast<std::ptrdiff_t>(i));
  if (index == 0) return;
  players_.erase(index);
  events->push_back(TransportEvent{TransportEventCode::PlayerRemoved, index, {}});
  const std::vector<uint8_t> gone = EncodePlayerDel(index);
  for (auto& c : clients_)
    if (c->index != 0 && !c->closing) Queue(*c, gone);
}

// The frame from a joiner names the recipient; the relayed copy carries c.index instead, so the
// sender is set by the host and not by what the joiner claims.
bool Transport::OnHostFrame(Connection& c, const std::vector<uint8_t>& body, std::vector<TransportEvent>* events) {
  if (c.closing) return true;  // it is leaving: nothing more it says counts
  if (c.index == 0) return OnHello(c, body, events);
  const auto kind = static_cast<FrameKind>(body[0]);
  if (kind == FrameKind::Keepalive && body.size() == 1) return true;
  auto d = kind == FrameKind::Data ? DecodeData(body) : std::nullopt;
  if (!d) {
    Drop(c, "unexpected frame of kind " + std::to_string(body[0]) + ", " + std::to_string(body.size()) + " bytes");
    return false;
  }
  const bool toAll = d->player == kAllPlayers;
  // The recipient may have left while the message was under way, so this does not cost the sender
  // its connection.
  if (!toAll && (d->player == c.index || !players_.count(d->player))) {
    LogWarning("net: dropped a message of player " + std::to_string(c.index) + " to unknown player " +
               std::to_string(d->player));
    return true;
  }
  if (toAll || d->player != kHostIndex) {
    // Built before Deliver moves the payload away. Relays are only queued: a client later in
    // PollHost's loop is flushed in the same poll, an earlier one in the next.
    const std::vector<uint8_t> relay = EncodeData(c.index, d->flags, d->payload.data(), d->payload.size());
    for (auto& other : clients_) {
      if (other.get() == &c || other->index == 0 || other->closing) continue;
      if (toAll || other->index == d->player) {
        if (!Queue(*other, relay)) LogWarning("net: player " + std::to_string(other->index) + " is not reading");
      }
    }
  }
  if (toAll || d->player == kHostIndex)
    Deliver(TransportEvent{TransportEventCode::Data, c.index, std::move(d->payload)}, (d->flags & kDataMayBeLost) != 0,
            events);
  return true;
}

// A refused joiner keeps index 0, so its going raises no event. Returning true leaves the
// connection open until PollHost has sent the refusal.
bool Transport::OnHello(Connection& c, const std::vector<uint8_t>& body, std::vector<TransportEvent>* events) {
  auto hello = DecodeHello(body);
  if (!hello) {
    Drop(c, "no valid greeting (kind " + std::to_string(body[0]) + ", " + std::to_string(body.size()) + " bytes)");
    return false;
  }
  JoinRefusal refusal = JoinRefusal::None;
  if (hello->app != options_.app)
    refusal = JoinRefusal::WrongApplication;
  else if (hello->version != options_.version)
    refusal = JoinRefusal::WrongVersion;
  else if (!joinable_)
    refusal = JoinRefusal::Closed;
  else if (static_cast<int>(players_.size()) >= maxPlayers_)
    refusal = JoinRefusal::Full;
  if (refusal != JoinRefusal::None) {
    LogWarning("net: refused " + hello->name + " at " + c.peer.host + ": " + JoinRefusalText(refusal));
    Queue(c, EncodeRefuse(refusal));
    Flush(c);
    c.closing = true;
    return true;
  }
  // Equal on every machine: the lowest free index from 2.
  int index = kHostIndex + 1;
  while (players_.count(index)) index++;
  // With players 1, 2 and 4 present, the loop stops at 3. From here on relays reach this
  // connection, as they skip index 0.
  c.index = index;
  c.name = hello->name;
  players_[index] = hello->name;
  // The list includes the joiner itself, which DecodeWelcome demands. Welcome must be the first
  // frame queued here, since Join takes the first one as its answer.
  WelcomeFrame welcome{index, {}};
  for (const auto& [i, name] : players_) welcome.players.push_back(PlayerEntry{i, name});
  Queue(c, EncodeWelcome(welcome));
  // The newcomer is left out below: it knows itself from the welcome, and OnClientFrame treats an
  // already known index as an error.
  const std::vector<uint8_t> added = EncodePlayerAdd(PlayerEntry{index, hello->name});
  for (auto& other : clients_)
    if (other.get() != &c && other->index != 0 && !other->closing) Queue(*other, added);
  events->push_back(TransportEvent{TransportEventCode::PlayerCreated, index, {}});
  return true;
}

}  // namespace platform::net
