#pragma once
// The controller state streams: one byte buffer per clan index. A stream
// carries a controller's state to the next controller made for the clan and
// into the file's controller section. Buffers grow as written; readers go
// through a bounded reader, so a stream of any length is safe.

#include <cstdint>
#include <vector>

inline constexpr int kAiStreams = 32;

// A new empty buffer for the index (the old one goes).
void AiStream_Alloc(int index);
void AiStream_Free(int index);
// All 32: at world build and free, file load, controller rebuilds, merges.
void AiStream_FreeAll();
// The index's buffer, or null without one (or for an index out of range).
std::vector<uint8_t>* AiStream_Buffer(int index);
