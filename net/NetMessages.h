#pragma once
// The game's message types, who may send each, and the payload each must
// have. A message that breaks these rules is dropped and logged by the
// session; the rules live in one table that the checks and the tests share.

#include <cstddef>
#include <cstdint>
#include <span>

enum NetMessageType : uint8_t {
  WSKNETMSG_GAMEDESC = 1,
  WSKNETMSG_JOINREQ = 4,
  WSKNETMSG_START = 7,
  WSKNETMSG_LOBBYROW = 10,
  WSKNETMSG_DESCREQ = 11,
  WSKNETMSG_LAUNCH = 12,
  WSKNETMSG_READY = 13,
  WSKNETMSG_SRVORDER = 14,
  WSKNETMSG_SRVPATH = 16,
  WSKNETMSG_JOINREFUSED = 19,
  WSKNETMSG_JOINACCEPTED = 20,
  WSKNETMSG_INLOBBY = 22,
  WSKNETMSG_FRAMEBEGIN = 23,
  WSKNETMSG_FRAMEEND = 24,
  WSKNETMSG_ASKBEGIN = 25,
  WSKNETMSG_ASKEND = 26,
  WSKNETMSG_FRAMEORDERS = 27,
  WSKNETMSG_FRAMEPATHS = 28,
  WSKNETMSG_ASKORDERS = 29,
  WSKNETMSG_ASKPATHS = 30,
  WSKNETMSG_ALLYREQ = 34,
  WSKNETMSG_ALLYVALUE = 35,
  WSKNETMSG_ALLYCANCEL = 36,
};

// Who sends a type, to whom.
enum class NetSender : uint8_t {
  Host,           // host to clients only
  Joiner,         // a client (any, joined or not) to the host
  ClientWithRow,  // a client that holds a row, to the host
  PlayerWithRow,  // any player with a row, to any player
};

struct NetMessageRule {
  uint8_t type;
  const char* name;
  NetSender sender;
  // Lost messages of the frame protocol are asked for again: only these may
  // be marked "may be lost" for the transport's loss test option.
  bool frameProtocol;
};

// The rule of a type; null for a type the protocol does not define.
const NetMessageRule* FindMessageRule(int type);

// Why a payload is not what its type must carry; null when it is.
const char* CheckPayload(int type, std::span<const uint8_t> payload);

// Limits of the protocol.
inline constexpr int kMaxLobbyRows = 8;
inline constexpr int kMaxOrdersPerPart = 16;
inline constexpr int kMaxFrameParts = 1024;
inline constexpr int kMaxFrameOrders = 16384;
inline constexpr int kMaxFramePaths = 1024;
inline constexpr size_t kGameDescSize = 564;
inline constexpr size_t kFrameHeadSize = 12;
inline constexpr size_t kPathHeadSize = 16;
inline constexpr size_t kRowNameField = 64;
