/*
 * Wraps a surface's display buffer in a pixel view and converts it to RGB.
 */
#include "world/ViewPicture.h"

#include "gfx/PixelFormat.h"

platform::RgbImage View_DisplayPicture(const CAffiche& surface) {
  const SurfaceRecord& d = surface.Display();
  platform::PixelView view;
  view.pixels = d.pixels;
  view.width = d.width;
  view.height = d.height;
  // Rows lie end to end, without padding.
  view.pitch = d.width;
  // The 16-bit layout comes from a global setting, not the surface.
  view.format = PixelFormat_Is565() ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555;
  return platform::ToRgb(view);
}
