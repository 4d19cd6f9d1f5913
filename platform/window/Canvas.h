#pragma once
// A drawing target in the manner of a device context: a 16-bit view with an
// origin and a clip, the current font, text colour and background mode. It
// records the area it touched so that a window's canvas can have exactly
// that area recomposed.

#include <memory>
#include <string_view>

#include "platform/text/Font.h"
#include "platform/text/TextDraw.h"
#include "platform/video/Bitmap16.h"

namespace platform {

enum class BackMode { Transparent, Opaque };

class Canvas {
 public:
  Canvas() = default;
  // `origin` is where this canvas's (0, 0) lies in `target`; `clip` is in
  // canvas coordinates and is cut to the target.
  Canvas(const PixelView& target, Point origin, const Rect& clip);
  explicit Canvas(const PixelView& target) : Canvas(target, {0, 0}, target.Bounds()) {}

  bool IsEmpty() const { return target_.IsEmpty() || clip_.IsEmpty(); }
  PixelFormat Format() const { return target_.format; }
  const Rect& Clip() const { return clip_; }
  // Narrows the clip (canvas coordinates) to `r` within the canvas's limits.
  void SetClip(const Rect& r);
  void ResetClip() { clip_ = limit_; }

  std::shared_ptr<Font> SelectFont(std::shared_ptr<Font> font);
  const Font* CurrentFont() const { return font_.get(); }
  ColorRef SetTextColor(ColorRef c);
  ColorRef SetBackColor(ColorRef c);
  BackMode SetBackMode(BackMode m);
  ColorRef TextColor() const { return textColor_; }

  void CopyFrom(Point at, const PixelView& src, const Rect& srcRect);
  void StretchFrom(const Rect& dst, const PixelView& src, const Rect& srcRect);
  // Reads canvas pixels of `srcRect` into `dst` at `at`.
  void CopyTo(const PixelView& dst, Point at, const Rect& srcRect) const;
  void Fill(const Rect& r, ColorRef c);
  void FillPixel(const Rect& r, uint16_t pixel);
  void Line(Point from, Point to, ColorRef c);  // both ends drawn

  void TextOut(Point at, std::string_view cp1252);
  // See DrawTextBox; returns the text height. Without a font nothing is drawn.
  int DrawText(std::string_view cp1252, Rect& rect, uint32_t format);
  Size TextExtent(std::string_view cp1252) const;

  // The area drawn since construction or the last TakeTouched (canvas coordinates).
  Rect Touched() const { return touched_; }
  Rect TakeTouched();

 private:
  void Touch(const Rect& r) { touched_ = touched_.Union(r.Intersect(clip_)); }
  TextStyle Style() const;

  PixelView target_;
  Point origin_;
  Rect limit_;
  Rect clip_;
  Rect touched_;
  std::shared_ptr<Font> font_;
  ColorRef textColor_ = 0;
  ColorRef backColor_ = 0xFFFFFF;
  BackMode backMode_ = BackMode::Opaque;
};

}  // namespace platform
