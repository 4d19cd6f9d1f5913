/*
 * Draws child controls into a back buffer shared with their dialog and copies their own rectangle
 * to the parent window. Attach stores the buffer and caches the client rectangle, and
 * GetRectInParent turns that cache into the area used for restoring, clipping and presenting.
 * Changes of caption, state or position end in the virtual Draw, so a derived class supplies its
 * picture there. Mouse handlers pass their events to the parent, if it is a tool host, and then to
 * the control's own tooltip. The bitmap prefix is one string shared by all controls and dialogs.
 */
#include "ui/SkinCtrl.h"

#include <charconv>
#include <cmath>

#include "data/ExternalStrings.h"
#include "gfx/WskImage.h"
#include "platform/Clock.h"

namespace ui {

namespace {
// Built on first use, so the setter works even when called during static initialisation.
std::string& BitmapPrefix() {
  static std::string prefix;
  return prefix;
}

// Gives an empty string when no string table is available, so callers need no test of their own.
std::string ExternalString(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}
}  // namespace

platform::Point AlignBox(const platform::Rect& area, platform::Size box, int flags) {
  // For an area from x = 10 to 110 and a box 30 wide, centring gives 10 + 70 / 2 = 45 and right
  // alignment 110 - 30 = 80. A box larger than the area gets a negative offset and sticks out.
  platform::Point p{area.left, area.top};
  if (flags & align::kHCenter)
    p.x = area.left + (area.Width() - box.width) / 2;
  else if (flags & align::kRight)
    p.x = area.right - box.width;
  if (flags & align::kVCenter)
    p.y = area.top + (area.Height() - box.height) / 2;
  else if (flags & align::kBottom)
    p.y = area.bottom - box.height;
  return p;
}

const std::string& SkinCtrl_GetBitmapPrefix() { return BitmapPrefix(); }
void SkinCtrl_SetBitmapPrefix(std::string prefix) { BitmapPrefix() = std::move(prefix); }

std::string SkinCtrl_BitmapPath(std::string_view baseName) {
  std::string path = BitmapPrefix();
  path += baseName;
  path += ".wsk";
  return path;
}

std::string SkinCtrl_StateName(std::string_view base, char state) {
  std::string name(base);
  name += state;
  return name;
}

int SkinFont_Height(int row, int points) {
  if (points < 0 || points > 255 || row < 0 || row > 1) return 0;
  const int dpi = row == 0 ? 96 : 120;
  // Adding 36, half the divisor, makes the integer division round: 10 points in row 1 give (1200 +
  // 36) / 72 = 17, where plain division would give 16.
  return (points * dpi + 36) / 72;  // nearest, halves up
}

void SkinFont::Create(std::string_view faceName, int points, bool isItalic, bool bold, int row) {
  face = std::string(faceName);
  height = SkinFont_Height(row, points);
  weight = bold ? platform::kFontWeightBold : platform::kFontWeightNormal;
  italic = isItalic;
  font = platform::Font::Create({face, height, weight, italic});
}

void SkinFont::Get(std::string& faceName, int& points, bool& bold, bool& isItalic) const {
  faceName = face;
  // MulDiv rounds to the nearest.
  points = static_cast<int>(std::lround(static_cast<double>(height) * 72.0 / platform::kLogPixelsY));
  // Weights above normal count as bold, not just the one Create sets.
  bold = weight > platform::kFontWeightNormal;
  isItalic = italic;
}

CSkinCtrl::CSkinCtrl() = default;
CSkinCtrl::~CSkinCtrl() = default;

// The window must exist by now, because both the caption and the client rectangle are read from
// it. The buffer is borrowed: the control never frees it.
int CSkinCtrl::Attach(SkinBackBuffer* backBuffer) {
  backBuffer_ = backBuffer;
  caption_ = Text();
  if (!caption_.empty() && caption_[0] == '_') {
    if (auto* strings = data::ExternalStrings()) strings->GetCaptionString(caption_, caption_);
  }
  UpdateClientRect();
  return 1;
}

int CSkinCtrl::Create(std::string_view text, const platform::Rect& rect, platform::Window* parent, int id,
                      SkinBackBuffer* backBuffer) {
  const uint32_t style =
      platform::ws::kChild | platform::ws::kVisible | platform::ws::kTransparent | platform::ws::kDoubleClicks;
  // On failure Attach is not reached, so the buffer pointer keeps its earlier value and the
  // control draws nothing if it had none.
  if (!platform::Window::Create(parent, rect, style, text, id)) return 0;
  return Attach(backBuffer);
}

int CSkinCtrl::CreateByIndex(int stringNumber, const platform::Rect& rect, platform::Window* parent, int id,
                             SkinBackBuffer* backBuffer) {
  return Create(ExternalString(stringNumber), rect, parent, id, backBuffer);
}

// Puts back the background under the control. An override calls this with 0 first, so that the
// parent is not shown the bare background before the new picture is complete.
void CSkinCtrl::Draw(int present) {
  if (!visible_) return;
  RestoreBackground(1);
  if (present) BlitToParent();
}

void CSkinCtrl::SetState(int state, int redraw) {
  state_ = state;
  if (redraw) Draw(1);
}

void CSkinCtrl::MoveTo(int x, int y, int redraw) {
  const platform::Rect r = WindowRect();
  // Hiding first restores the background at the old place, which must happen before Move because
  // the rectangle is taken from the current window position. The last Show leaves the control
  // visible, even if it was hidden before.
  Show(0, 1, 0);
  Move(platform::Rect::FromSize(x, y, r.Width(), r.Height()), false);
  Show(1, redraw, redraw);
}

void CSkinCtrl::Resize(platform::Size size, int redraw) {
  const platform::Rect r = WindowRect();
  Show(0, 1, 0);
  Move(platform::Rect::FromSize(r.left, r.top, size.width, size.height), false);
  // Refreshed between Move and Show, since the drawing that Show starts takes its size from the
  // cached rectangle.
  UpdateClientRect();
  Show(1, redraw, redraw);
}

void CSkinCtrl::RestoreBackground(int controlOnly) {
  if (!backBuffer_) return;
  // With controlOnly 0 the area is the buffer's current clip rectangle, which can reach beyond
  // this control.
  if (controlOnly) {
    const platform::Rect r = GetRectInParent();
    backBuffer_->CopyRect(r.left, r.top, r.Width(), r.Height(), 1);
  } else {
    const platform::Rect c = backBuffer_->ClipRect();
    backBuffer_->CopyRect(c.left, c.top, c.Width(), c.Height(), 1);
  }
}

void CSkinCtrl::SetText(std::string_view text, int redraw, int present) {
  // An unchanged caption ends here, so redraw has no effect; call Draw to force a repaint.
  if (text == caption_) return;
  caption_ = std::string(text);
  if (redraw) Draw(present);
}

void CSkinCtrl::SetTextByIndex(int number, int redraw, int present) {
  SetText(ExternalString(number), redraw, present);
}

void CSkinCtrl::SetNumber(long value, bool isSigned, int redraw, int present) {
  // The unsigned form keeps the low 32 bits: -1 becomes "4294967295".
  SetText(isSigned ? std::to_string(value) : std::to_string(static_cast<unsigned long>(static_cast<uint32_t>(value))),
          redraw, present);
}

int CSkinCtrl::GetTextAsInt() const {
  // Leading blanks and a sign, like atoi.
  size_t i = caption_.find_first_not_of(" \t");
  if (i == std::string::npos) return 0;
  // from_chars accepts a minus but no plus, so the plus is stepped over here.
  if (caption_[i] == '+') ++i;
  int value = 0;
  // Stops at the first character that is no digit, so "12px" gives 12. Without digits, or with a
  // number too large for int, value stays 0.
  std::from_chars(caption_.data() + i, caption_.data() + caption_.size(), value);
  return value;
}

void CSkinCtrl::Show(int visible, int redraw, int present) {
  // Both sides are reduced to true or false, so any nonzero argument means visible. A call that
  // changes nothing does not redraw either.
  if ((visible != 0) == (visible_ != 0)) return;
  if (visible) {
    platform::Window::Show(true);
    // Set before Draw, which returns at once while the flag is 0.
    visible_ = 1;
    if (redraw) Draw(present);
  } else {
    platform::Window::Show(false);
    visible_ = 0;
    if (redraw) {
      // Draw would refuse a hidden control, so the background is restored and presented directly.
      RestoreBackground(1);
      if (present) BlitToParent();
    }
  }
}

void CSkinCtrl::SetRect(const platform::Rect& rect) {
  // Moving without a redraw leaves the drawing and presenting to Resize. Both calls are virtual,
  // so overrides take part.
  MoveTo(rect.left, rect.top, 0);
  Resize({rect.Width(), rect.Height()}, 1);
}

platform::Rect CSkinCtrl::GetRectInParent() const {
  const platform::Rect w = WindowRect();
  // Uses the cached client rectangle, so code that changes the size by another way than Resize
  // must call UpdateClientRect.
  return client_.Offset(w.left, w.top);
}

int CSkinCtrl::LoadBitmap(std::string_view baseName, CWskImage* image) {
  if (baseName.empty() || !image) return 0;
  image->Load(SkinCtrl_BitmapPath(baseName), 0);
  image->SetHotSpot(0, 0);
  // Means that a load was tried, not that it succeeded; DrawImage skips an image that is not
  // loaded.
  return 1;
}

void CSkinCtrl::DrawImage(const CWskImage& image, int x, int y, bool clip) {
  if (!backBuffer_ || !image.IsLoaded()) return;
  SkinBackBuffer& b = *backBuffer_;
  // The clip rectangle belongs to the shared buffer, so it is saved here and put back after
  // drawing; otherwise later drawing by the dialog or other controls would stay cut to this one.
  const int x0 = b.clipLeft, y0 = b.clipTop, x1 = b.clipRight, y1 = b.clipBottom;
  if (clip) {
    const platform::Rect r = GetRectInParent();
    b.SetClipRect(r.left, r.top, r.right, r.bottom);
  }
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  b.DrawImage(image, x + info.hotX, y + info.hotY);
  if (clip) b.SetClipRect(x0, y0, x1, y1);
}

void CSkinCtrl::DrawImageAligned(const CWskImage& image, int flags, int dx, int dy) {
  // The flags choose a reference point in the control and the image size is not subtracted, unlike
  // in AlignBox. A control from x = 10 to 110 gives 60 for centre, to which DrawImage adds the
  // frame's own offset.
  const platform::Rect r = GetRectInParent();
  int x = r.left, y = r.top;
  if (flags & align::kHCenter)
    x = r.left + r.Width() / 2;
  else if (flags & align::kRight)
    x = r.right;
  if (flags & align::kVCenter)
    y = r.top + r.Height() / 2;
  else if (flags & align::kBottom)
    y = r.bottom;
  DrawImage(image, x + dx, y + dy, true);
}

int CSkinCtrl::BlitToParent() {
  if (!backBuffer_ || !Parent()) return 0;
  SkinBackBuffer& b = *backBuffer_;
  const int x0 = b.clipLeft, y0 = b.clipTop, x1 = b.clipRight, y1 = b.clipBottom;
  const platform::Rect r = GetRectInParent();
  // Narrows the presented area to this control, so unfinished drawing elsewhere in the buffer
  // stays off the screen.
  b.SetClipRect(r.left, r.top, r.right, r.bottom);
  b.PresentRect(*Parent());
  b.SetClipRect(x0, y0, x1, y1);
  return 1;
}

void CSkinCtrl::SetTooltipText(std::string_view text, int own) {
  if (!own) {
    tooltipText_ = std::string(text);
    return;
  }
  // Made on first use and then reused, so a later text keeps the active flag and the last relayed
  // message.
  if (!ownTooltip_) ownTooltip_ = std::make_unique<SkinToolTip>();
  ownTooltip_->toolId = Id();
  ownTooltip_->text = std::string(text);
}

void CSkinCtrl::SetTooltipByIndex(int number, int own) {
  SetTooltipText(ExternalString(number), own);
  // The number is kept for the dialog's tooltip alone; a text for the own tooltip leaves it as it
  // was.
  if (!own) tooltipNumber_ = number;
}

void CSkinCtrl::SetTooltipNumber(long value, bool isSigned, int own) {
  SetTooltipText(isSigned ? std::to_string(value) : std::to_string(static_cast<uint32_t>(value)), own);
}

void CSkinCtrl::ActivateTooltip(int flag) {
  // Has no effect before the own tooltip exists, and one made later starts active.
  if (ownTooltip_) ownTooltip_->active = flag != 0;
}

void CSkinCtrl::NotifyToolHost(uint32_t message, platform::Point client) {
  // The cast gives null for a missing parent or one that is no tool host, and the message is then
  // dropped.
  if (auto* host = dynamic_cast<ISkinToolHost*>(Parent())) host->OnToolEvent(*this, message, ClientToScreen(client));
}

void CSkinCtrl::RelayTooltipEvent(uint32_t message, KeyFlags, int x, int y) {
  // The host hears the message whether or not the control has its own tooltip.
  NotifyToolHost(message, {x, y});
  if (!ownTooltip_) return;
  ownTooltip_->lastMessage = message;
  ownTooltip_->lastScreenPoint = ClientToScreen(platform::Point{x, y});
  ownTooltip_->lastTime = platform::TickCount();
}

void CSkinCtrl::NotifyParent() { SendCommand(Parent(), Id(), bn::kClicked); }

void CSkinCtrl::OnMouseDown(platform::Point p, KeyFlags flags) {
  RelayTooltipEvent(platform::msg::kLButtonDown, flags, p.x, p.y);
}

void CSkinCtrl::OnMouseUp(platform::Point p, KeyFlags flags) {
  RelayTooltipEvent(platform::msg::kLButtonUp, flags, p.x, p.y);
}

void CSkinCtrl::OnMouseMove(platform::Point p, KeyFlags flags) {
  RelayTooltipEvent(platform::msg::kMouseMove, flags, p.x, p.y);
}

void CSkinCtrl::OnMouseDoubleClick(platform::Point p, KeyFlags flags) {
  RelayTooltipEvent(platform::msg::kLButtonDblClk, flags, p.x, p.y);
}

}  // namespace ui
