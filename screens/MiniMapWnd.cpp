/*
 * Keeps three 16-bit pictures of one size: terrain_ holds the full map, explored_ the pixels
 * revealed so far, bitmap_ what is shown. Reveals copy pixels from terrain_ to explored_;
 * RestoreTerrain copies explored_ over bitmap_, and objects, crosses and the view frame are drawn
 * on top until the next restore. SetWorld prepares this in order: sizes, pictures, terrain. Map
 * units turn into pixels by a right shift, and clicks turn back into units by multiplication.
 */
#include "screens/MiniMapWnd.h"

#include <algorithm>
#include <cstring>

#include "gfx/Packing.h"
#include "gfx/PixelFormat.h"
#include "screens/MainWindowSeam.h"
#include "ui/SkinWindow.h"
#include "world/GameMap.h"
#include "world/Minimap.h"

const uint8_t kMiniMapTerrainColours[9][3] = {{0, 0, 0},     {50, 100, 10},   {120, 90, 120},
                                              {0, 220, 255}, {255, 241, 200}, {255, 100, 20},
                                              {255, 0, 0},   {188, 150, 100}, {150, 150, 150}};

// 1024 units give 256 pixels of 4 units, shift 2. 4096 would need 16 units a pixel, so the units
// stop at 8 and the picture grows to 512. The shift rounds down: 3 units a pixel give shift 1.
MiniMapAxis MiniMap_AxisSize(int extent) {
  MiniMapAxis a;
  if (extent < 0) extent = 0;
  a.pixels = extent >= 256 ? 256 : 128;
  // A map under 128 units would give no unit a pixel: one at least.
  a.unitsPerPixel = std::max(1, extent / a.pixels);
  if (a.unitsPerPixel > 8) {
    a.unitsPerPixel = 8;
    a.pixels = extent / 8;
  }
  while ((2 << a.shift) <= a.unitsPerPixel) ++a.shift;
  return a;
}

// A virtual call in a constructor stays in this class, so a derived SetSizes does not run here;
// the scroll window's bars wait for a later SetSizes or SetWorld.
CMiniMapWnd::CMiniMapWnd(platform::Window* notify, CGameMap* world) : notify_(notify) { SetSizes(world); }

CMiniMapWnd::~CMiniMapWnd() = default;

// Null leaves the old sizes. The pixel buffers are not touched: a map of another size needs
// FreeImage first, so that SetWorld makes new ones.
void CMiniMapWnd::SetSizes(CGameMap* world) {
  world_ = world;
  if (!world) return;
  worldWidth_ = world->GetMapWidth();
  worldHeight_ = world->GetMapHeight();
  const MiniMapAxis x = MiniMap_AxisSize(worldWidth_), y = MiniMap_AxisSize(worldHeight_);
  imageWidth_ = x.pixels, unitsX_ = x.unitsPerPixel, shiftX_ = x.shift;
  imageHeight_ = y.pixels, unitsY_ = y.unitsPerPixel, shiftY_ = y.shift;
}

void CMiniMapWnd::SetWorld(CGameMap* world) {
  world_ = world;
  if (!world) return;
  SetSizes(world);
  if (!bitmap_) MakeImage();
  // terrainSource_ only marks that terrain is loaded; it is tested for null and not read through.
  // MakeImage and FreeImage clear it, which lets the picture load again.
  if (!terrainSource_ && !terrain_.empty()) {
    const CMapFileState& f = world->FileState();
    if (!f.picture.empty() && f.palette.size() >= 768) {
      if (SetTerrainImage(f.picture.data(), f.picture.size(), f.pictureWidth, f.pictureHeight, f.palette.data()))
        terrainSource_ = f.picture.data();
    } else {
      // A world built in code has no picture yet: the one its map would save.
      MinimapPicture p;
      if (Minimap_Build(*world, &p) &&
          SetTerrainImage(p.packed.data(), p.packed.size(), p.width, p.height, p.palette.data()))
        terrainSource_ = world;
    }
  }
  if (uint16_t* d = displayed()) std::copy(explored_.begin(), explored_.end(), d);
}

bool CMiniMapWnd::SetTerrainImage(const uint8_t* packed, size_t packedSize, int picWidth, int picHeight,
                                  const uint8_t* rgbPalette) {
  if (!packed || !rgbPalette || picWidth <= 0 || picHeight <= 0 || terrain_.empty()) return false;
  const size_t count = size_t(picWidth) * size_t(picHeight);
  // Checked first because the unpacker is told only how many pixels to write, not how many packed
  // bytes there are.
  if (!Gfx_CheckRle(packed, packedSize, count)) return false;
  Color_ConvertPalette16(rgbPalette, palette_.data(), 256);
  std::vector<uint16_t> picture(count);
  Gfx_UnpackRlePal16(packed, picture.data(), palette_.data(), int(count));
  for (int y = 0; y < imageHeight_; ++y) {
    // Source row rounded down: a 128-row picture on 256 rows maps row 255 to 127, so the index
    // stays inside. 64 bits keep the product from overflowing.
    const int sy = int(int64_t(y) * picHeight / imageHeight_);
    for (int x = 0; x < imageWidth_; ++x) {
      const int sx = int(int64_t(x) * picWidth / imageWidth_);
      terrain_[size_t(y) * size_t(imageWidth_) + size_t(x)] = picture[size_t(sy) * size_t(picWidth) + size_t(sx)];
    }
  }
  return true;
}

void CMiniMapWnd::FreeImage() {
  bitmap_.reset();
  terrain_.clear();
  explored_.clear();
  terrainSource_ = nullptr;
}

// Starts over: terrain is filled with kUnknownTerrain and explored with 0, so earlier reveals are
// lost. The bitmap's format has to follow the display's, as pixels pass between the three pictures
// unconverted.
bool CMiniMapWnd::MakeImage() {
  if (!world_ || imageWidth_ <= 0 || imageHeight_ <= 0) return false;
  const platform::PixelFormat format =
      PixelFormat_Is565() ? platform::PixelFormat::Rgb565 : platform::PixelFormat::Rgb555;
  bitmap_ = platform::Bitmap16::Create(imageWidth_, imageHeight_, format);
  if (!bitmap_) return false;
  const size_t count = size_t(imageWidth_) * size_t(imageHeight_);
  terrain_.assign(count, kUnknownTerrain);
  explored_.assign(count, 0);
  terrainSource_ = nullptr;
  std::copy(explored_.begin(), explored_.end(), bitmap_->Pixels());
  return true;
}

platform::PixelView CMiniMapWnd::DisplayedView() const { return bitmap_ ? bitmap_->View() : platform::PixelView{}; }

void CMiniMapWnd::BlitImage(platform::Canvas& canvas) {
  if (!bitmap_) return;
  canvas.CopyFrom({0, 0}, bitmap_->View(), {0, 0, imageWidth_, imageHeight_});
}

// Copies the explored picture, not the full terrain; this wipes the last frame's objects and
// brings new reveals into view.
void CMiniMapWnd::RestoreTerrain() {
  if (uint16_t* d = displayed()) std::memcpy(d, explored_.data(), explored_.size() * sizeof(uint16_t));
}

void CMiniMapWnd::DrawObject(const CGameObject* object, int colourIndex) {
  uint16_t* d = displayed();
  if (!object || !d) return;
  const uint16_t pixel = g_ClanPixels[unsigned(colourIndex) % kClanColourCount];
  const int size = object->type >= 106 && object->type <= 314 ? 4 : 2;
  const int px = object->x >> shiftX_, py = object->y >> shiftY_;
  // The square cut to the picture once, then written row by row.
  const int x0 = std::max(px, 0), x1 = std::min(px + size, imageWidth_);
  const int y0 = std::max(py, 0), y1 = std::min(py + size, imageHeight_);
  // A square wholly beside the picture can have x0 past x1; taking the larger as the end makes the
  // run empty instead of backwards.
  for (int y = y0; y < y1; ++y)
    std::fill(d + size_t(y) * size_t(imageWidth_) + size_t(x0),
              d + size_t(y) * size_t(imageWidth_) + size_t(std::max(x0, x1)), pixel);
}

void CMiniMapWnd::DrawCross(int x, int y, int n) {
  // A negative n draws nothing; n of 2 gives two bars 5 pixels long.
  if (2 * n + 1 <= 0 || !displayed()) return;
  const uint16_t red = Color_MakePixel16(255, 0, 0);
  const int px = x >> shiftX_, py = y >> shiftY_;
  for (int i = -n; i <= n; ++i) PutPixel(px + i, py, red);
  for (int j = -n; j <= n; ++j) PutPixel(px, py + j, red);
}

void CMiniMapWnd::DrawViewFrame(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  if (!bitmap_) return;
  platform::Canvas canvas(bitmap_->View());
  const platform::Point p[4] = {{x0 >> shiftX_, y0 >> shiftY_},
                                {x1 >> shiftX_, y1 >> shiftY_},
                                {x2 >> shiftX_, y2 >> shiftY_},
                                {x3 >> shiftX_, y3 >> shiftY_}};
  const platform::ColorRef colour = platform::Rgb(155, 190, 200);
  for (int i = 0; i < 4; ++i) canvas.Line(p[i], p[(i + 1) % 4], colour);
}

void CMiniMapWnd::RevealUnit(int x, int y) {
  if (x < 0 || y < 0 || x >= worldWidth_ || y >= worldHeight_) return;
  const int px = x >> shiftX_, py = y >> shiftY_;
  // A 200-unit map has 128 pixels of one unit, so units from 128 on have no pixel.
  if (px >= imageWidth_ || py >= imageHeight_ || terrain_.empty()) return;
  const size_t at = size_t(py) * size_t(imageWidth_) + size_t(px);
  explored_[at] = terrain_[at];
}

// A cell is 4 x 4 units: cell 10 covers units 40 to 43. At 4 units a pixel its sixteen copies hit
// the same pixel.
void CMiniMapWnd::RevealCell(int cellX, int cellY) {
  if (cellX < 0 || cellY < 0 || terrain_.empty()) return;
  if (cellX * 4 >= worldWidth_ || cellY * 4 >= worldHeight_) return;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) RevealUnit(cellX * 4 + i, cellY * 4 + j);
}

// The inside and the rim of the shape both count as explored; cells beyond the map drop out in
// RevealCell.
void CMiniMapWnd::MarkShape(int cellX, int cellY, int shape) {
  if (!world_) return;
  const SightShape* s = world_->GetSightShape(shape);
  if (!s) return;
  for (const SightCell& c : s->interior) RevealCell(cellX + c.dx, cellY + c.dy);
  for (const SightCell& c : s->rim) RevealCell(cellX + c.dx, cellY + c.dy);
}

// Goes by pixels, not cells: at shift 3, pixel 5 is unit 40, cell 10. Cells with bit 0x8000 are
// copied; the others keep what explored_ had, so nothing is hidden again.
void CMiniMapWnd::ApplyFog(const ColumnGrid<uint32_t>& grid) {
  if (terrain_.empty()) return;
  for (int py = 0; py < imageHeight_; ++py)
    for (int px = 0; px < imageWidth_; ++px) {
      const int cx = (px << shiftX_) >> 2, cy = (py << shiftY_) >> 2;
      if (!grid.Contains(cx, cy) || !(grid.At(cx, cy) & 0x8000u)) continue;
      const size_t at = size_t(py) * size_t(imageWidth_) + size_t(px);
      explored_[at] = terrain_[at];
    }
}

// Makes the whole map explored at once; RestoreTerrain then shows it.
void CMiniMapWnd::SaveTerrain() { explored_ = terrain_; }

void CMiniMapWnd::RevealAround(const CGameObject* object) {
  if (!object) return;
  const int cx = object->x >> 2, cy = object->y >> 2;
  const auto columns = [&](int row, int from, int to) {
    for (int x = std::max(from, 0); x <= std::min(to, imageWidth_ - 1); ++x) RevealCell(x, row);
  };
  const auto rows = [&](int column, int from, int to) {
    for (int y = std::max(from, 0); y <= std::min(to, imageHeight_ - 1); ++y) RevealCell(column, y);
  };
  // A 13 x 13 block of cells, then on each side a strip of 9 and one of 5, rounding it off at a
  // reach of 8. An object at x 100 is in cell 25, so the reach is columns 17 to 33.
  for (int y = cy - 6; y <= cy + 6; ++y)
    if (y >= 0 && y < imageHeight_) columns(y, cx - 6, cx + 6);
  columns(cy - 7, cx - 4, cx + 4), columns(cy + 7, cx - 4, cx + 4);
  columns(cy - 8, cx - 2, cx + 2), columns(cy + 8, cx - 2, cx + 2);
  rows(cx - 7, cy - 4, cy + 4), rows(cx + 7, cy - 4, cy + 4);
  rows(cx - 8, cy - 2, cy + 2), rows(cx + 8, cy - 2, cy + 2);
}

// click_ must be set first: the command carries no position.
void CMiniMapWnd::SendClick() {
  if (IMainWindowSeam* seam = MainWindowSeam())
    seam->PostCommand(kClickCommand);
  else if (notify_)
    ui::SendCommand(notify_, kClickCommand, 0);
}

void CMiniMapWnd::OnLButtonDown(int, int x, int y) {
  const platform::Rect r = ClientRect();
  if (x < r.left || x > r.right || y < r.top || y > r.bottom) return;
  click_ = {x * unitsX_, y * unitsY_};
  SendClick();
}

void CMiniMapWnd::OnMouseDown(platform::Point p, ui::KeyFlags flags) {
  OnLButtonDown(int(flags.bits), p.x, p.y);
  ui::CSkinImage::OnMouseDown(p, flags);
}

void CMiniMapWnd::OnPaint() {
  BeginPaint();
  // A paint may come before SetWorld has made the pictures; they start black, and their terrain
  // stays unknown until it is loaded.
  if (!bitmap_ && world_) MakeImage();
  if (!bitmap_) return;
  platform::WindowCanvas canvas = GetCanvas();
  BlitImage(canvas);
}

void CMiniMapWnd::OnClose() {
  // terrain_ and explored_ stay, but the next MakeImage refills them.
  bitmap_.reset();
  ui::CSkinImage::OnClose();
}

void CMiniMapWnd::Draw(int present) {
  // The picture is the window's own: the skinned frame, then the pixels.
  ui::CSkinImage::Draw(present);
  if (IsCreated() && bitmap_ && IsVisible()) {
    platform::WindowCanvas canvas = GetCanvas();
    BlitImage(canvas);
  }
}
