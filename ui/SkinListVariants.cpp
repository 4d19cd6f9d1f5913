/*
 * Builds three lists on the skinned list box: one filled from a block of text, a log that drops
 * its first rows beyond a limit, and a view of a laid out rich document. The first two store
 * ordinary rows and leave scrolling and drawing to the base. The rich list adds no rows: it treats
 * top_ as a pixel offset, so it replaces the scrolling, thumb and drawing methods, which the
 * inherited mouse and timer handling reaches through virtual calls. Its row area, offsets and
 * thumb travel have to be set before SetDocument, which measures the view from them.
 */
#include "ui/SkinListVariants.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "data/ExternalStrings.h"

namespace ui {

CSkinTextList::CSkinTextList() { SetTypeCode(skintype::kTextList); }

// Replaces all rows, one for each line; null just empties the list. Empty lines inside the text
// become rows, but a final line break adds none: "a\n\nb\n" gives three rows.
void CSkinTextList::SetText(const char* text, int redraw) {
  ResetContent(redraw && GetCount() > 0);
  if (!text) return;
  const std::string_view all(text);
  size_t start = 0;
  while (start < all.size()) {
    const size_t end = all.find('\n', start);
    const std::string_view line =
        all.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    AddItem(line, {}, kListColour, kListColour, redraw);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
}

void CSkinTextList::SetTextByIndex(int number, int redraw) {
  // Filled with zeros so that the text is terminated, and merely empty when there is no string
  // table.
  std::vector<char> buffer(kIndexedTextLimit, '\0');
  if (auto* strings = data::ExternalStrings()) strings->CopyString(number, buffer.data(), buffer.size());
  SetText(buffer.data(), redraw);
}

CSkinLogList::CSkinLogList() { SetTypeCode(skintype::kLogList); }

int CSkinLogList::Attach(SkinBackBuffer* backBuffer, std::string_view background, std::string_view thumbUp,
                         std::string_view firstUp, std::string_view secondUp, std::string_view thumbDown,
                         std::string_view firstDown, std::string_view secondDown) {
  if (!CSkinListBox::Attach(backBuffer, background, thumbUp, firstUp, secondUp, thumbDown, firstDown, secondDown))
    return 0;
  // Rows of a log cannot be selected with the mouse; a press there goes on to the track and arrow
  // tests.
  SetNoSelect(1);
  return 1;
}

int CSkinLogList::Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
                         std::string_view background, std::string_view thumbUp, std::string_view firstUp,
                         std::string_view secondUp, std::string_view thumbDown, std::string_view firstDown,
                         std::string_view secondDown) {
  if (!CSkinCtrl::Create("", rect, parent, id, backBuffer)) return 0;
  // Goes through this class's Attach, so that a created log has selection switched off as well.
  return Attach(backBuffer, background, thumbUp, firstUp, secondUp, thumbDown, firstDown, secondDown);
}

void CSkinLogList::AddLine(platform::ColorRef colour, std::string_view text) {
  AddItem(text, {}, colour, kListColour, 1);
  // One deletion is enough because the count is brought back to the limit after each added line.
  // It comes before EnsureVisible so that the index of the last row is final: with a limit of 100,
  // the 101st line leaves the newest at 99.
  if (GetCount() > limit_) DeleteString(0, 1);
  EnsureVisible(GetCount() - 1);
}

void CSkinLogList::AddLineFormat(platform::ColorRef colour, const char* format, ...) {
  char buffer[kFormatLimit];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);  // cut, never past the buffer
  va_end(args);
  AddLine(colour, buffer);
}

// A variadic function cannot pass its arguments on to another one, so the formatting is repeated
// here instead of calling AddLineFormat.
void CSkinLogList::AddLineFormatDefault(const char* format, ...) {
  char buffer[kFormatLimit];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  AddLine(kListColour, buffer);
}

// Sets the limit for later lines too, a negative one counting as 0. Rows go from the front without
// redrawing, and one draw follows: 80 rows cut to 50 means 30 deletions and a single repaint.
void CSkinLogList::TrimTo(int limit) {
  limit_ = std::max(limit, 0);
  if (GetCount() <= limit_) return;
  while (GetCount() > limit_) DeleteString(0, 0);
  Draw(1);
}

CSkinRichList::CSkinRichList() { SetTypeCode(skintype::kListBox); }

// Keeps only the pointer, so the document has to outlive its use here. The height is copied, so a
// document laid out again has to be set again for scrolling to match.
void CSkinRichList::SetDocument(const CRichText* document, int redraw, int present) {
  doc_ = document;
  count_ = document ? document->LineCount() : 0;
  // The vertical offset is a margin at both ends: an area 200 high with an offset of 5 shows 190
  // pixels.
  view_ = rows_.Height() - 2 * yOffset_;
  docHeight_ = document ? document->DocumentHeight() : 0;
  UpdateThumbFromTop();
  if (redraw) Draw(present);
}

// Does not check the offset; the line and page methods limit it before calling.
int CSkinRichList::Scroll(int offset, int redraw, int present) {
  const int previous = top_;
  top_ = offset;
  UpdateThumbFromTop();
  if (redraw) Draw(present);
  return previous;
}

int CSkinRichList::LineDown(int redraw, int present) {
  if (top_ + view_ >= docHeight_) return top_;
  // Stops where the document's end meets the bottom of the view: height 500, view 190, top 300 and
  // a step of 16 give 310, not 316.
  return Scroll(std::min(top_ + lineStep, docHeight_ - view_), redraw, present);
}

int CSkinRichList::LineUp(int redraw, int present) {
  if (top_ <= 0) return top_;
  return Scroll(std::max(top_ - lineStep, 0), redraw, present);
}

int CSkinRichList::PageUp(int redraw, int present) {
  if (top_ <= 0) return top_;
  // Moves by the whole view, with no overlap as in the row list.
  return Scroll(std::max(top_ - view_, 0), redraw, present);
}

int CSkinRichList::PageDown(int redraw, int present) {
  if (top_ + view_ >= docHeight_) return top_;
  return Scroll(std::min(top_ + view_, docHeight_ - view_), redraw, present);
}

void CSkinRichList::UpdateThumbFromTop() {
  thumbOffset_ = {0, 0};
  if (view_ >= docHeight_ || travel_ <= 0) return;
  // The same mapping as for rows, but in pixels: height 500, view 190, top 155 and travel 100 give
  // 100 * 155 / 310 = 50.
  thumbOffset_.y =
      std::clamp(static_cast<int>(static_cast<int64_t>(travel_) * top_ / (docHeight_ - view_)), 0, travel_);
}

void CSkinRichList::UpdateTopFromThumb() {
  if (view_ >= docHeight_ || travel_ <= 0) {
    top_ = 0;
    return;
  }
  const int span = docHeight_ - view_;
  top_ = std::clamp(static_cast<int>(static_cast<int64_t>(span) * thumbOffset_.y / travel_), 0, span);
}

void CSkinRichList::Draw(int present) {
  CSkinImage::Draw(0);
  SkinBackBuffer* b = BackBuffer();
  if (!b || !IsVisibleFlag()) return;  // hidden: nothing to present
  DrawThumb();
  DrawArrows();
  const platform::Rect r = GetRectInParent();
  const platform::Rect area{r.left + rows_.left + xOffset_, r.top + rows_.top + yOffset_,
                            r.left + rows_.right - xOffset_, r.top + rows_.bottom - yOffset_};
  if (doc_ && doc_->LaidOut() && !area.IsEmpty()) {
    // The buffer's clip is narrowed for the text and put back below; otherwise later drawing into
    // the shared buffer would stay confined to this area.
    const int x0 = b->clipLeft, y0 = b->clipTop, x1 = b->clipRight, y1 = b->clipBottom;
    const platform::Rect clip = area.Intersect(b->ClipRect());
    b->SetClipRect(clip.left, clip.top, clip.right, clip.bottom);
    platform::Canvas canvas(b->DisplayView());
    canvas.SetClip(clip);
    int i = 0;
    for (; i < doc_->LineCount(); ++i) {
      const CRichText::Line& l = doc_->GetLine(i);
      // Finds the first line whose lower edge is below the top of the view. A line at 40 with
      // height 16 and room 2 ends at 60, so it is skipped at offset 60 but drawn at 59.
      if (l.top + l.height + 2 * l.room > top_) break;
    }
    if (i < doc_->LineCount()) {
      // May lie above the area when the first line is partly scrolled out; the clip cuts off the
      // hidden part.
      int y = area.top + (doc_->GetLine(i).top - top_);
      for (; i < doc_->LineCount() && y < area.bottom; ++i) {
        doc_->PaintLine(canvas, *b, i, area.left, y, area.Width());
        const CRichText::Line& l = doc_->GetLine(i);
        y += l.height + 2 * l.room + doc_->LineSpacing();
      }
    }
    b->SetClipRect(x0, y0, x1, y1);
  }
  if (present) BlitToParent();
}

}  // namespace ui
