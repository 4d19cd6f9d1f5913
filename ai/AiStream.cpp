/*
 * Holds one optional byte buffer per index in a shared array; a buffer exists from Alloc until
 * Free or FreeAll, and an index out of range is ignored.
 */
#include "ai/AiStream.h"

#include <array>
#include <memory>

namespace {
std::array<std::unique_ptr<std::vector<uint8_t>>, kAiStreams>& Streams() {
  static std::array<std::unique_ptr<std::vector<uint8_t>>, kAiStreams> streams;
  return streams;
}
bool InRange(int index) { return index >= 0 && index < kAiStreams; }
}  // namespace

void AiStream_Alloc(int index) {
  if (InRange(index)) Streams()[size_t(index)] = std::make_unique<std::vector<uint8_t>>();
}

void AiStream_Free(int index) {
  if (InRange(index)) Streams()[size_t(index)].reset();
}

void AiStream_FreeAll() {
  for (auto& s : Streams()) s.reset();
}

// The pointer dies with the next Alloc or Free of this index.
std::vector<uint8_t>* AiStream_Buffer(int index) { return InRange(index) ? Streams()[size_t(index)].get() : nullptr; }
