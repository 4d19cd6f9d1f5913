#include "gfx/Cursor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <thread>

#include "gfx/DisplayDevice.h"
#include "platform/Paths.h"
#include "platform/video/Blit.h"
#include "platform/window/Window.h"
#include "platform/window/WindowSystem.h"

using platform::FrameAccess;
using platform::PixelView;
using platform::Point;
using platform::Rect;
using platform::WindowSystem;

namespace {
bool SameName(const char* a, const char* b) { return platform::EqualsNoCase(a, b); }
}  // namespace

CCursor::CCursor(platform::Window* owner, platform::Size box, const std::string& defaultShape,
                 const std::string& bitmapPrefix, int periodMs)
    : owner_(owner), period_(periodMs), box_(box), prefix_(bitmapPrefix), defaultName_(defaultShape) {
  save_ = std::make_unique<CMap10>();
  compose_ = std::make_unique<CMap10>();
  for (CMap10* s : {save_.get(), compose_.get()}) {
    s->SetGridSize(0, 0);
    s->AllocGrid();
  }
  SetupSurface(*save_);
  SetupSurface(*compose_);
  if (owner_) {
    // The owner's rectangle is read once; the client origin at every reading.
    ownerRect_ = owner_->ScreenRect();
    clientOrigin_ = owner_->ClientToScreen(Point{0, 0});
  }
  UpdatePosition();
  LoadDefaultShape();
  if (WindowSystem* ws = WindowSystem::Current())
    ws->SetComposeHook([this](const PixelView& frame, const Rect& area) { OnCompose(frame, area); });
  StartTimer();
}

CCursor::~CCursor() {
  StopTimer();
  if (WindowSystem* ws = WindowSystem::Current()) {
    ws->SetComposeHook(nullptr);
    if (!systemShown_) ws->ShowPointer(true);
  }
  FreeShapes();
}

void CCursor::SetupSurface(CMap10& surface) {
  surface.applyHotSpot = 1;
  surface.CreateSurfaces((box_.width + 1) / 2 * 2, box_.height + 1);
  surface.SetClipRect(0, 0, box_.width, box_.height);
  surface.zoomLevel = std::clamp(0, surface.lowestZoom, surface.highestZoom);
}

int CCursor::StartTimer() {
  if (period_ <= 0) return 0;
  timer_ = std::make_unique<platform::PeriodicTimer>(uint32_t(period_), [this] { OnTimer(); });
  timerRunning_ = 1;
  return 1;
}

void CCursor::StopTimer() {
  if (!timerRunning_) return;
  Lock();
  stopping_ = 1;
  Unlock();
  // Stopping waits for a step in progress, which may be waiting for the lock:
  // so it happens outside it (the step sees the flag and returns).
  timer_.reset();
  timerRunning_ = 0;
}

int CCursor::Lock() {
  if (lockHeld_) return 0;
  lockHeld_ = 1;
  if (WindowSystem* ws = WindowSystem::Current()) heldFrame_ = std::make_unique<FrameAccess>(ws->GetCompositor());
  lock_.Enter();
  return 1;
}

void CCursor::Unlock() {
  lock_.Leave();
  heldFrame_.reset();
  lockHeld_ = 0;
}

void CCursor::UpdatePosition() {
  const Point old = position_;
  WindowSystem* ws = WindowSystem::Current();
  if (!ws || !owner_) {
    overWindow_ = 0;
    moved_ = 0;
    return;
  }
  const Point p = ws->CursorPos();
  // Over the window: the deepest window under the pointer is the owner
  // itself (no visible child there), and so is the one under the shape's far
  // corner, unless that corner lies beyond the owner's right or bottom edge.
  // The window tree belongs to the main thread: there the tests and the
  // client origin are read live at every reading; the timer thread uses what
  // the main thread read last (at construction and every Animate).
  if (std::this_thread::get_id() == mainThread_) ReadWindow(p);
  const Point f{p.x + shapeSize_.width, p.y + shapeSize_.height};
  const bool farOk = farOnOwner_.load() || f.x >= ownerRect_.right || f.y >= ownerRect_.bottom;
  overWindow_ = (ws->WindowUnderPointer() == owner_ && farOk) ? 1 : 0;
  const Point origin{originX_.load(), originY_.load()};
  clientOrigin_ = origin;
  position_ = p - origin;
  moved_ = (position_.x != old.x || position_.y != old.y) ? 1 : 0;
}

void CCursor::OnTimer() {
  if (stopping_) return;
  WindowSystem* ws = WindowSystem::Current();
  if (!ws) return;
  FrameAccess frame(ws->GetCompositor());  // frame lock first, then the cursor lock
  platform::CriticalSectionLock hold(lock_);
  if (stopping_) return;
  UpdatePosition();
  if (overWindow_) {
    pending_ = systemShown_ ? 1 : 0;
    if (systemShown_ || moved_) {
      if (g_pDisplayDevice) g_pDisplayDevice->WaitVerticalBlank();
      RestoreInto(frame.View(), &frame);
      DrawInto(frame.View(), &frame);
    }
  } else {
    pending_ = systemShown_ ? 0 : 2;
  }
}

void CCursor::ReadWindow(Point pointer) {
  WindowSystem* ws = WindowSystem::Current();
  if (!ws || !owner_) return;
  const Point origin = owner_->ClientToScreen(Point{0, 0});
  originX_ = origin.x;
  originY_ = origin.y;
  const Point f{pointer.x + shapeSize_.width, pointer.y + shapeSize_.height};
  farOnOwner_ = ws->WindowFromPoint(f) == owner_;
}

void CCursor::Animate() {
  if (WindowSystem* ws = WindowSystem::Current()) ReadWindow(ws->CursorPos());
  if (pending_ == 0) return;
  const bool took = Lock();
  const bool show = pending_ == 2;
  if (show) RestoreBackground();
  if (WindowSystem* ws = WindowSystem::Current()) ws->ShowPointer(show);
  systemShown_ = show ? 1 : 0;
  pending_ = 0;
  if (took) Unlock();
}

Rect CCursor::ScreenRectOfLast() const { return last_.Offset(drawnOrigin_.x, drawnOrigin_.y); }

void CCursor::Draw() {
  WindowSystem* ws = WindowSystem::Current();
  if (!ws) return;
  FrameAccess frame(ws->GetCompositor());
  platform::CriticalSectionLock hold(lock_);
  DrawInto(frame.View(), &frame);
}

void CCursor::DrawInto(const PixelView& frame, FrameAccess* access) {
  if (!current_) return;
  WskFrameInfo info;
  current_->GetFrameInfo(&info);
  if (info.pixelSize == 0) return;
  // A shape larger than the box is cut to the box: the two surfaces are
  // box-sized and nothing is drawn outside them.
  const int w = std::min(info.width, compose_->Display().width);
  const int h = std::min(info.height, compose_->Display().height);
  if (w <= 0 || h <= 0 || !save_->GetDisplayBitmap() || !compose_->GetDisplayBitmap()) return;
  const Rect screen = Rect::FromSize(position_.x + clientOrigin_.x, position_.y + clientOrigin_.y, w, h);
  const PixelView saveView = save_->GetDisplayBitmap()->View();
  const PixelView composeView = compose_->GetDisplayBitmap()->View();
  platform::CopyPixels(saveView, {0, 0}, frame, screen);
  platform::CopyPixels(composeView, {0, 0}, frame, screen);
  last_ = Rect::FromSize(position_.x, position_.y, w, h);
  drawnOrigin_ = clientOrigin_;
  compose_->AttachWskImage(current_, nullptr);
  compose_->DrawCursorSprite(0, 0);
  platform::CopyPixels(frame, screen.TopLeft(), composeView, Rect{0, 0, w, h});
  if (access) access->MarkChanged(screen);
  drawn_ = 1;
}

void CCursor::RestoreBackground() {
  WindowSystem* ws = WindowSystem::Current();
  if (!ws) {
    drawn_ = 0;
    return;
  }
  FrameAccess frame(ws->GetCompositor());
  platform::CriticalSectionLock hold(lock_);
  RestoreInto(frame.View(), &frame);
}

void CCursor::RestoreInto(const PixelView& frame, FrameAccess* access) {
  if (!drawn_) return;
  drawn_ = 0;
  const Rect screen = ScreenRectOfLast();
  platform::CopyPixels(frame, screen.TopLeft(), save_->GetDisplayBitmap()->View(),
                       Rect{0, 0, last_.Width(), last_.Height()});
  if (access) access->MarkChanged(screen);
}

void CCursor::OnCompose(const PixelView& frame, const Rect& area) {
  // The windows were put back on the frame over part of the shape: what is
  // under it there is new. Keep it, then draw the shape on top again.
  platform::CriticalSectionLock hold(lock_);
  if (!drawn_ || !enabled_) return;
  const Rect screen = ScreenRectOfLast();
  const Rect fresh = screen.Intersect(area);
  if (fresh.IsEmpty()) return;
  platform::CopyPixels(save_->GetDisplayBitmap()->View(), {fresh.left - screen.left, fresh.top - screen.top}, frame,
                       fresh);
  const PixelView composeView = compose_->GetDisplayBitmap()->View();
  platform::CopyPixels(composeView, {0, 0}, save_->GetDisplayBitmap()->View(),
                       Rect{0, 0, screen.Width(), screen.Height()});
  compose_->AttachWskImage(current_, nullptr);
  compose_->DrawCursorSprite(0, 0);
  platform::CopyPixels(frame, screen.TopLeft(), composeView, Rect{0, 0, screen.Width(), screen.Height()});
  if (WindowSystem* ws = WindowSystem::Current()) ws->GetCompositor().MarkChanged(screen);
}

// ---- shapes ----

int CCursor::LoadShape(const std::string& name, CWskImage& image) {
  std::string path = prefix_ + name;
  if (name.find('.') == std::string::npos) path += ".wsk";
  image.Load(path, 0);
  image.SetHotSpot(0, 0);
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  return info.pixelSize != 0 ? 1 : 0;
}

int CCursor::LoadDefaultShape() {
  for (auto& e : cache_) e.reset();
  nextSlot_ = 0;
  pending_ = 0;
  const int ok = LoadShape(defaultName_, defaultImage_);
  current_ = &defaultImage_;
  WskFrameInfo info;
  defaultImage_.GetFrameInfo(&info);
  shapeSize_ = {info.width, info.height};
  return ok;
}

CCursor::Entry* CCursor::NewCacheEntry(const char* name) {
  const int slot = nextSlot_;
  cache_[slot].reset();
  nextSlot_ = (slot + 1) % kCacheSlots;
  cache_[slot] = std::make_unique<Entry>();
  cache_[slot]->image = std::make_unique<CWskImage>();
  std::snprintf(cache_[slot]->name, sizeof cache_[slot]->name, "%s", name);
  return cache_[slot].get();
}

int CCursor::SetShape(const char* name) {
  if (!name) {
    const bool took = Lock();
    current_ = &defaultImage_;
    if (took) Unlock();
    return 1;
  }
  Entry* entry = nullptr;
  for (int i = 0; i < kCacheSlots && !entry; ++i) {
    if (cache_[i] && SameName(cache_[i]->name, name)) {
      entry = cache_[i].get();
      nextSlot_ = (i + 1) % kCacheSlots;
    }
  }
  if (!entry) {
    // The slot the new shape goes into never holds the current shape.
    const int slot = nextSlot_;
    entry = NewCacheEntry(name);
    if (!LoadShape(name, *entry->image)) {
      const bool took = Lock();
      current_ = &defaultImage_;
      if (took) Unlock();
      cache_[slot].reset();
      return 0;
    }
  }
  WskFrameInfo info;
  entry->image->GetFrameInfo(&info);
  shapeSize_ = {info.width, info.height};
  const bool took = Lock();
  current_ = entry->image.get();
  if (took) Unlock();
  return 1;
}

void CCursor::FreeShapes() {
  for (auto& e : cache_) e.reset();
}

const char* CCursor::CacheName(int slot) const {
  return (slot >= 0 && slot < kCacheSlots && cache_[slot]) ? cache_[slot]->name : nullptr;
}
