/*
 * Rebuilds rectangles of the frame from window surfaces and gathers what changed until Present
 * hands it to the backend and empties the list. Compose paints bottom to top, each window's
 * surface before its children. The mutex is recursive because the compose hook and FrameAccess
 * call back into locking methods while their thread already holds it.
 */
#include "platform/window/Compositor.h"

#include "platform/video/Blit.h"
#include "platform/window/Window.h"

namespace platform {

namespace {
constexpr size_t kMaxDirtyRects = 16;
}

bool Compositor::Resize(Size size, PixelFormat format) {
  std::lock_guard lock(mutex_);
  // Made before the old frame is let go, so a failure leaves both frame and pending rectangles as
  // they were.
  auto frame = Bitmap16::Create(size.width, size.height, format);
  if (!frame) return false;
  frame_ = std::move(frame);
  // The pending rectangles belonged to the old frame; nothing is queued for the new one until
  // Compose or MarkChanged runs.
  dirty_.clear();
  return true;
}

Size Compositor::FrameSize() const {
  std::lock_guard lock(mutex_);
  return frame_ ? Size{frame_->Width(), frame_->Height()} : Size{};
}

void Compositor::Compose(const Rect& screenRect, const std::vector<Window*>& topLevels) {
  std::lock_guard lock(mutex_);
  if (!frame_) return;
  Rect area = screenRect.Intersect({0, 0, frame_->Width(), frame_->Height()});
  if (area.IsEmpty()) return;
  // The screen is black where no window is; a window that covers the whole
  // area makes clearing it first needless.
  bool covered = false;
  for (Window* w : topLevels) covered = covered || (w->IsShown() && w->Surface() && w->WindowRect().ContainsRect(area));
  if (!covered) FillPixels(frame_->View(), area, 0);
  for (Window* w : topLevels) ComposeWindow(*w, area, {0, 0});
  if (hook_) hook_(frame_->View(), area);
  AddDirty(area);
}

void Compositor::ComposeWindow(Window& w, const Rect& clip, Point parentOrigin) {
  if (!w.IsShown()) return;
  // Window rectangles are relative to the parent: a child at (10, 10) in a parent at (100, 50)
  // lands at (110, 60).
  Rect screen = w.WindowRect().Offset(parentOrigin.x, parentOrigin.y);
  Rect visible = screen.Intersect(clip);
  if (visible.IsEmpty()) return;
  if (const Bitmap16* surface = w.Surface())
    CopyPixels(frame_->View(), visible.TopLeft(), surface->View(), visible.Offset(-screen.left, -screen.top));
  // Children get the parent's visible part as their clip, so they cannot paint outside it.
  for (Window* child : w.Children()) ComposeWindow(*child, visible, screen.TopLeft());
}

void Compositor::MarkChanged(const Rect& r) {
  std::lock_guard lock(mutex_);
  if (frame_) AddDirty(r.Intersect({0, 0, frame_->Width(), frame_->Height()}));
}

void Compositor::AddDirty(const Rect& r) {
  if (r.IsEmpty()) return;
  for (const Rect& d : dirty_)
    if (d.ContainsRect(r)) return;
  // Only rectangles wholly inside the new one go; partly overlapping ones stay side by side.
  std::erase_if(dirty_, [&](const Rect& d) { return r.ContainsRect(d); });
  dirty_.push_back(r);
  if (dirty_.size() > kMaxDirtyRects) {
    Rect all;
    for (const Rect& d : dirty_) all = all.Union(d);
    dirty_.assign(1, all);
  }
}

void Compositor::Present(VideoBackend& backend) {
  std::lock_guard lock(mutex_);
  if (!frame_ || dirty_.empty()) return;
  backend.Present(frame_->View(), dirty_);
  dirty_.clear();
}

std::vector<Rect> Compositor::PendingRects() const {
  std::lock_guard lock(mutex_);
  return dirty_;
}

// The lock is held for the object's whole life, which keeps other threads from composing,
// presenting or resizing meanwhile.
FrameAccess::FrameAccess(Compositor& compositor) : compositor_(compositor), lock_(compositor.Mutex()) {}
FrameAccess::~FrameAccess() = default;

PixelView FrameAccess::View() const {
  const Bitmap16* frame = compositor_.Frame();
  return frame ? frame->View() : PixelView{};
}

void FrameAccess::MarkChanged(const Rect& r) { compositor_.MarkChanged(r); }

}  // namespace platform
