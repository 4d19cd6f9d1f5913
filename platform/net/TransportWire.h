#pragma once
// The frames the transport exchanges on its TCP connections and the
// datagrams of session discovery. Each frame body starts with its kind;
// a decoder accepts a body only when every field fits exactly.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

using AppId = std::array<uint8_t, 16>;

enum class FrameKind : uint8_t {
  Hello = 1,      // joiner to host: application, protocol version, player name
  Welcome = 2,    // host to joiner: its index and the players in the session
  Refuse = 3,     // host to joiner: why it may not join
  PlayerAdd = 4,  // host to all: a player came
  PlayerDel = 5,  // host to all: a player went
  Data = 6,       // a message: to a player (joiner to host) or from one (host to joiner)
  Keepalive = 7,  // nothing else was said for a while
  Kicked = 8,     // host to a player it removes
};

enum class JoinRefusal : uint8_t {
  None = 0,
  WrongApplication = 1,
  WrongVersion = 2,
  Closed = 3,  // the game has started, or the host closed the session to joins
  Full = 4,
  BadName = 5,
};
const char* JoinRefusalText(JoinRefusal r);

inline constexpr size_t kMaxPlayerName = 63;
inline constexpr size_t kMaxSessionName = 1024;
inline constexpr uint8_t kAllPlayers = 0xFF;
inline constexpr uint8_t kDataMayBeLost = 0x01;

struct PlayerEntry {
  int index = 0;
  std::string name;
};

struct HelloFrame {
  AppId app{};
  uint32_t version = 0;
  std::string name;
};
struct WelcomeFrame {
  int yourIndex = 0;
  std::vector<PlayerEntry> players;  // the host first; the joiner among them
};
struct DataFrame {
  int player = 0;  // destination (joiner to host, kAllPlayers: all) or sender (host to joiner)
  uint8_t flags = 0;
  std::vector<uint8_t> payload;
};

// A player name travels as 1 to 63 bytes without control characters.
bool ValidPlayerName(std::string_view name);

std::vector<uint8_t> EncodeHello(const HelloFrame& f);
std::vector<uint8_t> EncodeWelcome(const WelcomeFrame& f);
std::vector<uint8_t> EncodeRefuse(JoinRefusal r);
std::vector<uint8_t> EncodePlayerAdd(const PlayerEntry& p);
std::vector<uint8_t> EncodePlayerDel(int index);
std::vector<uint8_t> EncodeData(int player, uint8_t flags, const uint8_t* data, size_t size);
std::vector<uint8_t> EncodeBare(FrameKind kind);  // Keepalive, Kicked

// Decoders of a whole frame body (its kind byte included).
std::optional<HelloFrame> DecodeHello(const std::vector<uint8_t>& body);
std::optional<WelcomeFrame> DecodeWelcome(const std::vector<uint8_t>& body);
std::optional<JoinRefusal> DecodeRefuse(const std::vector<uint8_t>& body);
std::optional<PlayerEntry> DecodePlayerAdd(const std::vector<uint8_t>& body);
std::optional<int> DecodePlayerDel(const std::vector<uint8_t>& body);
std::optional<DataFrame> DecodeData(const std::vector<uint8_t>& body);

// Discovery: a query names the application and protocol; each host of that
// application answers with its session.
struct DiscoveryAnswer {
  AppId app{};
  AppId instance{};
  uint16_t tcpPort = 0;
  bool joinable = false;
  std::string sessionName;
};
std::vector<uint8_t> EncodeQuery(const AppId& app, uint32_t version);
std::optional<std::pair<AppId, uint32_t>> DecodeQuery(const uint8_t* data, size_t size);
std::vector<uint8_t> EncodeAnswer(const DiscoveryAnswer& a);
std::optional<DiscoveryAnswer> DecodeAnswer(const uint8_t* data, size_t size);

}  // namespace platform::net
