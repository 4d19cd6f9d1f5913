// The overlay grid of the map surface, its file, and picture flips: tools
// for map editing that the game itself does not call.
#include <algorithm>
#include <cstring>

#include "gfx/Map10.h"
#include "platform/ByteSpan.h"
#include "platform/File.h"
#include "platform/Paths.h"

namespace {
constexpr size_t kGridHeader = 128;

using platform::LoadLe16;
using platform::LoadLe32;
using platform::StoreLe16;
using platform::StoreLe32;

// Copies the pixels of `from` into `to` with source pixel (u, v) for target
// (x, y) given by map; false when the records do not match.
template <typename Map>
bool CopyPicture(const SpriteRecord& from, SpriteRecord& to, Map map) {
  // Each refusal comes before the first write, so a false result leaves the target record
  // untouched.
  const int w = from.width, h = from.height;
  if (w <= 0 || h <= 0 || to.width != w || to.height != h) return false;
  const uint8_t* source = nullptr;
  uint8_t* target = nullptr;
  int bpp = 0;
  // The deepest format that both records hold is used, and only that one is copied. Packed 8-bit
  // data is refused because its bytes cannot be addressed by x and y.
  if (from.pixels24 && to.pixels24) {
    source = from.pixels24, target = to.pixels24, bpp = 3;
  } else if (from.pixels16 && to.pixels16) {
    source = reinterpret_cast<const uint8_t*>(from.pixels16), target = reinterpret_cast<uint8_t*>(to.pixels16), bpp = 2;
  } else if (from.data8 && to.data8 && from.packing == 0) {
    source = from.data8, target = to.data8, bpp = 1;
  } else {
    return false;
  }
  if (source == target) return false;  // would read what it already wrote
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int u = x, v = y;
      map(x, y, w, h, &u, &v);
      // Rows follow each other without padding, so the width is also the stride: at width 4 and 2
      // bytes per pixel, (1, 2) sits at byte (2 * 4 + 1) * 2 = 18.
      std::memcpy(target + (size_t(y) * w + x) * bpp, source + (size_t(v) * w + u) * bpp, size_t(bpp));
    }
  for (int s = 0; s < 3; ++s) {
    to.planes[s] = from.planes[s];
    to.planeRaw[s] = from.planeRaw[s];
    to.planeSize[s] = from.planeSize[s];
  }
  return true;
}
}  // namespace

// Only the grid's origin goes through the isometric transform. From there columns run straight
// right and rows straight down: at zoom 0, column 3 of row 1 lies 288 pixels right of the origin
// point and 48 below it.
void CMap10::GridCellScreen(int column, int row, int* x, int* y) const {
  int ox = 0, oy = 0;
  const int originColumn = grid_ ? grid_->originColumn : 0, originRow = grid_ ? grid_->originRow : 0;
  CellToScreen(originColumn, originRow, &ox, &oy, 0, gridOriginX, gridOriginY);
  *x = ox + column * 2 * GetTileWidth();
  *y = oy + row * 2 * GetTileHeight();
}

void CMap10::SetGridCell(int column, int row, int frameGroup, int /*a*/, int /*b*/, int frameOffset, int overlayIndex) {
  if (!grid_ || column < 0 || row < 0 || column >= GetGridColumns() || row >= GetGridRows()) return;
  const size_t at = size_t(row) * GetGridColumns() + column;
  // SetGridSize can change the column and row counts without touching the cells, so the index is
  // also checked against the real array.
  if (at >= grid_->cells.size()) return;
  // Overlay 2, group 5 and offset 3 give 512 + 20 + 3 = 535, which DrawSpriteFrame reads back as
  // overlay 2, frame 24. Group * 4 + offset has to stay below 256, or it would spill into the
  // overlay index.
  const int value = overlayIndex * 256 + frameGroup * 4 + frameOffset;
  grid_->cells[at] = int16_t(value);
  int x = 0, y = 0;
  GridCellScreen(column, row, &x, &y);
  // Storing 0 empties the cell but leaves the pixels drawn earlier; the background has to be
  // repainted to remove them.
  if (value != 0) DrawSpriteFrame(x, y, value);
}

// Walks row by row, so where frames overlap the lower row ends up on top. Each cell drawn attaches
// its overlay, which replaces the surface's current sprite.
void CMap10::DrawGrid() {
  if (!grid_) return;
  const int columns = GetGridColumns();
  for (int row = 0; row < GetGridRows(); ++row)
    for (int column = 0; column < columns; ++column) {
      const size_t at = size_t(row) * columns + column;
      if (at >= grid_->cells.size() || grid_->cells[at] == 0) continue;
      int x = 0, y = 0;
      GridCellScreen(column, row, &x, &y);
      DrawSpriteFrame(x, y, grid_->cells[at]);
    }
}

int CMap10::ScreenToGridCell(int x, int y, int* index, int* column, int* row) const {
  int ox = 0, oy = 0;
  GridCellScreen(0, 0, &ox, &oy);
  const int cw = 2 * GetTileWidth(), ch = 2 * GetTileHeight();
  // Floors for negative distances too, so points left of or above the grid do not fall into column
  // or row 0. With cw = 96, a distance of -1 or -96 gives -1, and -97 gives -2.
  const int c = (x - ox) >= 0 ? (x - ox) / cw : -1 - (ox - x - 1) / cw;
  const int r = (y - oy) >= 0 ? (y - oy) / ch : -1 - (oy - y - 1) / ch;
  if (column) *column = c;
  if (row) *row = r;
  const bool inside = grid_ && c >= 0 && r >= 0 && c < GetGridColumns() && r < GetGridRows();
  // Column and row are reported even for a point outside; only the index turns into -1. Each
  // output pointer may be null.
  if (index) *index = inside ? r * GetGridColumns() + c : -1;
  return inside ? 1 : 0;
}

// Makes a deep copy, so later edits to one grid do not show in the other. View origin, season and
// overlay images stay the target's own.
void CMap10::CopyGrid(const CMap10& other) {
  if (&other == this) return;
  gridWidth_ = other.gridWidth_;
  gridHeight_ = other.gridHeight_;
  grid_ = other.grid_ ? std::make_unique<OverlayGrid>(*other.grid_) : nullptr;
}

int CMap10::SaveGrid(const std::string& name) const {
  // A 128 x 64 map has 2048 cells, which makes 4096 data bytes and a file of 4224. The grid's
  // origin column and row are not written.
  const size_t cells = grid_ ? grid_->cells.size() : 0;
  std::vector<uint8_t> bytes(kGridHeader + 2 * cells, 0);
  bytes[4] = 4;
  bytes[5] = 3;
  StoreLe32(&bytes[8], uint32_t(2 * cells));
  StoreLe16(&bytes[12], uint32_t(gridWidth_));
  StoreLe16(&bytes[14], uint32_t(gridHeight_));
  for (size_t i = 0; i < cells; ++i) StoreLe16(&bytes[kGridHeader + 2 * i], uint16_t(grid_->cells[i]));
  return platform::WriteWholeFile(platform::ResolveAnyPath(name), bytes) ? 0 : 2;
}

int CMap10::LoadGridInto(const std::string& name, OverlayGrid& grid, int* width, int* height) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(platform::ResolveAnyPath(name), bytes)) return 3;
  // These defaults also serve a file too short for a header: the result is then 16 empty cells and
  // still counts as success.
  int w = 8, h = 8;
  size_t stated = 0;
  if (bytes.size() >= kGridHeader) {
    stated = LoadLe32(&bytes[8]);
    // A file shorter than its stated size is taken as an 8 x 8 grid.
    // The stated size must also cover the stated grid: a header of 65535 x 65535
    // over a few bytes would otherwise allocate gigabytes.
    const size_t fw = LoadLe16(&bytes[12]), fh = LoadLe16(&bytes[14]);
    if (stated <= bytes.size() - kGridHeader && ((fw * fh) >> 2) * 2 <= stated) {
      w = int(fw);
      h = int(fh);
    }
  }
  const size_t cells = (size_t(w) * size_t(h)) >> 2;
  grid.cells.assign(cells, 0);
  // Only the cells both the grid and the file hold are read.
  const size_t present = bytes.size() > kGridHeader ? (bytes.size() - kGridHeader) / 2 : 0;
  // The 8 x 8 fallback still takes what data there is: with 200 bytes stated but 100 present, the
  // limits are 16, 50 and 100, so 16 cells are read.
  const size_t n = std::min({cells, present, stated / 2});
  for (size_t i = 0; i < n; ++i) grid.cells[i] = int16_t(LoadLe16(&bytes[kGridHeader + 2 * i]));
  if (width) *width = w;
  if (height) *height = h;
  return 0;
}

int CMap10::LoadGrid(const std::string& name) {
  // Loading into a temporary keeps the current grid and its size intact when the file cannot be
  // read.
  OverlayGrid loaded;
  int w = 0, h = 0;
  const int result = LoadGridInto(name, loaded, &w, &h);
  if (result != 0) return result;
  // The grid takes the file's size whenever either dimension differs.
  if (w != gridWidth_ || h != gridHeight_ || !grid_) {
    gridWidth_ = w;
    gridHeight_ = h;
  }
  // The file carries no origin, so the one already set on the surface is kept.
  if (grid_) {
    loaded.originColumn = grid_->originColumn;
    loaded.originRow = grid_->originRow;
  }
  grid_ = std::make_unique<OverlayGrid>(std::move(loaded));
  return 0;
}

// In a 4 x 3 picture the target's (0, 0) comes from (3, 2).
bool CMap10::RotatePicture180(const SpriteRecord& from, SpriteRecord& to) {
  return CopyPicture(from, to, [](int x, int y, int w, int h, int* u, int* v) {
    *u = w - 1 - x;
    *v = h - 1 - y;
  });
}

bool CMap10::FlipPictureRows(const SpriteRecord& from, SpriteRecord& to) {
  return CopyPicture(from, to, [](int x, int y, int, int h, int* u, int* v) {
    *u = x;
    *v = h - 1 - y;
  });
}

bool CMap10::MirrorPictureRows(const SpriteRecord& from, SpriteRecord& to) {
  return CopyPicture(from, to, [](int x, int y, int w, int, int* u, int* v) {
    *u = w - 1 - x;
    *v = y;
  });
}
