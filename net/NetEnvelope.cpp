/*
 * Packs a message into a four-byte head and a zero-padded payload, and opens it again after
 * checking size, sum and padding. BuildEnvelope sums the bytes while the check byte is still 0,
 * and OpenEnvelope subtracts that byte to get the same sum. The opened payload is a view, so the
 * delivered bytes must outlive it.
 */
#include "net/NetEnvelope.h"

#include <cstring>

namespace {

// Rounds the payload up to a multiple of four: 5 bytes give 4 + 8 = 12.
size_t EnvelopeSize(size_t length) { return kEnvelopeHead + ((length + 3) & ~size_t{3}); }

uint8_t Sum(std::span<const uint8_t> bytes) {
  uint8_t sum = 0;
  for (uint8_t b : bytes) sum = static_cast<uint8_t>(sum + b);
  return sum;
}

}  // namespace

std::vector<uint8_t> BuildEnvelope(int type, const void* payload, size_t length) {
  if (length > kMaxPayload || type < 0 || type > 255) return {};
  std::vector<uint8_t> out(EnvelopeSize(length), 0);
  out[0] = static_cast<uint8_t>(type);
  out[2] = static_cast<uint8_t>(length);
  out[3] = static_cast<uint8_t>(length >> 8);
  if (length) std::memcpy(out.data() + kEnvelopeHead, payload, length);
  out[1] = Sum(out);
  return out;
}

OpenedEnvelope OpenEnvelope(std::span<const uint8_t> delivered) {
  OpenedEnvelope e;
  if (delivered.size() < kEnvelopeHead) {
    e.error = "shorter than its head";
    return e;
  }
  const size_t length = delivered[2] | size_t{delivered[3]} << 8;
  if (delivered.size() != EnvelopeSize(length)) {
    e.error = "length does not match the delivered size";
    return e;
  }
  const uint8_t check = delivered[1];
  // The subtraction is done in int, so the result is cut back to 8 bits: 3 - 250 has to count as
  // 9.
  if (static_cast<uint8_t>(Sum(delivered) - check) != check) {
    e.error = "check byte does not match";
    return e;
  }
  // Padding is zero when built; anything else is damage the sum may miss.
  for (size_t i = kEnvelopeHead + length; i < delivered.size(); i++)
    if (delivered[i] != 0) {
      e.error = "padding is not zero";
      return e;
    }
  e.type = delivered[0];
  e.payload = delivered.subspan(kEnvelopeHead, length);
  return e;
}
