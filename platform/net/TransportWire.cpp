/*
 * Turns the transport's messages into bytes and back. Frame bodies for TCP begin with a kind byte,
 * discovery datagrams with a text tag, and each encoder must write its fields in the order its
 * decoder reads them. Decoders return nothing unless the input has the right kind, holds
 * acceptable values and is used up exactly, so the session code can act on a decoded value without
 * checking its form again. Encoders mostly trust their caller to pass names and indexes that fit.
 */
#include "platform/net/TransportWire.h"

#include "platform/ByteSpan.h"

namespace platform::net {

namespace {

// Both tags must stay four characters long, because the decoders skip 4 bytes after matching one.
constexpr char kQueryTag[] = "ORLQ";
constexpr char kAnswerTag[] = "ORLA";

// The length goes in one byte, so the name must be at most 255 bytes long.
void PutName(ByteWriter& w, std::string_view name) {
  w.U8(static_cast<uint32_t>(name.size()));
  w.Text(name);
}

// The size is compared as well as the reader's state, so a name cut short by the end of the input
// is refused. A length of 0 fails in ValidPlayerName.
std::optional<std::string> GetName(ByteReader& r) {
  const size_t n = r.U8();
  std::string name = r.String(n);
  if (!r.Ok() || name.size() != n || !ValidPlayerName(name)) return std::nullopt;
  return name;
}

// Leaves out 0, which is never a player, and kAllPlayers, which only addresses a message.
bool ValidIndex(int index) { return index >= 1 && index < kAllPlayers; }

// A body is taken only when it was read whole and nothing is left over.
bool Whole(const ByteReader& r) { return r.Ok() && r.Remaining() == 0; }

// The check for an empty body also lets callers compute body.size() - 1 without wrapping below
// zero.
bool KindIs(const std::vector<uint8_t>& body, FrameKind kind) {
  return !body.empty() && body[0] == static_cast<uint8_t>(kind);
}

}  // namespace

const char* JoinRefusalText(JoinRefusal r) {
  switch (r) {
    case JoinRefusal::None:
      return "accepted";
    case JoinRefusal::WrongApplication:
      return "another application";
    case JoinRefusal::WrongVersion:
      return "another protocol version";
    case JoinRefusal::Closed:
      return "the session takes no more players";
    case JoinRefusal::Full:
      return "the session is full";
    case JoinRefusal::BadName:
      return "the player name is not valid";
  }
  // Reached only for a value outside the enum, such as one made by a cast.
  return "refused";
}

// The limit counts bytes, not characters. Reading them as unsigned char lets bytes from 0x80 up
// pass, as in UTF-8 text; as signed values they would be negative and fail the test against 0x20.
bool ValidPlayerName(std::string_view name) {
  if (name.empty() || name.size() > kMaxPlayerName) return false;
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F) return false;
  return true;
}

std::vector<uint8_t> EncodeHello(const HelloFrame& f) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8(static_cast<uint8_t>(FrameKind::Hello));
  w.Bytes(f.app.data(), f.app.size());
  w.U32(f.version);
  PutName(w, f.name);
  return out;
}

// Fields are read without a check after each one; a short body shows up in GetName or Whole, and
// the partly filled frame is then discarded.
std::optional<HelloFrame> DecodeHello(const std::vector<uint8_t>& body) {
  if (!KindIs(body, FrameKind::Hello)) return std::nullopt;
  ByteReader r(body.data() + 1, body.size() - 1);
  HelloFrame f;
  r.Copy(f.app.data(), f.app.size());
  f.version = r.U32();
  auto name = GetName(r);
  if (!name || !Whole(r)) return std::nullopt;
  f.name = std::move(*name);
  return f;
}

// Writes the joiner's index, the player count, then an index and a name per player. For index 2
// with players 1 "A" and 2 "Bo" that makes 3 + 3 + 4 = 10 bytes.
std::vector<uint8_t> EncodeWelcome(const WelcomeFrame& f) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8(static_cast<uint8_t>(FrameKind::Welcome));
  w.U8(static_cast<uint32_t>(f.yourIndex));
  w.U8(static_cast<uint32_t>(f.players.size()));
  for (const PlayerEntry& p : f.players) {
    w.U8(static_cast<uint32_t>(p.index));
    PutName(w, p.name);
  }
  return out;
}

// Refuses a list that repeats an index or lacks the joiner's own, so Join can fill its player map
// without one entry overwriting another.
std::optional<WelcomeFrame> DecodeWelcome(const std::vector<uint8_t>& body) {
  if (!KindIs(body, FrameKind::Welcome)) return std::nullopt;
  ByteReader r(body.data() + 1, body.size() - 1);
  WelcomeFrame f;
  f.yourIndex = r.U8();
  const size_t count = r.U8();
  bool mine = false;
  for (size_t i = 0; i < count && r.Ok(); i++) {
    PlayerEntry p;
    p.index = r.U8();
    auto name = GetName(r);
    if (!name || !ValidIndex(p.index)) return std::nullopt;
    for (const PlayerEntry& q : f.players)
      if (q.index == p.index) return std::nullopt;
    mine = mine || p.index == f.yourIndex;
    p.name = std::move(*name);
    f.players.push_back(std::move(p));
  }
  if (!Whole(r) || !ValidIndex(f.yourIndex) || !mine) return std::nullopt;
  return f;
}

std::vector<uint8_t> EncodeRefuse(JoinRefusal r) {
  return {static_cast<uint8_t>(FrameKind::Refuse), static_cast<uint8_t>(r)};
}

// The range is checked before the cast, so the result is a named reason. BadName must stay the
// last value of the enum, or later reasons would be refused.
std::optional<JoinRefusal> DecodeRefuse(const std::vector<uint8_t>& body) {
  if (!KindIs(body, FrameKind::Refuse) || body.size() != 2) return std::nullopt;
  if (body[1] < 1 || body[1] > static_cast<uint8_t>(JoinRefusal::BadName)) return std::nullopt;
  return static_cast<JoinRefusal>(body[1]);
}

std::vector<uint8_t> EncodePlayerAdd(const PlayerEntry& p) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.U8(static_cast<uint8_t>(FrameKind::PlayerAdd));
  w.U8(static_cast<uint32_t>(p.index));
  PutName(w, p.name);
  return out;
}

// The entry has the same form as one in Welcome: an index byte, a length byte and the name.
std::optional<PlayerEntry> DecodePlayerAdd(const std::vector<uint8_t>& body) {
  if (!KindIs(body, FrameKind::PlayerAdd)) return std::nullopt;
  ByteReader r(body.data() + 1, body.size() - 1);
  PlayerEntry p;
  p.index = r.U8();
  auto name = GetName(r);
  if (!name || !Whole(r) || !ValidIndex(p.index)) return std::nullopt;
  p.name = std::move(*name);
  return p;
}

std::vector<uint8_t> EncodePlayerDel(int index) {
  return {static_cast<uint8_t>(FrameKind::PlayerDel), static_cast<uint8_t>(index)};
}

std::optional<int> DecodePlayerDel(const std::vector<uint8_t>& body) {
  if (!KindIs(body, FrameKind::PlayerDel) || body.size() != 2 || !ValidIndex(body[1])) return std::nullopt;
  return body[1];
}

// The header takes 3 bytes, so a payload of 5 gives a body of 8. With size 0 data is not touched
// and may be null.
std::vector<uint8_t> EncodeData(int player, uint8_t flags, const uint8_t* data, size_t size) {
  std::vector<uint8_t> out{static_cast<uint8_t>(FrameKind::Data), static_cast<uint8_t>(player), flags};
  if (size) out.insert(out.end(), data, data + size);
  return out;
}

// A body of exactly 3 bytes is valid and carries an empty payload. Unknown flag bits are refused,
// so a peer without a newly added flag would drop the connection on seeing it.
std::optional<DataFrame> DecodeData(const std::vector<uint8_t>& body) {
  if (!KindIs(body, FrameKind::Data) || body.size() < 3) return std::nullopt;
  DataFrame f;
  f.player = body[1];
  f.flags = body[2];
  if ((f.flags & ~kDataMayBeLost) != 0 || (f.player != kAllPlayers && !ValidIndex(f.player))) return std::nullopt;
  f.payload.assign(body.begin() + 3, body.end());
  return f;
}

// For kinds without fields, such as Keepalive and Kicked; the receiving handlers insist on a size
// of 1.
std::vector<uint8_t> EncodeBare(FrameKind kind) { return {static_cast<uint8_t>(kind)}; }

std::vector<uint8_t> EncodeQuery(const AppId& app, uint32_t version) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.Text(kQueryTag);
  w.Bytes(app.data(), app.size());
  w.U32(version);
  return out;
}

// On short input app may not be filled, but Whole then fails and it is never returned.
std::optional<std::pair<AppId, uint32_t>> DecodeQuery(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  if (!r.MatchAt(0, kQueryTag)) return std::nullopt;
  r.Skip(4);
  AppId app;
  r.Copy(app.data(), app.size());
  const uint32_t version = r.U32();
  if (!Whole(r)) return std::nullopt;
  return std::make_pair(app, version);
}

// The name is cut to the same byte limit that DecodeAnswer enforces, so a long one is shortened
// and not refused by the searcher.
std::vector<uint8_t> EncodeAnswer(const DiscoveryAnswer& a) {
  std::vector<uint8_t> out;
  ByteWriter w(out);
  w.Text(kAnswerTag);
  w.Bytes(a.app.data(), a.app.size());
  w.Bytes(a.instance.data(), a.instance.size());
  w.U16(a.tcpPort);
  w.U8(a.joinable ? 1 : 0);
  const std::string_view name = std::string_view(a.sessionName).substr(0, kMaxSessionName);
  w.U16(static_cast<uint32_t>(name.size()));
  w.Text(name);
  return out;
}

std::optional<DiscoveryAnswer> DecodeAnswer(const uint8_t* data, size_t size) {
  ByteReader r(data, size);
  if (!r.MatchAt(0, kAnswerTag)) return std::nullopt;
  r.Skip(4);
  DiscoveryAnswer a;
  r.Copy(a.app.data(), a.app.size());
  r.Copy(a.instance.data(), a.instance.size());
  a.tcpPort = r.U16();
  const uint8_t join = r.U8();
  const size_t n = r.U16();
  auto name = r.Bytes(n);
  // Port 0 cannot be connected to, and the joinable byte must be exactly 0 or 1. The name is
  // copied only after these checks.
  if (!Whole(r) || join > 1 || n > kMaxSessionName || a.tcpPort == 0) return std::nullopt;
  a.joinable = join == 1;
  a.sessionName.assign(name.begin(), name.end());
  // The name is shown and parsed as text: no zero byte inside.
  if (a.sessionName.find('\0') != std::string::npos) return std::nullopt;
  return a;
}

}  // namespace platform::net
