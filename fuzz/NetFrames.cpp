// The transport's receive path over fuzzed bytes: the first byte picks the
// size of the pieces the stream arrives in; every frame cut out is given to
// each frame decoder, and the whole input to the discovery decoders.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "platform/net/FrameReader.h"
#include "platform/net/TransportWire.h"

using namespace platform::net;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  if (size < 1) return 0;
  const size_t piece = 1 + data[0] % 64;
  FrameReader reader;
  std::vector<uint8_t> body;
  size_t total = 0;
  for (size_t at = 1; at < size; at += piece) {
    reader.Feed(data + at, piece < size - at ? piece : size - at);
    while (reader.Next(&body)) {
      if (body.empty() || body.size() > kMaxFrameBody) __builtin_trap();
      total += body.size() + 4;
      DecodeHello(body);
      if (auto w = DecodeWelcome(body); w && w->players.empty()) __builtin_trap();
      DecodeRefuse(body);
      DecodePlayerAdd(body);
      DecodePlayerDel(body);
      if (auto d = DecodeData(body); d && d->payload.size() + 3 != body.size()) __builtin_trap();
    }
  }
  if (total + reader.Pending() > size - 1) __builtin_trap();
  DecodeQuery(data, size);
  if (auto a = DecodeAnswer(data, size); a && a->sessionName.size() > kMaxSessionName) __builtin_trap();
  return 0;
}
