// The panel's button handlers: commands and requests to the main window,
// the game menu through the in-game menus, and the quit question.
#include "data/SpellTable.h"
#include "platform/MessageBox.h"
#include "screens/InGameMenusSeam.h"
#include "screens/InterfaceWnd.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "ui/SkinEdit.h"
#include "ui/SkinMessageBox.h"

namespace {
// Whether `id` names the edit window beside a text entry field.
bool IsEditOf(ui::CSkinCtrl* c, int id) {
  // The cast gives null for a control that is not a text entry field, so such a control simply
  // answers false.
  auto* field = dynamic_cast<ui::CSkinEdit*>(c);
  return field && field->IsEditId(id);
}
constexpr int kQuitString = 1;
// The menu runner keeps its own copies of the quit string, the game menu type and the pause and
// resume requests under the same names. A change to one of these numbers has to be made in both
// places.
constexpr int kGameMenu = 16;
constexpr int kPauseRequest = 3, kResumeRequest = 4, kPageRequest = 5, kEndLevelRequest = 10, kQuitRequest = 18;
}  // namespace

void CInterfaceWnd::SendRequest(int code, platform::LParam argument) {
  if (parent_) parent_->Send(gamemsg::kRequest, platform::WParam(code), argument);
}

// Unlike SendRequest, this returns before the main window handles the request. Requests that may
// end this panel go this way, so that the handler now running can finish first.
void CInterfaceWnd::PostRequest(int code, platform::LParam argument) {
  if (parent_) parent_->Post(gamemsg::kRequest, platform::WParam(code), argument);
}

void CInterfaceWnd::SendToParent(int command) {
  if (parent_) parent_->Send(platform::msg::kCommand, platform::MakeWParam(uint32_t(command), 0), 0);
}

// The command takes the same path as a real click, including RouteGroups and the blocked_ tests of
// the handlers.
void CInterfaceWnd::SendToSelf(int command) { OnCommand(command, ui::bn::kClicked); }

platform::Rect CInterfaceWnd::MapViewRect() const {
  // With side_ set the panel stands at the right edge and the map ends where it begins, at
  // panelX_; otherwise the map starts at kWidth.
  if (side_) return {0, 0, panelX_, screen_.height};
  return {kWidth, 0, screen_.width, screen_.height};
}

// Clears the other members of the first group that holds the id. The clicked button itself is left
// alone, and an id outside the groups changes nothing.
void CInterfaceWnd::RouteGroups(int id) {
  for (ui::RadioGroup& g : groups_) {
    bool found = false;
    for (ui::CSkinCtrl* m : g.members) found = found || m->Id() == id;
    if (!found) continue;
    for (ui::CSkinCtrl* m : g.members) {
      if (m->Id() == id) continue;
      // The kind tells which class the members have: 0 and 1 mean text radios, higher kinds
      // picture radios such as the tabs, whose group has kind 2. A member of another class fails
      // the cast and is skipped.
      if (g.kind <= 1) {
        if (auto* r = dynamic_cast<ui::CSkinTextRadio*>(m)) r->SetCheck(0, 1, 1);
      } else if (auto* r = dynamic_cast<ui::CSkinRadioButton*>(m)) {
        r->SetCheck(0, 1, 1);
      }
    }
    break;
  }
}

void CInterfaceWnd::OnCommand(int id, int code) {
  if (code == ui::bn::kClicked) RouteGroups(id);
  if (code == ui::en::kUpdate) {
    // Only the first matching entry field is redrawn. The id may be that of the field, of a child
    // of it or of its edit window.
    for (ui::CSkinCtrl* c : controls_)
      if (c->GetTypeCode() == ui::skintype::kEdit && (c->Id() == id || c->FindChild(id) || IsEditOf(c, id))) {
        c->Draw(1);
        break;
      }
    return;
  }
  if (id == kMenuButton) return OnMenuButton();
  if (id == kChatButton) return ToggleChatBar();
  if (id == kClanButton) return ToggleClanInfoWnd();
  if (id == kDiplomacyButton) return ToggleDiplomacyWnd();
  // Ids become zero-based positions by subtracting the first id of their range: kFirstTab + 2
  // opens page 2 and sends 2 with the page request.
  if (id >= kFirstTab && id < kFirstTab + 4) {
    if (blocked_) return;
    SetPage(id - kFirstTab);
    SendRequest(kPageRequest, id - kFirstTab);
    return;
  }
  if (id >= kFirstOrder && id < kFirstOrder + kOrderCount) return OnOrderButton(id - kFirstOrder);
  if (id >= kFirstBuilding && id < kFirstBuilding + kSlotCount) return OnBuildingButton(id - kFirstBuilding);
  if (id >= kFirstSpell && id < kFirstSpell + kSlotCount) return OnSpellButton(id - kFirstSpell);
  if (id == kAbort) return OnAbort();
  if (id == kPrevious || id == kNext) {
    if (blocked_) return;
    return id == kNext ? NextSlots() : PreviousSlots();
  }
  if (id == kQuitCommand) return AskQuit();
}

// Opening the building or spell page sends no command and leaves pressed_ unset here; the other
// orders record the button, check it and tell the main window.
void CInterfaceWnd::OnOrderButton(int order) {
  ReleaseActionButton();
  if (blocked_) return;
  if (order == kBuildOrder) return OpenBuildingPage();
  if (order == kSpellPageOrder) return OpenSpellPage();
  if (order == kCastOrder) {
    // Casting needs a chosen spell.
    if (chosenSpell_ < 0) return;
    pressed_ = order;
    orders_[size_t(order)].SetCheck(1, 1, 1);
    SendToParent(kCastCommandBase + chosenSpell_);
    return;
  }
  pressed_ = order;
  orders_[size_t(order)].SetCheck(1, 1, 1);
  // The command carries the code listed for the button's position, not the position itself, so the
  // order of OrderCodes must match that of the buttons.
  SendToParent(kOrderCommandBase + OrderCodes()[size_t(order)]);
}

void CInterfaceWnd::OnBuildingButton(int k) {
  ReleaseActionButton();
  if (blocked_ || slots_[size_t(k)] < 0) return;
  // Remembered so that OnAbort also sends kCancelPlacement when the page is closed.
  placement_ = 1;
  // Here pressed_ holds a building slot, while OnOrderButton stores an order position in it.
  pressed_ = k;
  buildings_[size_t(k)].SetCheck(1, 1, 1);
  SendToParent(kBuildCommandBase + slots_[size_t(k)]);
}

// Choosing a spell casts nothing yet: it puts the spell's picture on the cast button, whose click
// later sends the command.
void CInterfaceWnd::OnSpellButton(int k) {
  if (blocked_) return;
  const CSpellTable* table = Shell().spells;
  const int index = slots_[size_t(k)];
  if (!table || index < 0 || index >= table->PowerCount()) return;
  // The slot holds a position in the power list, and the list gives the table entry. If the slot
  // holds 2 and PowerList()[2] is 9, chosenSpell_ becomes 9.
  const int entry = table->PowerList()[size_t(index)];
  chosenSpell_ = entry;
  std::string icon;
  table->BuildIconName(&icon, entry, 6);
  const std::string picture = Shell().pathRefs[3] + icon;
  ui::CSkinRadioButton2& cast = orders_[kCastOrder];
  cast.SetBitmaps(picture, picture, "", "", picture, picture, 0, 0);
  // The abort leaves the spell page and enters orders mode before the cast button is shown among
  // the orders.
  if (spellPage_) SendToSelf(kAbort);
  cast.Show(1, 1, 1);
  orderBits_ |= 1 << kCastOrder;
}

// Leaves the building or spell page for the orders; with neither open it does nothing.
void CInterfaceWnd::OnAbort() {
  if (blocked_) return;
  if (buildingPage_) {
    CloseSubPage();
    if (placement_) {
      SendToParent(kCancelPlacement);
      placement_ = 0;
    }
  } else if (spellPage_) {
    CloseSubPage();
  } else {
    return;
  }
  EnterOrdersMode();
}

int CInterfaceWnd::RunDialog(int type, int single) { return InGameMenus().RunDialog(*this, type, single); }

void CInterfaceWnd::OnMenuButton() {
  if (blocked_) return;
  // RunInGameMenus gives 1 only after a Yes to its quit question; leaving the menus in another way
  // gives 0 and posts nothing here.
  if (RunDialog(kGameMenu, 0) == 1) PostRequest(kEndLevelRequest, 0);
}

void CInterfaceWnd::AskQuit() {
  // A close while the question is open asks nothing more.
  if (asking_ || !parent_) return;
  asking_ = true;
  // The same network_ test guards the pause and the resume, so a single-player game gets both and
  // a network game neither.
  if (!network_) SendRequest(kPauseRequest, 0);
  int answer = 0;
  {
    // The inner block destroys the box before the game resumes and before a quit is posted.
    ui::CSkinMessageBox box(parent_, kQuitString, ui::CSkinMessageBox::kYesNo, "MBTil1");
    box.SetCenterRect(MapViewRect());
    answer = box.DoModal();
  }
  if (!network_) SendRequest(kResumeRequest, 0);
  asking_ = false;
  // Posted: the quit destroys the main window and this panel with it.
  if (answer == int(platform::MbResult::Yes)) PostRequest(kQuitRequest, 0);
}
