#pragma once
// The off-screen picture of a skinned dialog: a display buffer (what the
// screen shows) and a background buffer (what controls restore under
// themselves), both 16-bit, with an inclusive clip rectangle. Controls draw
// engine images and texts into the display buffer and present rectangles of
// it on the dialog's window.

#include <memory>

#include "platform/video/Bitmap16.h"
#include "platform/window/Window.h"

class CWskImage;

namespace ui {

class SkinBackBuffer {
 public:
  SkinBackBuffer() = default;

  // (Re)makes both buffers, black; returns 2 as the surfaces' creator does,
  // 0 when the size is refused (then every operation does nothing).
  int CreateSurfaces(int width, int height);
  bool HasSurfaces() const { return display_ != nullptr; }
  int Width() const { return display_ ? display_->Width() : 0; }
  int Height() const { return display_ ? display_->Height() : 0; }

  // Clip rectangle, bounds included; negative origins become 0 and the far
  // bounds are cut to the buffer. Returns the x0 received.
  int SetClipRect(int x0, int y0, int x1, int y1);
  int clipX0 = 0, clipY0 = 0, clipX1 = -1, clipY1 = -1;
  platform::Rect ClipRect() const { return {clipX0, clipY0, clipX1 + 1, clipY1 + 1}; }

  // Fill colour handed over by the dialog (red, green, blue).
  void SetFillColor(int r, int g, int b) { fill_[0] = r, fill_[1] = g, fill_[2] = b; }

  // Draws the image's current frame opaque into the display buffer with its
  // top-left corner at x, y, cut to the clip rectangle; clear pixels are
  // skipped. An empty image draws nothing.
  void DrawImage(const CWskImage& image, int x, int y);
  // Direction 1: background to display; 0: display to background.
  void CopyRect(int x, int y, int width, int height, int direction);
  // The whole display buffer becomes the background.
  void SaveBackground();
  // Shows the clip rectangle of the display buffer on `window` at the same
  // place (the window's client coordinates are the buffer's).
  void PresentRect(platform::Window& window) const;

  // For text drawing through a canvas and for tests.
  platform::PixelView DisplayView() const { return display_ ? display_->View() : platform::PixelView{}; }
  platform::PixelView BackgroundView() const { return background_ ? background_->View() : platform::PixelView{}; }
  platform::PixelFormat Format() const { return format_; }

 private:
  std::unique_ptr<platform::Bitmap16> display_;
  std::unique_ptr<platform::Bitmap16> background_;
  platform::PixelFormat format_ = platform::PixelFormat::Rgb565;
  int fill_[3] = {0, 0, 0};
};

}  // namespace ui
