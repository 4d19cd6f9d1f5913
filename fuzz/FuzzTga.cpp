// TGA pictures of fuzzed bytes, read from memory with every scaling and
// premultiplying choice the first byte picks, then the usual preparation.
#include <cstdint>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "gfx/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  if (size < 1) return 0;
  const int shift = data[0] & 3;
  const int premultiply = (data[0] >> 2) & 1;
  CImage image;
  if (!image.LoadTgaFromMemory(std::vector<uint8_t>(data + 1, data + size), "fuzz.tga", shift, premultiply)) return 0;
  if (!image.HasPixels() || image.GetWidth() <= 0 || image.GetHeight() <= 0) __builtin_trap();
  int left = 0, top = 0, right = 0, bottom = 0;
  image.GetOpaqueBounds(&left, &top, &right, &bottom);
  image.PackOpacity();
  image.UnpackOpacity();
  return 0;
}
