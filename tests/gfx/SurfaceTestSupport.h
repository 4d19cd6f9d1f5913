#pragma once
// Small engine images and helpers for the drawing-surface tests.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/PixelFormat.h"
#include "gfx/Rle116.h"
#include "gfx/SpriteLib.h"
#include "gfx/WskImage.h"
#include "gfx/WskWriter.h"
#include "platform/video/Tga.h"
#include "tests/support/Golden.h"

namespace surfacetest {

// Display format for one test.
struct FormatScope {
  explicit FormatScope(int depth) {
    PixelFormat_SetDepth(depth);
    SpriteLib_Start();
  }
  ~FormatScope() {
    PixelFormat_SetDepth(16);
    SpriteLib_Start();
  }
};

// A palette of clear steps: entry i = (blue, green, red) of a simple ramp,
// with a few named colours.
inline std::vector<uint8_t> TestPalette() {
  std::vector<uint8_t> p(768, 0);
  for (int i = 0; i < 256; ++i) {
    p[3 * i] = uint8_t(i);
    p[3 * i + 1] = uint8_t(255 - i);
    p[3 * i + 2] = uint8_t((i * 7) & 0xFF);
  }
  auto set = [&](int i, int r, int g, int b) {
    p[3 * i] = uint8_t(b), p[3 * i + 1] = uint8_t(g), p[3 * i + 2] = uint8_t(r);
  };
  set(0, 0, 0, 0);
  set(1, 255, 0, 0);
  set(2, 0, 255, 0);
  set(3, 0, 0, 255);
  set(4, 255, 255, 255);
  set(5, 255, 255, 0);
  return p;
}

// width x height indices and opacity from a function (index, level).
template <typename Fn>
void Paint(int width, int height, std::vector<uint8_t>& indices, std::vector<uint8_t>& opacity, Fn fn) {
  indices.assign(size_t(width) * height, 0);
  opacity.assign(size_t(width) * height, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      auto [i, l] = fn(x, y);
      indices[size_t(y) * width + x] = uint8_t(i);
      opacity[size_t(y) * width + x] = uint8_t(l);
    }
}

// An engine image of one plain 8-bit frame.
inline std::unique_ptr<CWskImage> MakePlainImage(int width, int height, const std::vector<uint8_t>& indices,
                                                 const std::vector<uint8_t>& opacity, int hotX, int hotY,
                                                 bool packLz = false) {
  WskFileData file;
  file.palette = TestPalette();
  file.frames.push_back(Wsk_MakeFrame8(width, height, indices, opacity, hotX, hotY, packLz));
  std::string why;
  auto bytes = Wsk_Write(file, &why);
  EXPECT_FALSE(bytes.empty()) << why;
  auto image = std::make_unique<CWskImage>();
  EXPECT_TRUE(image->LoadFromMemory(std::move(bytes), "test image")) << image->LastError();
  return image;
}

// Binds our sprite-blitter library for the current display format.
inline void BindSpriteLibrary() {
  SprDll_InstallHook();
  SpriteLib_Start();
  ASSERT_TRUE(SprDll_IsBound()) << SprDll_LastResult();
}

// An engine image of one frame in the interlaced RLE form (storage type 4).
inline std::unique_ptr<CWskImage> MakeInterlacedImage(int width, int height, const std::vector<uint8_t>& indices,
                                                      const std::vector<uint8_t>& opacity, int hotX, int hotY) {
  WskFileData file;
  file.palette = TestPalette();
  file.storageType = 4;
  WskFrameData frame;
  frame.width = width;
  frame.height = height;
  frame.hotX = hotX;
  frame.hotY = hotY;
  frame.picture = Rle116_Encode(indices.data(), opacity.data(), width, height, file.palette.data(), width, height);
  file.frames.push_back(frame);
  std::string why;
  auto bytes = Wsk_Write(file, &why);
  EXPECT_FALSE(bytes.empty()) << why;
  auto image = std::make_unique<CWskImage>();
  EXPECT_TRUE(image->LoadFromMemory(std::move(bytes), "interlaced image")) << image->LastError();
  return image;
}

inline std::filesystem::path GoldenPath(const std::string& name) {
  return testsupport::SourcePath("tests/gfx/golden") / name;
}

// Compares a view with a checked-in picture (ORLO_UPDATE_GOLDEN=1 rewrites it).
inline void ExpectGolden(const platform::PixelView& view, const std::string& name) {
  testsupport::ExpectGoldenPicture(GoldenPath(name), platform::ToRgb(view));
}

}  // namespace surfacetest
