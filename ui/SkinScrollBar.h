#pragma once
// Skinned scroll bar (two arrows that step a position) and slider (a track
// with a draggable thumb, paging by clicks on the track, optional arrows).
// Every change made by the player is sent to the parent as WM_VSCROLL
// (style 0x10) or WM_HSCROLL with the scroll code in the low and the new
// position in the high 16 bits of wParam and the control id in lParam
// (SendScroll; the parent hears OnScroll); changes made by the owner are not.

#include <string_view>

#include "ui/SkinImage.h"

namespace ui {

// Scroll codes.
namespace sb {
constexpr int kLineUp = 0;
constexpr int kLineDown = 1;
constexpr int kPageUp = 2;
constexpr int kPageDown = 3;
constexpr int kThumbPosition = 4;
constexpr int kThumbTrack = 5;
constexpr int kEndScroll = 8;
}  // namespace sb

class CSkinScrollBar : public CSkinImage {
 public:
  static constexpr uint32_t kTimerId = 258;
  static constexpr uint32_t kPeriodMs = 100;
  static constexpr int kVertical = 0x10;

  CSkinScrollBar();
  ~CSkinScrollBar() override;

  int Attach(SkinBackBuffer* backBuffer, std::string_view track, std::string_view firstUp, std::string_view secondUp,
             std::string_view firstDown, std::string_view secondDown);
  int Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
             std::string_view track, std::string_view firstUp, std::string_view secondUp, std::string_view firstDown,
             std::string_view secondDown);

  void SetArrowPositions(platform::Point first, platform::Point second);
  virtual void SetRange(int minimum, int maximum, int redraw, int present);
  virtual void SetPos(int position, int redraw, int present);
  void SetLineStep(int step);
  int GetLineStep() const { return lineStep_; }
  int GetPos() const { return pos_; }
  void GetRange(int& minimum, int& maximum) const { minimum = min_, maximum = max_; }
  void GetFirstArrowSize(int& w, int& h) const { w = firstSize_.width, h = firstSize_.height; }
  void GetSecondArrowSize(int& w, int& h) const { w = secondSize_.width, h = secondSize_.height; }
  void SetStyle(int bits) { style_ = bits; }
  int GetStyle() const { return style_; }
  bool IsVertical() const { return (style_ & kVertical) != 0; }

  void StartRepeatTimer();
  bool IsRepeatTimerRunning() const { return repeatTimer_ != 0; }
  int StepBack(int amount);
  int StepForward(int amount);
  bool HitFirstArrow(int x, int y) const;
  bool HitSecondArrow(int x, int y) const;
  bool IsFirstHeld() const { return firstHeld_ != 0; }
  bool IsSecondHeld() const { return secondHeld_ != 0; }

  void Draw(int present) override;
  void DrawArrows();

  // Virtual operations of the mouse and the timer; non-zero when something changed.
  virtual int OnMouseDown(int flags, int x, int y, int redraw);
  virtual int OnMouseUp(int flags, int x, int y, int redraw);
  virtual int TrackMouse(int flags, int x, int y, int redraw);
  virtual int OnDblClk(int flags, int x, int y, int redraw) { return OnMouseDown(flags, x, y, redraw); }
  virtual int OnTimerTick(uint32_t timerId, int redraw);

 protected:
  // The mouse events call the operations above with redraw 1, then relay.
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnMouseMove(platform::Point p, KeyFlags flags) override;
  void OnMouseDoubleClick(platform::Point p, KeyFlags flags) override;
  void OnTimer(uint32_t id) override { OnTimerTick(id, 1); }
  void OnDestroy() override;
  // WM_VSCROLL or WM_HSCROLL to the parent, the position as 16 bits.
  void SendScroll(int code);
  // Ends an arrow press (flag, capture, redraw by that arrow's look).
  int ReleaseArrow(int redraw);
  // The pointer in client coordinates.
  platform::Point CursorInClient() const;

  platform::Size firstSize_, secondSize_;
  platform::Point firstPos_, secondPos_;
  CWskImage firstUp_, firstDown_, secondUp_, secondDown_;
  int firstHeld_ = 0, secondHeld_ = 0;
  int repeatTimer_ = 0;
  int repeatTicks_ = 0;
  int min_ = 0, max_ = 100, pos_ = 0, lineStep_ = 1;
  int style_ = kVertical;
};

class CSkinSlider : public CSkinScrollBar {
 public:
  CSkinSlider();

  int Attach(SkinBackBuffer* backBuffer, std::string_view track, std::string_view thumbUp, std::string_view thumbDown,
             std::string_view firstUp, std::string_view secondUp, std::string_view firstDown,
             std::string_view secondDown);
  int Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
             std::string_view track, std::string_view thumbUp, std::string_view thumbDown, std::string_view firstUp,
             std::string_view secondUp, std::string_view firstDown, std::string_view secondDown);

  void SetTrackRect(const platform::Rect& r) { track_ = r; }
  const platform::Rect& GetTrackRect() const { return track_; }
  void SetPageSize(int size) { page_ = size; }
  int GetPageSize() const { return page_; }
  void SetRange(int minimum, int maximum, int redraw, int present) override;
  void SetPos(int position, int redraw, int present) override;

  int Travel() const;
  void UpdateThumbFromPos();
  void UpdatePosFromThumb();
  platform::Point GetThumbOffset() const { return thumbOffset_; }
  platform::Size GetThumbSize() const { return thumbSize_; }
  int HitTrack(platform::Point p) const;
  bool HasArrows() const { return hasArrows_ != 0; }
  bool IsDragging() const { return dragging_ != 0; }
  bool IsPaging() const { return pagingBack_ || pagingForward_; }

  void Draw(int present) override;
  void DrawThumb();

  // The scroll bar's arrow operations stay callable beside the handlers below.
  using CSkinScrollBar::OnMouseDown;
  using CSkinScrollBar::OnMouseUp;

 protected:
  // The slider's own table: a double click is a press.
  void OnMouseDown(platform::Point p, KeyFlags flags) override;
  void OnMouseUp(platform::Point p, KeyFlags flags) override;
  void OnMouseMove(platform::Point p, KeyFlags flags) override;
  void OnMouseDoubleClick(platform::Point p, KeyFlags flags) override;
  void OnTimer(uint32_t id) override { OnSliderTimer(id); }

 private:
  void OnButtonDown(platform::Point p);
  void OnButtonUp(platform::Point p);
  void OnMove(platform::Point p);
  void OnSliderTimer(uint32_t id);
  int Along(platform::Point p) const { return IsVertical() ? p.y : p.x; }

  platform::Size thumbSize_{32, 32};
  platform::Point thumbOffset_;
  platform::Point anchor_;
  platform::Rect track_{0, 0, 32, 32};
  CWskImage thumbUp_, thumbDown_;
  int page_ = 0;
  int pagingBack_ = 0, pagingForward_ = 0, dragging_ = 0, hasArrows_ = 0;
};

}  // namespace ui
