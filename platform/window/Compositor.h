#pragma once
// Puts the window tree on the screen: a 16-bit frame the size of the display
// mode, recomposed rectangle by rectangle from the windows' surfaces in
// z-order, and handed to the backend with the rectangles that changed.
// The frame is guarded by one lock so that another thread (the cursor's
// timer) may draw into it between compositions.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/video/Bitmap16.h"
#include "platform/video/VideoBackend.h"

namespace platform {

class Window;

class Compositor {
 public:
  using ComposeHook = std::function<void(const PixelView& frame, const Rect& recomposed)>;

  // False when the frame cannot be made (the old one stays).
  bool Resize(Size size, PixelFormat format);
  const Bitmap16* Frame() const { return frame_.get(); }
  Size FrameSize() const;
  PixelFormat Format() const { return frame_ ? frame_->Format() : PixelFormat::Rgb565; }

  // Recomposes `screenRect` from `topLevels` (bottom first) and remembers it
  // for the next present. Main thread.
  void Compose(const Rect& screenRect, const std::vector<Window*>& topLevels);
  // Marks frame pixels changed outside composition (direct frame drawing).
  void MarkChanged(const Rect& screenRect);
  void Present(VideoBackend& backend);
  // Called after every composition, on the main thread, under the frame lock.
  void SetComposeHook(ComposeHook hook) { hook_ = std::move(hook); }

  std::recursive_mutex& Mutex() { return mutex_; }
  // Rectangles waiting for the next present.
  std::vector<Rect> PendingRects() const;

 private:
  void AddDirty(const Rect& r);
  void ComposeWindow(Window& w, const Rect& clip, Point parentOrigin);

  std::unique_ptr<Bitmap16> frame_;
  std::vector<Rect> dirty_;
  ComposeHook hook_;
  mutable std::recursive_mutex mutex_;
};

// Direct access to the composed frame from any thread, under the frame lock.
class FrameAccess {
 public:
  explicit FrameAccess(Compositor& compositor);
  ~FrameAccess();
  FrameAccess(const FrameAccess&) = delete;
  FrameAccess& operator=(const FrameAccess&) = delete;
  // Empty when there is no frame.
  PixelView View() const;
  // The rectangle will go to the backend at the next present.
  void MarkChanged(const Rect& r);

 private:
  Compositor& compositor_;
  std::unique_lock<std::recursive_mutex> lock_;
};

}  // namespace platform
