#pragma once
// Fonts made the way the game asks for them: a face name, a height in the
// Windows convention (negative: character height, positive: cell height,
// 0: the default), a weight and an italic flag. Faces are drawn from the
// Liberation fonts; glyphs are rendered without smoothing, like the screen
// fonts of the time, and cached per font for the 256 Windows-1252 characters.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

constexpr int kLogPixelsY = 96;  // the screen's logical inch
constexpr int kFontWeightNormal = 400;
constexpr int kFontWeightBold = 700;
constexpr int kMaxFontHeight = 1000;  // larger requests are cut to this

struct FontDesc {
  std::string face = "Arial";
  int height = 0;
  int weight = kFontWeightNormal;
  bool italic = false;
};

// The font file for a face name (Arial, Times New Roman, Lucida Console,
// MS Sans Serif, Small Fonts, ...); unknown faces get the sans-serif one.
std::string FontFileFor(std::string_view face, bool bold, bool italic);

struct Glyph {
  int width = 0;  // bitmap size
  int rows = 0;
  int left = 0;  // from the pen position to the bitmap's left column
  int top = 0;   // from the baseline up to the bitmap's top row
  int advance = 0;
  std::vector<uint8_t> coverage;  // width * rows, 1 = ink
};

class Font {
 public:
  // Null (and a logged reason) when no font file can be loaded.
  static std::shared_ptr<Font> Create(const FontDesc& desc);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const FontDesc& Desc() const { return desc_; }
  int Height() const { return ascent_ + descent_; }  // cell height: one line
  int Ascent() const { return ascent_; }
  int Descent() const { return descent_; }
  int InternalLeading() const { return Height() - pixelsPerEm_; }
  int CharHeight() const { return pixelsPerEm_; }
  int AverageCharWidth() const;
  bool IsBold() const { return desc_.weight > 550; }

  const Glyph& GetGlyph(uint8_t ch) const;
  int Advance(uint8_t ch) const { return GetGlyph(ch).advance; }
  int TextWidth(std::string_view cp1252) const;

 private:
  Font() = default;
  struct Face;
  FontDesc desc_;
  std::unique_ptr<Face> face_;
  int pixelsPerEm_ = 0;
  int ascent_ = 0;
  int descent_ = 0;
  mutable std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

}  // namespace platform
