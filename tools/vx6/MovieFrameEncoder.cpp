/*
 * Encodes 640-pixel-wide pictures as 8x8 blocks, row by row from the top left. A block is
 * averaged, turned into DC values and written flat, unless a copy will do: of the left block in
 * Intra, of the previous picture in Inter. Both store the colour those DC values decode to in
 * `decoded_`, which the next Inter compares against, so records must be decoded in the order they
 * were made. Before the first record or SetDecoded, `decoded_` is all zero.
 */
#include "tools/vx6/MovieFrameEncoder.h"

#include <algorithm>
#include <map>

#include "tools/vx6/FlatColour.h"
#include "tools/vx6/FrameRecordWriter.h"

namespace vx6 {

namespace {

constexpr int kWidth = 640;

// Large vector word copying from the block to the left (dxcode 136, dycode 0).
constexpr uint16_t kLeftNeighbour = 136 << 7;

// Remembers the DC values and decoded colour for each average, because FindFlatColour tries
// hundreds to thousands of candidates per call.
struct ColourCache {
  int quality, format;
  std::map<uint16_t, std::pair<DcTriple, uint16_t>> found;
  // The reference stays valid while later colours are added, since a std::map does not move its
  // entries.
  const std::pair<DcTriple, uint16_t>& Get(uint16_t pixel) {
    auto it = found.find(pixel);
    if (it == found.end()) {
      const DcTriple dc = FindFlatColour(pixel, quality, format);
      it = found.emplace(pixel, std::make_pair(dc, FlatBlockPixel(dc, quality, format))).first;
    }
    return it->second;
  }
};

}  // namespace

// `decoded_` is sized from `height_`, so `height_` must stay declared before it.
CMovieFrameEncoder::CMovieFrameEncoder(int height, int pixelFormat, int quality)
    : height_(std::max(height, 0)),
      format_(pixelFormat),
      quality_(std::clamp(quality, 1, 100)),
      decoded_(static_cast<size_t>(kWidth) * height_, 0) {}

uint16_t CMovieFrameEncoder::BlockColour(const uint16_t* picture, int bx, int by) const {
  // The last row of blocks may be cut short: at height 100 the blocks at 96 have 4 rows, so 32
  // pixels are averaged.
  const int rows = std::min(8, height_ - by);
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = by; y < by + rows; ++y) {
    for (int x = bx; x < bx + 8; ++x) {
      const uint16_t p = picture[y * kWidth + x];
      r += format_ == 16 ? p >> 11 : (p >> 10) & 31;
      g += format_ == 16 ? (p >> 5) & 63 : (p >> 5) & 31;
      b += p & 31;
      ++n;
    }
  }
  // Adding half the count rounds to nearest: a sum of 100 over 64 pixels gives 2, not 1.
  const int ar = static_cast<int>((r + n / 2) / n), ag = static_cast<int>((g + n / 2) / n),
            ab = static_cast<int>((b + n / 2) / n);
  return static_cast<uint16_t>(format_ == 16 ? ar << 11 | ag << 5 | ab : ar << 10 | ag << 5 | ab);
}

bool CMovieFrameEncoder::SameAsDecoded(const uint16_t* picture, int bx, int by) const {
  const int rows = std::min(8, height_ - by);
  for (int y = by; y < by + rows; ++y) {
    if (!std::equal(picture + y * kWidth + bx, picture + y * kWidth + bx + 8, decoded_.begin() + y * kWidth + bx))
      return false;
  }
  return true;
}

void CMovieFrameEncoder::Fill(int bx, int by, uint16_t colour) {
  const int rows = std::min(8, height_ - by);
  for (int y = by; y < by + rows; ++y) std::fill_n(decoded_.begin() + y * kWidth + bx, 8, colour);
}

std::vector<uint8_t> CMovieFrameEncoder::Intra(const uint16_t* picture) {
  CFrameRecordWriter w;
  ColourCache cache{quality_, format_, {}};
  for (int by = 0; by < height_; by += 8) {
    uint16_t left = 0;
    for (int bx = 0; bx < kWidth; bx += 8) {
      const auto& [dc, colour] = cache.Get(BlockColour(picture, bx, by));
      // Decoded colours are compared, so different averages that decode alike also become copies.
      // `left` restarts at 0, a real colour, so without the `bx` test a black first block would
      // copy from outside the row.
      if (bx > 0 && colour == left) {
        w.Code("111 00");
        w.Vector(kLeftNeighbour);
      } else {
        w.Code("110");
        WriteFlatBlock(w, dc.y, dc.cb, dc.cr);
      }
      Fill(bx, by, colour);
      left = colour;
    }
  }
  return w.Finish(-quality_);
}

std::vector<uint8_t> CMovieFrameEncoder::Inter(const uint16_t* picture) {
  CFrameRecordWriter w;
  ColourCache cache{quality_, format_, {}};
  for (int by = 0; by < height_; by += 8) {
    for (int bx = 0; bx < kWidth; bx += 8) {
      // The source is compared with the decoded picture, so a detailed block that was flattened
      // earlier is written again even if the source has not changed.
      if (SameAsDecoded(picture, bx, by)) {
        // In an inter record this code keeps the block; in an intra record the same bits announce
        // a flat block.
        w.Code("110");
        continue;
      }
      const auto& [dc, colour] = cache.Get(BlockColour(picture, bx, by));
      w.Code("011");
      WriteFlatBlock(w, dc.y, dc.cb, dc.cr);
      Fill(bx, by, colour);
    }
  }
  return w.Finish(quality_);
}

}  // namespace vx6
