/*
 * Forwards the C entry points to the one shared decoder state, so calls must not overlap.
 */
#include "codec/Vx6Plugin.h"

#include "codec/DecoderState.h"

extern "C" {

ZMVPI_EXPORT int32_t ZMVPI_Init(int32_t pixelFormat, int32_t height, int32_t width, const void* header) {
  return codec::Codec_Init(codec::TheDecoder(), pixelFormat, height, width, header);
}

ZMVPI_EXPORT int32_t ZMVPI_DecodeFrame(const void* frame, const void* previous, void* target) {
  // Before a successful ZMVPI_Init there are no tables: nothing is decoded.
  codec::Codec_DecodeFrame(codec::TheDecoder(), static_cast<const uint8_t*>(frame),
                           static_cast<const uint8_t*>(previous), static_cast<uint8_t*>(target));
  return 1;
}

// Leaves the decoder state as it is, so frames can still be decoded afterwards.
ZMVPI_EXPORT int32_t ZMVPI_Cleanup(void) { return 1; }
}
