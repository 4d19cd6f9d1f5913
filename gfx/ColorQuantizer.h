#pragma once
// Reduces a picture to at most 256 colours: a 5-6-5 histogram cut into boxes
// of least spread, first in first out; each box's mean is a palette colour.
#include <cstdint>
#include <memory>
#include <vector>

#include "gfx/WskImage.h"

class CColorQuantizer {
 public:
  struct Box {
    int lo[3] = {0, 0, 0};  // red, green, blue cells, inclusive
    int hi[3] = {31, 63, 31};
    double sum[3] = {0, 0, 0};
    double count = 0;
    double squares = 0;
    int64_t spread = 0;
  };

  CColorQuantizer() = default;
  virtual ~CColorQuantizer() = default;

  // Counts a picture (8-bit needs its 768-byte palette) into the histogram.
  void AddImage(const uint8_t* pixels, const WskFrameInfo& info, const uint8_t* palette);
  void BuildHistogram(const uint8_t* palette);
  // Up to n + 1 entries (n at most 255).
  void BuildPalette(int n, const uint8_t* pixels);
  virtual const uint8_t* GetPalette();
  // Width x height palette indices; diffuse spreads the error (3-byte sources).
  const uint8_t* RemapImage(const uint8_t* palette8, int diffuse);

  int GetColourCount() const { return colourCount_; }
  const std::vector<uint8_t>& Result() const { return result_; }
  std::vector<uint8_t> TakeResult() { return std::move(result_); }
  void SetSource(const uint8_t* pixels, const WskFrameInfo& info) {
    source_ = pixels;
    info_ = info;
  }
  uint16_t Cell(int r, int g, int b) const { return histogram_ ? histogram_[Index(r, g, b)] : 0; }
  const WskFrameInfo& Info() const { return info_; }

 protected:
  static int Index(int r, int g, int b) { return (r << 11) | (g << 5) | b; }
  void PixelBytes(const uint8_t* pixels, size_t k, const uint8_t* palette8, uint8_t bgr[3]) const;
  void Moments(Box& box) const;
  void Cut(Box& box, Box& upper);

  std::unique_ptr<uint16_t[]> histogram_;
  std::vector<uint8_t> result_;
  const uint8_t* source_ = nullptr;
  uint8_t palette_[768] = {};
  std::vector<Box> boxes_;
  int colourCount_ = 0;
  WskFrameInfo info_;
};

// One palette in two parts: pixels a mask marks take the top entries (shown
// grey), the others the entries below.
class CSharedPaletteQuantizer : public CColorQuantizer {
 public:
  CSharedPaletteQuantizer(int threshold, int b, int c);
  void Prepare(const uint8_t* pixels, const WskFrameInfo& info, const uint8_t* mask, const WskFrameInfo& maskInfo);
  void AddImages(const uint8_t* pixels, const WskFrameInfo& info, const uint8_t* mask, const WskFrameInfo& maskInfo,
                 const uint8_t* palette8);
  void BuildPalettes();
  const uint8_t* GetPalette() override;
  std::vector<uint8_t> RemapBoth(int diffuse);

 private:
  CColorQuantizer first_, second_;
  std::vector<uint8_t> firstPicture_, secondPicture_;
  WskFrameInfo info_, secondInfo_;
  int b_ = 0, c_ = 1;
  int threshold_ = 0;
  std::vector<uint8_t> merged_;
  std::vector<uint8_t> mask_;
};
