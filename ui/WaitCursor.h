#pragma once
// The toolkit's wait pointer while it reads folders, scripts and map
// headers: shown for the life of the object, then the previous shape comes
// back. Without a window system it does nothing.

#include "platform/window/WindowSystem.h"

namespace ui {

class WaitCursor {
 public:
  WaitCursor() : system_(platform::WindowSystem::Current()) {
    if (system_) previous_ = system_->SetPointerShape(platform::PointerShape::Wait);
  }
  ~WaitCursor() {
    // The system may have ended meanwhile (a test tearing down).
    if (system_ && system_ == platform::WindowSystem::Current()) system_->SetPointerShape(previous_);
  }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  platform::WindowSystem* system_;
  platform::PointerShape previous_ = platform::PointerShape::Arrow;
};

}  // namespace ui
