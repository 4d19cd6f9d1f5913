#pragma once
// A line of text written over the game picture for a short time, with an
// outline, into a drawing surface's display buffer before it is presented:
// the hover line near the bottom, the event line near the top.
#include <cstdint>
#include <memory>
#include <string>

namespace platform {
class Font;
class Window;
}  // namespace platform
class CAffiche;

class CTimedTextLine {
 public:
  // Duration 2 s, Arial 9 pt bold, white on a black outline, bottom placement.
  CTimedTextLine();
  ~CTimedTextLine();

  // Ignored while a text with priority is showing and this one has none.
  void SetText(const std::string& text, int priority);
  void SetColoredText(const std::string& text, int priority, uint32_t textColour, uint32_t outlineColour);
  void SetFont(const std::string& face, int points, bool italic, bool bold);
  void SetDefaultColours(uint32_t textColour, uint32_t outlineColour) {
    defaultText_ = textColour;
    defaultOutline_ = outlineColour;
  }
  // Bit 0 set: near the top; clear: near the bottom.
  void SetPlacement(uint8_t placement) { placement_ = placement; }
  void Draw(platform::Window* window, CAffiche* surface);

  const std::string& Text() const { return text_; }
  uint32_t Expiry() const { return expiry_; }
  bool IsShowing() const;
  int FontHeight() const { return fontHeight_; }

 private:
  bool Accepts(int priority) const;

  int duration_ = 2;
  std::string text_;
  uint32_t expiry_ = 0;
  std::shared_ptr<platform::Font> font_;
  int fontHeight_ = 0;
  uint32_t textColour_ = 0xFFFFFF, outlineColour_ = 0;
  uint32_t defaultText_ = 0xFFFFFF, defaultOutline_ = 0;
  uint8_t priority_ = 0;
  uint8_t placement_ = 0;
};

// The hover line (bottom) and the event line (top); the shell gives them
// their colours while it loads its data.
CTimedTextLine& Gfx_HoverLine();
CTimedTextLine& Gfx_EventLine();
