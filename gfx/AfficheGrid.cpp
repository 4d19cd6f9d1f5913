// Grid lines of the isometric cells, drawn into the background buffer.
#include "gfx/Affiche.h"
#include "platform/window/Canvas.h"

void CAffiche::DrawIsoGrid(platform::Canvas* /*dc*/, bool diagonalsOnly) {
  if (!backgroundBitmap_) return;
  platform::Canvas canvas(backgroundBitmap_->View());
  const int a = GetZoomedCellWidth();
  const int b = GetZoomedRowHeight();
  if (a <= 0 || b <= 0) return;
  const int X = a * (background_.width / a + 2);
  const int Y = (background_.height / (2 * b) + 2) * 2 * b;
  const platform::ColorRef diagonal = platform::Rgb(100, 100, 100);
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
