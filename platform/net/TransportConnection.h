#pragma once
// One TCP connection of the transport, with its frame reader, its queue of
// bytes not yet taken by the socket and the times it last spoke and heard.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/FrameReader.h"
#include "platform/net/Socket.h"
#include "platform/net/Transport.h"

namespace platform::net {

// Bytes a slow peer may leave unread before it is dropped.
inline constexpr size_t kMaxQueuedBytes = 8u << 20;

struct Transport::Connection {
  Socket socket;
  Endpoint peer;
  FrameReader reader;
  std::vector<uint8_t> out;
  size_t outStart = 0;
  uint32_t lastHeardMs = 0;
  uint32_t lastSpokeMs = 0;
  int index = 0;         // 0 until the host accepted it
  bool closing = false;  // refused or kicked: goes once its last words are sent
  std::string name;
};

}  // namespace platform::net
