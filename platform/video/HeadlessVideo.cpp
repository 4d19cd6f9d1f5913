/*
 * Stands in for a display by copying each presented frame into a bitmap and queueing scripted
 * input. SetMode drops that bitmap, so the next Present builds a new one from the whole frame;
 * later ones copy just the dirty rectangles. The input helpers all end in Push, which stamps the
 * time and appends to a queue that PollEvents empties under the same mutex. The mode helpers at
 * the top are free functions that the SDL output uses as well.
 */
#include "platform/video/HeadlessVideo.h"

#include "platform/Clock.h"
#include "platform/video/Blit.h"

namespace platform {

DisplayMode Mode565(int width, int height, int refreshHz) {
  return {width, height, 16, refreshHz, 0xF800, 0x07E0, 0x1F};
}
DisplayMode Mode555(int width, int height, int refreshHz) {
  return {width, height, 16, refreshHz, 0x7C00, 0x03E0, 0x1F};
}

// Recognises a 16-bit mode by its exact masks; on false, `format` keeps the value it had.
bool FormatOfMode(const DisplayMode& mode, PixelFormat& format) {
  if (mode.bitsPerPixel != 16 || mode.blueMask != 0x1F) return false;
  if (mode.redMask == 0xF800 && mode.greenMask == 0x07E0) return format = PixelFormat::Rgb565, true;
  if (mode.redMask == 0x7C00 && mode.greenMask == 0x03E0) return format = PixelFormat::Rgb555, true;
  return false;
}

uint32_t MsToNextBlank(uint32_t nowMs, int refreshHz) {
  if (refreshHz <= 0) refreshHz = 60;
  // Blanks fall at n * 1000 / refresh ms; the next one strictly after now.
  uint64_t n = (static_cast<uint64_t>(nowMs) * refreshHz) / 1000 + 1;
  // Rounded up so the wait does not end before the blank. At 60 Hz and now = 16, n is 1 and the
  // blank at 16.67 ms becomes 17, a wait of 1; at now = 17, n is 2 and the wait is 34 - 17 = 17.
  uint64_t at = (n * 1000 + refreshHz - 1) / refreshHz;
  return static_cast<uint32_t>(at - nowMs);
}

HeadlessVideo::HeadlessVideo() : desktop_(Mode565(1024, 768)) {
  for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) {
    modes_.push_back(Mode565(w, h, 60));
    modes_.push_back(Mode565(w, h, 75));
    modes_.push_back({w, h, 32, 60, 0xFF0000, 0xFF00, 0xFF});
  }
  mode_ = desktop_;
}

HeadlessVideo::HeadlessVideo(std::vector<DisplayMode> modes, DisplayMode desktop)
    : modes_(std::move(modes)), desktop_(desktop), mode_(desktop) {}

bool HeadlessVideo::SetMode(const DisplayMode& mode, bool fullScreen) {
  if (refuse_) return false;
  bool listed = mode == desktop_;
  // Only size and depth have to match a listed mode; refresh rate and masks are not compared, and
  // mode_ takes them as the caller gave them.
  for (const DisplayMode& m : modes_)
    if (m.width == mode.width && m.height == mode.height && m.bitsPerPixel == mode.bitsPerPixel) listed = true;
  if (!listed) return false;
  mode_ = mode;
  fullScreen_ = fullScreen;
  framebuffer_.reset();
  return true;
}

void HeadlessVideo::Present(const PixelView& frame, std::span<const Rect> dirty) {
  ++presents_;
  lastRects_.assign(dirty.begin(), dirty.end());
  if (!framebuffer_ || framebuffer_->Width() != frame.width || framebuffer_->Height() != frame.height ||
      framebuffer_->Format() != frame.format) {
    // A new bitmap holds nothing of earlier frames, so the whole frame is copied below whatever
    // `dirty` says.
    framebuffer_ = Bitmap16::Create(frame.width, frame.height, frame.format);
    if (!framebuffer_) return;
    CopyPixels(framebuffer_->View(), {0, 0}, frame, frame.Bounds());
    return;
  }
  for (const Rect& r : dirty) CopyPixels(framebuffer_->View(), r.TopLeft(), frame, r);
}

void HeadlessVideo::PollEvents(std::vector<InputEvent>& out) {
  std::lock_guard lock(mutex_);
  // Events are appended in the order pushed; what `out` already holds stays.
  while (!pending_.empty()) {
    out.push_back(std::move(pending_.front()));
    pending_.pop_front();
  }
}

uint32_t HeadlessVideo::WaitVerticalBlank() {
  // No device to wait for: report the wait the clock would give, return at once.
  ++blankWaits_;
  return MsToNextBlank(TickCount(), mode_.refreshHz);
}

void HeadlessVideo::Push(InputEvent e) {
  // The time is that of the push, not of the poll that delivers the event.
  e.time = TickCount();
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(e));
}

// WarpPointer comes through here too, so a warp shows up as a MouseMove at the next poll.
void HeadlessVideo::MoveMouse(Point p) {
  InputEvent e;
  e.kind = InputEvent::Kind::MouseMove;
  e.position = p;
  Push(std::move(e));
}

void HeadlessVideo::Button(MouseButton b, bool down, Point p) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::ButtonDown : InputEvent::Kind::ButtonUp;
  e.position = p;
  e.button = b;
  Push(std::move(e));
}

void HeadlessVideo::Click(Point p, MouseButton b) {
  MoveMouse(p);
  Button(b, true, p);
  Button(b, false, p);
}

void HeadlessVideo::Key(uint32_t vk, bool down, bool repeat) {
  InputEvent e;
  e.kind = down ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp;
  e.key = vk;
  e.repeat = repeat;
  Push(std::move(e));
}

void HeadlessVideo::PressKey(uint32_t vk) {
  Key(vk, true);
  Key(vk, false);
}

void HeadlessVideo::Type(const std::string& cp1252) {
  InputEvent e;
  e.kind = InputEvent::Kind::Text;
  e.text = cp1252;
  Push(std::move(e));
}

void HeadlessVideo::TypeKey(uint32_t vk, const std::string& cp1252) {
  Key(vk, true);
  Type(cp1252);
  Key(vk, false);
}

void HeadlessVideo::Wheel(Point p, int notches) {
  InputEvent e;
  e.kind = InputEvent::Kind::Wheel;
  e.position = p;
  e.wheel = notches;
  Push(std::move(e));
}

void HeadlessVideo::Quit() {
  InputEvent e;
  e.kind = InputEvent::Kind::Quit;
  Push(std::move(e));
}

}  // namespace platform
