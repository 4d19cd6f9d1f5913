/*
 * Draws images and text labels into the dialog's back buffer at a place worked out from alignment
 * flags, and supplies the text helpers that other controls use. Attach ties a control to the
 * buffer and loads its content; the setters change the content and redraw on request. A label
 * keeps its text either in the caption or, once it holds line feeds, in a list of lines, and
 * measuring and drawing both branch on which of the two is in use.
 */
#include "ui/SkinImage.h"

#include <algorithm>

#include "data/ExternalStrings.h"

namespace ui {

namespace {
// Does not check that an image is loaded; CSkinImage::Draw does so before it gets here through
// GetAlignedOffset.
platform::Size FrameSize(const CWskImage& image) {
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  return {info.width, info.height};
}
}  // namespace

CSkinImage::CSkinImage() { SetTypeCode(skintype::kImage); }

int CSkinImage::Attach(SkinBackBuffer* backBuffer, std::string_view bitmapName) {
  CSkinCtrl::Attach(backBuffer);
  LoadBitmap(bitmapName, &image_);
  // Recording the name lets a later SetBitmap with the same name return at once.
  bitmapName_ = std::string(bitmapName);
  return 1;
}

int CSkinImage::Create(const platform::Rect& rect, platform::Window* parent, int id, SkinBackBuffer* backBuffer,
                       std::string_view bitmapName) {
  if (!CSkinCtrl::Create("", rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, bitmapName);
}

// Centring wins when a right or bottom flag is set as well, and no flag means the left or top
// edge. In a client area 100 wide, an image of 40 lands at 30 centred and at 60 on the right; one
// of 120 centred starts at -10.
platform::Point CSkinImage::GetAlignedOffset(const CWskImage& image) const {
  const platform::Size s = FrameSize(image);
  const platform::Rect c = CachedClient();
  platform::Point p{0, 0};
  if (alignFlags_ & align::kHCenter)
    p.x = (c.Width() - s.width) / 2;
  else if (alignFlags_ & align::kRight)
    p.x = c.Width() - s.width;
  if (alignFlags_ & align::kVCenter)
    p.y = (c.Height() - s.height) / 2;
  else if (alignFlags_ & align::kBottom)
    p.y = c.Height() - s.height;
  return p;
}

void CSkinImage::SetAlignFlags(int flags, int redraw) {
  alignFlags_ = flags;
  // A background image is painted here, at the control's corner without the alignment offset, and
  // Draw then leaves it out. This needs the back buffer and a loaded image, so set the flag after
  // Attach.
  if ((flags & align::kBackground) && BackBuffer()) {
    const platform::Rect r = GetRectInParent();
    if (image_.IsLoaded()) DrawImage(image_, r.left, r.top, true);
    BackBuffer()->CopyRect(r.left, r.top, r.Width(), r.Height(), 0);
  }
  if (redraw) Draw(1);
}

// The same name returns before the redraw too, even when redraw is set. An empty name leaves the
// control without an image.
void CSkinImage::SetBitmap(std::string_view name, int redraw, int present) {
  if (name == bitmapName_) return;
  LoadBitmap(name, &image_);
  if (name.empty()) image_.FreeData();
  bitmapName_ = std::string(name);
  if (redraw) Draw(present);
}

void CSkinImage::Draw(int present) {
  CSkinCtrl::Draw(0);
  // Without a loaded image this ends before BlitToParent. CSkinImageLabel calls it with 0 and goes
  // on to its own overlay and caption either way.
  if (!BackBuffer() || !IsVisibleFlag() || !image_.IsLoaded()) return;
  if (!(alignFlags_ & align::kBackground)) {
    const platform::Point o = GetAlignedOffset(image_);
    const platform::Rect r = GetRectInParent();
    DrawImage(image_, r.left + o.x, r.top + o.y, true);
  }
  if (present) BlitToParent();
}

// Text written through this canvas lands in the buffer and reaches the window only with a later
// blit. The transparent mode keeps the picture visible between the letters.
platform::Canvas TextCanvas(SkinBackBuffer& buffer, const SkinFont& font, platform::ColorRef colour) {
  platform::Canvas canvas(buffer.DisplayView());
  canvas.SelectFont(font.font);
  canvas.SetTextColor(colour);
  canvas.SetBackMode(platform::BackMode::Transparent);
  return canvas;
}

void DrawShadowedText(platform::Canvas& canvas, platform::Point at, std::string_view text, platform::ColorRef colour,
                      bool shadow) {
  // The shadow goes first so that the coloured text covers it: for text at 10,20 the black copies
  // are at 11,21 and 11,22. The colour is set again afterwards because the shadow replaced it.
  if (shadow) {
    canvas.SetTextColor(0);
    canvas.TextOut({at.x + 1, at.y + 1}, text);
    canvas.TextOut({at.x + 1, at.y + 2}, text);
  }
  canvas.SetTextColor(colour);
  canvas.TextOut(at, text);
}

// Without a font the size is zero. With one, the height is that of the font, even for empty text.
platform::Size TextSize(const SkinFont& font, std::string_view text) {
  if (!font.font) return {};
  return {font.font->TextWidth(text), font.font->Height()};
}

CSkinLabel::CSkinLabel() { SetTypeCode(skintype::kLabel); }

int CSkinLabel::Attach(SkinBackBuffer* backBuffer, std::string_view face, int points, bool italic, bool bold,
                       platform::ColorRef colour, int flags) {
  CSkinCtrl::Attach(backBuffer);
  // An empty face keeps the present font and ignores the colour and flags arguments as well.
  if (!face.empty()) {
    CreateFont(face, points, italic, bold);
    colour_ = colour;
    flags_ = flags;
  }
  // Create stores the text as the caption before it calls Attach, so line feeds in it are split
  // here.
  SplitLines();
  return 1;
}

int CSkinLabel::Create(std::string_view text, const platform::Rect& rect, platform::Window* parent, int id,
                       SkinBackBuffer* backBuffer, std::string_view face, int points, bool italic, bool bold,
                       platform::ColorRef colour, int flags) {
  if (!CSkinCtrl::Create(text, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, face, points, italic, bold, colour, flags);
}

int CSkinLabel::CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                              SkinBackBuffer* backBuffer, std::string_view face, int points, bool italic, bool bold,
                              platform::ColorRef colour, int flags) {
  if (!CSkinCtrl::CreateByIndex(number, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, face, points, italic, bold, colour, flags);
}

void CSkinLabel::CreateFont(std::string_view face, int points, bool italic, bool bold) {
  font_.Create(face, points, italic, bold);
}

void CSkinLabel::SetText(std::string_view text, int redraw, int present) {
  SetCaption(std::string(text));
  SplitLines();
  if (redraw) Draw(present);
}

void CSkinLabel::SetTextByIndex(int number, int redraw, int present) {
  std::string text;
  // Without a string table the text stays empty, which clears the label.
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  SetText(text, redraw, present);
}

// Returns 0 and keeps the caption when it has no line feed; otherwise moves the text into lines_
// and empties the caption. Call it only after storing a new caption: a second call finds the
// caption empty and drops the lines. Empty lines are kept, so "a\n\nb" gives "a", "" and "b", and
// a line feed at the end gives an empty last line.
int CSkinLabel::SplitLines() {
  lines_.clear();
  const std::string caption = Caption();
  if (caption.find('\n') == std::string::npos) return 0;
  size_t start = 0;
  for (;;) {
    const size_t end = caption.find('\n', start);
    lines_.push_back(caption.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  SetCaption(std::string());
  return 1;
}

// The widest line sets the width. The spacing is added after the last line too: two lines of 12
// with a spacing of 3 measure 30.
platform::Size CSkinLabel::MeasureText() const {
  if (lines_.empty()) return TextSize(font_, Caption());
  platform::Size s;
  for (const std::string& line : lines_) {
    const platform::Size l = TextSize(font_, line);
    s.width = std::max(s.width, l.width);
    s.height += l.height + spacing_;
  }
  return s;
}

void CSkinLabel::Draw(int present) {
  CSkinCtrl::Draw(0);
  if (!BackBuffer() || !IsVisibleFlag()) return;  // hidden: nothing to present
  const platform::Rect r = GetRectInParent();
  platform::Canvas canvas = TextCanvas(*BackBuffer(), font_, colour_);
  const bool shadow = (flags_ & align::kShadow) != 0;
  // Called for each line with its own width, so lines of different lengths are centred or
  // right-aligned one by one.
  auto xFor = [&](int width) {
    if (flags_ & align::kHCenter) return r.left + (r.Width() - width) / 2;
    if (flags_ & align::kRight) return r.right - width;
    return r.left;
  };
  if (!lines_.empty()) {
    int y = r.top;
    if (flags_ & align::kVCenter) y += (r.Height() - MeasureText().height) / 2;
    for (const std::string& line : lines_) {
      const platform::Size s = TextSize(font_, line);
      DrawShadowedText(canvas, {xFor(s.width), y}, line, colour_, shadow);
      y += s.height + spacing_;
    }
  } else {
    const platform::Size s = TextSize(font_, Caption());
    int y = r.top;
    if (flags_ & align::kVCenter)
      y = r.top + (r.Height() - s.height) / 2;
    else if (flags_ & align::kBottom)
      y = r.bottom - s.height;
    DrawShadowedText(canvas, {xFor(s.width), y}, Caption(), colour_, shadow);
  }
  if (present) BlitToParent();
}

}  // namespace ui
