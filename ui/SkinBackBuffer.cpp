#include "ui/SkinBackBuffer.h"

#include <algorithm>
#include <string>

#include "gfx/WskDecode.h"
#include "gfx/WskImage.h"
#include "platform/video/Blit.h"
#include "platform/window/WindowSystem.h"

namespace ui {

int SkinBackBuffer::CreateSurfaces(int width, int height) {
  if (auto* system = platform::WindowSystem::Current()) format_ = system->ScreenFormat();
  display_ = platform::Bitmap16::Create(width, height, format_);
  background_ = display_ ? platform::Bitmap16::Create(width, height, format_) : nullptr;
  if (!background_) {
    display_.reset();
    return 0;
  }
  display_->Fill(0);
  background_->Fill(0);
  SetClipRect(0, 0, width - 1, height - 1);
  return 2;
}

int SkinBackBuffer::SetClipRect(int x0, int y0, int x1, int y1) {
  const int received = x0;
  clipX0 = std::max(x0, 0);
  clipY0 = std::max(y0, 0);
  clipX1 = std::min(x1, Width() - 1);
  clipY1 = std::min(y1, Height() - 1);
  return received;
}

void SkinBackBuffer::DrawImage(const CWskImage& image, int x, int y) {
  if (!display_ || !image.IsLoaded()) return;
  DecodedFrame frame;
  std::string why;
  if (!Wsk_DecodeCurrentFrame(image, &frame, &why)) return;
  const platform::Rect target = platform::Rect::FromSize(x, y, frame.width, frame.height)
                                    .Intersect(ClipRect())
                                    .Intersect(display_->View().Bounds());
  for (int ty = target.top; ty < target.bottom; ++ty) {
    uint16_t* row = display_->Row(ty);
    const int sy = ty - y;
    for (int tx = target.left; tx < target.right; ++tx) {
      const size_t s = static_cast<size_t>(sy) * frame.width + (tx - x);
      if (frame.opacity[s] == 0) continue;
      const uint8_t* bgr = &frame.bgr[s * 3];
      row[tx] = platform::PackPixel(format_, bgr[2], bgr[1], bgr[0]);
    }
  }
}

void SkinBackBuffer::CopyRect(int x, int y, int width, int height, int direction) {
  if (!display_) return;
  const platform::Rect r = platform::Rect::FromSize(x, y, width, height);
  if (direction == 1)
    platform::CopyPixels(display_->View(), {x, y}, background_->View(), r);
  else
    platform::CopyPixels(background_->View(), {x, y}, display_->View(), r);
}

void SkinBackBuffer::SaveBackground() {
  if (!display_) return;
  std::copy_n(display_->Pixels(), static_cast<size_t>(Width()) * Height(), background_->Pixels());
}

void SkinBackBuffer::PresentRect(platform::Window& window) const {
  if (!display_ || !window.IsCreated()) return;
  const platform::Rect r = ClipRect().Intersect(display_->View().Bounds());
  if (r.IsEmpty()) return;
  auto canvas = window.GetCanvas();
  canvas.CopyFrom(r.TopLeft(), display_->View(), r);
}

}  // namespace ui
