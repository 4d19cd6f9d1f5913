#pragma once
// Packed pictures: (count, value) pair rows and the LZ stream of literals and
// back references steered by 32-bit control words.
#include <cstddef>
#include <cstdint>
#include <vector>

// Pair expanders: stop after exactly length bytes (pixels).
void Gfx_UnpackRle(const uint8_t* source, uint8_t* target, int length);
void Gfx_UnpackRlePal16(const uint8_t* source, uint16_t* target, const uint16_t* colours, int pixelCount);

// LZ expander: returns the bytes written; only the end mark ends the stream
// (the packed size is not read). Trusts its input: check outside data first.
int Gfx_UnpackLz(const uint8_t* source, uint8_t* target, int packedSize);

// The packer's work tables: 65536 heads and one chain entry per input byte.
// The caller provides them; one packing at a time.
void Gfx_SetLzTables(int32_t* head, int32_t* chain);
// Returns the packed size; target must hold Gfx_LzBound(length) bytes.
int Gfx_PackLz(const uint8_t* source, uint8_t* target, int length);
inline size_t Gfx_LzBound(size_t length) { return length + 4 * ((length + 2 + 31) / 32) + 3; }

// For tools: packs with tables of its own and a bounded candidate search, so
// it is quick on pictures with wide transparent areas. The stream is the same
// format; it can come out a little longer than Gfx_PackLz's full search.
std::vector<uint8_t> Gfx_PackLzToVector(const uint8_t* source, size_t length);

// Checked forms for outside data. The LZ check walks the stream without
// writing when target is null; each returns the unpacked length, or -1 when
// the stream runs past sourceSize, reaches before the start of the output,
// or would write more than capacity.
int64_t Gfx_UnpackLzChecked(const uint8_t* source, size_t sourceSize, uint8_t* target, size_t capacity);
// True when the pairs fit in sourceSize and add up to exactly length.
bool Gfx_CheckRle(const uint8_t* source, size_t sourceSize, size_t length);
