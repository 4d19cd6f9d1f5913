/*
 * Says for each message type who may send it and whether a payload has the form that type needs.
 * CheckPayload picks the check by type and returns null or the reason for refusing. It judges the
 * payload alone; the sender rule is only handed out by FindMessageRule for the caller to apply.
 * The frame handlers read fixed offsets and index lists without repeating these checks, so a
 * payload must pass here before it reaches them.
 */
#include "net/NetMessages.h"

#include <cstring>

#include "net/NetPayloads.h"
#include "platform/ByteSpan.h"

namespace {

// Searched by type, so the order of the rows does not matter. A new type needs a row here and a
// case in CheckPayload, which otherwise refuses it as unknown.
constexpr NetMessageRule kRules[] = {
    {WSKNETMSG_GAMEDESC, "GAMEDESC", NetSender::Host, false},
    {WSKNETMSG_JOINREQ, "JOINREQ", NetSender::Joiner, false},
    {WSKNETMSG_START, "START", NetSender::Host, false},
    {WSKNETMSG_LOBBYROW, "LOBBYROW", NetSender::Host, false},
    {WSKNETMSG_DESCREQ, "DESCREQ", NetSender::Joiner, false},
    {WSKNETMSG_LAUNCH, "LAUNCH", NetSender::Host, false},
    {WSKNETMSG_READY, "READY", NetSender::ClientWithRow, false},
    {WSKNETMSG_SRVORDER, "SRVORDER", NetSender::ClientWithRow, false},
    {WSKNETMSG_SRVPATH, "SRVPATH", NetSender::ClientWithRow, false},
    {WSKNETMSG_JOINREFUSED, "JOINREFUSED", NetSender::Host, false},
    {WSKNETMSG_JOINACCEPTED, "JOINACCEPTED", NetSender::Host, false},
    {WSKNETMSG_INLOBBY, "INLOBBY", NetSender::ClientWithRow, false},
    {WSKNETMSG_FRAMEBEGIN, "FRAMEBEGIN", NetSender::ClientWithRow, true},
    {WSKNETMSG_FRAMEEND, "FRAMEEND", NetSender::ClientWithRow, true},
    {WSKNETMSG_ASKBEGIN, "ASKBEGIN", NetSender::Host, true},
    {WSKNETMSG_ASKEND, "ASKEND", NetSender::Host, true},
    {WSKNETMSG_FRAMEORDERS, "FRAMEORDERS", NetSender::Host, true},
    {WSKNETMSG_FRAMEPATHS, "FRAMEPATHS", NetSender::Host, true},
    {WSKNETMSG_ASKORDERS, "ASKORDERS", NetSender::ClientWithRow, true},
    {WSKNETMSG_ASKPATHS, "ASKPATHS", NetSender::ClientWithRow, true},
    {WSKNETMSG_ALLYREQ, "ALLYREQ", NetSender::PlayerWithRow, false},
    {WSKNETMSG_ALLYVALUE, "ALLYVALUE", NetSender::PlayerWithRow, false},
    {WSKNETMSG_ALLYCANCEL, "ALLYCANCEL", NetSender::PlayerWithRow, false},
};

const char* Exactly(std::span<const uint8_t> p, size_t size) {
  return p.size() == size ? nullptr : "payload size is not the type's";
}

// A 32-bit part or block index, or -1 for the head.
const char* CheckAsk(std::span<const uint8_t> p, int limit) {
  if (p.size() != 8) return "payload size is not the type's";
  // Read as signed, so that 0xFFFFFFFF becomes -1, the request for a head.
  const int32_t index = static_cast<int32_t>(platform::LoadLe32(p.data() + 4));
  return index >= -1 && index < limit ? nullptr : "index out of range";
}

const char* CheckFrameOrders(std::span<const uint8_t> p) {
  if (p.size() == kFrameHeadSize) {
    const FrameHead h = ReadFrameHead(p);
    if (h.count > kMaxFrameOrders) return "too many orders";
    // A client delivers a frame only when the announced parts add up to the announced orders, so a
    // head whose two numbers disagree could leave it waiting.
    if (h.parts != PartsFor(h.count)) return "part count does not match the orders";
    return nullptr;
  }
  // A part is 8 bytes plus 16 per order, from 24 to 264 in all: 40 bytes hold two orders, and 30
  // are refused.
  if (p.size() < 8 + 16 || (p.size() - 8) % 16 != 0 || (p.size() - 8) / 16 > kMaxOrdersPerPart)
    return "part size is not whole orders (1 to 16)";
  // Unsigned here, so -1 is out of range: a head is known by its size and not by an index.
  const uint32_t index = platform::LoadLe32(p.data() + 4);
  return index < kMaxFrameParts ? nullptr : "part index out of range";
}

const char* CheckFramePaths(std::span<const uint8_t> p) {
  if (p.size() == kFrameHeadSize) {
    const FrameHead h = ReadFrameHead(p);
    if (h.parts != 0) return "path head's second field is not 0";
    return h.count <= kMaxFramePaths ? nullptr : "too many path blocks";
  }
  // Must come first, as the index read and the subspan below need these 8 bytes.
  if (p.size() < 8) return "shorter than a path block";
  if (platform::LoadLe32(p.data() + 4) >= kMaxFramePaths) return "path block index out of range";
  // What follows the frame number and index has to pass the same check as a block a client sends
  // in SRVPATH.
  return CheckPathBlock(p.subspan(8));
}

}  // namespace

// Returns null for an unknown type, so the caller must test the result before using the rule.
const NetMessageRule* FindMessageRule(int type) {
  for (const NetMessageRule& r : kRules)
    if (r.type == type) return &r;
  return nullptr;
}

const char* CheckPayload(int type, std::span<const uint8_t> p) {
  switch (type) {
    case WSKNETMSG_GAMEDESC:
      return CheckGameDesc(p);
    case WSKNETMSG_JOINREQ:
    case WSKNETMSG_DESCREQ:
    case WSKNETMSG_READY:
    case WSKNETMSG_JOINREFUSED:
    case WSKNETMSG_JOINACCEPTED:
    case WSKNETMSG_INLOBBY:
    case WSKNETMSG_ALLYREQ:
    case WSKNETMSG_ALLYCANCEL:
      // These types carry no data; the type alone is the message, and even one extra byte is
      // refused.
      return Exactly(p, 0);
    case WSKNETMSG_START:
    case WSKNETMSG_FRAMEBEGIN:
    case WSKNETMSG_ASKBEGIN:
    case WSKNETMSG_ASKEND:
    case WSKNETMSG_ALLYVALUE:
      return Exactly(p, 4);
    // The frame number, then the hash of the client's last frame.
    case WSKNETMSG_FRAMEEND:
      return Exactly(p, 8);
    case WSKNETMSG_LOBBYROW:
      return CheckLobbyRow(p);
    case WSKNETMSG_LAUNCH:
      return CheckLaunchPath(p);
    case WSKNETMSG_SRVORDER:
      // One order, the same 16 bytes that an order takes up inside a frame part.
      return Exactly(p, 16);
    case WSKNETMSG_SRVPATH:
      return CheckPathBlock(p);
    case WSKNETMSG_FRAMEORDERS:
      return CheckFrameOrders(p);
    case WSKNETMSG_FRAMEPATHS:
      return CheckFramePaths(p);
    case WSKNETMSG_ASKORDERS:
      // Allows -1 to 1023, matching the part indexes that CheckFrameOrders accepts.
      return CheckAsk(p, kMaxFrameParts);
    case WSKNETMSG_ASKPATHS:
      return CheckAsk(p, kMaxFramePaths);
  }
  return "unknown message type";
}
