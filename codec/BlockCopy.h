#pragma once
// Copies of one region of a picture from a source region of the same or the
// other picture, in one of eight orientations.

#include <cstdint>

namespace codec {

// Region shapes, in the order of the copy routines' table.
enum Shape { k8x8, k4x8, k8x4, k4x4, k2x4, k4x2, k2x2, kShapeCount };

struct ShapeSize {
  int w;
  int h;
};
inline constexpr ShapeSize kShapeSize[kShapeCount] = {{8, 8}, {4, 8}, {8, 4}, {4, 4}, {2, 4}, {4, 2}, {2, 2}};

// One picture buffer: 640 pixels a row, `rows` rows, nothing outside.
struct Picture {
  const uint8_t* bytes = nullptr;
  int rows = 0;
  int64_t Pixels() const { return int64_t{640} * rows; }
};

// Writes the region of `shape` whose top-left pixel is (x, y) of the picture
// at `dst` (`dstRows` rows), taking
// the source region that starts at linear pixel index `srcIndex` of `src`
// (row y, column x being index y * 640 + x; a source row that runs past
// column 639 continues on the next row). Rows of the region at or past the
// picture's end are not written. Returns false, writing nothing, when a
// needed source pixel lies outside its picture. The whole source region is
// read before anything is written, so overlapping copies are well defined.
bool Codec_CopyBlock(Shape shape, int orientation, const Picture& src, int64_t srcIndex, uint8_t* dst, int dstRows,
                     int x, int64_t y);

}  // namespace codec
