/*
 * Draws the map view inside a skinned frame and keeps two sliders in step with it. Draw puts the
 * frame and the red view outline into the back buffer first, then copies the picture straight to
 * the window. Scrolling runs two ways: code that moves the view ends in ColumnChanged or
 * RowChanged, which set the sliders, while SetScrollX and SetScrollY take a position in and leave
 * the sliders alone. The sliders are borrowed pointers and may be null.
 */
#include <algorithm>

#include "platform/window/Canvas.h"
#include "screens/MiniMapWnd.h"

CPanelMiniMapWnd::CPanelMiniMapWnd(platform::Window* notify, CGameMap* world) : CScrollMiniMapWnd(notify, world) {}

int CPanelMiniMapWnd::Create(const platform::Rect& rect, platform::Window* parent, int id,
                             ui::SkinBackBuffer* backBuffer, std::string_view frameBitmap) {
  return ui::CSkinImage::Create(rect, parent, id, backBuffer, frameBitmap);
}

// Goes past the scroll window's version, so hbar_ and vbar_ stay null and the inherited scrolling
// has no bar to update.
void CPanelMiniMapWnd::SetSizes(CGameMap* world) {
  // The sliders of the panel stand for the standard bars.
  CMiniMapWnd::SetSizes(world);
}

// The range comes from the map size held now, so the world must be set first: 1024 units at shift
// 2 give 256 rows, less 128 in view, a range of 0 to 128. Null detaches.
void CPanelMiniMapWnd::AttachVerticalBar(ui::CSkinSlider* slider) {
  vslider_ = slider;
  if (slider) slider->SetRange(0, (worldHeight_ >> shiftY_) - kView, 0, 0);
}

void CPanelMiniMapWnd::AttachHorizontalBar(ui::CSkinSlider* slider) {
  hslider_ = slider;
  if (slider) slider->SetRange(0, (worldWidth_ >> shiftX_) - kView, 0, 0);
}

void CPanelMiniMapWnd::SetViewQuad(const std::array<platform::Point, 4>& corners, int redraw) {
  quad_ = corners;
  if (redraw) Draw(1);
}

// Divides the widths and counts the trailing zero bits of the result: a ratio of 8 gives shift 3.
void CPanelMiniMapWnd::SetQuadScale(platform::Size size) {
  quadSize_ = size;
  quadShift_ = 0;
  if (scaleReference_.width == 0) return;
  const unsigned q = unsigned(size.width / scaleReference_.width);
  // Zero has no set bit, so the loop below would find nothing to stop at.
  if (q == 0) return;
  while (!((q >> quadShift_) & 1u)) ++quadShift_;
}

void CPanelMiniMapWnd::BlitImage(platform::Canvas& canvas) { CScrollMiniMapWnd::BlitImage(canvas); }

void CPanelMiniMapWnd::Draw(int blit) {
  ui::CSkinImage::Draw(0);
  ui::SkinBackBuffer* b = BackBuffer();
  if (b && IsVisibleFlag()) {
    const platform::Rect saved = b->ClipRect();
    const platform::Rect me = GetRectInParent();
    const platform::Rect view = platform::Rect::FromSize(me.left + panelView_.left, me.top + panelView_.top,
                                                         panelView_.Width(), panelView_.Height());
    b->SetClipRect(view.left, view.top, view.right, view.bottom);
    if (viewImage_.IsLoaded()) b->DrawImage(viewImage_, view.left - viewImageOffset_.x, view.top - viewImageOffset_.y);
    DrawViewQuad();
    // Put back, or later drawing in this buffer would stay cut to the map view.
    b->SetClipRect(saved.left, saved.top, saved.right, saved.bottom);
  }
  if (blit) BlitToParent();
  // The picture itself is the window's: shown over the frame.
  if (IsCreated() && bitmap_ && IsVisible()) {
    platform::WindowCanvas canvas = GetCanvas();
    BlitImage(canvas);
  }
}

void CPanelMiniMapWnd::DrawViewQuad() {
  ui::SkinBackBuffer* b = BackBuffer();
  if (!b || !b->HasSurfaces()) return;
  bool any = false;
  // Four corners at zero stand for no outline.
  for (const platform::Point& p : quad_) any = any || p.x != 0 || p.y != 0;
  if (!any) return;
  const platform::Rect me = GetRectInParent();
  platform::Point p[4];
  for (int i = 0; i < 4; ++i) p[i] = {me.left + (quad_[i].x >> quadShift_), me.top + (quad_[i].y >> quadShift_)};
  const platform::Rect clip = platform::Rect::FromSize(me.left + panelView_.left, me.top + panelView_.top,
                                                       panelView_.Width(), panelView_.Height());
  platform::Canvas canvas(b->DisplayView(), {0, 0}, clip);
  const platform::ColorRef red = platform::Rgb(255, 0, 0);
  canvas.Line(p[3], p[0], red);
  canvas.Line(p[0], p[1], red);
  canvas.Line(p[1], p[2], red);
  canvas.Line(p[2], p[3], red);
}

void CPanelMiniMapWnd::CentreOn(int mapX, int mapY) {
  CScrollMiniMapWnd::CentreOn(mapX, mapY);
  ColumnChanged();
  RowChanged();
}

void CPanelMiniMapWnd::ColumnChanged() {
  if (hslider_) hslider_->SetPos(column_, 1, 1);
}

void CPanelMiniMapWnd::RowChanged() {
  if (vslider_) vslider_->SetPos(row_, 1, 1);
}

void CPanelMiniMapWnd::OnLButtonDblClk(int flags, int x, int y) {
  CScrollMiniMapWnd::OnLButtonDblClk(flags, x, y);
  ColumnChanged();
  RowChanged();
}

void CPanelMiniMapWnd::ScrollVertical(int n) { ScrollRows(n); }

void CPanelMiniMapWnd::ScrollHorizontal(int n) { ScrollColumns(n); }

// Not limited here: the slider's range bounds the value, and BlitImage cuts what falls outside the
// picture.
void CPanelMiniMapWnd::SetScrollX(int position) {
  column_ = position;
  Invalidate();
}

void CPanelMiniMapWnd::SetScrollY(int position) {
  row_ = position;
  Invalidate();
}
