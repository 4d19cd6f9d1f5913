#pragma once
// The window system: the screen (display modes and the compositor), the
// window tree's top level, focus and capture, the message queue (posted
// messages from any thread, input from the backend, paint and timer
// messages generated when nothing else waits), and the loops that pump it.
// One exists at a time; it installs itself as the current one.

#include <atomic>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "platform/video/Tga.h"
#include "platform/video/VideoBackend.h"
#include "platform/window/Compositor.h"
#include "platform/window/Keys.h"
#include "platform/window/Messages.h"
#include "platform/window/Window.h"

namespace platform {

class WindowSystem {
 public:
  static constexpr uint32_t kMinTimerPeriodMs = 10;

  // The screen starts in the backend's desktop mode (5-6-5 when the desktop
  // has another depth).
  explicit WindowSystem(std::unique_ptr<VideoBackend> backend);
  ~WindowSystem();
  WindowSystem(const WindowSystem&) = delete;
  WindowSystem& operator=(const WindowSystem&) = delete;

  static WindowSystem* Current();
  VideoBackend& Backend() { return *backend_; }
  bool IsMainThread() const;

  // --- Screen
  Size ScreenSize() const { return compositor_.FrameSize(); }
  PixelFormat ScreenFormat() const { return compositor_.Format(); }
  std::vector<DisplayMode> EnumerateModes() { return backend_->EnumerateModes(); }
  DisplayMode DesktopMode() { return backend_->DesktopMode(); }
  DisplayMode CurrentMode() const { return mode_; }
  // Switches the screen; every window is recomposed. False when the backend
  // refuses the mode or the frame cannot be made (nothing changes then).
  bool SetDisplayMode(const DisplayMode& mode, bool fullScreen);
  void RestoreDesktop() { backend_->RestoreDesktop(); }
  // Waits for the start of the next vertical blank; any thread. Returns the
  // milliseconds that the wait covered.
  uint32_t WaitVerticalBlank() { return backend_->WaitVerticalBlank(); }
  // Direct frame access for any thread (the cursor's timer).
  FrameAccess LockFrame() { return FrameAccess(compositor_); }
  // Runs after every composition of a rectangle, on the main thread, under the frame lock.
  void SetComposeHook(Compositor::ComposeHook hook) { compositor_.SetComposeHook(std::move(hook)); }
  Compositor& GetCompositor() { return compositor_; }
  // Sends the changed rectangles of the frame to the backend. Main thread.
  void Present();
  RgbImage Screenshot();
  bool SaveScreenshot(const std::filesystem::path& path);

  // --- Windows
  // The program's main window: closing the output asks it to close, and its
  // destruction posts the quit message (exit code 0). Without one, the
  // earliest-made top-level window is asked to close.
  // Its caption becomes the output's.
  void SetMainWindow(Window* w);
  Window* MainWindow() const { return main_; }
  // Top-level windows, bottom of the z-order first.
  const std::vector<Window*>& TopLevels() const { return topLevels_; }
  Window* WindowFromPoint(Point screen);
  Window* Focus() const { return focus_; }
  Window* Capture() const { return capture_; }
  // The top-level window that receives keys when no window has the focus.
  Window* ActiveWindow() const;
  // The pointer in screen coordinates; any thread.
  Point CursorPos() const;
  // The deepest shown window under the pointer, kept current on the main
  // thread; other threads (the cursor's timer) may compare it, never use it.
  const Window* WindowUnderPointer() const { return underPointer_.load(); }
  void SetCursorPos(Point screen);
  // The pointer is shown while the display count is 0 or more; returns the new count.
  int ShowPointer(bool show);
  // The system pointer's shape; returns the previous one. Main thread.
  PointerShape SetPointerShape(PointerShape shape);
  PointerShape CurrentPointerShape() const { return pointerShape_; }
  bool IsKeyDown(uint32_t vk) const { return vk < vk::kCount && keys_[vk]; }
  // Mouse flags (mk::...) of the buttons and modifiers held now.
  WParam MouseFlags() const;

  // --- Messages
  // Any thread; false when the window is gone. A null window posts a thread message.
  bool Post(Window* w, uint32_t message, WParam wParam = 0, LParam lParam = 0);
  void PostQuit(int exitCode);
  LResult Send(Window* w, uint32_t message, WParam wParam = 0, LParam lParam = 0);
  // Takes the next message: posted, then input, then paint, then timers.
  // Returns false when none waits. Without `remove` the message stays first.
  bool Peek(Message& out, bool remove = true);
  LResult Dispatch(const Message& m);
  // Turns a key press into the characters it typed (kChar messages that come
  // next); a press that an accelerator took is simply not translated.
  // Returns true when characters were queued.
  bool Translate(const Message& m);

  // --- Loops
  // One pass of the pump; false when the quit message was taken.
  using PumpPass = std::function<bool()>;
  void SetPumpPass(PumpPass pass) { pumpPass_ = std::move(pass); }
  bool RunPumpPass() { return pumpPass_ ? pumpPass_() : DefaultPumpPass(); }
  // Dispatches every waiting message, runs the idle handler once, presents.
  bool DefaultPumpPass();
  void SetIdleHandler(std::function<void()> idle) { idle_ = std::move(idle); }
  // Runs pump passes until EndModalLoop for `w`, `w`'s destruction (result
  // -1) or the quit message (result -1, and the quit message is posted again
  // for the outer loop). `disable`, when given, is disabled meanwhile.
  int RunModalLoop(Window& w, Window* disable = nullptr);
  void EndModalLoop(Window& w, int result);
  bool IsInModalLoop(const Window& w) const;
  // Pump passes until the quit message; returns its exit code.
  int Run();
  int ExitCode() const { return exitCode_; }

 private:
  friend class Window;
  struct Timer {
    Window* window;
    uint32_t id;
    uint32_t period;
    uint32_t due;
    uint64_t order;
  };
  struct ModalState {
    Window* window;
    bool ended = false;
    int result = -1;
  };

  void Attach(Window& w);
  void Detach(Window& w);
  bool IsAlive(const Window* w) const;
  void ComposeScreen(const Rect& screenRect);
  bool SetTimer(Window& w, uint32_t id, uint32_t period);
  bool KillTimer(Window& w, uint32_t id);
  bool NextPaint(Message& out);
  bool NextTimer(Message& out, bool remove);
  void ConvertInput();
  void RouteMouse(const InputEvent& e);
  void RouteKey(const InputEvent& e, const std::string* typed);
  void SendToTopLevels(uint32_t message, WParam wParam);
  Window* FindPaintable(Window& w);
  void SetFocusTo(Window* w);
  void SetCaptureTo(Window* w);
  void RaiseInOrder(Window& w);
  static bool IsTopMost(const Window& w);
  Message Make(Window* w, uint32_t id, WParam wParam, LParam lParam) const;

  std::unique_ptr<VideoBackend> backend_;
  Compositor compositor_;
  DisplayMode mode_;
  std::vector<Window*> topLevels_;
  std::set<const Window*> alive_;  // guarded by queueMutex_
  Window* focus_ = nullptr;
  Window* capture_ = nullptr;
  Window* main_ = nullptr;
  std::atomic<uint64_t> cursor_{0};  // x in the low half, y in the high half
  std::atomic<const Window*> underPointer_{nullptr};
  void SetPointer(Point p);
  void UpdateUnderPointer();
  int pointerCount_ = 0;
  PointerShape pointerShape_ = PointerShape::Arrow;
  bool keys_[vk::kCount] = {};
  bool buttons_[3] = {};

  mutable std::mutex queueMutex_;
  std::deque<Message> posted_;
  std::deque<Message> input_;
  std::vector<InputEvent> raw_;
  uint64_t inputSerial_ = 0;
  // Characters typed by key presses, waiting for Translate.
  std::deque<std::pair<uint64_t, std::string>> keyChars_;

  std::vector<Timer> timers_;
  uint64_t timerOrder_ = 0;
  uint64_t windowSerial_ = 0;

  // Double clicks: the last button press.
  Window* lastDownWindow_ = nullptr;
  MouseButton lastDownButton_ = MouseButton::Left;
  uint32_t lastDownTime_ = 0;
  Point lastDownPoint_;
  bool lastDownValid_ = false;

  PumpPass pumpPass_;
  std::function<void()> idle_;
  std::vector<ModalState*> modal_;
  std::vector<std::pair<Window*, int>> earlyEnds_;
  int exitCode_ = 0;
  std::thread::id mainThread_;
};

}  // namespace platform
