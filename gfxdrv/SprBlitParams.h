#pragma once
// The block the sprite-blitter library's drawing entries receive, shared by
// the binding and the library (which includes only this header).
#include <cstdint>

struct SprBlitParams {
  const uint8_t* data = nullptr;      // sprite data
  const uint16_t* colours = nullptr;  // 256 pixels
  int32_t kind = 0;
  int32_t clipTop = 0;
  int32_t clipBottom = 0;  // exclusive
  int32_t clipLeft = 0;
  int32_t clipRight = 0;  // exclusive
  uint16_t* target = nullptr;
  uint16_t* background = nullptr;  // masked drawing only
  int32_t targetWidth = 0;
};

// The display layout handed to the library's start-up entry (7 bytes).
struct SprDisplayConfig {
  uint8_t is555;
  uint8_t redShift;
  uint8_t redLoss;
  uint8_t greenShift;
  uint8_t greenLoss;
  uint8_t blueShift;
  uint8_t blueLoss;
};

extern "C" {
using SprInitFn = int32_t (*)(const char* processorName, const SprDisplayConfig* config);
using SprDrawFn = int32_t (*)(SprBlitParams* params, int32_t x, int32_t y);
using SprOneFn = int32_t (*)(void* value);
using SprThreeFn = int32_t (*)(void* a, int32_t b, int32_t c);
using SprFourFn = int32_t (*)(void* a, int32_t b, int32_t c, int32_t d);
}
