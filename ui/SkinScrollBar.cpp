/*
 * Turns presses on two arrows into steps of a position and reports each step to the parent. A
 * press steps at once, takes the mouse capture and marks its arrow as held; timer ticks then
 * repeat the step until the button is released or the pointer leaves the arrow. The position stays
 * between the two ends of the range, and a step that cannot move it sends nothing. The slider
 * builds on the same position, held flags and tick counter.
 */
#include "ui/SkinScrollBar.h"

#include <algorithm>

#include "platform/window/WindowSystem.h"

namespace ui {

namespace {
platform::Size ImageSize(const CWskImage& image) {
  if (!image.IsLoaded()) return {};
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  return {info.width, info.height};
}
}  // namespace

CSkinScrollBar::CSkinScrollBar() { SetTypeCode(skintype::kScrollBar); }

CSkinScrollBar::~CSkinScrollBar() = default;

// The arrows' sizes, and with them their hit areas, come from the normal pictures; the pressed
// ones only change the look.
int CSkinScrollBar::Attach(SkinBackBuffer* backBuffer, std::string_view track, std::string_view firstUp,
                           std::string_view secondUp, std::string_view firstDown, std::string_view secondDown) {
  CSkinImage::Attach(backBuffer, track);
  LoadBitmap(firstUp, &firstUp_);
  LoadBitmap(secondUp, &secondUp_);
  LoadBitmap(firstDown, &firstDown_);
  LoadBitmap(secondDown, &secondDown_);
  firstSize_ = ImageSize(firstUp_);
  secondSize_ = ImageSize(secondUp_);
  return 1;
}

// The window has to exist before Attach, and a failed creation returns 0 with no picture loaded.
int CSkinScrollBar::Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
                           std::string_view track, std::string_view firstUp, std::string_view secondUp,
                           std::string_view firstDown, std::string_view secondDown) {
  if (!CSkinCtrl::Create("", rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, track, firstUp, secondUp, firstDown, secondDown);
}

void CSkinScrollBar::SetArrowPositions(platform::Point first, platform::Point second) {
  firstPos_ = first;
  secondPos_ = second;
}

// A maximum below the minimum is raised to it, so 10 and 5 give the range 10 to 10. This keeps the
// limits in order for std::clamp, here and in SetPos.
void CSkinScrollBar::SetRange(int minimum, int maximum, int redraw, int present) {
  min_ = minimum;
  max_ = std::max(maximum, minimum);
  pos_ = std::clamp(pos_, min_, max_);
  if (redraw) Draw(present);
}

void CSkinScrollBar::SetPos(int position, int redraw, int present) {
  pos_ = std::clamp(position, min_, max_);
  if (redraw) Draw(present);
}

// Takes the size of the step without its sign, and 0 as 1, then caps it at the width of the range:
// with 0 to 100, -150 becomes 100. Set the range first, as SetRange does not work out the step
// again.
void CSkinScrollBar::SetLineStep(int step) {
  if (step < 0) step = -step;
  if (step == 0) step = 1;
  lineStep_ = static_cast<int>(std::min<int64_t>(step, int64_t{max_} - min_));
}

// Does nothing before the window exists. The flag tells OnDestroy that there is a timer to stop.
void CSkinScrollBar::StartRepeatTimer() {
  if (IsCreated() && SetTimer(kTimerId, kPeriodMs)) repeatTimer_ = 1;
}

// Positions, ranges and steps are worked in 64 bits: any int range is safe.
int CSkinScrollBar::StepBack(int amount) {
  // The 0 at the end of the range tells callers that nothing moved, so they send no message and
  // begin no press.
  if (pos_ <= min_) return 0;
  pos_ = static_cast<int>(std::max<int64_t>(int64_t{pos_} - amount, min_));
  return 1;
}

int CSkinScrollBar::StepForward(int amount) {
  if (pos_ >= max_) return 0;
  pos_ = static_cast<int>(std::min<int64_t>(int64_t{pos_} + amount, max_));
  return 1;
}

bool CSkinScrollBar::HitFirstArrow(int x, int y) const {
  return platform::Rect::FromSize(firstPos_.x, firstPos_.y, firstSize_.width, firstSize_.height).Contains({x, y});
}

bool CSkinScrollBar::HitSecondArrow(int x, int y) const {
  return platform::Rect::FromSize(secondPos_.x, secondPos_.y, secondSize_.width, secondSize_.height).Contains({x, y});
}

// The track goes first and the arrows over it, with a single transfer to the parent at the end, so
// the inner call gets 0.
void CSkinScrollBar::Draw(int present) {
  CSkinImage::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;  // hidden: nothing to present
  DrawArrows();
  if (present) BlitToParent();
}

// The arrow positions are relative to the control, so its place in the parent is added. An arrow
// without a pressed picture keeps its normal look while held.
void CSkinScrollBar::DrawArrows() {
  const platform::Rect r = GetRectInParent();
  const CWskImage& first = (firstHeld_ && firstDown_.IsLoaded()) ? firstDown_ : firstUp_;
  const CWskImage& second = (secondHeld_ && secondDown_.IsLoaded()) ? secondDown_ : secondUp_;
  DrawImage(first, r.left + firstPos_.x, r.top + firstPos_.y, true);
  DrawImage(second, r.left + secondPos_.x, r.top + secondPos_.y, true);
}

// Only the low 16 bits travel: 70000 arrives as 4464 and -1 as 65535. The prefix ui:: is needed
// because this method hides the free function of the same name.
void CSkinScrollBar::SendScroll(int code) {
  // Receivers that need more than 16 bits ask GetPos.
  ui::SendScroll(Parent(), IsVertical(), Id(), code, pos_ & 0xFFFF);
}

platform::Point CSkinScrollBar::CursorInClient() const {
  auto* system = platform::WindowSystem::Current();
  if (!system || !IsCreated()) return {-1, -1};
  return ScreenToClient(system->CursorPos());
}

// The step comes last in the condition, so it happens only on a hit; at the end of the range the
// press is not taken at all. Clearing the tick counter starts the repeat delay anew.
int CSkinScrollBar::OnMouseDown(int, int x, int y, int redraw) {
  if (!firstHeld_ && HitFirstArrow(x, y) && StepBack(lineStep_)) {
    SendScroll(sb::kLineUp);
    SetCapture();
    repeatTicks_ = 0;
    firstHeld_ = 1;
    if (redraw && firstDown_.IsLoaded()) Draw(1);
    return 1;
  }
  if (!secondHeld_ && HitSecondArrow(x, y) && StepForward(lineStep_)) {
    SendScroll(sb::kLineDown);
    SetCapture();
    repeatTicks_ = 0;
    secondHeld_ = 1;
    if (redraw && secondDown_.IsLoaded()) Draw(1);
    return 1;
  }
  return 0;
}

int CSkinScrollBar::ReleaseArrow(int redraw) {
  if (!firstHeld_ && !secondHeld_) return 0;
  // Read before the flags are cleared, since they tell which arrow was pressed and whether its
  // look has to be restored.
  const bool pressedLook = firstHeld_ ? firstDown_.IsLoaded() : secondDown_.IsLoaded();
  firstHeld_ = secondHeld_ = 0;
  ReleaseCapture();
  if (redraw && pressedLook) Draw(1);
  return 1;
}

int CSkinScrollBar::OnMouseUp(int, int, int, int redraw) { return ReleaseArrow(redraw); }

// Leaving the held arrow ends the press for good; coming back does not resume it without a new
// click.
int CSkinScrollBar::TrackMouse(int, int x, int y, int redraw) {
  if ((firstHeld_ && !HitFirstArrow(x, y)) || (secondHeld_ && !HitSecondArrow(x, y))) return ReleaseArrow(redraw);
  return 0;
}

int CSkinScrollBar::OnTimerTick(uint32_t timerId, int redraw) {
  if (timerId != kTimerId) return 0;
  // The first two ticks after a press are only counted, so repeating starts with the third, up to
  // 300 ms later, and goes on every 100 ms. The timer also runs between presses, which is why each
  // press resets the counter.
  if (++repeatTicks_ <= 2) return 0;
  int stepped = 0;
  if (firstHeld_ && StepBack(lineStep_)) {
    SendScroll(sb::kLineUp);
    stepped = 1;
  } else if (secondHeld_ && StepForward(lineStep_)) {
    SendScroll(sb::kLineDown);
    stepped = 1;
  }
  if (stepped && redraw) Draw(1);
  return stepped;
}

void CSkinScrollBar::OnMouseDown(platform::Point p, KeyFlags flags) {
  OnMouseDown(static_cast<int>(flags.bits), p.x, p.y, 1);
  CSkinImage::OnMouseDown(p, flags);  // tooltip relay
}

void CSkinScrollBar::OnMouseUp(platform::Point p, KeyFlags flags) {
  OnMouseUp(static_cast<int>(flags.bits), p.x, p.y, 1);
  CSkinImage::OnMouseUp(p, flags);
}

void CSkinScrollBar::OnMouseMove(platform::Point p, KeyFlags flags) {
  TrackMouse(static_cast<int>(flags.bits), p.x, p.y, 1);
  CSkinImage::OnMouseMove(p, flags);
}

void CSkinScrollBar::OnMouseDoubleClick(platform::Point p, KeyFlags flags) {
  OnDblClk(static_cast<int>(flags.bits), p.x, p.y, 1);
  CSkinImage::OnMouseDoubleClick(p, flags);
}

void CSkinScrollBar::OnDestroy() {
  // Stopped before the base class handles the destruction.
  if (repeatTimer_) KillTimer(kTimerId);
  repeatTimer_ = 0;
  CSkinImage::OnDestroy();
}

}  // namespace ui
