#pragma once
// The four-byte envelope around every game message: type, check byte (the
// 8-bit sum of the whole envelope with the check byte taken as 0), payload
// length; the payload is padded with zeros to a multiple of four.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

inline constexpr size_t kEnvelopeHead = 4;
inline constexpr size_t kMaxPayload = 0xFFFF;

// The whole envelope of a message; empty when the payload is too long.
std::vector<uint8_t> BuildEnvelope(int type, const void* payload, size_t length);

struct OpenedEnvelope {
  int type = 0;
  std::span<const uint8_t> payload;  // inside the delivered bytes
  const char* error = nullptr;       // why the message is dropped; null when it is good
};

// Checks a delivered message: its size (head, payload and padding exactly),
// its check byte and its zero padding.
OpenedEnvelope OpenEnvelope(std::span<const uint8_t> delivered);
