#pragma once
// The passive skinned controls: an image, a text label of one or more
// lines, and an image with an overlay image and a caption laid out together.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/WskImage.h"
#include "platform/window/Canvas.h"
#include "ui/SkinCtrl.h"

namespace ui {

class CSkinImage : public CSkinCtrl {
 public:
  CSkinImage();

  int Attach(SkinBackBuffer* backBuffer, std::string_view bitmapName);
  int Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
             std::string_view bitmapName);
  CWskImage& GetImage() { return image_; }
  const CWskImage& GetImage() const { return image_; }
  // Where an image lands inside the control's client rectangle by the flags.
  platform::Point GetAlignedOffset(const CWskImage& image) const;
  // 0x10 makes the image part of the dialog's background.
  void SetAlignFlags(int flags, int redraw);
  int GetAlignFlags() const { return alignFlags_; }
  void SetBitmap(std::string_view name, int redraw, int present);
  const std::string& GetBitmapName() const { return bitmapName_; }

  void Draw(int present) override;

 protected:
  CWskImage image_;
  int alignFlags_ = 0;
  std::string bitmapName_;
};

// A canvas on the back buffer's display buffer with a font and a colour:
// how text controls write into the dialog's picture.
platform::Canvas TextCanvas(SkinBackBuffer& buffer, const SkinFont& font, platform::ColorRef colour);
// Text in black at +1,+1 and +1,+2, then in the colour at the point.
void DrawShadowedText(platform::Canvas& canvas, platform::Point at, std::string_view text, platform::ColorRef colour,
                      bool shadow);
platform::Size TextSize(const SkinFont& font, std::string_view text);

class CSkinLabel : public CSkinCtrl {
 public:
  CSkinLabel();

  int Attach(SkinBackBuffer* backBuffer, std::string_view face, int points, bool italic, bool bold,
             platform::ColorRef colour, int flags);
  int Create(std::string_view text, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view face, int points, bool italic, bool bold,
             platform::ColorRef colour, int flags);
  int CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                    SkinBackBuffer* backBuffer, std::string_view face, int points, bool italic, bool bold,
                    platform::ColorRef colour, int flags);

  void CreateFont(std::string_view face, int points, bool italic, bool bold);
  void GetFont(std::string& face, int& points, bool& bold, bool& italic) const {
    font_.Get(face, points, bold, italic);
  }
  void SetTextColor(platform::ColorRef c) { colour_ = c; }
  platform::ColorRef GetTextColor() const { return colour_; }
  void SetTextFlags(int flags) { flags_ = flags; }
  int GetTextFlags() const { return flags_; }
  void SetLineSpacing(int spacing) { spacing_ = spacing; }

  // Stores the caption even when equal, splits it into lines.
  void SetText(std::string_view text, int redraw, int present);
  void SetTextByIndex(int number, int redraw, int present);
  int SplitLines();
  void FreeLines() { lines_.clear(); }
  const std::vector<std::string>& Lines() const { return lines_; }
  platform::Size MeasureText() const;

  void Draw(int present) override;

 private:
  SkinFont font_;
  platform::ColorRef colour_ = 0;
  int flags_ = 0;
  std::vector<std::string> lines_;  // a caption with line feeds, split
  int spacing_ = 0;
};

class CSkinImageLabel : public CSkinImage {
 public:
  static constexpr int kStacked = 0x100;
  static constexpr int kTextFirst = 0x200;

  CSkinImageLabel();

  int Attach(SkinBackBuffer* backBuffer, std::string_view overlayName, std::string_view bitmapName);
  int Create(std::string_view text, const platform::Rect& rect, platform::Window* parent, int id,
             SkinBackBuffer* backBuffer, std::string_view bitmapName, std::string_view overlayName);
  int CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                    SkinBackBuffer* backBuffer, std::string_view bitmapName, std::string_view overlayName);

  void CreateFont(std::string_view face, int points, bool italic, bool bold) {
    font_.Create(face, points, italic, bold);
  }
  void GetFont(std::string& face, int& points, bool& bold, bool& italic) const {
    font_.Get(face, points, bold, italic);
  }
  platform::ColorRef GetTextColor() const { return colour_; }
  void SetTextColor(platform::ColorRef c, int redraw);
  void SetTextFlags(int flags) { flags_ = flags; }
  int GetTextFlags() const { return flags_; }
  void SetLeftTopMargins(platform::Point p) { imageMargin_ = p; }
  void SetRightBottomMargins(platform::Point p) { textMargin_ = p; }
  void SetOverlayBitmap(std::string_view name, int redraw);
  void FreeOverlay();
  const CWskImage* Overlay() const { return overlay_.get(); }

  void Draw(int present) override;

 private:
  std::unique_ptr<CWskImage> overlay_;
  platform::Point imageMargin_;
  platform::Point textMargin_;
  SkinFont font_;
  platform::ColorRef colour_ = 0;
  int flags_ = 0;
  std::string overlayName_;
};

}  // namespace ui
