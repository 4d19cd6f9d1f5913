#pragma once
// The game's own mouse pointer: while the pointer is over the main window the
// system pointer is hidden and a periodic timer draws a shape from an engine
// image at the pointer, into the composed frame, after saving what it covers.
// Up to 8 shapes stay loaded. The timer step and the main thread's drawing
// share one lock (taken after the frame lock, always in that order).
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "gfx/Map10.h"
#include "gfx/WskImage.h"
#include "platform/Thread.h"
#include "platform/video/Geometry.h"

namespace platform {
class Window;
class FrameAccess;
struct PixelView;
}  // namespace platform

class CCursor {
 public:
  static constexpr int kCacheSlots = 8;
  static constexpr int kNameLength = 31;

  CCursor(platform::Window* owner, platform::Size box, const std::string& defaultShape, const std::string& bitmapPrefix,
          int periodMs);
  virtual ~CCursor();
  CCursor(const CCursor&) = delete;
  CCursor& operator=(const CCursor&) = delete;

  // 1 on success, 0 when the shape did not load (the default is then current).
  int SetShape(const char* name);
  int Lock();
  void Unlock();
  void Draw();
  void RestoreBackground();
  // Main thread, once per game tick: hides or shows the system pointer.
  void Animate();

  // State, for the shell's painting and for tests.
  bool IsDrawn() const { return drawn_ != 0; }
  bool IsOverWindow() const { return overWindow_ != 0; }
  bool IsEnabled() const { return enabled_ != 0; }
  bool IsSystemPointerShown() const { return systemShown_ != 0; }
  bool IsTimerRunning() const { return timerRunning_ != 0; }
  int PendingAction() const { return pending_; }
  platform::Point Position() const { return position_; }
  platform::Size ShapeSize() const { return shapeSize_; }
  int NextCacheSlot() const { return nextSlot_; }
  const CWskImage* CurrentShape() const { return current_; }
  const CWskImage* DefaultImage() const { return &defaultImage_; }
  const char* CacheName(int slot) const;

 private:
  struct Entry {
    char name[kNameLength + 1] = {};
    std::unique_ptr<CWskImage> image;
  };

  void SetupSurface(CMap10& surface);
  int StartTimer();
  void StopTimer();
  void UpdatePosition();
  void OnTimer();
  int LoadDefaultShape();
  int LoadShape(const std::string& name, CWskImage& image);
  Entry* NewCacheEntry(const char* name);
  void FreeShapes();
  // Drawing with the frame already locked.
  void DrawInto(const platform::PixelView& frame, platform::FrameAccess* access);
  void RestoreInto(const platform::PixelView& frame, platform::FrameAccess* access);
  void OnCompose(const platform::PixelView& frame, const platform::Rect& area);
  platform::Rect ScreenRectOfLast() const;

  platform::Point position_{0xFFFFFF, 0xFFFFFF};
  std::unique_ptr<platform::PeriodicTimer> timer_;
  platform::Window* owner_ = nullptr;
  int lockHeld_ = 0;
  int timerRunning_ = 0;
  int period_ = 40;
  int drawn_ = 0;
  int enabled_ = 1;
  int overWindow_ = 0;
  int systemShown_ = 1;
  platform::Rect last_{};
  platform::Size box_{};
  platform::Size shapeSize_{};
  std::unique_ptr<CMap10> save_;
  std::unique_ptr<CMap10> compose_;
  CWskImage* current_ = nullptr;
  CWskImage defaultImage_;
  std::array<std::unique_ptr<Entry>, kCacheSlots> cache_;
  std::atomic<int> pending_{0};
  int moved_ = 0;
  std::string prefix_;
  std::string defaultName_;
  int nextSlot_ = 0;
  platform::Rect ownerRect_{};
  // Reads the owner's client origin and the far-corner window test for a
  // pointer position (main thread only: the window tree is its own).
  void ReadWindow(platform::Point pointer);

  std::thread::id mainThread_ = std::this_thread::get_id();
  std::atomic<int> originX_{0}, originY_{0};
  std::atomic<bool> farOnOwner_{true};
  platform::Point clientOrigin_{};  // at the last reading
  platform::Point drawnOrigin_{};   // when the shape was last drawn
  std::atomic<int> stopping_{0};
  platform::CriticalSection lock_;
  std::unique_ptr<platform::FrameAccess> heldFrame_;
};
