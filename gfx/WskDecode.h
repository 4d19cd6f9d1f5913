#pragma once
// Expands the current frame of an engine image into plain pixels, for tools
// and tests: 3-byte colours (blue, green, red) and a byte opacity per pixel.
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/WskImage.h"

struct DecodedFrame {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> bgr;      // width x height x 3
  std::vector<uint8_t> opacity;  // width x height, 0..31 (31 when the frame has no plane)
};

// False with a reason for frames in the sprite-library form or damaged data.
bool Wsk_DecodeCurrentFrame(const CWskImage& image, DecodedFrame* out, std::string* error);
