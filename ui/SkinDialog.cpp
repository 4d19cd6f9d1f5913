/*
 * Builds dialog windows from registered templates and composes their pictures in a back buffer
 * that is then presented to the window. CreateFromTemplate makes the window and its items, sends
 * the initialisation, which sizes the buffer, and shows the dialog last. Painting runs Layout and
 * then presents the buffer. The image helpers reduce alignment flags to a position and end in the
 * buffer's drawing call. Modeless dialogs are also kept in a program-wide linked list from Create
 * until their destructor.
 */
#include "ui/SkinDialog.h"

#include <cctype>
#include <deque>

#include "data/ExternalStrings.h"
#include "platform/Log.h"
#include "platform/window/WindowSystem.h"
#include "ui/SkinCtrl.h"

namespace ui {

namespace {
// A deque is used because adding at its end leaves existing entries where they are, so the raw
// links between them stay valid.
struct ListState {
  OpenDialogList::Entry* head = nullptr;
  OpenDialogList::Entry* tail = nullptr;
  // Entries live as long as the program: a walk may still hold one that its
  // dialog unlinked.
  std::deque<OpenDialogList::Entry> pool;
};
ListState& List() {
  static ListState state;
  return state;
}

// Where an image of `info`'s size lands in `r`: flag 2 centres and 1 right-aligns
// it across, 8 centres and 4 bottom-aligns it down; then shifted by dx, dy.
platform::Point AlignedOrigin(const platform::Rect& r, const WskFrameInfo& info, int flags, int dx, int dy) {
  // With r from x = 20 to 120, an image 40 wide and dx = 5, flag 2 gives 25 + 60 / 2 = 55 and flag
  // 1 gives 125 - 40 = 85. When both are set, centring wins.
  platform::Point o{r.left + dx, r.top + dy};
  if (flags & 2)
    o.x = r.left + dx + (r.Width() - info.width) / 2;
  else if (flags & 1)
    o.x = r.right + dx - info.width;
  if (flags & 8)
    o.y = r.top + dy + (r.Height() - info.height) / 2;
  else if (flags & 4)
    o.y = r.bottom + dy - info.height;
  return o;
}
}  // namespace

// Appends at the tail, so a walk from the head meets dialogs in the order they were created.
OpenDialogList::Entry* OpenDialogList::Add(CSkinDialog* dialog) {
  ListState& l = List();
  Entry& e = l.pool.emplace_back();
  e.dialog = dialog;
  e.prev = l.tail;
  if (l.tail)
    l.tail->next = &e;
  else
    l.head = &e;
  l.tail = &e;
  return &e;
}

// A dialog that was never listed matches no entry and the call does nothing, so the destructor can
// call it for any dialog.
void OpenDialogList::Remove(CSkinDialog* dialog) {
  ListState& l = List();
  for (Entry* e = l.head; e; e = e->next) {
    if (e->dialog != dialog) continue;
    if (e->prev)
      e->prev->next = e->next;
    else
      l.head = e->next;
    if (e->next)
      e->next->prev = e->prev;
    else
      l.tail = e->prev;
    // With A, B and C listed, removing B links A to C while B still points to C. A walk standing
    // on B can go on, but it must expect a null dialog in an entry that was unlinked meanwhile.
    e->dialog = nullptr;  // keeps `next` for a walk in progress
    e->prev = nullptr;
    return;
  }
}

OpenDialogList::Entry* OpenDialogList::Head() { return List().head; }

int OpenDialogList::Count() {
  int n = 0;
  for (Entry* e = List().head; e; e = e->next) ++n;
  return n;
}

CSkinDialog::CSkinDialog(int templateId, platform::Window* parent, int red, int green, int blue, bool autoDelete)
    : templateId_(templateId),
      backBuffer_(std::make_unique<SkinBackBuffer>()),
      fill_{red, green, blue},
      autoDelete_(autoDelete),
      parentWnd_(parent) {}

// Bound controls are not touched here: the map holds plain pointers and their owner must free
// them.
CSkinDialog::~CSkinDialog() {
  OpenDialogList::Remove(this);
  // Items not bound to a control go with the dialog.
  if (IsCreated()) {
    for (auto& item : plainItems_)
      if (item->IsCreated()) item->Destroy();
  }
}

int CSkinDialog::Create(platform::Window* parent) {
  // Listed before the window is made; if that fails, the entry stays until the destructor removes
  // it.
  OpenDialogList::Add(this);
  parentWnd_ = parent;
  return CreateFromTemplate(parent) ? 1 : 0;
}

bool CSkinDialog::CreateFromTemplate(platform::Window* owner) {
  const DialogTemplate* t = FindDialogTemplate(templateId_);
  if (!t) {
    platform::LogWarning("no dialog template " + std::to_string(templateId_));
    return false;
  }
  platform::Rect r = MapDialogRect(platform::Rect::FromSize(t->x, t->y, t->cx, t->cy));
  // Template positions count from the owner's client area, while a popup is placed in screen
  // coordinates.
  if (owner && owner->IsCreated()) r = owner->ClientToScreen(r);
  if (!platform::Window::Create(owner, r, platform::ws::kPopup, data::ResolveCaption(t->caption), 0)) return false;
  plainItems_.clear();
  for (const DialogItem& item : t->items) {
    const platform::Rect ir = MapDialogRect(platform::Rect::FromSize(item.x, item.y, item.cx, item.cy));
    const uint32_t style =
        platform::ws::kChild | platform::ws::kVisible | platform::ws::kTransparent | platform::ws::kDoubleClicks;
    platform::Window* w = nullptr;
    // A bound item gives its window to the caller's control object; any other item gets a plain
    // window that the dialog owns.
    if (auto it = bound_.find(item.id); it != bound_.end()) {
      w = it->second;
    } else {
      plainItems_.push_back(std::make_unique<platform::Window>());
      w = plainItems_.back().get();
    }
    // Called through the base window type, so a skinned control gets its window here but no back
    // buffer. That is why Attach has to follow in OnInitDialog. An item that fails is logged and
    // the rest are still made.
    if (!w->Create(this, ir, style, item.caption, item.id))
      platform::LogWarning("dialog " + std::to_string(templateId_) + ": item " + std::to_string(item.id) +
                           " cannot be made");
  }
  // Sent once the items exist, so that OnInitDialog can attach controls to them, and before the
  // window is shown, so that the buffer is ready for painting.
  Send(platform::msg::kInitDialog);
  platform::Window::Show(true);
  return true;
}

int CSkinDialog::OnInitDialog() {
  if (backBuffer_) {
    backBuffer_->SetFillColor(fill_[0], fill_[1], fill_[2]);
    const platform::Rect c = ClientRect();
    // Rounds the width up to an even number and adds one row: a client area of 641 by 480 gets
    // surfaces of 642 by 481.
    backBuffer_->CreateSurfaces((c.Width() + 1) & ~1, c.Height() + 1);
  }
  return 1;
}

void CSkinDialog::OnCancel() {
  // The modal loop is ended while the window still exists. Nothing may follow Destroy here, as
  // OnFinalMessage can delete the object.
  EndDialog(kIdCancel);
  Destroy();
}

void CSkinDialog::EndDialog(int result) {
  if (auto* system = platform::WindowSystem::Current()) system->EndModalLoop(*this, result);
}

void CSkinDialog::LoadImageFile(CWskImage& image, std::string_view name) {
  if (name.empty()) return;
  std::string path = SkinCtrl_GetBitmapPrefix();
  path += name;
  // The last four characters are compared in lower case, so "back.WSK" keeps its ending and "back"
  // gets ".wsk". A shorter name has an empty tail and gets the ending too.
  std::string tail = name.size() >= 4 ? std::string(name.substr(name.size() - 4)) : std::string();
  for (char& ch : tail) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  if (tail != ".wsk") path += ".wsk";
  image.LoadFile(0, path, 0);  // the default graphics archive
}

void CSkinDialog::SetBackground(std::string_view name) {
  // An empty name keeps the present background.
  if (!name.empty()) LoadImageFile(background_, name);
}

// Without flags or shifts the background starts at the top left of the client area. Overrides that
// want it must call this or draw it themselves.
void CSkinDialog::Layout() { DrawImageInControl(background_, *this, 0, 0, 0); }

void CSkinDialog::DrawImage(const CWskImage& image, int x, int y) {
  if (!backBuffer_ || !image.IsLoaded()) return;
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  // The frame's offset is added to the position, so callers that need the image box at an exact
  // point subtract it first, as DrawImageInControl does.
  backBuffer_->DrawImage(image, x + info.hotX, y + info.hotY);
}

void CSkinDialog::DrawImageInControl(const CWskImage& image, const platform::Window& window, int flags, int dx,
                                     int dy) {
  if (!image.IsLoaded()) return;
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  platform::Rect r = window.ClientRect();
  // The dialog's own client rectangle is already in dialog coordinates; that of another window has
  // to be shifted by its origin.
  if (&window != this) {
    const platform::Point o = window.MapPointTo(*this, {0, 0});
    r = r.Offset(o.x, o.y);
  }
  const auto [x, y] = AlignedOrigin(r, info, flags, dx, dy);
  // The box lands exactly there: the frame offset is cancelled.
  DrawImage(image, x - info.hotX, y - info.hotY);
}

void CSkinDialog::DrawImagePart(const CWskImage& image, const platform::Window& window, int flags, int dx, int dy,
                                int sx, int sy, int w, int h) {
  if (!backBuffer_ || !image.IsLoaded()) return;
  WskFrameInfo info;
  image.GetFrameInfo(&info);
  platform::Rect r = window.ClientRect();
  const platform::Point o = window.MapPointTo(*this, {0, 0});
  r = r.Offset(o.x, o.y);
  const auto [x, y] = AlignedOrigin(r, info, flags, dx, dy);
  SkinBackBuffer& b = *backBuffer_;
  const int x0 = b.clipLeft, y0 = b.clipTop, x1 = b.clipRight, y1 = b.clipBottom;
  // The part is cut out by clipping: with x = 100, sx = 10 and w = 20, columns 110 to 130 show.
  // The whole image is drawn at the position DrawImageInControl would use, and the buffer's clip
  // is put back afterwards.
  b.SetClipRect(x + sx, y + sy, x + sx + w, y + sy + h);
  b.DrawImage(image, x, y);
  b.SetClipRect(x0, y0, x1, y1);
}

void CSkinDialog::BlitBackBuffer() {
  if (backBuffer_) backBuffer_->PresentRect(*this);
}

int CSkinDialog::PaintLabel(IDlgPaintable& label) {
  // The surfaces are tested as well as the buffer, because the buffer object exists from the
  // constructor on but gets its surfaces in OnInitDialog.
  if (!backBuffer_ || !backBuffer_->HasSurfaces()) return 0;
  const platform::Window& w = label.PaintWindow();
  const platform::Point o = w.MapPointTo(*this, {0, 0});
  const platform::Rect r = w.ClientRect().Offset(o.x, o.y);
  platform::Canvas dc(backBuffer_->DisplayView());
  label.Paint(dc, r);
  return 1;
}

int CSkinDialog::PaintGauge(IDlgPaintable& gauge) { return PaintLabel(gauge); }

void CSkinDialog::DrawButton(const CWskImage& up, const CWskImage& down, const CWskImage& overlay,
                             const platform::Window& button, bool pressed, int shift) {
  if (!button.IsShown()) return;
  constexpr int kCentred = 2 | 8;
  if (!pressed) {
    DrawImageInControl(up, button, kCentred, 0, 0);
    // An overlay that is not loaded is skipped, so a button without one can pass an empty image.
    DrawImageInControl(overlay, button, kCentred, 0, 0);
  } else {
    DrawImageInControl(down, button, kCentred, 0, 0);
    DrawImageInControl(overlay, button, kCentred, shift, shift);
  }
}

void CSkinDialog::DrawToggle(const CWskImage& up, const CWskImage& down, const platform::Window& control,
                             bool pressed) {
  if (!control.IsShown()) return;
  DrawImageInControl(pressed ? down : up, control, 2 | 8, 0, 0);
}

void CSkinDialog::ScaleToDesign(int kind) {
  static constexpr int kDesign[4] = {1500, 1000, 1625, 1000};
  if (kind < 0 || kind > 1) return;
  const platform::Rect mapped = MapDialogRect({0, 0, 1000, 1000});
  // Widths stand in the first half of the table and heights in the second: kind 0 means 1500 by
  // 1625, kind 1 means 1000 by 1000. If 1000 units map to 2000 pixels across, kind 1 scales widths
  // by 0.5.
  const int w = kDesign[kind], h = kDesign[kind + 2];
  if (mapped.Width() != w || mapped.Height() != h)
    ScaleChildren(static_cast<double>(w) / mapped.Width(), static_cast<double>(h) / mapped.Height());
}

void CSkinDialog::ScaleChildren(double xr, double yr) {
  const platform::Rect own = WindowRect();
  const platform::Rect c = ClientRect();
  // The new window size comes from the client area and the top-left corner stays. The back buffer
  // is not resized here, so surfaces already made keep their size.
  Move(platform::Rect::FromSize(own.left, own.top, static_cast<int>(c.Width() * xr), static_cast<int>(c.Height() * yr)),
       false);
  // Loops over a copy, so changes to the child list during the moves cannot upset it.
  for (platform::Window* child : std::vector<platform::Window*>(Children())) {
    // Position and size are both scaled and cut to whole pixels: with ratios 1.5 and 2, a child at
    // 10, 20 of 51 by 15 goes to 15, 40 with 76 by 30.
    const platform::Rect r = child->WindowRect();
    child->Move(platform::Rect::FromSize(static_cast<int>(r.left * xr), static_cast<int>(r.top * yr),
                                         static_cast<int>(r.Width() * xr), static_cast<int>(r.Height() * yr)),
                false);
    // Move bypasses CSkinCtrl::Resize, so the cached client rectangle has to be renewed here;
    // otherwise the control would draw and clip at its old size.
    if (auto* ctrl = dynamic_cast<CSkinCtrl*>(child)) ctrl->UpdateClientRect();
  }
}

void CSkinDialog::ScaleChildrenTo(int width, int height) {
  const platform::Rect c = ClientRect();
  // Keeps the divisions below from a zero divisor. Going from a client width of 400 to 600 gives a
  // ratio of 1.5.
  if (c.Width() <= 0 || c.Height() <= 0) return;
  ScaleChildren(static_cast<double>(width) / c.Width(), static_cast<double>(height) / c.Height());
}

bool CSkinDialog::OnKey(KeyAction action, uint32_t key, KeyFlags) {
  if (!modal_ || action != KeyAction::Down) return false;
  if (key == platform::vk::kEscape) {
    OnCancel();
    // Returns without touching a member, since OnCancel may have led to the object's deletion.
    return true;
  }
  if (key == platform::vk::kReturn) {
    OnOK();
    return true;
  }
  return false;
}

platform::Window* CSkinDialog::KeyReceiver() const { return modal_ ? nullptr : Owner(); }

void CSkinDialog::OnPaint() {
  BeginPaint();
  // The picture is composed before anything is presented, so the window never shows a half-drawn
  // state.
  Layout();
  BlitBackBuffer();
}

void CSkinDialog::OnDestroy() {
  // Attached controls hold a plain pointer to this buffer and must not draw after this point. The
  // dialog's own drawing methods test for the missing buffer and do nothing.
  backBuffer_.reset();
  CSkinWindow::OnDestroy();
}

void CSkinDialog::OnFinalMessage() {
  // With autoDelete_ set, the dialog must have been made with new, and no caller may use it after
  // this.
  if (autoDelete_) delete this;
}

}  // namespace ui
