#pragma once
// Walks a run plane (count, value) pair by pair as one stream of pixels.
// Rows of a well-formed plane end on a pair boundary, so walking the stream
// and walking row by row give the same pixels.
#include <cstddef>
#include <cstdint>

struct RunReader {
  const uint8_t* p;
  int left = 0;
  uint8_t value = 0;

  explicit RunReader(const uint8_t* plane) : p(plane) {}
  // Loads the next pair with a non-zero count when the current one is used up.
  inline void Fill() {
    while (left == 0) {
      left = p[0];
      value = p[1];
      p += 2;
    }
  }
  inline void Skip(int n) {
    while (n > 0) {
      Fill();
      const int k = n < left ? n : left;
      left -= k;
      n -= k;
    }
  }
};
