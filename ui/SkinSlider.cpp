/*
 * Keeps a position and the pixel offset of a thumb in step. Clicks on the track, arrows and calls
 * by the owner change the position, and the thumb is placed from it; dragging works the other way
 * round and derives the position from the thumb. Dragging, paging and holding an arrow each take
 * the mouse capture and end it on release. Paging shares the tick counter of the arrows, and
 * Attach starts the timer behind it only if there are arrows.
 */
#include <algorithm>

#include "ui/SkinScrollBar.h"

namespace ui {

// Horizontal until SetStyle sets the vertical bit, unlike the scroll bar, which starts out
// vertical.
CSkinSlider::CSkinSlider() {
  SetTypeCode(skintype::kSlider);
  style_ = 0;
}

// An empty name for the first arrow means a slider without arrows; the other arrow names are then
// ignored.
int CSkinSlider::Attach(SkinBackBuffer* backBuffer, std::string_view track, std::string_view thumbUp,
                        std::string_view thumbDown, std::string_view firstUp, std::string_view secondUp,
                        std::string_view firstDown, std::string_view secondDown) {
  if (!firstUp.empty()) {
    CSkinScrollBar::Attach(backBuffer, track, firstUp, secondUp, firstDown, secondDown);
    StartRepeatTimer();
    hasArrows_ = 1;
  } else {
    CSkinImage::Attach(backBuffer, track);
  }
  LoadBitmap(thumbUp, &thumbUp_);
  LoadBitmap(thumbDown, &thumbDown_);
  // Without a picture the thumb keeps its earlier size, 32 by 32 at first, so travel and hit tests
  // still have a size to work with.
  if (thumbUp_.IsLoaded()) {
    WskFrameInfo info;
    thumbUp_.GetFrameInfo(&info);
    thumbSize_ = {info.width, info.height};
  }
  return 1;
}

int CSkinSlider::Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
                        std::string_view track, std::string_view thumbUp, std::string_view thumbDown,
                        std::string_view firstUp, std::string_view secondUp, std::string_view firstDown,
                        std::string_view secondDown) {
  if (!CSkinCtrl::Create("", rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, track, thumbUp, thumbDown, firstUp, secondUp, firstDown, secondDown);
}

void CSkinSlider::SetRange(int minimum, int maximum, int redraw, int present) {
  // The base must not draw here, as the thumb would still be at its old place.
  CSkinScrollBar::SetRange(minimum, maximum, 0, 0);
  UpdateThumbFromPos();
  if (redraw) Draw(present);
}

void CSkinSlider::SetPos(int position, int redraw, int present) {
  CSkinScrollBar::SetPos(position, 0, 0);
  UpdateThumbFromPos();
  if (redraw) Draw(present);
}

// The pixels the thumb can move: a track of 132 with a thumb of 32 leaves 100. The result is
// negative for a thumb longer than the track, so OnMove and UpdatePosFromThumb check for that.
int CSkinSlider::Travel() const {
  return IsVertical() ? track_.bottom - track_.top - thumbSize_.height : track_.right - track_.left - thumbSize_.width;
}

// With the range 0 to 200 and a travel of 100, position 50 puts the thumb at 25, and so does 51.
// SetTrackRect does not call this, so a new track takes effect on the thumb with the next SetPos
// or SetRange.
void CSkinSlider::UpdateThumbFromPos() {
  const int64_t range = int64_t{max_} - min_;
  thumbOffset_ = {0, 0};
  if (range <= 0) return;
  // Product first, truncated toward zero; 64 bits so wide ranges cannot overflow.
  const int along = static_cast<int>((int64_t{pos_} - min_) * Travel() / range);
  (IsVertical() ? thumbOffset_.y : thumbOffset_.x) = along;
}

// The reverse of UpdateThumbFromPos: offset 25 of 100 in the range 0 to 200 gives 50. With no
// range or no travel there is nothing to divide by, and the position is the minimum.
void CSkinSlider::UpdatePosFromThumb() {
  const int64_t range = int64_t{max_} - min_;
  const int travel = Travel();
  if (range <= 0 || travel <= 0) {
    pos_ = min_;
    return;
  }
  const int along = IsVertical() ? thumbOffset_.y : thumbOffset_.x;
  pos_ = static_cast<int>(std::clamp<int64_t>(min_ + range * along / travel, min_, max_));
}

// Gives 0 on the thumb, -1 before it and 1 after it. Off the thumb only the coordinate along the
// track counts, so a pointer that drifts sideways off the track still has a side.
int CSkinSlider::HitTrack(platform::Point p) const {
  const platform::Rect thumb = platform::Rect::FromSize(track_.left + thumbOffset_.x, track_.top + thumbOffset_.y,
                                                        thumbSize_.width, thumbSize_.height);
  if (thumb.Contains(p)) return 0;
  return Along(p) < (IsVertical() ? thumb.top : thumb.left) ? -1 : 1;
}

void CSkinSlider::Draw(int present) {
  if (hasArrows_)
    CSkinScrollBar::Draw(0);
  else
    CSkinImage::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;  // hidden: nothing to present
  DrawThumb();
  if (present) BlitToParent();
}

// The offset counts from the track's corner, not from the control's, so both are added.
void CSkinSlider::DrawThumb() {
  const platform::Rect r = GetRectInParent();
  const CWskImage& look = (dragging_ && thumbDown_.IsLoaded()) ? thumbDown_ : thumbUp_;
  DrawImage(look, r.left + track_.left + thumbOffset_.x, r.top + track_.top + thumbOffset_.y, true);
}

void CSkinSlider::OnButtonDown(platform::Point p) {
  if (track_.Contains(p)) {
    const int h = HitTrack(p);
    const bool paging = pagingBack_ || pagingForward_;
    if (h < 0 && !paging && pos_ > min_) {
      // Stops at the end of the range: from 30 with a page of 40 and a minimum of 0, the position
      // becomes 0. Thumb and picture are brought up to date before the parent hears of it.
      pos_ = static_cast<int>(std::max<int64_t>(int64_t{pos_} - page_, min_));
      UpdateThumbFromPos();
      repeatTicks_ = 0;
      pagingBack_ = 1;
      SetCapture();
      Draw(1);
      SendScroll(sb::kPageUp);
    } else if (h > 0 && !paging && pos_ < max_) {
      pos_ = static_cast<int>(std::min<int64_t>(int64_t{pos_} + page_, max_));
      UpdateThumbFromPos();
      repeatTicks_ = 0;
      pagingForward_ = 1;
      SetCapture();
      Draw(1);
      SendScroll(sb::kPageDown);
    } else if (h == 0 && !dragging_) {
      // Movement is measured from this point, so the thumb does not jump to the pointer. Nothing
      // is sent until it moves.
      anchor_ = p;
      dragging_ = 1;
      SetCapture();
      Draw(1);
    }
  } else if (hasArrows_ && CSkinScrollBar::OnMouseDown(0, p.x, p.y, 0)) {
    // The arrow press has already changed the position and told the parent; it was called without
    // redraw because the thumb has to follow first.
    UpdateThumbFromPos();
    Draw(1);
  }
}

void CSkinSlider::OnButtonUp(platform::Point p) {
  if (dragging_) {
    // Several offsets can share one position: in the range 0 to 3 with a travel of 100, a thumb
    // left at 40 means position 1 and snaps back to 33.
    UpdateThumbFromPos();  // snaps to the exact place of the position
    dragging_ = 0;
    ReleaseCapture();
    Draw(1);
    SendScroll(sb::kThumbPosition);
  } else if (pagingBack_ || pagingForward_) {
    pagingBack_ = pagingForward_ = 0;
    ReleaseCapture();
    Draw(1);
    SendScroll(sb::kEndScroll);
  } else if (hasArrows_ && CSkinScrollBar::OnMouseUp(0, p.x, p.y, 0)) {
    Draw(1);
  }
}

void CSkinSlider::OnMove(platform::Point p) {
  if (dragging_) {
    const bool vertical = IsVertical();
    // The pointer may stray to either side by twice the track's thickness, 40 pixels for a track
    // 20 wide, but not past its ends.
    platform::Rect zone = track_;
    if (vertical) {
      zone.left -= 2 * track_.Width();
      zone.right += 2 * track_.Width();
    } else {
      zone.top -= 2 * track_.Height();
      zone.bottom += 2 * track_.Height();
    }
    if (!zone.Contains(p)) return;  // the thumb stays; coming back goes on from the anchor
    int& offset = vertical ? thumbOffset_.y : thumbOffset_.x;
    // From offset 25, a pointer that moved 7 pixels past the anchor gives 32, which is position 64
    // in the range 0 to 200 with a travel of 100.
    const int moved = std::clamp(offset + Along(p) - Along(anchor_), 0, std::max(Travel(), 0));
    if (moved == offset) return;
    offset = moved;
    UpdatePosFromThumb();
    anchor_ = p;
    Draw(1);
    SendScroll(sb::kThumbTrack);
  } else if (hasArrows_ && (firstHeld_ || secondHeld_)) {
    if (CSkinScrollBar::TrackMouse(0, p.x, p.y, 0)) {
      UpdateThumbFromPos();
      Draw(1);
    }
  } else if (pagingBack_ || pagingForward_) {
    const int h = HitTrack(p);
    // Paging ends once the thumb is under the pointer or the pointer has crossed to its other
    // side. No redraw is needed, as paging has no look of its own.
    if ((pagingBack_ && h >= 0) || (pagingForward_ && h <= 0)) {
      pagingBack_ = pagingForward_ = 0;
      ReleaseCapture();
    }
  }
}

void CSkinSlider::OnSliderTimer(uint32_t id) {
  // Called first for every tick, because it also advances the counter tested below; non-zero means
  // that a held arrow made a step.
  if (CSkinScrollBar::OnTimerTick(id, 0)) {
    UpdateThumbFromPos();
    Draw(1);
    return;
  }
  // Paging waits for the third tick, like the arrows, and ticks of other timers must not page.
  if (id != kTimerId || repeatTicks_ < 3) return;
  if (!pagingBack_ && !pagingForward_) return;
  // A tick carries no pointer position, and the thumb may have moved under a resting pointer, so
  // the place is asked for anew.
  const int h = HitTrack(CursorInClient());
  if (pagingBack_) {
    if (h >= 0) {
      pagingBack_ = 0;
      ReleaseCapture();
    } else if (StepBack(page_)) {
      UpdateThumbFromPos();
      Draw(1);
      SendScroll(sb::kPageUp);
    }
  } else {
    if (h <= 0) {
      pagingForward_ = 0;
      ReleaseCapture();
    } else if (StepForward(page_)) {
      UpdateThumbFromPos();
      Draw(1);
      SendScroll(sb::kPageDown);
    }
  }
}

void CSkinSlider::OnMouseDown(platform::Point p, KeyFlags flags) {
  OnButtonDown(p);
  CSkinImage::OnMouseDown(p, flags);  // tooltip relay
}

void CSkinSlider::OnMouseUp(platform::Point p, KeyFlags flags) {
  OnButtonUp(p);
  CSkinImage::OnMouseUp(p, flags);
}

void CSkinSlider::OnMouseMove(platform::Point p, KeyFlags flags) {
  OnMove(p);
  CSkinImage::OnMouseMove(p, flags);
}

void CSkinSlider::OnMouseDoubleClick(platform::Point p, KeyFlags flags) {
  OnButtonDown(p);
  CSkinImage::OnMouseDoubleClick(p, flags);
}

}  // namespace ui
