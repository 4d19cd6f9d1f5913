#include "ui/SkinBackBuffer.h"

#include "gfx/WskImage.h"

namespace ui {

SkinBackBuffer::SkinBackBuffer() {
  SetGridSize(0, 0);
  AllocGrid();  // nothing for a zero size
}

int SkinBackBuffer::CreateSurfaces(int width, int height) {
  const int result = CAffiche::CreateSurfaces(width, height, nullptr);
  SetClipRect(0, 0, width, height);
  return result;
}

void SkinBackBuffer::SetFillColor(int red, int green, int blue) {
  fillColour.blue = static_cast<uint8_t>(blue);
  fillColour.green = static_cast<uint8_t>(green);
  fillColour.red = static_cast<uint8_t>(red);
}

void SkinBackBuffer::DrawImage(const CWskImage& image, int x, int y) {
  if (!HasSurfaces() || !image.IsLoaded()) return;
  // Attaching converts the image's colour table to the display depth, a
  // cache of the image: the picture itself does not change.
  AttachWskImage(const_cast<CWskImage*>(&image), nullptr);
  PutImageCarado(x, y, 1, 31, 0);
  AttachWskImage(nullptr, nullptr);
}

void SkinBackBuffer::PresentRect(platform::Window& window) {
  if (!HasSurfaces() || !window.IsCreated()) return;
  auto canvas = window.GetCanvas();
  CMap10::PresentRect(&canvas);
}

platform::PixelView SkinBackBuffer::DisplayView() const {
  return GetDisplayBitmap() ? GetDisplayBitmap()->View() : platform::PixelView{};
}

platform::PixelView SkinBackBuffer::BackgroundView() const {
  return GetBackgroundBitmap() ? GetBackgroundBitmap()->View() : platform::PixelView{};
}

}  // namespace ui
