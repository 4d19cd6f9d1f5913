/*
 * Moves a 128 x 128 view over the picture; column_ and row_ hold the picture pixel at its top
 * left. Bar messages, centring and the Scroll calls keep them at 1 or more with LimitView, while
 * the double click's steps undo a move that reaches an end. Clicks go the other way: view pixel
 * plus column_ or row_, times the units per pixel, gives the map point, stored in click_ before
 * the main window is told.
 */
#include <algorithm>
#include <cstdlib>

#include "platform/Clock.h"
#include "platform/window/Messages.h"
#include "screens/MainWindowSeam.h"
#include "screens/MiniMapWnd.h"

namespace {
// Within 1 .. maximum: above it the maximum, at 0 or below 1.
int LimitView(int value, int maximum) {
  if (value > maximum) value = maximum;
  // The lower bound comes last, so a maximum below 1 still gives 1.
  if (value <= 0) value = 1;
  return value;
}
}  // namespace

CScrollMiniMapWnd::CScrollMiniMapWnd(platform::Window* notify, CGameMap* world) : CMiniMapWnd(notify, world) {}

void CScrollMiniMapWnd::SetSizes(CGameMap* world) {
  CMiniMapWnd::SetSizes(world);
  // The bars are made once; a later map keeps them.
  if (!world || barsMade_) return;
  barsMade_ = true;
  if (worldWidth_ > kView)
    hbar_ = std::make_unique<MiniMapScrollBar>(MiniMapScrollBar{kHorizontalBarId, 1, MaxColumn(), 0});
  if (worldHeight_ > kView)
    vbar_ = std::make_unique<MiniMapScrollBar>(MiniMapScrollBar{kVerticalBarId, 1, MaxRow(), 0});
}

bool CScrollMiniMapWnd::Create(uint32_t style, platform::Point point, platform::Window* parent, int id) {
  viewRect_ = platform::Rect::FromSize(point.x, point.y, kView, kView);
  const platform::Rect window{viewRect_.left, viewRect_.top, viewRect_.right + 18, viewRect_.bottom + 18};
  if (!platform::Window::Create(parent, window, style | 0x10E, {}, id)) return false;
  origin_ = point;
  // Until here the rectangle was in the parent's coordinates; from now on it is the window's own,
  // 146 pixels each way.
  viewRect_ = platform::Rect::FromSize(0, 0, kView + 18, kView + 18);
  return true;
}

void CScrollMiniMapWnd::BlitImage(platform::Canvas& canvas) {
  if (!bitmap_) return;
  const platform::Point at = ViewOrigin();
  const platform::Rect source =
      platform::Rect::FromSize(column_, row_, kView, kView).Intersect({0, 0, imageWidth_, imageHeight_});
  if (source.IsEmpty()) return;
  // A cut on the left or top moves the target by as much: at column -3 the copy starts at pixel 0
  // and lands 3 pixels to the right.
  canvas.CopyFrom({at.x + source.left - column_, at.y + source.top - row_}, bitmap_->View(), source);
}

void CScrollMiniMapWnd::BlitNow() {
  if (!IsCreated() || !bitmap_) return;
  platform::WindowCanvas canvas = GetCanvas();
  BlitImage(canvas);
}

// The 64 is half the view. With shift 2, map x 512 is pixel 128 and gives column 64; x 100 gives
// -39, which becomes 1.
void CScrollMiniMapWnd::CentreOn(int mapX, int mapY) {
  column_ = LimitView((mapX >> shiftX_) - 64, MaxColumn());
  row_ = LimitView((mapY >> shiftY_) - 64, MaxRow());
  ScrollEnd(hbar_.get(), column_);
  ScrollEnd(vbar_.get(), row_);
}

namespace {
int ScrollTarget(int code, int position, int current, int units, int maximum) {
  // A page shrinks as a pixel covers more map: 32 pixels at 4 units each.
  const int page = units > 0 ? 128 / units : 128;
  switch (code) {
    case ui::sb::kLineUp:
      return current - 1;
    case ui::sb::kLineDown:
      return current + 1;
    case ui::sb::kPageUp:
      return current - page;
    case ui::sb::kPageDown:
      return current + page;
    case ui::sb::kThumbPosition:
    case ui::sb::kThumbTrack:
      return position;
    case 6:
      return 0;  // top
    case 7:
      return maximum;  // bottom
    default:
      return current;
  }
}
bool Repaints(int code) {
  return code <= ui::sb::kPageDown || code == ui::sb::kThumbTrack || code == ui::sb::kEndScroll;
}
}  // namespace

void CScrollMiniMapWnd::OnHScroll(int code, int position, MiniMapScrollBar* bar) {
  if (!hbar_ || (bar && bar != hbar_.get())) return;
  // Stored before Repaints is asked, so a code it turns down still moves the view, seen at the
  // next paint.
  column_ = LimitView(ScrollTarget(code, position, column_, unitsX_, MaxColumn()), MaxColumn());
  if (!Repaints(code)) return;
  Invalidate();
  hbar_->position = column_;
}

void CScrollMiniMapWnd::OnVScroll(int code, int position, MiniMapScrollBar* bar) {
  if (!vbar_ || (bar && bar != vbar_.get())) return;
  row_ = LimitView(ScrollTarget(code, position, row_, unitsY_, MaxRow()), MaxRow());
  if (!Repaints(code)) return;
  Invalidate();
  vbar_->position = row_;
}

void CScrollMiniMapWnd::OnLButtonDown(int, int x, int y) {
  if (x < 0 || y < 0 || x >= kView || y >= kView) return;
  click_ = {(x + column_) * unitsX_, (y + row_) * unitsY_};
  SendClick();
}

void CScrollMiniMapWnd::OnRButtonUp(int, int x, int y) {
  if (x < 0 || y < 0 || x >= kView || y >= kView) return;
  // Set before the request goes out, because the message itself carries no position.
  click_ = {(x + column_) * unitsX_, (y + row_) * unitsY_};
  if (IMainWindowSeam* seam = MainWindowSeam())
    seam->PostRequest(kRequestCode, 0);
  else if (notify_)
    notify_->Post(platform::msg::kUser + 30, platform::WParam(kRequestCode), 0);
}

// Tries the step and takes it back at an end. With MaxColumn 128, a step from 127 to 128 is undone
// and returns false, so stepping right stops at 127.
bool CScrollMiniMapWnd::StepColumn(int step) {
  column_ += step;
  const bool stop = column_ <= 0 || column_ >= MaxColumn();
  if (stop) column_ -= step;
  ScrollEnd(hbar_.get(), column_);
  ColumnChanged();
  return !stop;
}

bool CScrollMiniMapWnd::StepRow(int step) {
  row_ += step;
  const bool stop = row_ <= 0 || row_ >= MaxRow();
  if (stop) row_ -= step;
  ScrollEnd(vbar_.get(), row_);
  RowChanged();
  return !stop;
}

// Sends the click first, while column_ and row_ still match the pixel pressed, then glides that
// point towards the middle. At x 100, y 60 this asks for 36 steps right and 4 up, both together
// for the first four. A direction that meets its end drops out and the other goes on. The handler
// sleeps 5 ms a step and returns only when the glide is over.
void CScrollMiniMapWnd::OnLButtonDblClk(int flags, int x, int y) {
  if (x < 0 || y < 0 || x >= kView || y >= kView) return;
  OnLButtonDown(flags, x, y);
  BlitNow();
  int across = std::abs(x - 64), down = std::abs(y - 64);
  const int stepX = x < 64 ? -1 : 1, stepY = y < 64 ? -1 : 1;
  while (across > 0 || down > 0) {
    if (across > 0) across = StepColumn(stepX) ? across - 1 : 0;
    if (down > 0) down = StepRow(stepY) ? down - 1 : 0;
    BlitNow();
    platform::SleepMs(5);
  }
}

void CScrollMiniMapWnd::ScrollColumns(int n) {
  const int maximum = MaxColumn();
  // An empty range (a picture no wider than the view) has no place to go.
  if (maximum < 1) return;
  int value = column_ + n;
  // Shortens the move until it fits: from column 120 with maximum 128, a move of 20 becomes 8.
  while ((value <= 0 || value > maximum) && n != 0) {
    n += n > 0 ? -1 : 1;
    value = column_ + n;
  }
  column_ = LimitView(value, maximum);
  ColumnChanged();
  BlitNow();
}

void CScrollMiniMapWnd::ScrollRows(int n) {
  const int maximum = MaxRow();
  if (maximum < 1) return;
  int value = row_ + n;
  while ((value <= 0 || value > maximum) && n != 0) {
    n += n > 0 ? -1 : 1;
    value = row_ + n;
  }
  row_ = LimitView(value, maximum);
  RowChanged();
  BlitNow();
}

void CScrollMiniMapWnd::OnMouseDown(platform::Point p, ui::KeyFlags flags) {
  OnLButtonDown(int(flags.bits), p.x - ViewOrigin().x, p.y - ViewOrigin().y);
  ui::CSkinImage::OnMouseDown(p, flags);
}

void CScrollMiniMapWnd::OnMouseDoubleClick(platform::Point p, ui::KeyFlags flags) {
  OnLButtonDblClk(int(flags.bits), p.x - ViewOrigin().x, p.y - ViewOrigin().y);
}

platform::LResult CScrollMiniMapWnd::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  if (message == platform::msg::kRButtonUp) {
    // Each half is read as signed, so a point left of or above the window comes out negative and
    // fails the range test.
    const int x = int(int16_t(lParam & 0xFFFF)), y = int(int16_t((lParam >> 16) & 0xFFFF));
    OnRButtonUp(int(wParam), x - ViewOrigin().x, y - ViewOrigin().y);
    return 0;
  }
  return CMiniMapWnd::OnMessage(message, wParam, lParam);
}
