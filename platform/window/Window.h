#pragma once
// Windows of the game: a tree of top-level windows and their children, each
// with a message procedure (the virtual OnMessage, or a procedure given as a
// function), a rectangle, show and enable state, a caption, per-window timers
// and invalidation. A window's picture lives in its own 16-bit surface that
// the compositor puts on the screen; a transparent window has none and draws
// into its parent's. Window objects belong to their creators: Destroy ends
// the window (with its children and owned popups) and the object may live
// on or delete itself in OnFinalMessage. Windows are used from the main thread only; Post may be
// called from any thread.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/Bitmap16.h"
#include "platform/window/Canvas.h"
#include "platform/window/Messages.h"

namespace platform {

namespace ws {
constexpr uint32_t kChild = 0x01;
constexpr uint32_t kPopup = 0x02;
constexpr uint32_t kVisible = 0x04;
constexpr uint32_t kDisabled = 0x08;
constexpr uint32_t kTransparent = 0x10;   // no surface of its own
constexpr uint32_t kTopMost = 0x20;       // top-level windows above the others
constexpr uint32_t kDoubleClicks = 0x40;  // receives double-click messages
}  // namespace ws

class WindowSystem;
class WindowCanvas;

class Window {
 public:
  using Procedure = std::function<LResult(Window&, uint32_t, WParam, LParam)>;

  Window() = default;
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // `rect` is in the parent's client coordinates (screen coordinates for a
  // window without parent). A popup given a parent is a top-level window
  // owned by it: above it in z-order and destroyed with it. False, with a
  // logged reason, when there is no window system, the window exists
  // already or its surface cannot be made.
  bool Create(Window* parent, const Rect& rect, uint32_t style, std::string_view title = {}, int id = 0);
  // Owned windows first, then kDestroy to this window, then its children,
  // then OnFinalMessage.
  void Destroy();
  bool IsCreated() const { return created_; }
  // True while Destroy runs (kDestroy sent by Destroy, not merely posted).
  bool IsDestroying() const { return destroying_; }

  virtual LResult OnMessage(uint32_t message, WParam wParam, LParam lParam);
  // What a window does with a message it does not handle: kPaint validates,
  // kClose destroys, the rest answer 0.
  LResult DefaultProc(uint32_t message, WParam wParam, LParam lParam);
  void SetProcedure(Procedure procedure) { procedure_ = std::move(procedure); }
  // Called last, after the window is gone; an object made with new may delete itself here.
  virtual void OnFinalMessage() {}

  LResult Send(uint32_t message, WParam wParam = 0, LParam lParam = 0);
  bool Post(uint32_t message, WParam wParam = 0, LParam lParam = 0);

  // Tree and identity.
  Window* Parent() const { return parent_; }
  Window* Owner() const { return owner_; }
  void SetOwner(Window* owner);
  Window* TopLevel();
  bool IsDescendantOf(const Window* ancestor) const;
  bool IsOwnedBy(const Window* owner) const;
  // Bottom of the z-order first.
  const std::vector<Window*>& Children() const { return children_; }
  Window* FindChild(int id) const;
  // The direct child under a client point, the window itself when none.
  Window* ChildFromPoint(Point client, bool skipInvisible) const;
  // The deepest visible window under a client point (this one when no child).
  Window* DeepestFromPoint(Point client);
  int Id() const { return id_; }
  void SetId(int id) { id_ = id; }
  uint32_t Style() const { return style_; }
  const std::string& Text() const { return text_; }
  // Windows-1252; the main window's caption is also the output's.
  void SetText(std::string_view text);

  // Geometry: every window is all client area.
  Rect WindowRect() const { return rect_; }  // in the parent's client coordinates
  Rect ScreenRect() const;
  Rect ClientRect() const { return {0, 0, rect_.Width(), rect_.Height()}; }
  Point ClientToScreen(Point p) const;
  Point ScreenToClient(Point p) const;
  Rect ClientToScreen(const Rect& r) const;
  // Maps a point of this window's client area into `other`'s.
  Point MapPointTo(const Window& other, Point p) const;
  bool Move(const Rect& rect, bool repaint = true);
  void BringToTop();

  void Show(bool show);
  bool IsShown() const { return (style_ & ws::kVisible) != 0; }
  bool IsVisible() const;  // shown, and every ancestor shown
  void Enable(bool enable);
  bool IsEnabled() const { return (style_ & ws::kDisabled) == 0; }
  bool IsEnabledChain() const;  // enabled, and every ancestor enabled

  void SetFocus();
  bool HasFocus() const;
  void SetCapture();
  void ReleaseCapture();

  // Painting: kPaint comes while the update area is not empty.
  void Invalidate(const Rect* r = nullptr, bool erase = false);
  void Validate(const Rect* r = nullptr);
  Rect UpdateRect() const { return update_; }
  void Update();  // sends kPaint at once when there is something to paint
  // Takes the update area (validating it), sending kEraseBackground first
  // when an invalidation asked for erasing.
  Rect BeginPaint();
  // A canvas over what this window shows, in client coordinates.
  WindowCanvas GetCanvas();
  // The own surface, null for a transparent window.
  Bitmap16* Surface() const { return surface_.get(); }

  bool SetTimer(uint32_t id, uint32_t periodMs);
  bool KillTimer(uint32_t id);

 private:
  friend class WindowSystem;
  friend class Compositor;
  friend class WindowCanvas;
  bool MakeSurface(Size size);
  // The window holding the pixels this one draws into, and the offset of
  // this window's client origin in it.
  Window* SurfaceOwner(Point& offset);
  void ComposeOnScreen(const Rect& screenRect);
  void InvalidateParentUnder(const Rect& rectInParent);
  void InvalidateTree();

  WindowSystem* system_ = nullptr;
  bool created_ = false;
  bool destroying_ = false;
  Window* parent_ = nullptr;
  Window* owner_ = nullptr;
  std::vector<Window*> children_;
  Rect rect_;
  uint32_t style_ = 0;
  int id_ = 0;
  uint64_t serial_ = 0;  // creation order
  std::string text_;
  Rect update_;
  bool erase_ = false;
  std::unique_ptr<Bitmap16> surface_;
  Procedure procedure_;
};

// A canvas on a window; when it ends, what it touched is recomposed on the
// screen at once.
class WindowCanvas : public Canvas {
 public:
  WindowCanvas() = default;
  WindowCanvas(Window* surfaceOwner, const PixelView& target, Point origin, const Rect& clip);
  ~WindowCanvas();
  WindowCanvas(WindowCanvas&& other) noexcept;
  WindowCanvas& operator=(WindowCanvas&& other) noexcept;
  // Recomposes what was touched so far (the destructor does it too).
  void Flush();

 private:
  Window* owner_ = nullptr;
  Point origin_;
};

}  // namespace platform
