#pragma once
// The interlaced RLE sprite (kind 116): the converter from an 8-bit picture
// with its opacity plane, the check of outside data and the pixel hit test.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The palette entry whose colour stands apart: the last index that set a new
// smallest or largest sum of squares of its three bytes.
int Rle116_KeyColour(const uint8_t* palette);

// Encodes rows of `width` x `height` indices and opacity bytes; the header
// states headerWidth x headerHeight (the picture's size at its zoom level).
std::vector<uint8_t> Rle116_Encode(const uint8_t* indices, const uint8_t* opacity, int width, int height,
                                   const uint8_t* palette, int headerWidth, int headerHeight);

// True when every row offset and run of the sprite lies inside size bytes,
// every row ends with its end code and no row is wider than the header says.
bool Rle116_Validate(const uint8_t* data, size_t size, std::string* why = nullptr);

// 1 when (x, y) falls on an opaque or translucent run of row y, else 0.
int Rle116_HitTest(const uint8_t* data, size_t size, int x, int y);
