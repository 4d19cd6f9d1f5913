/*
 * Moves framed messages between the players of a session and turns what arrives into events.
 * Sending appends a frame to a connection's queue and pushes out what the socket takes; Poll reads
 * frames, hands them to the host or joiner handler, and retries what stayed queued. Host or Join
 * must succeed before Send and Poll do any work, and Join exchanges greeting and answer itself,
 * outside Poll. Dropping a connection only closes its socket; the poll functions then remove the
 * player or end the session. ResetSession frees the connections, so no reference to one may be
 * used after it.
 */
#include "platform/net/Transport.h"

#include <chrono>
#include <thread>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/net/TransportConnection.h"

namespace platform::net {

Transport::Transport(TransportOptions options) : options_(std::move(options)) {
  // The shift-and-xor generator in NextLossDraw would stay at zero forever from a zero state, so a
  // zero seed is replaced.
  lossState_ = options_.lossSeed ? options_.lossSeed : 0x9E3779B9u;
}

Transport::~Transport() { Close(); }

bool Transport::Fail(std::string text) {
  error_ = std::move(text);
  return false;
}

std::string Transport::PlayerName(int player) const {
  auto it = players_.find(player);
  return it == players_.end() ? std::string() : it->second;
}

// Leaves error_ and refusal_ alone, so the caller can still read why a join failed. Destroying the
// connections closes their sockets without flushing.
void Transport::ResetSession() {
  open_ = host_ = joinable_ = false;
  localIndex_ = 0;
  maxPlayers_ = 0;
  sessionName_.clear();
  players_.clear();
  clients_.clear();
  server_.reset();
  listener_.Reset();
  discovery_.Reset();
  held_.reset();
  heldSincePoll_ = false;
}

// Without an open session, anything left of a join is discarded unsent. With flushMs 0 each queue
// still gets one try before the loop sees that time is up; a connection whose flush fails no
// longer counts as pending.
void Transport::Close(uint32_t flushMs) {
  if (!open_) {
    ResetSession();
    return;
  }
  // What was queued (the last orders, a goodbye) still goes, within the bound.
  const uint64_t until = WallMs() + flushMs;
  for (;;) {
    bool pending = false;
    if (server_ && Flush(*server_)) pending = pending || server_->outStart < server_->out.size();
    for (auto& c : clients_)
      if (Flush(*c)) pending = pending || c->outStart < c->out.size();
    if (!pending || WallMs() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ResetSession();
}

// The limit counts only bytes not yet sent. The speaking time is set on queueing, not on sending,
// so KeepAlive does not add frames behind ones that were queued a moment ago.
bool Transport::Queue(Connection& c, const std::vector<uint8_t>& body) {
  if (c.out.size() - c.outStart + body.size() > kMaxQueuedBytes) return false;
  if (!AppendFrame(c.out, body.data(), body.size())) return false;
  c.lastSpokeMs = TickCount();
  return true;
}

// Returns true also when the socket is full and bytes remain; false means the connection is
// broken. Moving outStart lets a partly sent frame resume at the right byte: with 100 bytes queued
// and 60 taken, the next call starts at 60.
bool Transport::Flush(Connection& c) {
  while (c.outStart < c.out.size()) {
    size_t written = 0;
    const IoResult r = SendSome(c.socket, c.out.data() + c.outStart, c.out.size() - c.outStart, &written);
    if (r == IoResult::WouldBlock) break;
    if (r != IoResult::Done) return false;
    c.outStart += written;
  }
  if (c.outStart == c.out.size()) {
    c.out.clear();
    c.outStart = 0;
  }
  return true;
}

// With 64 rounds of 16384 bytes, one connection gets at most 1 MiB per poll. Frames fed in the
// last round stay in the reader until the next poll.
bool Transport::ReadFrames(Connection& c, std::vector<TransportEvent>* events) {
  uint8_t buffer[16384];
  std::vector<uint8_t> body;
  // A bounded share per poll, so one flooding peer cannot stall the others.
  for (int round = 0; round < 64; round++) {
    // Frames already held (read along with a join's answer) go first.
    while (c.reader.Next(&body)) {
      // A Kicked frame makes OnClientFrame end the session, which frees c, so nothing may touch c
      // after a false.
      if (!(host_ ? OnHostFrame(c, body, events) : OnClientFrame(body, events))) return false;
      if (!open_) return false;
    }
    if (c.reader.Failed()) {
      Drop(c, c.reader.Error());
      return false;
    }
    size_t got = 0;
    const IoResult r = ReceiveSome(c.socket, buffer, sizeof buffer, &got);
    if (r == IoResult::WouldBlock) break;
    if (r != IoResult::Done) {
      Drop(c, r == IoResult::Closed ? "connection closed" : "receive failed");
      return false;
    }
    c.lastHeardMs = TickCount();
    c.reader.Feed(buffer, got);
  }
  return true;
}

// The unsigned subtraction stays right when the tick counter wraps. At the default 10000 ms, a
// side quiet for 2500 ms queues a keepalive, and a peer silent for more than 10000 ms is dropped.
// The final flush also sends what earlier Queue calls left behind.
bool Transport::KeepAlive(Connection& c) {
  const uint32_t now = TickCount();
  if (now - c.lastHeardMs > options_.keepaliveMs) {
    Drop(c, "silent for " + std::to_string(now - c.lastHeardMs) + " ms");
    return false;
  }
  if (now - c.lastSpokeMs >= options_.keepaliveMs / 4 && !Queue(c, EncodeBare(FrameKind::Keepalive))) {
    Drop(c, "too much unsent");
    return false;
  }
  if (!Flush(c)) {
    Drop(c, "send failed");
    return false;
  }
  return true;
}

// The player stays listed and c stays allocated until PollHost calls RemoveClient or PollClient
// ends the session.
void Transport::Drop(Connection& c, std::string_view reason) {
  std::string who = c.index ? "player " + std::to_string(c.index) + " (" + c.name + ")" : "a joiner";
  if (!host_) who = "the host";
  LogWarning("net: dropped the connection of " + who + " at " + c.peer.host + ":" + std::to_string(c.peer.port) + ": " +
             std::string(reason));
  c.socket.Reset();
}

// Draws run from 0 to 99, so a "less than" test never hits at 0 percent and hits each time at 100.
uint32_t Transport::NextLossDraw() {
  uint32_t s = lossState_;
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  lossState_ = s;
  return s % 100;
}

// At most one message is held. If A is held and B is delivered next, B is appended first and A
// after it. A message not marked by its sender is neither dropped nor held, but it does release A.
void Transport::Deliver(TransportEvent event, bool mayBeLost, std::vector<TransportEvent>* events) {
  if (mayBeLost && (options_.dropPercent > 0 || options_.reorderPercent > 0)) {
    if (static_cast<int>(NextLossDraw()) < options_.dropPercent) return;
    if (!held_ && static_cast<int>(NextLossDraw()) < options_.reorderPercent) {
      held_ = std::move(event);
      return;
    }
  }
  events->push_back(std::move(event));
  if (held_) {
    events->push_back(std::move(*held_));
    held_.reset();
  }
}

void Transport::Poll(std::vector<TransportEvent>* events) {
  if (!open_) return;
  // A message held back is released by the next one or, at the latest, at
  // the end of the following poll.
  heldSincePoll_ = held_.has_value();
  if (host_)
    PollHost(events);
  else
    PollClient(events);
  if (held_ && heldSincePoll_) {
    events->push_back(std::move(*held_));
    held_.reset();
  }
}

// The index in the frame depends on direction: a joiner names the recipient, the host names the
// sender. mayBeLost only sets a flag for the receiver's loss test; the bytes travel over TCP
// either way.
bool Transport::Send(int to, const uint8_t* data, size_t size, bool mayBeLost) {
  if (!open_) return Fail("no session");
  if (to == localIndex_ || (to != -1 && !players_.count(to))) return Fail("no player " + std::to_string(to));
  const uint8_t flags = mayBeLost ? kDataMayBeLost : 0;
  if (!host_) {
    if (!server_ || !Queue(*server_, EncodeData(to == -1 ? kAllPlayers : to, flags, data, size)))
      return Fail("message too long or the host is not reading");
    return Flush(*server_) || Fail("send failed");
  }
  const std::vector<uint8_t> body = EncodeData(localIndex_, flags, data, size);
  bool sent = true;
  for (auto& c : clients_) {
    if (c->index == 0 || c->closing || (to != -1 && c->index != to)) continue;
    // Queue and Flush stand before sent, so one failing player does not keep the message from the
    // others.
    sent = Queue(*c, body) && Flush(*c) && sent;
  }
  return sent || Fail("message too long or a player is not reading");
}

// --- Joiner side -----------------------------------------------------------

std::vector<SessionInfo> Transport::FindSessions(uint32_t waitMs, const IdleHook& idle) {
  return FindSessionsAt(Endpoint{options_.discoveryAddress, options_.discoveryPort}, waitMs, idle);
}

// Uses a socket of its own, so it works with or without an open session.
std::vector<SessionInfo> Transport::FindSessionsAt(const Endpoint& to, uint32_t waitMs, const IdleHook& idle) {
  std::vector<SessionInfo> found;
  error_.clear();
  Socket s = BindUdp(0, &error_);
  if (!s.Valid()) return found;
  const std::vector<uint8_t> query = EncodeQuery(options_.app, options_.version);
  if (!SendDatagram(s, to, query.data(), query.size())) {
    Fail("cannot send a discovery query to " + to.host + ":" + std::to_string(to.port));
    return found;
  }
  const uint64_t until = WallMs() + waitMs;
  uint8_t buffer[2048];
  for (;;) {
    size_t got = 0;
    Endpoint from;
    while (ReceiveDatagram(s, buffer, sizeof buffer, &got, &from) == IoResult::Done) {
      auto a = DecodeAnswer(buffer, got);
      if (!a || a->app != options_.app) continue;
      bool known = false;
      // The instance, not the address, decides whether an answer repeats a session already found.
      for (const SessionInfo& f : found) known = known || f.instance == a->instance;
      if (!known)
        found.push_back(SessionInfo{a->instance, Endpoint{from.host, a->tcpPort}, a->joinable, a->sessionName});
    }
    const uint64_t now = WallMs();
    if (now >= until) break;
    if (idle) {
      idle();
      WaitReadable(s, 1);
    } else {
      // The check above leaves now below until, so the difference cannot wrap.
      WaitReadable(s, static_cast<uint32_t>(until - now));
    }
  }
  return found;
}

// The first frame back must be a refusal or a welcome. open_ is set last, so a Poll of this object
// from the idle hook does nothing. The hook must not close this object, because server refers into
// server_.
bool Transport::Join(const Endpoint& host, std::string_view playerName, uint32_t waitMs, const IdleHook& idle) {
  Close();
  error_.clear();
  refusal_ = JoinRefusal::None;
  if (!ValidPlayerName(playerName)) return Fail("not a valid player name");
  auto c = std::make_unique<Connection>();
  c->socket = ConnectTcp(host, waitMs, &error_);
  if (!c->socket.Valid()) return false;
  c->peer = host;
  c->lastHeardMs = TickCount();
  server_ = std::move(c);
  Connection& server = *server_;
  if (!Queue(server, EncodeHello(HelloFrame{options_.app, options_.version, std::string(playerName)}))) return false;
  // The answer gets a full wait of its own after the connect, so a waitMs of 5000 can add up to
  // about 10 seconds.
  const uint64_t until = WallMs() + waitMs;
  std::vector<uint8_t> body;
  uint8_t buffer[4096];
  while (!server.reader.Next(&body)) {
    if (server.reader.Failed() || !Flush(server) || WallMs() >= until) {
      server_.reset();
      return Fail("no answer from " + host.host + ":" + std::to_string(host.port));
    }
    if (idle) idle();
    WaitReadable(server.socket, idle ? 1 : 20);
    size_t got = 0;
    const IoResult r = ReceiveSome(server.socket, buffer, sizeof buffer, &got);
    // Bytes read past the answer stay in the connection's reader, and ReadFrames handles them in
    // the first Poll.
    if (r == IoResult::Done) server.reader.Feed(buffer, got);
    if (r == IoResult::Closed || r == IoResult::Failed) {
      server_.reset();
      return Fail("the host closed the connection");
    }
  }
  if (auto refused = DecodeRefuse(body)) {
    refusal_ = *refused;
    server_.reset();
    return Fail(std::string("join refused: ") + JoinRefusalText(*refused));
  }
  auto welcome = DecodeWelcome(body);
  if (!welcome) {
    server_.reset();
    return Fail("the host's answer is not valid");
  }
  for (const PlayerEntry& p : welcome->players) players_[p.index] = p.name;
  localIndex_ = welcome->yourIndex;
  server.index = kHostIndex;
  server.name = PlayerName(kHostIndex);
  // The loop above does not update the hearing time; without this, a long join could count as
  // silence in the first KeepAlive.
  server.lastHeardMs = TickCount();
  open_ = true;
  return true;
}

void Transport::PollClient(std::vector<TransportEvent>* events) {
  if (!server_) return;
  if (!ReadFrames(*server_, events)) {
    // After a kick the session is already closed and its event added, so SessionLost must not
    // follow.
    if (open_) LoseSession("", TransportEventCode::SessionLost, events);
    return;
  }
  if (!KeepAlive(*server_)) LoseSession("", TransportEventCode::SessionLost, events);
}

// A frame that does not decode or does not fit the player list breaks out to the Drop below, which
// costs the whole session.
bool Transport::OnClientFrame(const std::vector<uint8_t>& body, std::vector<TransportEvent>* events) {
  const auto kind = static_cast<FrameKind>(body[0]);
  switch (kind) {
    case FrameKind::Data:
      if (auto d = DecodeData(body); d && players_.count(d->player) && d->player != localIndex_) {
        Deliver(TransportEvent{TransportEventCode::Data, d->player, std::move(d->payload)},
                (d->flags & kDataMayBeLost) != 0, events);
        return true;
      }
      break;
    case FrameKind::PlayerAdd:
      if (auto p = DecodePlayerAdd(body); p && !players_.count(p->index)) {
        players_[p->index] = p->name;
        events->push_back(TransportEvent{TransportEventCode::PlayerCreated, p->index, {}});
        return true;
      }
      break;
    case FrameKind::PlayerDel:
      // The host's own index is not accepted: its leaving shows as a lost connection, and the
      // local player's removal comes as Kicked.
      if (auto p = DecodePlayerDel(body); p && *p != localIndex_ && *p != kHostIndex && players_.count(*p)) {
        events->push_back(TransportEvent{TransportEventCode::PlayerRemoved, *p, {}});
        players_.erase(*p);
        return true;
      }
      break;
    case FrameKind::Kicked:
      if (body.size() == 1) {
        LoseSession("the host removed this player", TransportEventCode::LocalPlayerRemoved, events);
        return false;
      }
      break;
    case FrameKind::Keepalive:
      if (body.size() == 1) return true;
      break;
    default:
      break;
  }
  Drop(*server_, "unexpected frame of kind " + std::to_string(body[0]) + ", " + std::to_string(body.size()) + " bytes");
  return false;
}

// The held message must be moved out before ResetSession discards it. Callers pass an empty reason
// when the cause has already been logged by Drop.
void Transport::LoseSession(std::string_view reason, TransportEventCode code, std::vector<TransportEvent>* events) {
  if (!reason.empty()) LogWarning("net: " + std::string(reason));
  // What arrived before the loss is still delivered first.
  if (held_) {
    events->push_back(std::move(*held_));
    held_.reset();
  }
  events->push_back(TransportEvent{code, 0, {}});
  ResetSession();
}

}  // namespace platform::net
