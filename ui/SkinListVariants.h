#pragma once
// Three lists that add one job each to the skinned list: a multi-line text
// shown one row per line, a message log of at most a set number of rows
// that keeps the newest in view, and a rich text scrolled in pixels.

#include <string_view>

#include "ui/RichText.h"
#include "ui/SkinListBox.h"

namespace ui {

class CSkinTextList : public CSkinListBox {
 public:
  static constexpr size_t kIndexedTextLimit = 8192;  // with the final zero

  CSkinTextList();
  // One row per line; a final line feed adds no empty row. Null: empty list.
  void SetText(const char* text, int redraw);
  void SetTextByIndex(int number, int redraw);
};

class CSkinLogList : public CSkinListBox {
 public:
  static constexpr int kDefaultLimit = 64;
  static constexpr size_t kFormatLimit = 512;  // with the final zero

  CSkinLogList();
  int Attach(SkinBackBuffer* backBuffer, std::string_view background, std::string_view thumbUp,
             std::string_view firstUp, std::string_view secondUp, std::string_view thumbDown,
             std::string_view firstDown, std::string_view secondDown);
  int Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
             std::string_view background, std::string_view thumbUp, std::string_view firstUp, std::string_view secondUp,
             std::string_view thumbDown, std::string_view firstDown, std::string_view secondDown);

  void AddLine(platform::ColorRef colour, std::string_view text);
  void AddLineDefault(std::string_view text) { AddLine(kListColour, text); }
  // Formats into 512 bytes (longer lines are cut), then adds.
  void AddLineFormat(platform::ColorRef colour, const char* format, ...) __attribute__((format(printf, 3, 4)));
  void AddLineFormatDefault(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void TrimTo(int limit);
  int GetLimit() const { return limit_; }

 private:
  int limit_ = kDefaultLimit;
};

class CSkinRichList : public CSkinListBox {
 public:
  static constexpr int kDefaultLineStep = 16;

  CSkinRichList();
  // Not owned: the owner keeps the document alive while it is shown.
  void SetDocument(const CRichText* document, int redraw, int present);
  int lineStep = kDefaultLineStep;

  int GetOffset() const { return top_; }
  int GetViewHeight() const { return view_; }
  int GetDocumentHeight() const { return docHeight_; }

  int LineDown(int redraw, int present) override;
  int LineUp(int redraw, int present) override;
  int PageUp(int redraw, int present) override;
  int PageDown(int redraw, int present) override;
  void UpdateThumbFromTop() override;
  void UpdateTopFromThumb() override;
  void Draw(int present) override;

 protected:
  bool CanPageDown() const override { return top_ + view_ < docHeight_; }
  void OnDoubleClick(platform::Point p) override { OnButtonDown(p); }

 private:
  int Scroll(int offset, int redraw, int present);
  const CRichText* doc_ = nullptr;
  int view_ = 0;
  int docHeight_ = 0;
};

}  // namespace ui
