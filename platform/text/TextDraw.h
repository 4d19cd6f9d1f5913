#pragma once
// Measuring and drawing Windows-1252 text into 16-bit pixels: single lines
// from a top-left point, and boxes with line breaks, word wrap and alignment
// under the usual format flags.

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/Font.h"
#include "platform/video/Bitmap16.h"

namespace platform {

namespace dt {
constexpr uint32_t kLeft = 0x0000;
constexpr uint32_t kCenter = 0x0001;
constexpr uint32_t kRight = 0x0002;
constexpr uint32_t kVCenter = 0x0004;  // with kSingleLine only
constexpr uint32_t kBottom = 0x0008;   // with kSingleLine only
constexpr uint32_t kWordBreak = 0x0010;
constexpr uint32_t kSingleLine = 0x0020;
constexpr uint32_t kExpandTabs = 0x0040;
constexpr uint32_t kNoClip = 0x0100;
constexpr uint32_t kCalcRect = 0x0400;
constexpr uint32_t kNoPrefix = 0x0800;
}  // namespace dt

struct TextStyle {
  uint16_t textPixel = 0;
  bool opaque = false;  // fill each line's cell box with backPixel first
  uint16_t backPixel = 0;
};

Size MeasureLine(const Font& font, std::string_view text);
// Draws one line with its cell's top-left at `at`, cut to `clip`.
void DrawTextLine(const PixelView& dst, const Rect& clip, const Font& font, Point at, std::string_view text,
                  const TextStyle& style);

// The lines a box would show: prefix marks resolved, line ends honoured and,
// with kWordBreak, words wrapped at `width` (a word wider than the box keeps
// its own line).
std::vector<std::string> LayoutLines(const Font& font, std::string_view text, int width, uint32_t format);

// Lays `text` out in `rect`; returns the height of the text. With kCalcRect
// nothing is drawn and `rect` takes the text's size (right edge at the widest
// line, bottom under the last line). `dst` may be empty for measuring.
int DrawTextBox(const PixelView& dst, const Rect& clip, const Font& font, std::string_view text, Rect& rect,
                uint32_t format, const TextStyle& style);

}  // namespace platform
