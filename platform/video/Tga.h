#pragma once
// A small uncompressed TGA writer and reader for screenshots and golden
// pictures: 24-bit true colour, stored bottom-up or top-down.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/video/Bitmap16.h"

namespace platform {

struct RgbImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // red, green, blue per pixel, top row first
};

RgbImage ToRgb(const PixelView& view);
std::vector<uint8_t> EncodeTga(const RgbImage& image);
bool WriteTga(const std::filesystem::path& path, const RgbImage& image);
// False with a reason for anything but a sound 24- or 32-bit uncompressed TGA.
bool DecodeTga(const std::vector<uint8_t>& bytes, RgbImage& out, std::string& error);
bool ReadTga(const std::filesystem::path& path, RgbImage& out, std::string& error);

}  // namespace platform
