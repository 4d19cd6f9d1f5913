#pragma once
// Tagged text laid out into lines of styled runs: several fonts and
// colours in a line, left, centred or right-justified lines, tab stops,
// extra spacing and inline engine images. The text is a list of lines
// separated by "<EOL>"; a line may start with a head "<JUSTIFY ...;ROOM n>"
// and holds runs: [FONT "face",size,STYLE;COLOR n;SPC n;TAB n;IMAGE
// "name",placement] groups, each taken with the quoted text after it.
// Layout is done once when the text is set; painting only draws.

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/WskImage.h"
#include "platform/window/Canvas.h"
#include "ui/GuiScript.h"
#include "ui/SkinBackBuffer.h"

namespace ui {

class CRichText {
 public:
  enum Style { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };
  enum Justify { kLeft = 0, kCentre = 1, kRight = 2 };
  enum Placement { kOnBase = 0, kCentred = 0x10, kTop = 0x20, kBottom = 0x40 };

  struct FontEntry {
    std::string face;
    int size = 0;  // points
    int height = 0, ascent = 0;
    int style = 0;
    std::shared_ptr<platform::Font> font;
  };
  struct ImageEntry {
    std::string name;
    std::unique_ptr<CWskImage> image;
    int Width() const;
    int Height() const;
  };
  struct Run {
    const FontEntry* font = nullptr;
    std::string text;
    const ImageEntry* image = nullptr;
    int colour = 0;
    int spc = 0;
    int tab = 0;
    int textWidth = 0;
    int placement = kOnBase;
    int imageOffset = 0;
  };
  struct Line {
    int runCount = 0;  // -1: the line failed
    std::vector<Run> runs;
    int width = 0, height = 0;
    int justify = kLeft;
    int top = 0, ascent = 0, indent = 0, room = 0;
  };

  explicit CRichText(std::string imagePrefix = {});
  ~CRichText();
  CRichText(const CRichText&) = delete;
  CRichText& operator=(const CRichText&) = delete;

  void SetName(std::string prefix) { prefix_ = std::move(prefix); }
  // Frees the previous content, takes the style and parses the text.
  void SetText(const GuiTextRecord& style, std::string_view text);
  void FreeAll();

  // Paints line `index` with its top at y inside the band x .. x + width.
  // `canvas` draws on the back buffer's display buffer; images go through
  // the back buffer (both keep their clip).
  void PaintLine(platform::Canvas& canvas, SkinBackBuffer& buffer, int index, int x, int y, int width) const;
  // Where each run of line `index` starts (its image, then its text) when
  // painted in the band x .. x + width; empty for a line that does not exist.
  std::vector<int> RunPositions(int index, int x, int width) const;
  // The first `count` lines (all for -1) one under the other; returns how many.
  int PaintLines(platform::Canvas& canvas, SkinBackBuffer& buffer, int count, int x, int y, int width) const;

  int LineCount() const { return static_cast<int>(lines_.size()); }
  // An index outside the text gives an empty line (no runs, no height).
  const Line& GetLine(int i) const;
  int LineSpacing() const { return inter_; }
  // Height + 2 x room of every line plus the spacing between them.
  int DocumentHeight() const;
  bool LaidOut() const { return laidOut_; }
  int FontCount() const { return static_cast<int>(fonts_.size()); }
  // The colour of a run's colour index; an index outside the table gives
  // the default colour, or black when the table has none.
  platform::ColorRef ColourOf(int index) const;

 private:
  friend class RichTextParser;
  const FontEntry* FindFont(std::string_view face, int size, int style) const;
  const FontEntry* AddFont(std::string_view face, int size, int style);
  const ImageEntry* FindImage(std::string_view name) const;
  const ImageEntry* AddImage(std::string_view name);
  void Layout();

  std::deque<FontEntry> fonts_;  // stable: runs point at entries
  std::deque<ImageEntry> images_;
  std::vector<platform::ColorRef> colours_;
  int inter_ = 0, defaultColour_ = 0;
  std::vector<Line> lines_;
  std::string prefix_;
  bool laidOut_ = false;
};

}  // namespace ui
