#pragma once
// Flat-colour blocks: the DC values of a transform block whose 64 pixels all
// come out as one chosen 16-bit colour.

#include <cstdint>

namespace vx6 {

struct DcTriple {
  int y = 0;
  int cb = 0;
  int cr = 0;
};

// Quantiser step of the DC at a quality (1..100), luminance or chrominance.
int DcMultiplier(int quality, bool chroma);

// The pixel that a block holding only these DC values decodes to.
uint16_t FlatBlockPixel(DcTriple dc, int quality, int pixelFormat);

// The DC values whose flat block comes closest to `pixel`; `exact` tells
// whether it is the pixel itself.
DcTriple FindFlatColour(uint16_t pixel, int quality, int pixelFormat, bool* exact = nullptr);

}  // namespace vx6
