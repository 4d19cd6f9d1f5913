#pragma once
// What a network frame delivers, as the world carries it out. The session
// hands over 16-byte packets (world/OrderPacket.h) and path blocks; the
// world's operations for them are CGameMap members (world/NetOrders.inc):
//
//   ExecuteNetOrder(packet)   one packet of a frame's batch, on every machine,
//                             in the batch's order: an order runs with the
//                             origin 0x8002 (carried out, not sent again); an
//                             answered request (word 1 0x9000 | result) is
//                             applied (ApplyRequestResult). Returns the type
//                             run, 0 when nothing ran (bad packets are logged).
//   CheckRequest(request)     the host, when a validation request (43 site,
//                             44 trade, 45 stock move) comes in: 1 accepted,
//                             0 refused. Only tests: the world keeps nothing,
//                             gives no id and draws nothing. The session then
//                             answers (COrderPacket::Answer) and queues the
//                             answer as an order of a coming frame.
//   ApplyRequestResult(answer) the answered request when its batch runs, on
//                             every machine, the host included: a site is
//                             tested again (alike everywhere) and takes the
//                             id the world gives; a trade or stock move runs
//                             when accepted. 1 when something changed.
//   RecordAllianceValue(a, b, value) the alliance command (80, no object):
//                             clan a's value toward clan b, on every machine.
//   ApplyNetPath(block, size) a path block: the object takes the path.
//   ApplyNetPathEvent(message, size) a path message (frame, index, block).

#include <cstddef>
#include <cstdint>

#include "world/OrderPacket.h"

class CGameObject;

// A packet once its ids are looked up; absent fields keep their defaults.
struct CNetCommand {
  int type = 0;
  int tag = 0;
  CGameObject* obj1 = nullptr;
  CGameObject* obj2 = nullptr;
  CGameObject* obj3 = nullptr;
  int x = -1, y = -1;
  int x2 = -1, y2 = -1;
  int prod = 0xFFFF;
  int nbr = 0;
  int transac = 0xFFFF;
};

// Why a packet was refused (logged, and told to tests).
enum class NetOrderFault {
  kNone,
  kUnknownCode,
  kMissingObject,  // an id names no object, or a removed or dying one
  kOffMap,         // a point outside the map
  kBadSlot,        // a raw-material slot the type database does not know
  kBadSpell,       // command 71 with a spell value of 50 or more
  kBadPlayer,      // command 76 for a player of 16 or more
  kBadClan,        // an alliance command without two distinct clans below 32
};

// Path block layout: a 16-byte head, then n + 1 path bytes.
inline constexpr size_t kNetPathHead = 16;
// The longest path a peer may send: its index is a signed 16-bit value.
inline constexpr int kNetPathMaxSteps = 0x7FFE;
