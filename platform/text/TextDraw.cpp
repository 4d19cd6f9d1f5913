/*
 * Breaks text into lines and paints them into 16-bit pixels. DrawTextBox has LayoutLines resolve
 * the prefix marks, split at line ends, expand tabs and wrap, then either reports the size or
 * places each line and hands it to DrawTextLine. Tabs, wrapping and alignment all rest on the
 * font's summed advances, so layout and drawing must use the same font. Tabs become plain spaces
 * before wrapping, so the wrapper sees blanks only.
 */
#include "platform/text/TextDraw.h"

#include <algorithm>

#include "platform/video/Blit.h"

namespace platform {

namespace {

// "&&" is one ampersand; a single "&" marks a mnemonic and is not shown.
std::string StripPrefixes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // "A&&B" becomes "A&B" and "&File" becomes "File"; a lone mark at the end of the text is
  // dropped.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&') {
      if (i + 1 < text.size() && text[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

std::string ExpandTabs(const Font& font, std::string_view line, uint32_t format) {
  if (line.find('\t') == std::string_view::npos) return std::string(line);
  std::string out;
  const int space = std::max(1, font.Advance(' '));
  // At least 1, since the tab position is divided by it and a font whose glyphs have no advance
  // would give 0.
  const int stop = std::max(1, font.AverageCharWidth() * 8);
  for (char c : line) {
    if (c != '\t') {
      out += c;
      continue;
    }
    if (!(format & dt::kExpandTabs)) {
      out += ' ';
      continue;
    }
    int width = font.TextWidth(out);
    // A tab moves on even from an exact stop. With stops every 56 pixels, text 60 wide goes to
    // 112; spaces 5 wide are added until it is within half a space of that, here at 110.
    int next = (width / stop + 1) * stop;
    do out += ' ';
    while (font.TextWidth(out) + space / 2 < next);
  }
  return out;
}

// Greedy wrap: a word joins the line if the result still fits, else it starts the next one. With
// characters 10 wide and a width of 40, "ab cd" measures 50 and becomes "ab" and "cd". An empty
// paragraph still adds one empty line, so blank lines keep their height.
void WrapParagraph(const Font& font, std::string_view para, int width, std::vector<std::string>& lines) {
  std::string line;
  size_t i = 0;
  bool any = false;
  while (i < para.size()) {
    size_t wordEnd = para.find(' ', i);
    if (wordEnd == std::string_view::npos) wordEnd = para.size();
    std::string_view word = para.substr(i, wordEnd - i);
    std::string candidate = line.empty() && !any ? std::string(word) : line + std::string(word);
    if (!line.empty() && font.TextWidth(candidate) > width) {
      // Break before the word; blanks at the break are not carried over.
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line = std::string(word);
    } else {
      line = candidate;
    }
    any = true;
    i = wordEnd;
    // Blanks are added without measuring; only the next word can cause a break, and then they are
    // trimmed.
    while (i < para.size() && para[i] == ' ') {
      line += ' ';
      ++i;
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  lines.push_back(line);
}

}  // namespace

Size MeasureLine(const Font& font, std::string_view text) { return {font.TextWidth(text), font.Height()}; }

void DrawTextLine(const PixelView& dst, const Rect& clip, const Font& font, Point at, std::string_view text,
                  const TextStyle& style) {
  if (dst.IsEmpty()) return;
  // Cutting to the view's bounds as well as to the clip is what keeps the pixel writes below
  // inside the buffer.
  Rect cut = clip.Intersect(dst.Bounds());
  if (cut.IsEmpty()) return;
  // The background of the whole line goes down before any glyph, so ink reaching into a
  // neighbour's cell is not painted over.
  if (style.opaque)
    FillPixels(dst, Rect::FromSize(at.x, at.y, font.TextWidth(text), font.Height()).Intersect(cut), style.backPixel);
  int penX = at.x;
  const int baseline = at.y + font.Ascent();
  for (char c : text) {
    const Glyph& g = font.GetGlyph(static_cast<uint8_t>(c));
    // The bitmap may start left of the pen or run past the advance, so the ink can lie outside the
    // measured width.
    const int gx = penX + g.left;
    const int gy = baseline - g.top;
    for (int y = 0; y < g.rows; ++y) {
      int py = gy + y;
      if (py < cut.top || py >= cut.bottom) continue;
      uint16_t* row = dst.Row(py);
      const uint8_t* cov = g.coverage.data() + static_cast<size_t>(y) * g.width;
      for (int x = 0; x < g.width; ++x) {
        int px = gx + x;
        if (cov[x] && px >= cut.left && px < cut.right) row[px] = style.textPixel;
      }
    }
    penX += g.advance;
  }
}

std::vector<std::string> LayoutLines(const Font& font, std::string_view text, int width, uint32_t format) {
  std::string clean = (format & dt::kNoPrefix) ? std::string(text) : StripPrefixes(text);
  std::vector<std::string> lines;
  if (format & dt::kSingleLine) {
    std::string one;
    // Line ends are removed, not turned into blanks: "a", a line end and "b" give "ab".
    for (char c : clean)
      if (c != '\r' && c != '\n') one += c;
    lines.push_back(ExpandTabs(font, one, format));
    return lines;
  }
  size_t start = 0;
  while (true) {
    size_t end = clean.find_first_of("\r\n", start);
    std::string para = ExpandTabs(
        font, std::string_view(clean).substr(start, end == std::string::npos ? std::string::npos : end - start),
        format);
    if (format & dt::kWordBreak)
      WrapParagraph(font, para, width, lines);
    else
      lines.push_back(para);
    if (end == std::string::npos) break;
    // CR LF counts as one line end, a lone CR or LF as one each. Text that finishes with a line
    // end yields a last, empty line.
    start = end + ((clean[end] == '\r' && end + 1 < clean.size() && clean[end + 1] == '\n') ? 2 : 1);
  }
  return lines;
}

int DrawTextBox(const PixelView& dst, const Rect& clip, const Font& font, std::string_view text, Rect& rect,
                uint32_t format, const TextStyle& style) {
  // Handled apart because LayoutLines would return one empty line, and the height would be a full
  // line instead of 0.
  if (text.empty()) {
    if (format & dt::kCalcRect) rect.right = rect.left, rect.bottom = rect.top;
    return 0;
  }
  std::vector<std::string> lines = LayoutLines(font, text, rect.Width(), format);
  const int lineHeight = font.Height();
  const int total = lineHeight * static_cast<int>(lines.size());
  if (format & dt::kCalcRect) {
    int widest = 0;
    for (const auto& l : lines) widest = std::max(widest, font.TextWidth(l));
    rect.right = rect.left + widest;
    rect.bottom = rect.top + total;
    return total;
  }
  int y = rect.top;
  if (format & dt::kSingleLine) {
    // A line taller than the box is centred too, sticking out at both ends: a 16-pixel line in a
    // 10-pixel box starts 3 above it.
    if (format & dt::kVCenter)
      y = rect.top + (rect.Height() - lineHeight) / 2;
    else if (format & dt::kBottom)
      y = rect.bottom - lineHeight;
  }
  // With kNoClip the text may leave the box, but the caller's clip still holds.
  Rect cut = (format & dt::kNoClip) ? clip : clip.Intersect(rect);
  for (const auto& line : lines) {
    int w = font.TextWidth(line);
    int x = rect.left;
    if (format & dt::kCenter)
      x = rect.left + (rect.Width() - w) / 2;
    else if (format & dt::kRight)
      x = rect.right - w;
    DrawTextLine(dst, cut, font, {x, y}, line, style);
    y += lineHeight;
  }
  // The full height of the text, including lines that the clip cut away.
  return total;
}

}  // namespace platform
