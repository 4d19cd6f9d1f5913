#pragma once
// Pictures, headers and helpers shared by the decoder tests.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <vector>

#include "codec/Vx6Plugin.h"
#include "tools/vx6/FrameRecordWriter.h"

namespace codectest {

inline constexpr int kWidth = 640;

inline const unsigned char* MovieHeader() {
  static const unsigned char header[64] = {'Z', 'M', 'V', '6', 0};
  return header;
}

inline void InitDecoder(int format, int height) { ASSERT_EQ(ZMVPI_Init(format, height, kWidth, MovieHeader()), 1); }

struct Pic {
  int height;
  std::vector<uint16_t> px;
  explicit Pic(int h, uint16_t fill = 0) : height(h), px(size_t{kWidth} * h, fill) {}
  uint16_t& at(int x, int y) { return px[size_t(y) * kWidth + x]; }
  uint16_t at(int x, int y) const { return px[size_t(y) * kWidth + x]; }
  uint16_t linear(int64_t i) const { return px[size_t(i)]; }
};

// Each pixel names its own place: column in bits 0-9, row in bits 10-14,
// plus a tag in bit 15 that tells the two pictures apart.
inline uint16_t Mark(int x, int y, bool target) {
  return static_cast<uint16_t>((x & 0x3FF) | (y & 31) << 10 | (target ? 0x8000 : 0));
}
inline Pic Pattern(int height, bool target) {
  Pic p(height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < kWidth; ++x) p.at(x, y) = Mark(x, y, target);
  return p;
}

inline void Decode(const std::vector<uint8_t>& record, const Pic* previous, Pic& target) {
  ASSERT_TRUE(codec::FrameRecordFits(record.data(), record.size()));
  // An exact-size copy, so any read past the record is caught.
  std::vector<uint8_t> exact(record.begin(), record.end());
  EXPECT_EQ(ZMVPI_DecodeFrame(exact.data(), previous ? previous->px.data() : nullptr, target.px.data()), 1);
}

// Reports the first pixel of the region that differs from `expect(x, y)`.
inline ::testing::AssertionResult RegionIs(const Pic& p, int x0, int y0, int w, int h,
                                           const std::function<uint16_t(int, int)>& expect) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      const uint16_t want = expect(x, y);
      if (p.at(x, y) != want) {
        std::ostringstream text;
        text << "pixel (" << x << ", " << y << ") is 0x" << std::hex << p.at(x, y) << ", expected 0x" << want;
        return ::testing::AssertionFailure() << text.str();
      }
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace codectest
