/*
 * Scales two base tables by the frame's quality and folds the kAanScale factors into them, leaving
 * multipliers in zigzag order.
 */
#include <algorithm>

#include "codec/TransformBlock.h"

namespace codec {

void Codec_SetQuality(Quantiser& quant, uint32_t q) {
  // Quality 0 would divide by zero; it is treated as the coarsest quality, 1.
  const int quality = static_cast<int>(std::clamp<uint32_t>(q, 1, 100));
  // Quality 25 gives 200 percent, 75 gives 50, and 100 gives 0, where the clamp below raises each
  // entry to 8.
  const int scale = quality < 50 ? 5000 / quality : 200 - 2 * quality;
  int32_t luma[64], chroma[64];
  for (int k = 0; k < 64; ++k) {
    const int32_t ey = std::clamp((scale * kLumaBase[k] + 50) / 100, 8, 255);
    const int32_t ec = std::clamp((scale * kChromaBase[k] + 50) / 100, 8, 255);
    luma[k] = (ey * kAanScale[k]) >> 13;
    chroma[k] = (ec * kAanScale[k]) >> 13;
  }
  for (int i = 0; i < 64; ++i) {
    quant.mul[kY][i] = luma[kZigzag[i]];
    quant.mul[kCb][i] = chroma[kZigzag[i]];
    quant.mul[kCr][i] = chroma[kZigzag[i]];
  }
}

}  // namespace codec
