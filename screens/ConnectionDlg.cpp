/*
 * Fills the connection screen and turns the player's entry into a kind and a name. During start-up
 * the session reports its providers to OnProvider, which adds one row for each and selects the
 * first when the listing ends. Accept copies the entry into members and marks the result accepted;
 * until then GetChoice gives nothing.
 */
#include "screens/ConnectionDlg.h"

#include <initializer_list>

#include "net/PlayerNameSetting.h"
#include "ui/DialogTemplate.h"
#include "ui/WaitCursor.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

const ui::DialogTemplateRegistrar kRegistrar(ui::DialogTemplate{
    connection::kTemplate,
    "",
    0,
    0,
    kStartScreenWidth,
    kStartScreenHeight,
    {
        DialogItem{kTitleLabelId, DialogItemClass::Static, "_69", 55, 14, 689, 24},
        DialogItem{connection::kName, DialogItemClass::Button, "_100", 51, 88, 698, 35},
        DialogItem{connection::kProviders, DialogItemClass::ListBox, "protocoles", 51, 154, 698, 303},
        DialogItem{connection::kOk, DialogItemClass::Button, "_23", 316, 508, 175, 35},
        DialogItem{ui::kIdCancel, DialogItemClass::Button, "_95", 576, 508, 175, 35},
    }});

// 255 x 256: only the green byte of 0x00BBGGRR is set.
constexpr platform::ColorRef kEditGreen = 65280;

}  // namespace

int CProviderList::Setup(ui::SkinBackBuffer* buffer) {
  if (!Attach(buffer, "StrtBox1", "StrtThbU", "StrtArUU", "StrtArDU", "StrtThbD", "StrtArUD", "StrtArDD")) return 0;
  CreateFont("Arial", 18, false, false);
  SetTextColor(kStartRed);
  SetSelTextColor(kStartYellow);
  // The rows take x 0 to 677 of the 698 wide item, and the thumb track starts where they stop.
  SetRowsRect({0, 0, 677, 303});
  SetRowOffsets(20, 20, 8);
  SetRowGap(6);
  SetThumbTrack({677, 18, 695, 285});
  SetArrowPositions({679, 4}, {679, 290});
  UpdateLayout(0);
  StartScrollTimer();
  return 1;
}

CConnectionDlg::CConnectionDlg(CGameSession* session, std::string_view playerName, platform::Window* parent,
                               int present)
    : CNetStartScreenDlg(connection::kTemplate, parent, present, session),
      playerName_(playerName.empty() ? DefaultPlayerName() : std::string(playerName)) {
  BindItem(kTitleLabelId, &title);
  BindItem(connection::kName, &name);
  BindItem(connection::kProviders, &providers);
  BindItem(connection::kOk, &ok);
  BindItem(ui::kIdCancel, &back);
}

int CConnectionDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::WaitCursor wait;
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupStartTitle(title, b);
  // The qualified calls style the button base of the edit control, the unqualified ones below its
  // own typed text.
  name.CSkinTextButton::CreateFont("Arial", 18, false, true);
  name.CSkinTextButton::SetTextColor(kStartRed);
  name.SetEditOffset(16, 5);
  name.CreateFont("Arial", 16, false, false);
  name.SetTextColor(kEditGreen);
  name.Attach(b, "StrtEBox", ui::kEditChildId);
  name.SetEditText(playerName_, 1);
  providers.Setup(b);
  SetupSmallStartButton(ok, b);
  SetupSmallStartButton(back, b);
  for (ui::CSkinCtrl* c : std::initializer_list<ui::CSkinCtrl*>{&title, &name, &providers, &ok, &back}) AddControl(c);
  // Must come before the enumeration: the rows are added by OnProvider, and the list is counted as
  // soon as EnumServiceProviders returns.
  Attach(true);
  if (!Session() || !Session()->EnumServiceProviders() || providers.GetCount() == 0) {
    EndDialog(ui::kIdCancel);
    return 1;
  }
  name.SetFocus();
  EnableCancel(1);
  // 0 because the focus was placed by hand above, as in Win32 dialog start-up.
  return 0;
}

void CConnectionDlg::OnProvider(int kind) {
  // Kind 0 is no provider but the end of the listing: it selects the first row, if there is one.
  if (kind == 0) {
    if (providers.GetCount() > 0) providers.SetCurSel(0, 1);
    return;
  }
  const int index = providers.AddItem(NetText(connection::kProviderTextBase + kind), connection::kProviderIcon,
                                      kStartRed, kStartYellow, 1);
  // The kind travels with the row, so Accept does not depend on the row order. Kind 2, for
  // example, shows string 146 and is stored as 2.
  if (index >= 0) providers.SetItemData(index, static_cast<uint32_t>(kind));
}

platform::LResult CConnectionDlg::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  // Focus given to the dialog goes on to the edit box, but only once that exists; before that the
  // base handles the message.
  if (message == platform::msg::kSetFocus && name.EditBox().IsCreated()) {
    name.SetFocus();
    return 0;
  }
  return CNetStartScreenDlg::OnMessage(message, wParam, lParam);
}

bool CConnectionDlg::OnControlCommand(int id, int) {
  switch (id) {
    case connection::kOk:
      Accept();
      return true;
    case ui::kIdCancel:
      OnCancel();
      return true;
    default:
      return false;
  }
}

void CConnectionDlg::Accept() {
  std::string typed;
  const int sel = providers.GetCurSel();
  uint32_t kind = 0;
  // All three must succeed before a member changes; otherwise the screen just stays open.
  if (sel < 0 || !providers.GetItemData(sel, kind) || !name.GetEditText(typed)) return;
  playerName_ = typed;
  kind_ = static_cast<int>(kind);
  Attach(false);
  Result().accepted = 1;
  EndDialog(connection::kOk);
}

int CConnectionDlg::GetChoice(int& kind, std::string& playerName) {
  if (!Result().accepted) return 0;
  kind = kind_;
  playerName = playerName_;
  return 1;
}

}  // namespace screens
