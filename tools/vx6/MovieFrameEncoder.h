#pragma once
// A simple encoder of frame records: no motion search and no detail, only
// flat-colour blocks and copies. It keeps the picture a decoder will hold
// after each record, so inter records copy what the decoder really has.

#include <cstdint>
#include <vector>

namespace vx6 {

class CMovieFrameEncoder {
 public:
  // pixelFormat 16 (RGB565) or 15 (RGB555); quality 1..100.
  CMovieFrameEncoder(int height, int pixelFormat, int quality);

  // Every block a flat colour (its average), or a copy of the block to its
  // left when that one came out the same.
  std::vector<uint8_t> Intra(const uint16_t* picture);
  // Blocks equal to the decoder's previous picture are kept, the others
  // become flat colours.
  std::vector<uint8_t> Inter(const uint16_t* picture);

  // Takes `picture` as what the decoder holds now (for an inter record that
  // follows a record made elsewhere).
  void SetDecoded(const uint16_t* picture) { decoded_.assign(picture, picture + decoded_.size()); }

  // The picture a decoder holds after the last record.
  const std::vector<uint16_t>& Decoded() const { return decoded_; }
  int Height() const { return height_; }

 private:
  uint16_t BlockColour(const uint16_t* picture, int bx, int by) const;
  bool SameAsDecoded(const uint16_t* picture, int bx, int by) const;
  void Fill(int bx, int by, uint16_t colour);

  int height_;
  int format_;
  int quality_;
  std::vector<uint16_t> decoded_;
};

}  // namespace vx6
