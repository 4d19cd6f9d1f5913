// Scrolling and drawing of the skinned list.
#include <algorithm>

#include "ui/SkinListBox.h"

namespace ui {

// Clamps the index so that the last page stays full: with 10 rows, 4 of them in view, asking for 8
// gives 6. The view is redrawn only when the top really moves, and the old top is returned.
int CSkinListBox::SetTopIndex(int index) {
  const int previous = top_;
  int i = std::max(index, 0);
  if (i + visibleRows_ >= count_) i = std::max(count_ - visibleRows_, 0);
  if (i != top_) {
    top_ = i;
    UpdateThumbFromTop();
    Draw(1);
  }
  return previous;
}

// Scrolls by the least amount that shows the row. With 5 rows in view and the top at 0, index 12
// makes the top 8, so rows 8 to 12 are shown.
int CSkinListBox::EnsureVisible(int index) {
  if (index < top_)
    SetTopIndex(index);
  else if (index >= top_ + visibleRows_)
    SetTopIndex(index - visibleRows_ + 1);
  return top_;
}

int CSkinListBox::CentreSelection() {
  if (sel_ < 0 || IsItemVisible(sel_)) return top_;
  // The upper limit keeps the last page full and the outer max covers lists shorter than the view.
  // With 30 rows and 5 in view, selection 20 gives top 18, while selection 29 gives 25, not 27.
  const int t = std::max(std::min(sel_ - visibleRows_ / 2, count_ - visibleRows_), 0);
  if (t != top_) {
    top_ = t;
    UpdateThumbFromTop();
    Draw(1);
  }
  return top_;
}

int CSkinListBox::LineDown(int redraw, int present) {
  const int previous = top_;
  if (top_ + visibleRows_ >= count_) return previous;
  ++top_;
  UpdateThumbFromTop();
  if (redraw) Draw(present);
  return previous;
}

int CSkinListBox::LineUp(int redraw, int present) {
  const int previous = top_;
  if (top_ <= 0) return previous;
  --top_;
  UpdateThumbFromTop();
  if (redraw) Draw(present);
  return previous;
}

int CSkinListBox::PageUp(int redraw, int present) {
  const int previous = top_;
  if (top_ <= 0) return previous;
  top_ = std::max(top_ - (visibleRows_ - 1), 0);  // a page keeps one row of the view
  UpdateThumbFromTop();
  if (redraw) Draw(present);
  return previous;
}

int CSkinListBox::PageDown(int redraw, int present) {
  const int previous = top_;
  if (top_ + visibleRows_ >= count_) return previous;
  // The step is at least 1, so a view of a single row still moves. With 12 rows and 5 in view the
  // top goes 0, 4, then 7, where the last page ends.
  top_ = std::min(top_ + std::max(visibleRows_ - 1, 1), count_ - visibleRows_);
  UpdateThumbFromTop();
  if (redraw) Draw(present);
  return previous;
}

// Maps the top index onto the thumb's travel, rounding down: 25 rows, 5 in view, travel 90 and top
// 10 give 90 * 10 / 20 = 45. The early return also keeps the divisor above zero.
void CSkinListBox::UpdateThumbFromTop() {
  thumbOffset_ = {0, 0};
  if (visibleRows_ >= count_ || travel_ <= 0) return;
  thumbOffset_.y =
      std::clamp(static_cast<int>(static_cast<int64_t>(travel_) * top_ / (count_ - visibleRows_)), 0, travel_);
}

void CSkinListBox::UpdateTopFromThumb() {
  if (visibleRows_ >= count_ || travel_ <= 0) {
    top_ = 0;
    return;
  }
  const int span = count_ - visibleRows_;
  // The inverse mapping also rounds down, so a round trip can shift the thumb: offset 50 of 90
  // over a span of 20 gives top 11, which maps back to 49. The product is taken in 64 bits so that
  // it cannot overflow.
  top_ = std::clamp(static_cast<int>(static_cast<int64_t>(span) * thumbOffset_.y / travel_), 0, span);
}

// Takes a client point and returns 0 on the thumb, -1 above its top edge and 1 anywhere else.
// Paging uses the sign as its direction.
int CSkinListBox::HitThumb(platform::Point p) const {
  const platform::Rect thumb = platform::Rect::FromSize(track_.left + thumbOffset_.x, track_.top + thumbOffset_.y,
                                                        thumbSize_.width, thumbSize_.height);
  if (thumb.Contains(p)) return 0;
  return p.y < thumb.top ? -1 : 1;
}

void CSkinListBox::Draw(int present) {
  // The background goes first because everything else is painted over it. It is drawn without
  // presenting, so the finished picture reaches the parent in one step at the end.
  CSkinImage::Draw(0);
  // A hidden list presents nothing: its rectangle shows what lies under it.
  if (!BackBuffer() || !IsVisibleFlag()) return;
  DrawThumb();
  DrawArrows();
  for (int row = 0; row < visibleRows_; ++row) {
    const SkinListItem* item = GetItem(top_ + row);
    if (!item) break;
    DrawItem(*item, row);
  }
  if (present) BlitToParent();
}

void CSkinListBox::DrawThumb() {
  const platform::Rect r = GetRectInParent();
  // The pressed picture is optional; without it the normal one is used during a drag too.
  const CWskImage& look = (dragging_ && thumbDown_.IsLoaded()) ? thumbDown_ : thumbUp_;
  DrawImage(look, r.left + track_.left + thumbOffset_.x, r.top + track_.top + thumbOffset_.y, true);
}

void CSkinListBox::DrawArrows() {
  const platform::Rect r = GetRectInParent();
  const CWskImage& first = (firstHeld_ && firstDown_.IsLoaded()) ? firstDown_ : firstUp_;
  const CWskImage& second = (secondHeld_ && secondDown_.IsLoaded()) ? secondDown_ : secondUp_;
  DrawImage(first, r.left + firstRect_.left, r.top + firstRect_.top, true);
  DrawImage(second, r.left + secondRect_.left, r.top + secondRect_.top, true);
}

// The row counts from the top of the view, not from the start of the list, and the result is in
// the parent's coordinates. With a pitch of 18, row 2 starts 36 below row 0.
platform::Rect CSkinListBox::RowRect(int row) const {
  const platform::Rect r = GetRectInParent();
  return platform::Rect::FromSize(r.left + rows_.left + xOffset_, r.top + rows_.top + yOffset_ + row * GetRowPitch(),
                                  rowWidth_, rowHeight_);
}

void CSkinListBox::DrawItem(const SkinListItem& item, int row) { DrawItemText(item, row, item.text); }

void CSkinListBox::DrawItemText(const SkinListItem& item, int row, std::string_view text) {
  SkinBackBuffer* b = BackBuffer();
  if (!b) return;
  const platform::Rect rr = RowRect(row);
  if (item.icon && item.icon->IsLoaded()) {
    WskFrameInfo info;
    item.icon->GetFrameInfo(&info);
    // Centres the icon in its column: a 16 wide icon in a 24 wide column starts 4 from the left.
    DrawImage(*item.icon, rr.left + (iconWidth_ - info.width) / 2, rr.top + rowHeight_ / 2 - info.height / 2, true);
  }
  platform::Rect textRect = rr;
  // Rows without an icon of their own are indented as well, so that all texts line up.
  if (hasIcons_) textRect.left += iconWidth_ + iconGap_;
  if (textRect.IsEmpty() || !font_.font) return;
  platform::ColorRef c = item.selected ? item.selColour : item.colour;
  // An item holding kListColour takes the list's colour at drawing time, so a later SetTextColor
  // affects it at the next draw.
  if (c == kListColour) c = item.selected ? selColour_ : colour_;
  platform::Canvas canvas = TextCanvas(*b, font_, c);
  // Cut at the row's right edge and inside the buffer's clip.
  canvas.SetClip(textRect.Intersect(b->ClipRect()).Intersect(GetRectInParent()));
  canvas.DrawText(text, textRect, platform::dt::kSingleLine | platform::dt::kNoPrefix);
}

}  // namespace ui
