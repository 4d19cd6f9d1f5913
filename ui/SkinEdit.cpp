#include "ui/SkinEdit.h"

#include "data/ExternalStrings.h"
#include "platform/window/Keys.h"
#include "platform/window/WindowSystem.h"
#include "ui/SkinImage.h"

namespace ui {

namespace {
constexpr bool IsNavigationKey(uint32_t key) { return key >= platform::vk::kEnd && key <= platform::vk::kDown; }

std::string ExternalString(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}
}  // namespace

// ---- the edit window

bool CSkinEditBox::Create(int, const platform::Rect& rect, platform::Window* parent, int id, int ownerId) {
  if (!CreateEdit(rect, parent, id)) return false;
  ownerId_ = ownerId;
  return true;
}

void CSkinEditBox::SetTooltipByIndex(int number) { SetTooltipText(ExternalString(number)); }

void CSkinEditBox::SetTooltipText(std::string_view text) { tooltip_ = std::string(text); }

bool CSkinEditBox::OnKey(KeyAction action, uint32_t key, KeyFlags) {
  namespace vk = platform::vk;
  if (action == KeyAction::Down) {
    if (key == vk::kShift) shift_ = 1;
    if (key == vk::kControl) ctrl_ = 1;
    // Selecting with Shift and every Ctrl shortcut stay out of the field.
    if (ctrl_ || (shift_ && IsNavigationKey(key))) return true;
    return DefaultKey(action, key);
  }
  if (action == KeyAction::Up) {
    if (key == vk::kReturn && !shift_ && !ctrl_) {
      platform::Window* to = Parent();
      if (to)
        to->Send(platform::msg::kCommand,
                 platform::MakeWParam(static_cast<uint32_t>(ownerId_), static_cast<uint32_t>(en::kEntered)), 0);
    }
    if (key == vk::kShift) shift_ = 0;
    if (key == vk::kControl) ctrl_ = 0;
    return DefaultKey(action, key);
  }
  if (action == KeyAction::Char && ctrl_) return true;
  return DefaultKey(action, key);
}

void CSkinEditBox::OnMouseDown(platform::Point p, KeyFlags) {
  if (!shift_) DefaultMouseDown(p);
}

void CSkinEditBox::OnMouseUp(platform::Point, KeyFlags) {}

void CSkinEditBox::EraseUnder() {
  if (auto* owner = dynamic_cast<CSkinEdit*>(Parent() ? Parent()->FindChild(ownerId_) : nullptr))
    owner->PresentUnderEdit();
}

// ---- the frame

CSkinEdit::CSkinEdit() { SetTypeCode(skintype::kEdit); }

CSkinEdit::~CSkinEdit() {
  if (edit_.IsCreated()) edit_.Destroy();
}

int CSkinEdit::Attach(SkinBackBuffer* backBuffer, std::string_view frameBitmap, int editId) {
  CSkinTextButton::Attach(backBuffer, frameBitmap, {});
  SetTextFlags(align::kHCenter | align::kVCenter);
  const platform::Rect r = GetRectInParent();
  const int caption = TextSize(font_, Caption()).width + 2 * padding_;
  const platform::Rect editRect{r.left + caption + editOffset_.x, r.top + editOffset_.y, r.right, r.bottom};
  if (!Parent() || !edit_.Create(0, editRect, Parent(), editId, Id())) return 0;
  edit_.SetEditFont(editFont_.font);
  edit_.SetEditColor(editColour_);
  // The caption is centred in the shrunken frame.
  Move(platform::Rect::FromSize(r.left, r.top, caption + editOffset_.x, r.Height()), false);
  UpdateClientRect();
  return 1;
}

int CSkinEdit::Create(std::string_view caption, const platform::Rect& rect, platform::Window* parent, int id,
                      SkinBackBuffer* backBuffer, std::string_view frameBitmap, int editId) {
  if (!CSkinCtrl::Create(caption, rect, parent, id, backBuffer)) return 0;
  return Attach(backBuffer, frameBitmap, editId);
}

int CSkinEdit::CreateByIndex(int number, const platform::Rect& rect, platform::Window* parent, int id,
                             SkinBackBuffer* backBuffer, std::string_view frameBitmap, int editId) {
  return Create(ExternalString(number), rect, parent, id, backBuffer, frameBitmap, editId);
}

void CSkinEdit::CreateFont(std::string_view face, int points, bool italic, bool bold) {
  editFont_.Create(face, points, italic, bold, editFontRow_);
  edit_.SetEditFont(editFont_.font);
}

void CSkinEdit::GetFont(std::string& face, int& points, bool& bold, bool& italic) const {
  editFont_.Get(face, points, bold, italic);
}

void CSkinEdit::SetTextColor(platform::ColorRef c) {
  editColour_ = c;
  edit_.SetEditColor(c);
}

void CSkinEdit::SetEditText(std::string_view text, int redraw) {
  edit_.SetEditText(text);
  if (redraw) Draw(1);
}

int CSkinEdit::GetEditText(std::string& out) const {
  out = edit_.EditText();
  return out.empty() ? 0 : 1;
}

platform::Window* CSkinEdit::SetFocus() {
  if (!edit_.IsCreated()) return nullptr;
  auto* system = platform::WindowSystem::Current();
  platform::Window* previous = system ? system->Focus() : nullptr;
  edit_.platform::Window::SetFocus();
  return previous;
}

platform::Rect CSkinEdit::FieldRect() const {
  const platform::Rect frame = GetRectInParent();
  return edit_.IsCreated() ? frame.Union(edit_.WindowRect()) : frame;
}

void CSkinEdit::PresentArea(const platform::Rect& r) {
  SkinBackBuffer* b = BackBuffer();
  if (!b || !Parent()) return;
  const int x0 = b->clipLeft, y0 = b->clipTop, x1 = b->clipRight, y1 = b->clipBottom;
  b->SetClipRect(r.left, r.top, r.right, r.bottom);
  b->PresentRect(*Parent());
  b->SetClipRect(x0, y0, x1, y1);
}

void CSkinEdit::PresentUnderEdit() {
  if (edit_.IsCreated()) PresentArea(edit_.WindowRect());
}

void CSkinEdit::RestoreFrameBackground() {
  SkinBackBuffer* b = BackBuffer();
  if (!b) return;
  const platform::Rect r = GetRectInParent();
  const int x0 = b->clipLeft, y0 = b->clipTop, x1 = b->clipRight, y1 = b->clipBottom;
  b->SetClipRect(r.left, r.top, r.right, r.bottom);
  b->CopyRect(r.left, r.top, r.Width(), r.Height(), 1);
  b->SetClipRect(x0, y0, x1, y1);
}

void CSkinEdit::Draw(int blit) {
  SkinBackBuffer* b = BackBuffer();
  if (!b || !IsVisibleFlag()) return;
  // The frame's picture spans the whole field, so the typed text lies on it.
  const platform::Rect field = FieldRect();
  const platform::Rect frame = GetRectInParent();
  const int x0 = b->clipLeft, y0 = b->clipTop, x1 = b->clipRight, y1 = b->clipBottom;
  b->SetClipRect(field.left, field.top, field.right, field.bottom);
  b->CopyRect(field.left, field.top, field.Width(), field.Height(), 1);
  if (image_.IsLoaded()) {
    WskFrameInfo info;
    image_.GetFrameInfo(&info);
    b->DrawImage(image_, frame.left + info.hotX, frame.top + info.hotY);
  }
  const platform::ColorRef colour = !IsEnabledState() ? disabledColour_ : normal_;
  DrawCaption(colour, (textFlags_ & align::kShadow) != 0, textFlags_, frame.left);
  b->SetClipRect(x0, y0, x1, y1);
  if (blit) PresentArea(field);
  // The edit window paints its text over the fresh picture.
  if (edit_.IsCreated()) edit_.Invalidate(nullptr, false);
}

void CSkinEdit::MoveTo(int x, int y, int blit) {
  const platform::Rect frame = WindowRect();
  const platform::Rect edit = edit_.WindowRect();
  Show(0, 1, 0);
  Move(platform::Rect::FromSize(x, y, frame.Width(), frame.Height()), false);
  if (edit_.IsCreated()) edit_.Move(platform::Rect::FromSize(x + frame.Width(), y, edit.Width(), edit.Height()), false);
  UpdateClientRect();
  Show(1, 1, blit);
}

void CSkinEdit::Resize(platform::Size size, int blit) {
  const platform::Rect frame = WindowRect();
  Show(0, 1, 0);
  Move(platform::Rect::FromSize(frame.left, frame.top, frame.Width(), size.height), false);
  if (edit_.IsCreated())
    edit_.Move(platform::Rect::FromSize(frame.right, frame.top, size.width - frame.Width(), size.height), false);
  UpdateClientRect();
  Show(1, 1, blit);
}

}  // namespace ui
