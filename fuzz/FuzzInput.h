#pragma once
// How a fuzzer input becomes one decoder call: the first byte chooses the
// picture height, the pixel format and whether a previous picture is given;
// the rest is the frame record.

#include <cstdint>

namespace fuzzinput {

inline constexpr int kHeights[8] = {0, 2, 8, 10, 16, 24, 40, 64};

struct Setup {
  int height;
  int pixelFormat;
  bool withPrevious;
};

inline Setup Decode(uint8_t b) { return {kHeights[b & 7], (b & 8) ? 15 : 16, (b & 16) == 0}; }

inline uint8_t Encode(int heightIndex, int pixelFormat, bool withPrevious) {
  return static_cast<uint8_t>((heightIndex & 7) | (pixelFormat == 15 ? 8 : 0) | (withPrevious ? 0 : 16));
}

}  // namespace fuzzinput
