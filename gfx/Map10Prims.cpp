// Pixel hit test of engine image frames and the primitives drawn straight
// into the display buffer: frames, text, cell quads, triangles, outlines.
#include <algorithm>
#include <cmath>

#include "gfx/Map10.h"
#include "gfx/PixelFormat.h"
#include "gfx/PixelRoutines.h"
#include "gfx/Rle116.h"
#include "gfx/WskImage.h"
#include "platform/window/Canvas.h"

// Returns the value found under the point, or 0 for a miss. x and y are relative to the point the
// image is placed at, so the hot spot is taken off first; library images use their full size, the
// others are shifted down by z to match the plane read below.
int CMap10::GetPixelCollision(int x, int y, CWskImage* image) const {
  if (!image) return 0;
  WskFrameInfo info;
  image->GetFrameInfo(&info);
  const int type = image->GetStorageType();
  const bool library = type == 2 || type == 3 || type == 4 || type == 6;
  int width = info.width, height = info.height;
  const int z = Z();
  if (library) {
    x -= info.hotX;
    y -= info.hotY;
  } else {
    x -= info.hotX >> z;
    y -= info.hotY >> z;
    width >>= z;
    height >>= z;
  }
  // The unsigned comparison rejects negative coordinates together with those past the edge. Row 0
  // never counts as a hit.
  if (unsigned(x) >= unsigned(width) || unsigned(y) >= unsigned(height) || y < 1) return 0;
  if (type == 0 || type == 1) {
    const uint8_t* plane = image->GetPlane(z);
    const int size = info.planeSize[z];
    if (!plane || size <= 0) return 0;
    int r = 0, s = 0, p = 0;
    // The plane is a list of pairs, run length then value. s is where the current run ends, p
    // where it began, and a row is complete once s reaches the width. With width 10 and the pairs
    // 4,0 and 6,31 on row y, x = 5 passes over the first run and returns 31 from the second.
    // Values up to 15 count as a miss.
    for (int i = 0; i + 1 < size && r <= y; i += 2) {
      s += plane[i];
      const int value = plane[i + 1];
      if (r == y && p <= x && x <= s && value > 15) return value;
      if (s >= width) {
        s = 0;
        r += 1;
      }
      p = s;
    }
    return 0;
  }
  if (library) {
    const uint8_t* picture = image->GetPicture();
    if (!picture) return 0;
    // A negative size would turn into a huge unsigned one, hence the clamp to 0.
    return Rle116_HitTest(picture, size_t(std::max(info.pixelSize, 0)), x, y);
  }
  return 0;
}

void CMap10::DrawFrameRect(int x0, int y0, int x1, int y1, uint32_t colour) {
  uint16_t* pixels = display_.pixels;
  if (!pixels) return;
  const uint16_t pixel = Color_MakePixel16(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  // Corners may come in either order; the tests below rely on x0 <= x1 and y0 <= y1.
  if (x1 < x0) std::swap(x0, x1);
  if (y1 < y0) std::swap(y0, y1);
  // The clip rectangle, kept inside the buffer.
  const int cl = std::max(clipLeft, 0), ct = std::max(clipTop, 0);
  const int cr = std::min(clipRight, display_.width - 1), cb = std::min(clipBottom, display_.height - 1);
  if (y1 < ct || x1 < cl || y0 > cb || x0 > cr) return;
  const int L = std::max(x0, cl), T = std::max(y0, ct), R = std::min(x1, cr), B = std::min(y1, cb);
  const int w = display_.width;
  if (y0 > ct && L < R) std::fill_n(pixels + size_t(T) * w + L, R - L, pixel);
  if (ct < y1 && y1 <= cb && L < R) std::fill_n(pixels + size_t(B) * w + L, R - L, pixel);
  // The side's own coordinate is tested, not the clamped one, so a side outside the clip is not
  // redrawn along the clip's edge. With the clip starting at 10 and x0 = 5, L is 10 but no left
  // side appears.
  if (cl < x0 && x0 < cr && T < B)
    for (int r = T + 1; r <= B; ++r) pixels[size_t(r) * w + L] = pixel;
  if (cl < x1 && x1 < cr && T < B)
    for (int r = T + 1; r <= B; ++r) pixels[size_t(r) * w + R] = pixel;
}

void CMap10::DrawText(int x, int y, const std::string& text) {
  if (!displayBitmap_) return;
  platform::Canvas canvas(displayBitmap_->View());
  // Canvas and font are made anew for each call, so no text settings carry over from one call to
  // the next.
  canvas.SelectFont(platform::Font::Create({"MS Sans Serif", -11, platform::kFontWeightNormal, false}));
  canvas.SetBackMode(platform::BackMode::Opaque);
  canvas.TextOut({x, y}, text);
}

// x1 and y1 are one past the last cell. The four points are the left, top, right and bottom
// corners of the quad, and colour is already a 16-bit pixel value, unlike in DrawFrameRect.
void CMap10::FillCellQuad(int x0, int y0, int x1, int y1, uint32_t colour, int blend) {
  int ax, ay, bx, by, cx, cy, dx, dy;
  CellToScreen(x0, y0, &ax, &ay, 0, 0, 0);
  CellToScreen(x1, y0, &bx, &by, 0, 0, 0);
  CellToScreen(x1, y1, &cx, &cy, 0, 0, 0);
  CellToScreen(x0, y1, &dx, &dy, 0, 0, 0);
  FillTriangle(bx, by, ax, ay, cx, cy, uint16_t(colour), blend);
  // Starts one row lower so that the shared diagonal is not painted twice. For cell (0, 0) at zoom
  // 0 the first triangle fills rows -12 to 0 and this one rows 1 to 12.
  FillTriangle(ax, ay + 1, cx, cy + 1, dx, dy, uint16_t(colour), blend);
}

void CMap10::FillTriangle(int x1, int y1, int x2, int y2, int x3, int y3, uint16_t colour, int blend) {
  if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3)) return;
  // Three swaps sort the corners by y. The flat cases and the split below depend on y1 <= y2 <=
  // y3.
  if (y2 < y1) std::swap(x1, x2), std::swap(y1, y2);
  if (y3 < y1) std::swap(x1, x3), std::swap(y1, y3);
  if (y3 < y2) std::swap(x2, x3), std::swap(y2, y3);
  if (y3 < clipTop || y1 > clipBottom) return;
  if (x1 < clipLeft && x2 < clipLeft && x3 < clipLeft) return;
  if (x1 > clipRight && x2 > clipRight && x3 > clipRight) return;
  if (y1 == y2) {
    FillFlatTop(x1, y1, x2, x3, y3, colour, blend);
  } else if (y2 == y3) {
    FillFlatBottom(x1, y1, x2, x3, y3, colour, blend);
  } else {
    // Cuts the triangle at the middle corner's row, where xs lies on the long side. Corners (0,
    // 0), (10, 4), (20, 10) give xs = 20 * 4 / 10 = 8.
    const int xs = x1 + int(std::trunc(double(x3 - x1) * double(y2 - y1) / double(y3 - y1)));
    FillFlatBottom(x1, y1, xs, x2, y2, colour, blend);
    FillFlatTop(x2, y2, xs, x3, y3, colour, blend);
  }
}

void CMap10::FillRows(float left, float right, float dl, float dr, int first, int last, bool inside, uint16_t colour,
                      int blend) {
  // Rows are also kept inside the buffer.
  const int top = std::max(clipTop, 0), bottom = std::min(clipBottom, display_.height - 1);
  const int cl = std::max(clipLeft, 0), cr = std::min(clipRight, display_.width - 1);
  // Rows above the clip are skipped in one step, with both edges moved along: first = -5, top = 0
  // and dl = 0.5 shift left by 2.5.
  if (first < top) {
    left += dl * float(top - first);
    right += dr * float(top - first);
    first = top;
  }
  last = std::min(last, bottom);
  // The edges advance in the loop header, so a row skipped by continue still moves them on.
  for (int row = first; row <= last; ++row, left += dl, right += dr) {
    int start = int(left), end = int(right);
    if (!inside || start < cl || end > cr) {
      if (end < cl) continue;
      start = std::max(start, cl);
      end = std::min(end, cr);
      if (start > cr) continue;
    }
    FillSpan(row, start, end, colour, blend);
  }
}

void CMap10::FillFlatTop(int xa, int ya, int xb, int xc, int yc, uint16_t colour, int blend) {
  // Guards the divisions by rows below.
  if (yc == ya) return;
  const float left = float(std::min(xa, xb)), right = float(std::max(xa, xb));
  const float rows = float(yc - ya);
  const bool inside = std::min({xa, xb, xc}) >= clipLeft && std::max({xa, xb, xc}) <= clipRight;
  // The extra half rounds the right edge to the nearest pixel while the left one is truncated. For
  // xa = 0, xb = 10, xc = 5 over 5 rows, the last row runs from 5 to 5.5 and still draws pixel 5.
  FillRows(left, right + 0.5f, (float(xc) - left) / rows, (float(xc) - right) / rows, ya, yc, inside, colour, blend);
}

void CMap10::FillFlatBottom(int xa, int ya, int xb, int xc, int yc, uint16_t colour, int blend) {
  if (yc == ya) return;
  const float lo = float(std::min(xb, xc)), hi = float(std::max(xb, xc));
  const float rows = float(yc - ya);
  const bool inside = std::min({xa, xb, xc}) >= clipLeft && std::max({xa, xb, xc}) <= clipRight;
  // Both edges start at the apex and spread out: xa = 5 with 0 and 10 below it over 5 rows gives
  // slopes of -1 and 1.
  FillRows(float(xa), float(xa) + 0.5f, (lo - float(xa)) / rows, (hi - float(xa)) / rows, ya, yc, inside, colour,
           blend);
}

void CMap10::FillSpan(int row, int start, int end, uint16_t colour, int blend) {
  if (!display_.pixels || row < 0 || row >= display_.height) return;
  start = std::max(start, 0);
  end = std::min(end, display_.width - 1);
  if (end < start) return;
  // Blend values from 4 to 30 mix with what is already there; any other value paints solid. The
  // amount itself has no effect, as BlendSpan ignores it.
  if (blend >= 4 && blend <= 30) return BlendSpan(row, start, end, colour, blend);
  // start and end are both painted, hence the + 1.
  std::fill_n(display_.pixels + size_t(row) * display_.width + start, end - start + 1, colour);
}

void CMap10::BlendSpan(int row, int start, int end, uint16_t colour, int /*blend*/) {
  if (!display_.pixels || row < 0 || row >= display_.height) return;
  start = std::max(start, 0);
  end = std::min(end, display_.width - 1);
  if (end < start) return;
  Gfx_BlendRow16(display_.pixels + size_t(row) * display_.width + start, end - start + 1, colour);
}

void CMap10::DrawCellOutline(int x, int y, int w, int h, uint32_t colour) {
  if (!displayBitmap_) return;
  platform::Canvas canvas(displayBitmap_->View());
  int px[4], py[4];
  CellToScreen(x, y, &px[0], &py[0], 0, 0, 0);
  CellToScreen(x + w, y, &px[1], &py[1], 0, 0, 0);
  CellToScreen(x + w, y + h, &px[2], &py[2], 0, 0, 0);
  CellToScreen(x, y + h, &px[3], &py[3], 0, 0, 0);
  // The corners run round the shape, and the modulo joins the last one back to the first.
  for (int i = 0; i < 4; ++i) canvas.Line({px[i], py[i]}, {px[(i + 1) % 4], py[(i + 1) % 4]}, colour);
}
