// An engine image of fuzzed bytes: load it from memory, step through every
// frame both ways, expand each frame into pixels, recolour, read the
// footprint, and show it through a picture as the drawing code does.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzQuiet.h"
#include "gfx/Image.h"
#include "gfx/WskDecode.h"
#include "gfx/WskImage.h"

namespace {

constexpr int kMaxSteps = 64;

void Frames(CWskImage& image) {
  const int count = image.GetFrameCount();
  image.Rewind();
  for (int i = 0; i < count && i < kMaxSteps; ++i) {
    WskFrameInfo info;
    image.GetFrameInfo(&info);
    DecodedFrame frame;
    std::string error;
    if (Wsk_DecodeCurrentFrame(image, &frame, &error)) {
      if (frame.bgr.size() != size_t(frame.width) * frame.height * 3) __builtin_trap();
    }
    for (int p = 0; p < 3; ++p) image.GetPlane(p);
    int w = 0, h = 0, ax = 0, ay = 0;
    const uint8_t* cells = nullptr;
    image.GetFootprint(&w, &h, &ax, &ay, &cells);
    image.NextFrame();
  }
  for (int i = 0; i < 3; ++i) image.PrevFrame();
  image.GoToFrame(count - 1);
  image.GoToFrame(count + 5);
  image.GoToFrame(-1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  CWskImage image;
  if (!image.LoadFromMemory(std::vector<uint8_t>(data, data + size), "fuzz.wsk")) return 0;
  Frames(image);
  for (int depth : {15, 16}) {
    image.SetPixelFormat(depth);
    image.ApplyClanColour(3, 1);
    image.RecolourRange(5);
    image.BuildInverseColourTable(2);
  }
  for (int j = 0; j < 4; ++j) image.GetSoundSample(j), image.GetSoundFrame(j);
  image.GetSizeWithoutFootprint();
  image.GetCompactSize();
  // Footprints are set by copying the image without its footprint blocks.
  static const uint8_t cells[6] = {1, 0, 1, 1, 1, 0};
  if (image.SetFrameFootprint(3, 2, 1, -1, cells)) Frames(image);
  if (image.SetFootprint(2, 3, 0, 0, cells)) Frames(image);
  image.SetFootprint(0, 0, 0, 0, nullptr);

  CImage picture(&image, nullptr);
  for (int i = 0; i < picture.GetFrameCount() && i < kMaxSteps; ++i) {
    picture.UnpackOpacity();
    picture.NextFrame();
  }
  return 0;
}
