#pragma once
// Copies, stretches and fills between 16-bit views. Every operation is cut to
// both views (and to `clip` where given); pixels are converted when the two
// formats differ. Empty views draw nothing.

#include "platform/video/Bitmap16.h"

namespace platform {

// Copies `srcRect` of `src` so that its top-left lands at `at` in `dst`.
void CopyPixels(const PixelView& dst, Point at, const PixelView& src, const Rect& srcRect);
void CopyPixels(const PixelView& dst, Point at, const PixelView& src, const Rect& srcRect, const Rect& clip);

// Nearest-pixel stretch of `srcRect` onto `dstRect`, cut to `clip`.
void StretchPixels(const PixelView& dst, const Rect& dstRect, const PixelView& src, const Rect& srcRect,
                   const Rect& clip);

void FillPixels(const PixelView& dst, const Rect& r, uint16_t pixel);

}  // namespace platform
