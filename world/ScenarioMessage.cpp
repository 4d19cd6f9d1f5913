// The scenario's timed message: a grey box with the text in the middle of
// the view, counted down on the millisecond clock. Presentation only: it
// never steers the simulation and stays out of the state hash.
#include <algorithm>

#include "platform/text/Font.h"
#include "platform/video/Bitmap16.h"
#include "platform/window/Canvas.h"
#include "world/GameMap.h"

namespace {
constexpr int kBoxWidth = 398, kBoxHeight = 198, kTextWidth = 380;
constexpr uint32_t kBoxColour = 0x323232;
constexpr platform::ColorRef kTextColour = 0xFAFAFA;
}  // namespace

// The unnamed number is ignored. The length comes from slot 2, which must be set before a message
// starts: with 0 there, the next draw clears the text.
void CGameMap::StartScenarioMessage(int, const std::string& text) {
  // [0] seconds left, [1] tick of the last step, [2] the duration.
  timedMessage_[0] = timedMessage_[2];
  // Zero means no tick taken yet: the first draw stores its clock reading here and shows nothing.
  timedMessage_[1] = 0;
  timedMessageText_ = text;
}

void CGameMap::RestoreScenarioMessage(const std::string& text, int remaining) {
  StartScenarioMessage(0, text);
  // Starting sets the count to the full duration, so the saved count goes in afterwards, capped at
  // that duration.
  timedMessage_[0] = std::min(remaining, timedMessage_[2]);
}

int CGameMap::CreateMessageFont(const char* face, int size, int italic, int bold) {
  platform::FontDesc desc;
  desc.face = face && *face ? face : "Arial";
  // Turns points into pixels, adding half of 72 to round to the nearest. At 96 pixels per inch,
  // size 10 gives (960 + 36) / 72 = 13, so the height is -13.
  desc.height = -((size * platform::kLogPixelsY + 36) / 72);
  desc.weight = bold ? platform::kFontWeightBold : platform::kFontWeightNormal;
  desc.italic = italic != 0;
  messageFontOwned_ = platform::Font::Create(desc);
  return messageFontOwned_ ? 1 : 0;
}

int CGameMap::DrawScenarioMessage(int, int now) {
  if (timedMessageText_.empty()) return 0;
  if (timedMessage_[0] <= 0) {
    timedMessageText_.clear();
    return 0;
  }
  if (timedMessage_[1] == 0) {
    timedMessage_[1] = now == 0 ? 1 : now;
    return 1;
  }
  // The unsigned difference stays right when the clock wraps. A tick of -1 draws without counting,
  // and a long gap costs one second only, since the stamp jumps to now.
  if (now != -1 && uint32_t(now) - uint32_t(timedMessage_[1]) >= 1000u) {
    --timedMessage_[0];
    timedMessage_[1] = now;
  }
  platform::Bitmap16* bitmap = GetDisplayBitmap();
  if (!bitmap) return 1;
  const platform::Rect view = ClipRect();
  const int cx = (view.left + view.right) / 2, cy = (view.top + view.bottom) / 2;
  FillRect(cx - 199, cy - 99, kBoxWidth, kBoxHeight, kBoxColour, 1, 0);
  if (!messageFontOwned_) return 1;
  platform::Canvas canvas(bitmap->View());
  canvas.SelectFont(messageFontOwned_);
  canvas.SetBackMode(platform::BackMode::Transparent);
  canvas.SetTextColor(kTextColour);
  platform::Rect measure{0, 0, kTextWidth, 0};
  const int height = canvas.DrawText(timedMessageText_, measure,
                                     platform::dt::kCalcRect | platform::dt::kNoClip | platform::dt::kWordBreak);
  // Centres the measured height in 200 pixels: a height of 40 puts the top at cy - 20.
  const int top = cy - 100 + ((200 - height) >> 1);
  platform::Rect box{cx - 190, top, cx + 190, top + height};
  canvas.DrawText(timedMessageText_, box, platform::dt::kNoClip | platform::dt::kWordBreak | platform::dt::kCenter);
  return 1;
}
