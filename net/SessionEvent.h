#pragma once
// Network events: what the session hands to the window attached to it
// (message 0x500, wParam = length << 16 | type). Every window that receives
// one passes it back to CGameSession::ProcessEvent once, which frees it.

#include <cstdint>
#include <vector>

// Event types as the windows see them. Wire types keep their numbers.
enum NetEventType : int {
  kNetEventSession = 1,    // a session found (local) or the game description (wire 1)
  kNetEventChat = 3,       // "%s: %s"
  kNetEventJoined = 4,     // host: a player joined; or wire 4
  kNetEventLeft = 5,       // host: a player left
  kNetEventOtherLeft = 6,  // client: another player left
  kNetEventStart = 7,      // the seed
  kNetEventOrder = 15,     // one order of a frame
  kNetEventPath = 17,      // one path message of a frame
  kNetEventProvider = 18,  // sent, not posted
  kNetEventLost = 21,      // client: this machine's player was removed
  kNetEventRequest = 32,   // host: a validation request to answer
  kNetEventAnswer = 33,    // an answered request of a frame
  kNetEventDesync = 40,    // host: a client's frame hash differs (frame, player)
};

inline constexpr uint32_t kNetEventMessage = 0x500;

struct CSessionEvent {
  int type = 0;
  int sender = 0;  // player index, 0 for local events without one
  std::vector<uint8_t> data;
  bool posted = false;
  uint32_t Length() const { return static_cast<uint32_t>(data.size()); }
  uint32_t WParam() const { return Length() << 16 | static_cast<uint32_t>(type & 0xFFFF); }
};

// The attached window's side: it receives each event, later passes it back.
class INetEventTarget {
 public:
  virtual ~INetEventTarget() = default;
  virtual void PostNetEvent(CSessionEvent* event) = 0;
  // Sent at once, not posted: each usable provider's kind (its display name is
  // the window's external text 144 + kind), then 0 as the end mark.
  virtual void OnProvider(int kind) { (void)kind; }
};
