/*
 * Carries a skinned dialog from creation to closing and links its window events to the controls
 * listed on it. Painting restores the background saved by SetBackgroundImage, then draws the
 * listed controls in the order they were added, so a later one covers an earlier one. A command
 * updates the radio groups and edit fields first and reaches OnControlCommand last, so a derived
 * screen sees the new state. The list and the groups hold plain pointers: a control must stay
 * alive until FreeControls and FreeGroups have dropped it.
 */
#include "ui/MenuDialog.h"

#include <cstring>

#include "data/MapFilePeek.h"
#include "platform/ProcessContext.h"
#include "platform/window/WindowSystem.h"
#include "ui/SkinButton.h"
#include "ui/SkinEdit.h"
#include "ui/WaitCursor.h"

namespace ui {

namespace {
// Whether `id` names the edit window beside a text entry field.
bool IsEditOf(CSkinCtrl* c, int id) {
  auto* field = dynamic_cast<CSkinEdit*>(c);
  return field && field->IsEditId(id);
}
}  // namespace

void SetScenarioTextReader(ScenarioTextReader reader) { platform::EditHooks().scenarioText = std::move(reader); }

CMenuDialog::CMenuDialog(int templateId, platform::Window* parent)
    : CSkinDialog(templateId, parent, 0, 0, 0, true), parent_(parent) {}

CMenuDialog::~CMenuDialog() {
  FreeControls();
  FreeGroups();
}

namespace {
// The wait shape shows while a dialog and its controls are made, the derived
// screen's set-up included; then the shape found before comes back.
template <typename Make>
bool MadeWaiting(Make make) {
  const WaitCursor wait;
  return make();
}
}  // namespace

int CMenuDialog::DoModal() {
  SetAutoDelete(false);
  SetModalFlag(1);
  auto* system = platform::WindowSystem::Current();
  if (!system || !MadeWaiting([&] { return CreateFromTemplate(parent_); })) return -1;
  SetFocus();  // Escape and Enter come here
  const int result = system->RunModalLoop(*this, parent_);
  // The window can still exist when the loop returns, so it is destroyed here; the object itself
  // stays, and callers can read Result() afterwards.
  if (IsCreated()) Destroy();
  return result;
}

int CMenuDialog::Create(platform::Window* parent) {
  SetModalFlag(0);
  parent_ = parent;
  if (!MadeWaiting([&] { return CreateFromTemplate(parent); })) return 0;
  SetAutoDelete(false);
  return 1;
}

int CMenuDialog::OnInitDialog() {
  const WaitCursor wait;
  CSkinDialog::OnInitDialog();
  if (SkinBackBuffer* b = BackBufferPtr()) {
    const platform::Rect c = ClientRect();
    b->SetClipRect(0, 0, c.Width(), c.Height());
  }
  return 1;
}

// Both permission flags start at 0, so neither OnOK nor OnCancel does anything until the screen
// calls EnableOK or EnableCancel.
void CMenuDialog::OnOK() {
  if (okAllowed_) EndDialog(kIdOk);
}

void CMenuDialog::OnCancel() {
  if (!cancelAllowed_) return;
  if (IsModal())
    EndDialog(kIdCancel);
  else
    platform::Window::Show(false);  // ending a modeless dialog hides it
}

// An empty rectangle leaves the dialog where it is. The offset comes from the client size, while
// the window size is passed on unchanged: with left 100, width 600 and a client width of 400, the
// new left is 100 + (600 - 400) / 2 = 200.
void CMenuDialog::CenterInRect() {
  const platform::Rect& r = result_.centreRect;
  if (r.IsEmpty()) return;
  const platform::Rect c = ClientRect();
  const platform::Rect w = WindowRect();
  Move(platform::Rect::FromSize(r.left + (r.Width() - c.Width()) / 2, r.top + (r.Height() - c.Height()) / 2, w.Width(),
                                w.Height()),
       false);
}

int CMenuDialog::AddControl(CSkinCtrl* control) {
  controls_.push_back(control);
  return static_cast<int>(controls_.size());
}

RadioGroup* CMenuDialog::AddGroup(int kind) {
  groups_.push_back(RadioGroup{kind, {}});
  return &groups_.back();
}

// The control joins the drawing list here too, so a separate AddControl for it would list and draw
// it twice.
void CMenuDialog::AddToGroup(RadioGroup* group, CSkinCtrl* control) {
  if (!group || !control) return;
  group->members.push_back(control);
  AddControl(control);
}

void CMenuDialog::DrawControlsInRect(const platform::Rect& paint) {
  for (CSkinCtrl* c : controls_)
    if (c->GetRectInParent().Intersects(paint)) c->Draw(0);
}

void CMenuDialog::RedrawArea(const platform::Rect& paint) {
  SkinBackBuffer* b = BackBufferPtr();
  if (!b || paint.IsEmpty()) return;
  // The clip is narrowed to the painted area so that controls reaching beyond it leave the other
  // pixels alone. The old clip must come back afterwards, because other drawing uses the same
  // buffer.
  const int x0 = b->clipLeft, y0 = b->clipTop, x1 = b->clipRight, y1 = b->clipBottom;
  b->SetClipRect(paint.left, paint.top, paint.right, paint.bottom);
  b->CopyRect(paint.left, paint.top, paint.Width(), paint.Height(), 1);
  DrawControlsInRect(paint);
  b->PresentRect(*this);
  b->SetClipRect(x0, y0, x1, y1);
}

void CMenuDialog::SetBackgroundImage(std::string_view name) {
  SkinBackBuffer* b = BackBufferPtr();
  if (name.empty() || !b) return;
  CWskImage image;
  LoadBitmap(name, &image);
  DrawImage(image, 0, 0);
  // Saved after the image is drawn and before any control is, otherwise RedrawArea would bring
  // back stale control pixels with the background.
  b->SaveBackground();
}

int CMenuDialog::LoadBitmap(std::string_view name, CWskImage* image) {
  if (name.empty() || !image) return 0;
  image->Load(SkinCtrl_BitmapPath(name), 0);
  image->SetHotSpot(0, 0);
  return 1;
}

const std::string* CMenuDialog::TooltipTextFor(const platform::Window* tool) const {
  for (const CSkinCtrl* c : controls_)
    if (c == tool) return &c->GetTooltipText();
  return nullptr;
}

void CMenuDialog::OnToolEvent(CSkinCtrl& tool, uint32_t message, platform::Point screen) {
  if (message != platform::msg::kMouseMove) {
    tip_.Cancel();
    return;
  }
  std::string text;
  // An active tooltip of the control's own wins over the text found through the list.
  if (const SkinToolTip* own = tool.OwnTooltip(); own && own->active)
    text = own->text;
  else if (const std::string* t = TooltipTextFor(&tool))
    text = *t;
  tip_.Hover(&tool, screen, text, this);
}

void CMenuDialog::OnCommand(int id, int code) {
  // Only a command from one of the dialog's own windows updates groups and
  // fields; the sender is found by its id, never carried in the message.
  if (FindChild(id) && code == bn::kClicked) {
    // The first group holding the sender unchecks its other members.
    for (RadioGroup& g : groups_) {
      bool found = false;
      for (CSkinCtrl* m : g.members) found |= m->Id() == id;
      if (!found) continue;
      for (CSkinCtrl* m : g.members) {
        if (m->Id() == id) continue;
        // The kind picks the class to cast to; a member of another class gives null and is
        // skipped. The sender's own check mark is not touched here.
        if (g.kind <= 1) {
          if (auto* r = dynamic_cast<CSkinTextRadio*>(m)) r->SetCheck(0, 1, 1);
        } else if (auto* r = dynamic_cast<CSkinRadioButton*>(m)) {
          r->SetCheck(0, 1, 1);
        }
      }
      break;
    }
  }
  if (code == en::kUpdate) {
    // Edit fields redraw themselves when their text changes; the sender is
    // the field or its edit window.
    for (CSkinCtrl* c : controls_)
      if (c->GetTypeCode() == skintype::kEdit && (c->Id() == id || c->FindChild(id) || IsEditOf(c, id))) {
        c->Draw(1);
        break;
      }
  }
  OnControlCommand(id, code);
}

bool CMenuDialog::OnControlCommand(int, int) { return false; }

bool CMenuDialog::ReadScenarioPlayers(const std::filesystem::path& path) {
  const WaitCursor wait;
  data::MapPlayersPeek peek;
  // A failed read returns before anything is stored, so the result block and the description keep
  // their earlier values.
  if (!data::MapFile_PeekPlayers(path, peek)) return false;
  result_.mapWidth = peek.width;
  result_.mapHeight = peek.height;
  result_.playerCount = peek.playerCount;
  const auto& read = platform::Hooks().scenarioText;
  scenario_ = read ? read(path) : std::string(" ");
  return true;
}

// A modal dialog ignores the close request here; DoModal destroys its window once the loop has
// ended.
void CMenuDialog::OnClose() {
  if (!IsModal()) Destroy();
}

void CMenuDialog::OnDestroy() {
  if (tip_.IsCreated()) tip_.Destroy();
  CSkinDialog::OnDestroy();
}

}  // namespace ui
