/*
 * Holds one piece of text with its colours and an expiry tick, and paints it onto a surface while
 * it lasts. SetColoredText stores all of that once Accepts agrees; Draw then only reads it, and
 * does nothing after the expiry or without a font or display bitmap.
 */
#include "gfx/TimedTextLine.h"

#include <cmath>

#include "gfx/Affiche.h"
#include "platform/Clock.h"
#include "platform/text/Font.h"
#include "platform/window/Canvas.h"

CTimedTextLine::CTimedTextLine() { SetFont("Arial", 9, false, true); }
CTimedTextLine::~CTimedTextLine() = default;

bool CTimedTextLine::IsShowing() const { return !text_.empty() && expiry_ >= platform::TickCount(); }

// Refuses one case only: the stored text has priority and is unexpired, and the new one has none.
// An expired text blocks nothing.
bool CTimedTextLine::Accepts(int priority) const {
  return !(expiry_ >= platform::TickCount() && priority_ && priority == 0);
}

void CTimedTextLine::SetText(const std::string& text, int priority) {
  SetColoredText(text, priority, defaultText_, defaultOutline_);
}

void CTimedTextLine::SetColoredText(const std::string& text, int priority, uint32_t textColour,
                                    uint32_t outlineColour) {
  if (!Accepts(priority)) return;
  text_ = text;
  // Only zero or non-zero counts, so texts of priority 1 and 5 can replace each other.
  priority_ = priority ? 1 : 0;
  // With the default 2 s, a text set at tick 10000 shows up to and including tick 12000.
  expiry_ = platform::TickCount() + uint32_t(duration_) * 1000;
  textColour_ = textColour;
  outlineColour_ = outlineColour;
}

void CTimedTextLine::SetFont(const std::string& face, int points, bool italic, bool bold) {
  fontHeight_ = int(std::lround(double(points) * platform::kLogPixelsY / 72.0));
  auto font = platform::Font::Create(
      {face, -fontHeight_, bold ? platform::kFontWeightBold : platform::kFontWeightNormal, italic});
  if (font) font_ = std::move(font);
}

void CTimedTextLine::Draw(platform::Window* /*window*/, CAffiche* surface) {
  if (!surface || !surface->GetDisplayBitmap() || !font_ || !IsShowing()) return;
  platform::Canvas canvas(surface->GetDisplayBitmap()->View());
  canvas.SelectFont(font_);
  canvas.SetBackMode(platform::BackMode::Transparent);
  platform::Rect rect{surface->clipLeft + 25, 0, surface->clipRight - 25, 5};
  // This pass only measures the wrapped height; the position depends on it. With clipBottom 480
  // and height 15, bottom placement starts at 440.
  canvas.DrawText(text_, rect, platform::dt::kWordBreak | platform::dt::kCalcRect);
  const int height = rect.Height();
  const int down = (placement_ & 1) ? 25 : surface->clipBottom - height - 25;
  rect = rect.Offset(0, down);
  const uint32_t format = platform::dt::kWordBreak | platform::dt::kNoClip | platform::dt::kLeft;
  canvas.SetTextColor(outlineColour_);
  static constexpr int kAround[8][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  // Eight copies shifted by one pixel form the outline; the text colour must come last to lie on
  // top.
  for (const auto& d : kAround) {
    platform::Rect r = rect.Offset(d[0], d[1]);
    canvas.DrawText(text_, r, format);
  }
  canvas.SetTextColor(textColour_);
  canvas.DrawText(text_, rect, format);
}

CTimedTextLine& Gfx_HoverLine() {
  static CTimedTextLine line;
  return line;
}

CTimedTextLine& Gfx_EventLine() {
  static CTimedTextLine line;
  return line;
}
