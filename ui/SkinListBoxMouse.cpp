// Mouse and timer handling of the skinned list: one press is a row press,
// a held arrow, track paging or a thumb drag, each holding the capture.
#include <algorithm>

#include "platform/window/WindowSystem.h"
#include "ui/SkinListBox.h"

namespace ui {

void CSkinListBox::Notify(int code) { SendCommand(Parent(), Id(), code); }

platform::Point CSkinListBox::CursorInClient() const {
  auto* system = platform::WindowSystem::Current();
  // Without a window system or a window the answer is a point just outside the client area.
  if (!system || !IsCreated()) return {-1, -1};
  return ScreenToClient(system->CursorPos());
}

// Gives the row within the view, so callers add top_ to get an item index. The row may lie past
// the last item, which is why they also check GetItem.
int CSkinListBox::RowAt(platform::Point p) const {
  const int pitch = GetRowPitch();
  if (pitch <= 0 || visibleRows_ <= 0) return -1;
  // A click in a row gap counts for the row above.
  const platform::Rect area =
      platform::Rect::FromSize(rows_.left + xOffset_, rows_.top + yOffset_, rowWidth_, visibleRows_ * pitch);
  if (!area.Contains(p)) return -1;
  // With a pitch of 20, a point 45 below the area's top is in row 2.
  const int row = (p.y - area.top) / pitch;
  return row < visibleRows_ ? row : -1;
}

void CSkinListBox::EndPaging() {
  pagingUp_ = pagingDown_ = 0;
  ReleaseCapture();
}

void CSkinListBox::PressTrackOrArrows(platform::Point p) {
  if (track_.Contains(p)) {
    const int h = HitThumb(p);
    const bool paging = pagingUp_ || pagingDown_;
    if (h < 0 && !paging && top_ > 0) {
      PageUp(1, 1);
      // Zeroing the tick count starts the delay before the timer repeats the page. The first page
      // has already been made by the press itself.
      repeatTicks_ = 0;
      pagingUp_ = 1;
      SetCapture();
    } else if (h > 0 && !paging && CanPageDown()) {
      PageDown(1, 1);
      repeatTicks_ = 0;
      pagingDown_ = 1;
      SetCapture();
    } else if (h == 0 && !dragging_) {
      // OnMove measures the drag from this point.
      anchor_ = p;
      dragging_ = 1;
      SetCapture();
      Draw(1);
    }
  }
  // The arrow is held even when it cannot scroll.
  if (firstRect_.Contains(p) && !firstHeld_) {
    SetCapture();
    repeatTicks_ = 0;
    // The flag is set before LineUp because the redraw there chooses the arrow picture by it.
    firstHeld_ = 1;
    LineUp(1, 1);
  } else if (secondRect_.Contains(p) && !secondHeld_) {
    SetCapture();
    repeatTicks_ = 0;
    secondHeld_ = 1;
    LineDown(1, 1);
  }
}

void CSkinListBox::OnButtonDown(platform::Point p) {
  const int row = RowAt(p);
  // With selection switched off, a press in the rows area falls through to the track and arrows.
  if (row >= 0 && !rowPressed_ && !noSelect_) {
    if (GetItem(top_ + row)) {
      const int previous = sel_;
      MarkSelection(top_ + row);
      SetCapture();
      // While this is set, OnMove lets the selection follow the pointer and reports each newly
      // selected row.
      rowPressed_ = 1;
      if (previous != sel_) {
        Draw(1);
        Notify(lbn::kSelChange);
      }
    }
    return;
  }
  PressTrackOrArrows(p);
}

// Reports only the double click, even when the selection moves with it. The point is then passed
// on, so a double click on an arrow or the track acts like a press.
void CSkinListBox::OnDoubleClick(platform::Point p) {
  const int row = RowAt(p);
  if (row >= 0 && !rowPressed_ && !noSelect_ && GetItem(top_ + row)) {
    MarkSelection(top_ + row);
    Notify(lbn::kDblClk);
    Draw(1);
  }
  PressTrackOrArrows(p);
}

void CSkinListBox::OnMove(platform::Point p) {
  if (rowPressed_) {
    const int row = RowAt(p);
    if (row >= 0 && GetItem(top_ + row) && top_ + row != sel_) {
      MarkSelection(top_ + row);
      Draw(1);
      Notify(lbn::kSelChange);
    }
  } else if ((firstHeld_ && !firstRect_.Contains(p)) || (secondHeld_ && !secondRect_.Contains(p))) {
    firstHeld_ = secondHeld_ = 0;
    ReleaseCapture();
  } else if (dragging_) {
    // The drag tolerates two track widths to either side: a track from 100 to 116 gives a zone
    // from 68 to 148. Outside it the thumb stays put but the drag goes on.
    const platform::Rect zone{track_.left - 2 * track_.Width(), track_.top, track_.right + 2 * track_.Width(),
                              track_.bottom};
    if (!zone.Contains(p)) return;
    const int y = std::clamp(thumbOffset_.y + p.y - anchor_.y, 0, std::max(travel_, 0));
    if (y == thumbOffset_.y) return;
    thumbOffset_.y = y;
    // Only the top is derived here; the thumb keeps its exact offset. Deriving it back from the
    // top would lose movements smaller than a row, so that waits until the button is released.
    UpdateTopFromThumb();
    anchor_ = p;
    Draw(1);
  } else if (pagingUp_ || pagingDown_) {
    const int h = HitThumb(p);
    // Paging ends once the pointer is on the thumb or past it, and moving back does not resume it.
    if ((pagingUp_ && h >= 0) || (pagingDown_ && h <= 0)) EndPaging();
  }
}

void CSkinListBox::OnButtonUp(platform::Point) {
  if (rowPressed_) {
    rowPressed_ = 0;
    ReleaseCapture();
  }
  if (firstHeld_ || secondHeld_) {
    // Must be read before the flags are cleared, since they tell which arrow was held.
    const bool pressedLook = firstHeld_ ? firstDown_.IsLoaded() : secondDown_.IsLoaded();
    firstHeld_ = secondHeld_ = 0;
    ReleaseCapture();
    if (pressedLook) Draw(1);
  }
  if (dragging_) {
    dragging_ = 0;
    UpdateThumbFromTop();  // the thumb snaps to the top index
    ReleaseCapture();
    Draw(1);
  }
  if (pagingUp_ || pagingDown_) EndPaging();
}

void CSkinListBox::OnTimerTick(uint32_t id) {
  if (id != kTimerId) return;
  // The first two ticks after a press are skipped and the third starts the repeat. The count also
  // runs while nothing is held, so each press that repeats has to zero it.
  if (++repeatTicks_ <= 2) return;
  if (firstHeld_) {
    LineUp(1, 1);
  } else if (secondHeld_) {
    LineDown(1, 1);
  } else if (pagingUp_ || pagingDown_) {
    // The thumb moves towards a resting pointer without any mouse event, so the position is tested
    // anew on each tick and paging stops when the thumb arrives.
    const int h = HitThumb(CursorInClient());
    if (pagingUp_) {
      if (h < 0)
        PageUp(1, 1);
      else
        EndPaging();
    } else if (h > 0) {
      PageDown(1, 1);
    } else {
      EndPaging();
    }
  }
}

void CSkinListBox::OnMouseDown(platform::Point p, KeyFlags flags) {
  OnButtonDown(p);
  CSkinImage::OnMouseDown(p, flags);
}

void CSkinListBox::OnMouseUp(platform::Point p, KeyFlags flags) {
  OnButtonUp(p);
  CSkinImage::OnMouseUp(p, flags);
}

void CSkinListBox::OnMouseMove(platform::Point p, KeyFlags flags) {
  OnMove(p);
  CSkinImage::OnMouseMove(p, flags);
}

void CSkinListBox::OnMouseDoubleClick(platform::Point p, KeyFlags flags) {
  OnDoubleClick(p);
  CSkinImage::OnMouseDoubleClick(p, flags);
}

void CSkinListBox::OnDestroy() {
  // The timer is stopped before the base class handles the destruction, and clearing the flag
  // keeps a second call from stopping it again.
  if (repeatTimer_) KillTimer(kTimerId);
  repeatTimer_ = 0;
  CSkinImage::OnDestroy();
}

}  // namespace ui
