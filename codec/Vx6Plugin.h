#pragma once
// The plug-in's three exports, for hosts that load VX6_640x16 by name.

#include <cstddef>
#include <cstdint>

#if defined(__GNUC__)
#define ZMVPI_EXPORT __attribute__((visibility("default")))
#else
#define ZMVPI_EXPORT
#endif

extern "C" {
// 1 when the movie is accepted and the tables are built, 0 when refused.
ZMVPI_EXPORT int32_t ZMVPI_Init(int32_t pixelFormat, int32_t height, int32_t width, const void* header);
// Decodes one frame record into target (640 x height pixels, rows 1280 bytes
// apart); previous holds the picture decoded before it. Always 1.
ZMVPI_EXPORT int32_t ZMVPI_DecodeFrame(const void* frame, const void* previous, void* target);
// Always 1: nothing is held that needs releasing.
ZMVPI_EXPORT int32_t ZMVPI_Cleanup(void);
}

using ZmvpiInitFn = int32_t (*)(int32_t, int32_t, int32_t, const void*);
using ZmvpiDecodeFrameFn = int32_t (*)(const void*, const void*, void*);
using ZmvpiCleanupFn = int32_t (*)(void);

namespace codec {

// The plug-in learns a record's size only from its head (the record ends
// where the coefficient stream ends), so a host checks that head against the
// picture chunk's payload before handing the record over.
inline bool FrameRecordFits(const void* record, size_t size) {
  if (!record || size < 24) return false;
  const auto* p = static_cast<const uint8_t*>(record);
  const uint32_t end = uint32_t{p[20]} | uint32_t{p[21]} << 8 | uint32_t{p[22]} << 16 | uint32_t{p[23]} << 24;
  return end <= size;
}

}  // namespace codec
