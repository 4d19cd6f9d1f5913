/*
 * Holds what the windows share: the screen mode and frame, the z-order, focus, capture and the
 * pointer. Attach and Detach mark the start and end of a window's time here, and Detach drops the
 * references kept to it. Window lists run from bottom to top, so searches for the uppermost window
 * walk them backwards. ComposeScreen redraws an area and then works out anew which window is under
 * the pointer. The message queues and alive_ are guarded by queueMutex_, and the pointer's
 * position and window are atomics for other threads; the window tree itself has no lock and
 * belongs to the main thread.
 */
#include "platform/window/WindowSystem.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/text/Cp1252.h"

namespace platform {

namespace {
// Atomic because Window::Post looks up the current system from any thread.
std::atomic<WindowSystem*> g_current{nullptr};
}  // namespace

WindowSystem::WindowSystem(std::unique_ptr<VideoBackend> backend)
    : backend_(std::move(backend)), mainThread_(std::this_thread::get_id()) {
  mode_ = backend_->DesktopMode();
  PixelFormat format;
  if (!FormatOfMode(mode_, format)) format = PixelFormat::Rgb565;
  if (!compositor_.Resize({mode_.width, mode_.height}, format)) LogError("window system: no screen frame");
  if (g_current.exchange(this)) LogWarning("a second window system replaces the first");
}

WindowSystem::~WindowSystem() {
  // Windows still standing lose their system; their objects are their owners'.
  for (Window* w : std::vector<Window*>(topLevels_)) w->Destroy();
  WindowSystem* self = this;
  // Clears the current system only if it is still this one, so the end of a replaced system does
  // not unset its successor.
  g_current.compare_exchange_strong(self, nullptr);
}

WindowSystem* WindowSystem::Current() { return g_current.load(); }

bool WindowSystem::IsMainThread() const { return std::this_thread::get_id() == mainThread_; }

// --- Screen

bool WindowSystem::SetDisplayMode(const DisplayMode& mode, bool fullScreen) {
  PixelFormat format;
  if (!FormatOfMode(mode, format)) format = PixelFormat::Rgb565;  // a desktop of another depth
  // A frame that could never be made is refused before the output changes.
  if (mode.width <= 0 || mode.height <= 0 || mode.width > Bitmap16::kMaxSide || mode.height > Bitmap16::kMaxSide)
    return false;
  if (!backend_->SetMode(mode, fullScreen)) return false;
  if (!compositor_.Resize({mode.width, mode.height}, format)) return false;
  // The mode is recorded only after both the backend and the frame have accepted it.
  mode_ = mode;
  ComposeScreen({0, 0, mode.width, mode.height});
  return true;
}

void WindowSystem::Present() { compositor_.Present(*backend_); }

RgbImage WindowSystem::Screenshot() {
  // The access object has to live until the conversion is done, since the view refers to the
  // compositor's frame.
  FrameAccess frame(compositor_);
  return ToRgb(frame.View());
}

bool WindowSystem::SaveScreenshot(const std::filesystem::path& path) { return WriteTga(path, Screenshot()); }

void WindowSystem::ComposeScreen(const Rect& screenRect) {
  compositor_.Compose(screenRect, topLevels_);
  // Every change of the tree recomposes, so this is where what lies under the pointer may change.
  UpdateUnderPointer();
}

// --- Windows

void WindowSystem::Attach(Window& w) {
  {
    // The lock covers alive_ alone, which other threads consult through IsAlive; the lists below
    // are touched on the main thread.
    std::lock_guard lock(queueMutex_);
    alive_.insert(&w);
  }
  w.serial_ = ++windowSerial_;
  if (w.parent_) {
    w.parent_->children_.push_back(&w);
  } else {
    topLevels_.push_back(&w);
    // The plain append is only provisional: RaiseInOrder takes the window out again and inserts it
    // in its proper layer.
    RaiseInOrder(w);
  }
}

void WindowSystem::Detach(Window& w) {
  {
    std::lock_guard lock(queueMutex_);
    alive_.erase(&w);
    // Messages still queued hold a bare pointer to the window, so they go in the same locked step
    // that ends its life in alive_.
    std::erase_if(posted_, [&](const Message& m) { return m.window == &w; });
    std::erase_if(input_, [&](const Message& m) { return m.window == &w; });
  }
  std::erase_if(timers_, [&](const Timer& t) { return t.window == &w; });
  // Focus and capture are dropped without kKillFocus or kCaptureChanged, because the window can no
  // longer take messages.
  if (focus_ == &w) focus_ = nullptr;
  if (capture_ == &w) {
    capture_ = nullptr;
    backend_->CapturePointer(false);
  }
  if (underPointer_.load() == &w) underPointer_.store(nullptr);
  if (main_ == &w) {
    main_ = nullptr;
    PostQuit(0);
  }
  if (lastDownWindow_ == &w) lastDownWindow_ = nullptr, lastDownValid_ = false;
  std::erase_if(earlyEnds_, [&](const auto& e) { return e.first == &w; });
  // A modal loop running for this window is ended with -1; one that already has its result keeps
  // it.
  for (ModalState* m : modal_)
    if (m->window == &w && !m->ended) m->ended = true, m->result = -1;
  auto& list = w.parent_ ? w.parent_->children_ : topLevels_;
  std::erase(list, &w);
  // Windows it owned that still stand stay as top-level windows without an owner.
  for (Window* top : topLevels_)
    if (top->owner_ == &w) top->owner_ = nullptr;
}

bool WindowSystem::IsAlive(const Window* w) const {
  std::lock_guard lock(queueMutex_);
  return alive_.count(w) != 0;
}

namespace {
// The top-level window a window belongs to (itself for a top-level one).
const Window* TopOf(const Window* w) {
  while (w && w->Parent()) w = w->Parent();
  return w;
}
}  // namespace

bool WindowSystem::IsTopMost(const Window& w) {
  // An owned window shares its owner's layer; a popup owned by a child
  // window shares the layer of that child's top-level window.
  for (const Window* o = &w; o; o = TopOf(o)->owner_)
    if (TopOf(o)->style_ & ws::kTopMost) return true;
  return false;
}

void WindowSystem::RaiseInOrder(Window& w) {
  auto& list = w.parent_ ? w.parent_->children_ : topLevels_;
  std::erase(list, &w);
  if (w.parent_) {
    list.push_back(&w);
    return;
  }
  // Top-most windows stay above the others; owned windows stay above their owner.
  auto pos = list.end();
  // An ordinary window goes just below the first top-most one: with A, B and top-most T, raising A
  // gives B, A, T. A top-most window goes to the very end.
  if (!IsTopMost(w)) pos = std::find_if(list.begin(), list.end(), [](Window* o) { return IsTopMost(*o); });
  list.insert(pos, &w);
  // Owned windows are raised after their owner, each bringing its own along, so they end up above
  // it. The copy is needed because the recursion reorders topLevels_.
  for (Window* owned : std::vector<Window*>(topLevels_))
    if (owned->owner_ && TopOf(owned->owner_) == &w) RaiseInOrder(*owned);
}

Window* WindowSystem::WindowFromPoint(Point screen) {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it) {
    Window* top = *it;
    if (!top->IsShown() || !top->rect_.Contains(screen)) continue;
    return top->DeepestFromPoint({screen.x - top->rect_.left, screen.y - top->rect_.top});
  }
  return nullptr;
}

Window* WindowSystem::ActiveWindow() const {
  for (auto it = topLevels_.rbegin(); it != topLevels_.rend(); ++it)
    if ((*it)->IsShown() && (*it)->IsEnabled()) return *it;
  return nullptr;
}

void WindowSystem::SetFocusTo(Window* w) {
  if (w == focus_) return;
  Window* old = focus_;
  // The new focus is set before the messages go out. If the kKillFocus handler moves the focus
  // elsewhere, the test below fails and w gets no kSetFocus for a focus it has lost.
  focus_ = w;
  if (old) Send(old, msg::kKillFocus, reinterpret_cast<WParam>(w));
  if (w && focus_ == w) Send(w, msg::kSetFocus, reinterpret_cast<WParam>(old));
}

void WindowSystem::SetCaptureTo(Window* w) {
  if (w == capture_) return;
  Window* old = capture_;
  capture_ = w;
  // The backend is told only when capture begins or ends; handing it from one window to another
  // leaves it on.
  if ((old != nullptr) != (w != nullptr)) backend_->CapturePointer(w != nullptr);
  if (old) Send(old, msg::kCaptureChanged, 0, static_cast<LParam>(reinterpret_cast<intptr_t>(w)));
}

void WindowSystem::SetCursorPos(Point screen) {
  SetPointer(screen);
  backend_->WarpPointer(screen);
}

void WindowSystem::SetMainWindow(Window* w) {
  main_ = w;
  if (w) backend_->SetTitle(Cp1252ToUtf8(w->Text()));
}

Point WindowSystem::CursorPos() const {
  uint64_t v = cursor_.load();
  return {static_cast<int32_t>(v & 0xFFFFFFFFu), static_cast<int32_t>(v >> 32)};
}

void WindowSystem::SetPointer(Point p) {
  // Both coordinates share one atomic value, so a reader never gets x from one position and y from
  // another. The casts to 32 bits keep a negative x out of the upper half: (-1, 2) is stored as
  // 0x00000002FFFFFFFF, and CursorPos turns it back.
  cursor_.store(static_cast<uint32_t>(p.x) | (static_cast<uint64_t>(static_cast<uint32_t>(p.y)) << 32));
  UpdateUnderPointer();
}

void WindowSystem::UpdateUnderPointer() { underPointer_.store(WindowFromPoint(CursorPos())); }

int WindowSystem::ShowPointer(bool show) {
  // The count starts at 0, which is shown. Calls add up, so two hides bring it to -2 and two shows
  // are needed before the pointer appears again.
  pointerCount_ += show ? 1 : -1;
  backend_->ShowPointer(pointerCount_ >= 0);
  return pointerCount_;
}

PointerShape WindowSystem::SetPointerShape(PointerShape shape) {
  const PointerShape previous = pointerShape_;
  pointerShape_ = shape;
  backend_->SetPointerShape(shape);
  return previous;
}

// Built from the button and key states kept here, not by asking the backend; the indices 0, 1 and
// 2 stand for left, right and middle.
WParam WindowSystem::MouseFlags() const {
  WParam f = 0;
  if (buttons_[0]) f |= mk::kLButton;
  if (buttons_[1]) f |= mk::kRButton;
  if (buttons_[2]) f |= mk::kMButton;
  if (keys_[vk::kShift]) f |= mk::kShift;
  if (keys_[vk::kControl]) f |= mk::kControl;
  return f;
}

}  // namespace platform
