// A frame's packets carried out on every machine alike, and the paths that
// travel with them.
#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "world/GameMap.h"

namespace {
constexpr int kRoutingHere = 0x8002;  // carried out here, not sent again

const char* FaultText(NetOrderFault f) {
  switch (f) {
    case NetOrderFault::kUnknownCode:
      return "unknown code";
    case NetOrderFault::kMissingObject:
      return "no such object";
    case NetOrderFault::kOffMap:
      return "point off the map";
    case NetOrderFault::kBadSlot:
      return "slot out of range";
    case NetOrderFault::kBadSpell:
      return "spell out of range";
    case NetOrderFault::kBadPlayer:
      return "player out of range";
    case NetOrderFault::kBadClan:
      return "alliance clans out of range";
    case NetOrderFault::kNone:
      break;
  }
  return "refused";
}

void LogRefused(const COrderPacket& p, const char* why) {
  char words[64];
  std::snprintf(words, sizeof words, "%08X %08X %08X %08X", p.words[0], p.words[1], p.words[2], p.words[3]);
  platform::LogWarning(std::string("network order dropped (") + why + "): " + words);
}

uint32_t Word(const uint8_t* b) {
  return uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
}

// A path byte: direction in bits 0-2, ground class 0-2 in bits 6-7.
bool IsPathByte(uint8_t b) { return (b & 0x38) == 0 && (b >> 6) != 3; }

}  // namespace

int CGameMap::ExecuteNetOrder(const COrderPacket& p) {
  // A request never runs as an order; the host answers it first.
  if (IsRequestAnswer(p)) return ApplyRequestResult(p) ? p.RequestCode() : 0;
  if (p.IsRequest() && p.RequestCode() >= COrderPacket::kRequestSite &&
      p.RequestCode() <= COrderPacket::kRequestStockMove && (p.words[0] & 0xFF00) == 0) {
    LogRefused(p, "unanswered request");
    return 0;
  }
  CNetCommand c;
  NetOrderFault fault = NetOrderFault::kNone;
  if (!DecodeNetOrder(p, &c, &fault)) {
    LogRefused(p, FaultText(fault));
    return 0;
  }
  switch (c.type) {
    case 40:
      StopAndKeepDestination(c.obj1);
      break;
    case 41:
      SelectGearSlot(c.obj1, c.x, c.tag, kRoutingHere);
      break;
    case 46:
      // A creature leaves the building's stock toward the map point.
      ReleaseStockedCreature(c.y2, c.obj1, c.x, c.y, kRoutingHere);
      break;
    case kSpawnCommand:
      SpawnUnitFromBuilding(c.obj1, c.obj2, c.prod, c.x, c.y, kRoutingHere);
      break;
    case 71:
      c.obj1->chosenSpell = static_cast<int16_t>(c.prod + 701);
      ExpandCompositeOrder(71, c.obj1, c.obj2, c.obj3, c.x, c.y, c.prod, c.nbr, c.tag, kRoutingHere);
      break;
    case 72:
    case 73:
    case 74:
      SetGearMode(c.type - 72, c.obj1, 1, kRoutingHere);
      break;
    case 76:
      MarkForPlayer(c.obj1, c.x, kRoutingHere);
      break;
    case kAllianceCommand:
      RecordAllianceValue(c.x, c.y,
                          static_cast<int32_t>(static_cast<uint32_t>(c.x2) | static_cast<uint32_t>(c.y2) << 16));
      break;
    default:
      if (IsGroupCode(c.type))
        GiveGroupOrder(c.type, c.obj1, c.obj2, c.obj3, c.prod, c.nbr, c.tag, kRoutingHere);
      else
        GiveOrder(c.type, c.obj1, c.obj2, c.x, c.y, c.tag, kRoutingHere);
      break;
  }
  return c.type;
}

bool CGameMap::IsRequestAnswer(const COrderPacket& p) {
  // Word 1 alone could be an order's slot and count: the request code and
  // an empty second byte of word 0 must agree.
  return p.IsAnswer() && p.RequestCode() >= COrderPacket::kRequestSite &&
         p.RequestCode() <= COrderPacket::kRequestStockMove && (p.words[0] & 0xFF00) == 0;
}

int CGameMap::ApplyNetPath(const uint8_t* block, size_t size) {
  // The block must hold its head and n + 1 path bytes of a path we could
  // have made, for an object that is still there.
  if (!block || size < kNetPathHead + 1) return 0;
  const int kind = block[0] | block[1] << 8, n = block[2] | block[3] << 8;
  if (kind != 1 || n > kNetPathMaxSteps || size < kNetPathHead + static_cast<size_t>(n) + 1) return 0;
  CGameObject* o = GetObjectById(static_cast<int>(Word(block + 4) & 0xFFFF));
  if (!o || (o->stateFlags & kObjDying)) return 0;
  const uint8_t* bytes = block + kNetPathHead;
  for (int i = 0; i <= n; ++i)
    if (!IsPathByte(bytes[i])) return 0;
  const uint32_t destination = Word(block + 8);
  o->path.assign(bytes, bytes + n + 1);
  o->pathStep = static_cast<uint16_t>(n);
  o->destX = static_cast<uint16_t>(destination & 0xFFFF);
  o->destY = static_cast<uint16_t>(destination >> 16);
  o->motionByte &= static_cast<uint8_t>(~0x80);
  return 1;
}

int CGameMap::ApplyNetPathEvent(const uint8_t* message, size_t size) {
  // Frame number and block index first; the block follows.
  if (!message || size < 8) return 0;
  return ApplyNetPath(message + 8, size - 8);
}
