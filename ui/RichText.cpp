// Fonts and images of a rich text, its layout and its painting.
#include "ui/RichText.h"

#include <algorithm>

#include "ui/SkinCtrl.h"

namespace ui {

namespace {
// Widths and tops add up over runs and lines that the data may make huge:
// they saturate instead of overflowing.
constexpr int64_t kCoordLimit = 1 << 28;
// The sum is made in 64 bits and then clamped to 268435456 either way, which leaves room in an int
// for small further additions. Callers must widen their own products first, as Layout does with
// int64_t{line.room}.
int Add(int a, int64_t b) { return static_cast<int>(std::clamp<int64_t>(a + b, -kCoordLimit, kCoordLimit)); }
}  // namespace

// An image that did not load measures 0, which Layout and PaintLine take as no image at all.
int CRichText::ImageEntry::Width() const {
  if (!image || !image->IsLoaded()) return 0;
  WskFrameInfo info;
  image->GetFrameInfo(&info);
  return info.width;
}

int CRichText::ImageEntry::Height() const {
  if (!image || !image->IsLoaded()) return 0;
  WskFrameInfo info;
  image->GetFrameInfo(&info);
  return info.height;
}

CRichText::CRichText(std::string imagePrefix) : prefix_(std::move(imagePrefix)) {}
CRichText::~CRichText() { FreeAll(); }

void CRichText::FreeAll() {
  // Lines go before the fonts and images, since their runs point at those entries.
  lines_.clear();
  fonts_.clear();
  images_.clear();
  colours_.clear();
  laidOut_ = false;
}

const CRichText::FontEntry* CRichText::FindFont(std::string_view face, int size, int style) const {
  for (const FontEntry& f : fonts_)
    if (f.face == face && f.size == size && f.style == style) return &f;
  return nullptr;
}

// The entry is kept even when the font cannot be made: its height and ascent stay 0, its text gets
// width 0 and PaintLine skips it. Underline and strike-out are not asked of the font, as PaintLine
// draws them as lines.
const CRichText::FontEntry* CRichText::AddFont(std::string_view face, int size, int style) {
  FontEntry& f = fonts_.emplace_back();
  f.face = std::string(face);
  f.size = size;
  f.style = style;
  f.font = platform::Font::Create({f.face, SkinFont_Height(0, size),
                                   (style & kBold) ? platform::kFontWeightBold : platform::kFontWeightNormal,
                                   (style & kItalic) != 0});
  if (f.font) {
    f.height = f.font->Height();
    f.ascent = f.font->Ascent();
  }
  return &f;
}

const CRichText::ImageEntry* CRichText::FindImage(std::string_view name) const {
  for (const ImageEntry& e : images_)
    if (e.name == name) return &e;
  return nullptr;
}

// A name that fails to load keeps its entry as well, so FindImage finds it and the load is not
// tried again for every use.
const CRichText::ImageEntry* CRichText::AddImage(std::string_view name) {
  ImageEntry& e = images_.emplace_back();
  e.name = std::string(name);
  e.image = std::make_unique<CWskImage>();
  e.image->Load(prefix_ + e.name + ".wsk", 0);
  if (e.image->IsLoaded()) e.image->SetHotSpot(0, 0);
  return &e;
}

void CRichText::Layout() {
  // A line without font or image takes the height of the last font met, or 8 before the first one,
  // so blank lines still take up space.
  int lastFontHeight = 8;
  int top = 0;
  for (Line& line : lines_) {
    int x = 0, height = 0, ascent = -1;
    bool any = false;
    for (Run& run : line.runs) {
      if (run.font) {
        any = true;
        // The ascent is taken from the tallest font so far, which lets runs of different sizes
        // share one baseline.
        if (run.font->height > height) {
          height = run.font->height;
          ascent = run.font->ascent;
        }
        lastFontHeight = run.font->height;
      }
      // Same order as painting: tab stop, spacing, image, text.
      if (run.tab > 0 && line.justify == kLeft) x = run.tab;
      x = Add(x, run.spc);
      if (run.image && run.image->Width() > 0) {
        any = true;
        const int h = run.image->Height();
        if (h > height) {
          // An image alone sits on the baseline; beside a text it is centred on it.
          ascent = ascent < 0 ? h : ascent + (h - height) / 2;
          height = h;
        }
        x = Add(x, run.image->Width());
      }
      // Measured once and kept in the run; RunPositions and PaintLine rely on it instead of
      // measuring again.
      run.textWidth = (run.font && run.font->font && !run.text.empty()) ? run.font->font->TextWidth(run.text) : 0;
      x = Add(x, run.textWidth);
    }
    if (!any) {
      height = lastFontHeight;
      ascent = 0;
    }
    line.width = x;
    line.height = height;
    line.ascent = std::max(ascent, 0);
    line.top = top;
    top = Add(top, int64_t{line.height} + inter_ + 2 * int64_t{line.room});
  }
  laidOut_ = true;
}

int CRichText::DocumentHeight() const {
  if (lines_.empty()) return 0;
  int h = 0;
  for (const Line& l : lines_) h = Add(h, int64_t{l.height} + 2 * int64_t{l.room} + inter_);
  // The loop adds the spacing after the last line too, so one is taken off. Three lines of height
  // 20 with room 2 and spacing 5 give 3 * 29 - 5 = 82.
  return h - inter_;
}

platform::ColorRef CRichText::ColourOf(int index) const {
  if (index >= 0 && index < static_cast<int>(colours_.size())) return colours_[static_cast<size_t>(index)];
  if (defaultColour_ >= 0 && defaultColour_ < static_cast<int>(colours_.size()))
    return colours_[static_cast<size_t>(defaultColour_)];
  return 0;
}

const CRichText::Line& CRichText::GetLine(int i) const {
  // Static, so the reference handed out for a bad index stays valid.
  static const Line kNoLine;
  if (i < 0 || i >= LineCount()) return kNoLine;
  return lines_[static_cast<size_t>(i)];
}

std::vector<int> CRichText::RunPositions(int index, int x, int width) const {
  std::vector<int> xs;
  // A text whose parsing failed was not laid out; the empty result makes PaintLine draw nothing
  // for it.
  if (index < 0 || index >= LineCount() || !laidOut_) return xs;
  const Line& line = lines_[static_cast<size_t>(index)];
  // With x 10, width 200, line width 80 and indent 5, the line starts at 70 when centred, 125 when
  // right-justified and 15 when left-justified. A centred line ignores the indent.
  int px = line.justify == kCentre  ? x + (width - line.width) / 2
           : line.justify == kRight ? x + width - line.width - line.indent
                                    : x + line.indent;
  for (const Run& run : line.runs) {
    // A tab stop is an absolute place counted from the indented left edge, not a distance from the
    // previous run. The steps here must follow the same order as Layout, or runs drift from the
    // measured width.
    if (run.tab > 0 && line.justify == kLeft) px = x + line.indent + run.tab;
    px = Add(px, run.spc);
    xs.push_back(px);
    if (run.image) px = Add(px, run.image->Width());
    px = Add(px, run.textWidth);
  }
  return xs;
}

void CRichText::PaintLine(platform::Canvas& canvas, SkinBackBuffer& buffer, int index, int x, int y, int width) const {
  const std::vector<int> xs = RunPositions(index, x, width);
  if (xs.empty()) return;
  const Line& line = lines_[static_cast<size_t>(index)];
  canvas.SetBackMode(platform::BackMode::Transparent);
  const int baseline = y + line.room + line.ascent;
  // The whole band with room above and below. For y 100, height 24 and room 2 it is 28, so a
  // centred image of height 10 is drawn at 100 + (28 - 10) / 2 = 109, and a bottom one with offset
  // 3 at 115.
  const int full = line.height + 2 * line.room;
  const platform::Font* selected = nullptr;
  for (size_t k = 0; k < line.runs.size(); ++k) {
    const Run& run = line.runs[k];
    int px = xs[k];
    if (run.image && run.image->Width() > 0) {
      const int ih = run.image->Height();
      int iy = baseline - ih;
      if (run.placement == kCentred)
        iy = y + (full - ih) / 2;
      else if (run.placement == kTop)
        iy = y + run.imageOffset;
      else if (run.placement == kBottom)
        iy = y + full - run.imageOffset - ih;
      buffer.DrawImage(*run.image->image, px, iy);
      px = Add(px, run.image->Width());
    }
    if (run.font && run.font->font && !run.text.empty()) {
      // Runs of the same font share one object, so comparing pointers is enough to skip a repeated
      // selection.
      if (selected != run.font->font.get()) {
        canvas.SelectFont(run.font->font);
        selected = run.font->font.get();
      }
      const platform::ColorRef c = ColourOf(run.colour);
      canvas.SetTextColor(c);
      canvas.TextOut({px, baseline - run.font->ascent}, run.text);
      if (run.font->style & kUnderline) canvas.Line({px, baseline + 1}, {px + run.textWidth - 1, baseline + 1}, c);
      if (run.font->style & kStrikeOut) {
        const int sy = baseline - run.font->ascent / 3;
        canvas.Line({px, sy}, {px + run.textWidth - 1, sy}, c);
      }
    }
  }
}

int CRichText::PaintLines(platform::Canvas& canvas, SkinBackBuffer& buffer, int count, int x, int y, int width) const {
  const int n = (count < 0 || count > LineCount()) ? LineCount() : count;
  for (int i = 0; i < n; ++i) {
    PaintLine(canvas, buffer, i, x, y, width);
    const Line& l = lines_[static_cast<size_t>(i)];
    // The same step as in Layout, so painted lines keep the distances stored in their tops.
    y = Add(y, int64_t{l.height} + 2 * int64_t{l.room} + inter_);
  }
  return n;
}

}  // namespace ui
