// Grid lines of the isometric cells, drawn into the background buffer.
#include "gfx/Affiche.h"
#include "platform/window/Canvas.h"
#include "platform/window/Window.h"

// Draws the cell grid into the background bitmap and brings the display bitmap to the screen,
// either clipped at its own size or stretched over the window's client area. Each method checks
// the bitmap it needs and returns without drawing when there is none.
void CAffiche::DrawIsoGrid(platform::Canvas* /*dc*/, bool diagonalsOnly) {
  if (!backgroundBitmap_) return;
  platform::Canvas canvas(backgroundBitmap_->View());
  const int a = GetZoomedCellWidth();
  const int b = GetZoomedRowHeight();
  if (a <= 0 || b <= 0) return;
  // X and Y reach past the buffer by whole cells: a width of 640 with a = 60 gives 60 * (10 + 2) =
  // 720, so the rounded-down division leaves no bare strip.
  const int X = a * (background_.width / a + 2);
  const int Y = (background_.height / (2 * b) + 2) * 2 * b;
  const platform::ColorRef diagonal = platform::Rgb(100, 100, 100);
  // g falls while l rises; X is a multiple of a, so both sets of diagonals start from the same
  // points.
  int g = a + X;
  for (int l = -a; l < X; l += a, g -= a) {
    for (int h = -2 * b; h < Y; h += 2 * b) {
      canvas.Line({l + a, h}, {l, h + 2 * b}, diagonal);
      canvas.Line({g - a, h}, {g, h + 2 * b}, diagonal);
    }
  }
  if (diagonalsOnly) return;
  const platform::ColorRef straight = platform::Rgb(150, 150, 150);
  for (int x = -a; x < X; x += a) canvas.Line({x, 0}, {x, Y}, straight);
  for (int y = -2 * b; y < Y; y += 2 * b) canvas.Line({0, y}, {X, y}, straight);
}

void CAffiche::PresentToDC(platform::Canvas* dc, int x, int y, int sx, int sy) {
  if (noPresent || !dc || !displayBitmap_) return;
  int16_t r[4] = {int16_t(x), int16_t(y), int16_t(x + display_.width - 1), int16_t(y + display_.height - 1)};
  if (!ClipToClipRect(r)) return;
  // The source moves by as much as clipping moved the target: with x = 10 and r[0] = 30 it starts
  // at sx + 20. The corners in r are inclusive, hence the + 1.
  dc->CopyFrom({r[0], r[1]}, displayBitmap_->View(),
               platform::Rect::FromSize(sx + r[0] - x, sy + r[1] - y, r[2] - r[0] + 1, r[3] - r[1] + 1));
}

void CAffiche::StretchToWindow(int x, int y, int width, int height, int sx, int sy) {
  platform::Window* owner = GetOwner();
  if (noPresent || !owner || !displayBitmap_) return;
  platform::WindowCanvas canvas = owner->GetCanvas();
  canvas.StretchFrom(owner->ClientRect(), displayBitmap_->View(),
                     platform::Rect::FromSize(sx + x, sy + y, width, height));
}
