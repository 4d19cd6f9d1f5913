#pragma once
// The decoder's one state, in static storage: the plug-in allocates nothing.

#include <cstdint>

#include "codec/CodecTables.h"
#include "codec/TransformBlock.h"

namespace codec {

struct DecoderState {
  bool ready = false;  // a ZMVPI_Init has succeeded
  int pixelFormat = 0;
  int height = 0;
  CodecTables tables;
  Quantiser quant;
  CoeffBlock work;
};

DecoderState& TheDecoder();

// Checks the movie and builds the tables; 1 accepted, 0 refused (state untouched).
int Codec_Init(DecoderState& s, int pixelFormat, int height, int width, const void* header);

// Decodes one frame record into target. A record whose head says it ends
// before its head, or whose streams or copies leave the record or the
// pictures, is decoded up to the damage and no further.
void Codec_DecodeFrame(DecoderState& s, const uint8_t* frame, const uint8_t* previous, uint8_t* target);

}  // namespace codec
