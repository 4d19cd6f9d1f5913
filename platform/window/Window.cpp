/*
 * Keeps a window's tree links, rectangle, style bits, update area and surface, and turns changes
 * to them into messages and screen recomposition. Create attaches the window to the current
 * WindowSystem; Destroy and the destructor detach it, and created_ tells the other methods whether
 * there is still anything to work on. Painting has two stages: Invalidate only collects an area,
 * and a later kPaint handler can draw through GetCanvas into the nearest surface up the parent
 * chain. What the canvas touched reaches the screen when it is flushed. Handlers run inside these
 * calls and may destroy the window, so created_ is tested again after some sends.
 */
#include "platform/window/Window.h"

#include <algorithm>
#include <utility>

#include "platform/Log.h"
#include "platform/video/Blit.h"
#include "platform/window/WindowSystem.h"

namespace platform {

Window::~Window() {
  // A window still standing when its object goes: take it out quietly (the
  // derived part is gone, so no messages can be sent to it).
  if (!created_) return;
  // Iterates over a copy, because a child's Destroy detaches it and so erases it from children_.
  for (Window* child : std::vector<Window*>(children_)) child->Destroy();
  if (system_) system_->Detach(*this);
  created_ = false;
}

bool Window::Create(Window* parent, const Rect& rect, uint32_t style, std::string_view title, int id) {
  WindowSystem* system = WindowSystem::Current();
  if (!system) {
    LogError("cannot create a window: no window system");
    return false;
  }
  if (created_) {
    LogError("window created twice");
    return false;
  }
  if (parent && !parent->created_) {
    LogError("cannot create a window under a destroyed parent");
    return false;
  }
  // MakeSurface reads the screen format through system_, so this is set first. If the surface
  // fails, Create returns before Attach and the window never enters the tree.
  system_ = system;
  if (!(style & ws::kTransparent) && !MakeSurface({rect.Width(), rect.Height()})) return false;
  parent_ = parent;
  owner_ = nullptr;
  // The parent of a popup becomes its owner instead. With parent_ null, Attach files the popup
  // among the top-level windows and its rectangle counts from the screen's corner.
  if ((style & ws::kPopup) && parent) {
    owner_ = parent;
    parent_ = nullptr;
  }
  rect_ = rect;
  style_ = style;
  text_ = title;
  id_ = id;
  update_ = {};
  created_ = true;
  // Attach uses parent_, owner_ and style_ to find the place in the z-order, so they must be set
  // by now. kCreate comes after it, so its handler already finds the window in the tree.
  system_->Attach(*this);
  Send(msg::kCreate);
  if (!created_) return false;  // destroyed while being created
  if (IsShown()) {
    Invalidate(nullptr, true);
    ComposeOnScreen(ScreenRect());
  }
  return true;
}

bool Window::MakeSurface(Size size) {
  if (size.width <= 0 || size.height <= 0) {
    surface_.reset();
    return true;  // nothing to show yet; made when the window gets a size
  }
  // The new surface is made before the old one is let go, so a failure leaves the old picture in
  // place. On success the old pixels are copied to the top left corner.
  auto surface = Bitmap16::Create(size.width, size.height, system_->ScreenFormat());
  if (!surface) {
    LogError("window surface creation failed");
    return false;
  }
  if (surface_) CopyPixels(surface->View(), {0, 0}, surface_->View(), surface_->View().Bounds());
  surface_ = std::move(surface);
  return true;
}

void Window::Destroy() {
  // A handler that destroys its window again while it is going changes nothing.
  if (!created_ || destroying_) return;
  destroying_ = true;
  WindowSystem* system = system_;
  for (Window* top : std::vector<Window*>(system->topLevels_))
    if (top->owner_ == this) top->Destroy();
  // The window hears of its end before its children, as the children go first.
  Send(msg::kDestroy);
  for (Window* child : std::vector<Window*>(children_)) child->Destroy();
  // These are read while the window still counts as created: IsVisible answers false once created_
  // is cleared, and the area would then not be recomposed.
  Rect screen = ScreenRect();
  bool wasShown = IsVisible();
  Window* parent = parent_;
  Rect inParent = rect_;
  system->Detach(*this);
  created_ = false;
  // Cleared so that the same object can go through Create and Destroy again.
  destroying_ = false;
  surface_.reset();
  if (wasShown) {
    if (parent) parent->InvalidateParentUnder(inParent);
    system->ComposeScreen(screen);
  }
  // Nothing may touch a member after this call, since an override may have deleted the object.
  OnFinalMessage();
}

LResult Window::OnMessage(uint32_t message, WParam wParam, LParam lParam) {
  // A procedure takes the place of DefaultProc altogether, so it has to call DefaultProc itself
  // for messages it leaves alone. An override of OnMessage bypasses the procedure unless it calls
  // this base version.
  if (procedure_) return procedure_(*this, message, wParam, lParam);
  return DefaultProc(message, wParam, lParam);
}

LResult Window::DefaultProc(uint32_t message, WParam, LParam) {
  switch (message) {
    case msg::kPaint:
      Validate();
      return 0;
    case msg::kClose:
      Destroy();
      return 0;
    default:
      return 0;
  }
}

// Answers 0 without reaching a handler when the window is not created, so callers in the middle of
// a change need no test of their own before sending.
LResult Window::Send(uint32_t message, WParam wParam, LParam lParam) {
  return created_ ? system_->Send(this, message, wParam, lParam) : 0;
}

bool Window::Post(uint32_t message, WParam wParam, LParam lParam) {
  // The system knows whether this window still stands (any thread may ask).
  WindowSystem* system = WindowSystem::Current();
  return system && system->Post(this, message, wParam, lParam);
}

void Window::SetOwner(Window* owner) {
  if (owner == this || (owner && owner->IsOwnedBy(this))) return;  // no cycles
  owner_ = owner;
  // The owner decides the layer and the lowest place in the z-order, so a top-level window is
  // sorted in again, also when its owner is taken away.
  if (created_ && !parent_) BringToTop();
}

bool Window::IsOwnedBy(const Window* w) const {
  for (const Window* o = owner_; o; o = o->owner_)
    if (o == w) return true;
  return false;
}

void Window::SetText(std::string_view text) {
  text_ = text;
  // Setting the main window again passes the new caption on to the output.
  if (created_ && system_->MainWindow() == this) system_->SetMainWindow(this);
}

Window* Window::TopLevel() {
  Window* w = this;
  while (w->parent_) w = w->parent_;
  return w;
}

bool Window::IsDescendantOf(const Window* ancestor) const {
  for (const Window* w = this; w; w = w->parent_)
    if (w == ancestor) return true;
  return false;
}

Window* Window::FindChild(int id) const {
  for (Window* child : children_)
    if (child->id_ == id) return child;
  return nullptr;
}

// Walks the children from the top of the z-order down, so the upper one of two overlapping
// children wins. The result is null only for a point outside the client area; a point over no
// child gives the window itself. DeepestFromPoint relies on telling these two apart.
Window* Window::ChildFromPoint(Point client, bool skipInvisible) const {
  if (!ClientRect().Contains(client)) return nullptr;
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
    Window* child = *it;
    if (skipInvisible && !child->IsShown()) continue;
    if (child->rect_.Contains(client)) return child;
  }
  return const_cast<Window*>(this);
}

Window* Window::DeepestFromPoint(Point client) {
  Window* w = this;
  while (true) {
    Window* child = w->ChildFromPoint(client, true);
    if (!child || child == w) return w;
    // The next step works in the child's own coordinates: point (15, 9) over a child at (10, 5)
    // becomes (5, 4).
    client = {client.x - child->rect_.left, client.y - child->rect_.top};
    w = child;
  }
}

Rect Window::ScreenRect() const {
  Rect r = rect_;
  // Each rectangle counts from its parent's client corner, so the ancestors' corners are added up:
  // a child at (10, 5) in a window at (100, 50) starts at (110, 55).
  for (const Window* p = parent_; p; p = p->parent_) r = r.Offset(p->rect_.left, p->rect_.top);
  return r;
}

Point Window::ClientToScreen(Point p) const {
  Rect s = ScreenRect();
  return {p.x + s.left, p.y + s.top};
}

Point Window::ScreenToClient(Point p) const {
  Rect s = ScreenRect();
  return {p.x - s.left, p.y - s.top};
}

Rect Window::ClientToScreen(const Rect& r) const {
  Rect s = ScreenRect();
  return r.Offset(s.left, s.top);
}

Point Window::MapPointTo(const Window& other, Point p) const { return other.ScreenToClient(ClientToScreen(p)); }

bool Window::Move(const Rect& rect, bool repaint) {
  if (!created_) return false;
  const Rect oldScreen = ScreenRect();
  const Rect oldRect = rect_;
  const bool resized = rect.Width() != rect_.Width() || rect.Height() != rect_.Height();
  // This comes before any member changes, so a failed surface leaves the window at its old place
  // and size.
  if (resized && !(style_ & ws::kTransparent) && !MakeSurface({rect.Width(), rect.Height()})) return false;
  rect_ = rect;
  // A smaller window must not keep an update area beyond its edge: (0, 0, 100, 100) becomes (0, 0,
  // 60, 40) after a change to 60 by 40.
  if (resized) update_ = update_.Intersect(ClientRect());
  if (IsVisible()) {
    if (parent_) parent_->InvalidateParentUnder(oldRect);
    if (repaint || resized) Invalidate(nullptr, true);
    // Both places are recomposed: the old one to uncover what lay beneath, the new one to show the
    // window there.
    system_->ComposeScreen(oldScreen);
    system_->ComposeScreen(ScreenRect());
  }
  // Sent once rectangle, surface and screen agree, so a handler sees the finished state. If kMove
  // destroys the window, the kSize send does nothing.
  if (oldRect.TopLeft() != rect.TopLeft()) Send(msg::kMove, 0, PackPoint(rect.TopLeft()));
  if (resized) Send(msg::kSize, 0, PackPoint({rect.Width(), rect.Height()}));
  return true;
}

void Window::BringToTop() {
  if (!created_) return;
  system_->RaiseInOrder(*this);
  if (IsVisible()) ComposeOnScreen(ScreenRect());
}

void Window::Show(bool show) {
  if (!created_ || show == IsShown()) return;
  // The style bit changes before kShowWindow goes out, so IsShown already gives the new state
  // inside the handler.
  if (show)
    style_ |= ws::kVisible;
  else
    style_ &= ~ws::kVisible;
  Send(msg::kShowWindow, show ? 1 : 0);
  if (!created_) return;
  if (show) {
    // Under a hidden ancestor nothing is marked now; showing that ancestor later reaches this
    // window through its InvalidateTree.
    if (!parent_ || parent_->IsVisible()) InvalidateTree();
  } else {
    if (parent_) parent_->InvalidateParentUnder(rect_);
    // IsDescendantOf counts the window itself, so focus or capture is taken from this window as
    // well as from those below it.
    if (system_->focus_ && system_->focus_->IsDescendantOf(this)) system_->SetFocusTo(nullptr);
    if (system_->capture_ && system_->capture_->IsDescendantOf(this)) system_->SetCaptureTo(nullptr);
  }
  // The parent is asked rather than this window, because a window just hidden is no longer visible
  // but its area still has to be recomposed.
  if (!parent_ || parent_->IsVisible()) system_->ComposeScreen(ScreenRect());
}

bool Window::IsVisible() const {
  for (const Window* w = this; w; w = w->parent_)
    if (!w->IsShown()) return false;
  return created_;
}

void Window::Enable(bool enable) {
  if (!created_ || enable == IsEnabled()) return;
  if (enable)
    style_ &= ~ws::kDisabled;
  else
    style_ |= ws::kDisabled;
  if (!enable) {
    if (system_->focus_ && system_->focus_->IsDescendantOf(this)) system_->SetFocusTo(nullptr);
    if (system_->capture_ && system_->capture_->IsDescendantOf(this)) system_->SetCaptureTo(nullptr);
  }
  Send(msg::kEnable, enable ? 1 : 0);
}

bool Window::IsEnabledChain() const {
  for (const Window* w = this; w; w = w->parent_)
    if (!w->IsEnabled()) return false;
  return created_;
}

void Window::SetFocus() {
  if (created_) system_->SetFocusTo(this);
}

bool Window::HasFocus() const { return created_ && system_->focus_ == this; }

void Window::SetCapture() {
  if (created_) system_->SetCaptureTo(this);
}

void Window::ReleaseCapture() {
  if (created_ && system_->capture_ == this) system_->SetCaptureTo(nullptr);
}

void Window::Invalidate(const Rect* r, bool erase) {
  if (!created_) return;
  // Clipped to the client area and merged into one rectangle, so separate areas grow into their
  // bounds: (0, 0, 10, 10) and (50, 50, 60, 60) give (0, 0, 60, 60). An erase request sticks until
  // the area is validated or painted.
  Rect area = (r ? *r : ClientRect()).Intersect(ClientRect());
  if (area.IsEmpty()) return;
  update_ = update_.Union(area);
  erase_ = erase_ || erase;
}

void Window::Validate(const Rect* r) {
  if (!r || r->ContainsRect(update_)) {
    update_ = {};
    erase_ = false;
  }
  // Part of the area cannot be taken out of a single rectangle; it stays.
}

void Window::InvalidateTree() {
  // A window that comes into view paints itself and every shown child.
  Invalidate(nullptr, true);
  for (Window* child : children_)
    if (child->IsShown()) child->InvalidateTree();
}

void Window::InvalidateParentUnder(const Rect& rectInParent) {
  // Without a surface of its own the child's picture was drawn into ours.
  Invalidate(&rectInParent, true);
}

void Window::Update() {
  if (created_ && IsVisible() && !update_.IsEmpty()) Send(msg::kPaint);
}

Rect Window::BeginPaint() {
  Rect area = update_;
  bool erase = erase_;
  // The area is cleared before kEraseBackground is sent, so whatever that handler invalidates
  // stays pending for another paint.
  update_ = {};
  erase_ = false;
  if (erase && created_) Send(msg::kEraseBackground);
  return area;
}

// Climbs through transparent windows to the first one with a surface, adding up positions: a
// transparent child at (10, 5) in a transparent panel at (20, 30) draws at offset (30, 35). Null
// when no window on the way has a surface.
Window* Window::SurfaceOwner(Point& offset) {
  offset = {0, 0};
  Window* w = this;
  while (w && !w->surface_) {
    if (!(w->style_ & ws::kTransparent)) return nullptr;  // not sized yet
    offset = {offset.x + w->rect_.left, offset.y + w->rect_.top};
    w = w->parent_;
  }
  return w;
}

WindowCanvas Window::GetCanvas() {
  if (!created_) return {};
  Point offset;
  Window* owner = SurfaceOwner(offset);
  if (!owner) return {};
  // Clip to this window and every ancestor up to the surface's owner.
  Rect clip = ClientRect();
  Point at{0, 0};
  for (const Window* w = this; w != owner; w = w->parent_) {
    at = {at.x + w->rect_.left, at.y + w->rect_.top};
    // The parent's client area is moved into this window's coordinates before clipping. For a
    // child at (10, 5) in a parent of 100 by 50 it becomes (-10, -5, 90, 45).
    clip = clip.Intersect(w->parent_->ClientRect().Offset(-at.x, -at.y));
  }
  return WindowCanvas(owner, owner->surface_->View(), offset, clip);
}

void Window::ComposeOnScreen(const Rect& screenRect) {
  if (created_) system_->ComposeScreen(screenRect);
}

bool Window::SetTimer(uint32_t id, uint32_t periodMs) { return created_ && system_->SetTimer(*this, id, periodMs); }
bool Window::KillTimer(uint32_t id) { return created_ && system_->KillTimer(*this, id); }

WindowCanvas::WindowCanvas(Window* surfaceOwner, const PixelView& target, Point origin, const Rect& clip)
    : Canvas(target, origin, clip), owner_(surfaceOwner), origin_(origin) {}

WindowCanvas::~WindowCanvas() { Flush(); }

// The source loses its owner, so its destructor recomposes nothing and the new canvas alone
// answers for what was touched.
WindowCanvas::WindowCanvas(WindowCanvas&& other) noexcept
    : Canvas(std::move(other)), owner_(std::exchange(other.owner_, nullptr)), origin_(other.origin_) {}

WindowCanvas& WindowCanvas::operator=(WindowCanvas&& other) noexcept {
  if (this != &other) {
    // What this canvas has drawn so far must reach the screen before its target and owner are
    // replaced.
    Flush();
    Canvas::operator=(std::move(other));
    owner_ = std::exchange(other.owner_, nullptr);
    origin_ = other.origin_;
  }
  return *this;
}

void WindowCanvas::Flush() {
  Rect touched = TakeTouched();
  if (!owner_ || touched.IsEmpty() || !owner_->IsCreated()) return;
  // Goes from the window's coordinates to the surface owner's, then to the screen: with origin
  // (30, 35), a touched (0, 0, 8, 8) becomes (30, 35, 38, 43) in the owner.
  owner_->ComposeOnScreen(owner_->ClientToScreen(touched.Offset(origin_.x, origin_.y)));
}

}  // namespace platform
