#pragma once
// The back buffer of a skinned dialog: a CMap10 with an empty map grid. Its
// display buffer is the dialog's picture and its background buffer what
// controls restore under themselves. Controls set the clip rectangle to
// their own rectangle (right and bottom outside): drawing stays inside it,
// and presenting shows it with its right column and bottom row, as the
// surface presents its bounds included. The helpers below are the few
// operations the toolkit uses, in the surface's own terms.

#include "gfx/Map10.h"
#include "platform/video/Bitmap16.h"
#include "platform/window/Window.h"

class CWskImage;

namespace ui {

class SkinBackBuffer : public CMap10 {
 public:
  SkinBackBuffer();

  // Both buffers of that size, black, clipped to the whole; 2 as the
  // surface's creator answers (a refused size leaves empty buffers on which
  // every operation does nothing).
  int CreateSurfaces(int width, int height);
  bool HasSurfaces() const { return GetDisplayBitmap() != nullptr; }
  int Width() const { return Display().width; }
  int Height() const { return Display().height; }
  // The area that drawing reaches.
  platform::Rect ClipRect() const { return {clipLeft, clipTop, clipRight, clipBottom}; }
  void SetFillColor(int red, int green, int blue);

  // The image's current frame as the current sprite, drawn opaque into the
  // display buffer with its top-left corner at x, y, within the clip.
  void DrawImage(const CWskImage& image, int x, int y);
  // Shows the clip rectangle of the display buffer on the window (whose
  // client coordinates are the buffer's).
  void PresentRect(platform::Window& window);
  using CMap10::PresentRect;

  platform::PixelView DisplayView() const;
  platform::PixelView BackgroundView() const;
};

}  // namespace ui
