/*
 * Draws the network lobby and answers its input and network events. CLobbyDlg holds what the
 * lobbies share: the template, the row labels, the chat and the way out; CJoinLobbyDlg adds the
 * state images and follows the host. Each row message passes through ApplyRow, which updates text,
 * then images, then the model, because the first two steps compare with the state the model still
 * holds. A launch message stores the scenario path, fills the session's player table and ends the
 * dialog, while a lost session ends it through the cancel command.
 */
#include "screens/LobbyDlg.h"

#include <initializer_list>

#include "data/DataFolders.h"
#include "net/NetMessages.h"
#include "ui/DialogTemplate.h"
#include "ui/SkinMessageBox.h"
#include "ui/WaitCursor.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

// A table because the rows are not evenly spaced: most lie 29 apart, but 137 to 165 is 28 and 165
// to 195 is 30.
constexpr int kRowY[lobby::kRows] = {21, 50, 79, 108, 137, 165, 195, 224};
constexpr platform::ColorRef kWhite = 16777215;

// Each control of a row has the id of its group's first plus the row number. The kind buttons take
// 1144 to 1151 and the kick buttons start at 1152, so a ninth row would make the two groups
// collide.
ui::DialogTemplate LobbyTemplate() {
  ui::DialogTemplate t{lobby::kTemplate, "", 0, 0, kStartScreenWidth, kStartScreenHeight, {}};
  for (int r = 0; r < lobby::kRows; ++r) {
    const int y = kRowY[r];
    t.items.push_back(
        DialogItem{lobby::kFirstRow + r, DialogItemClass::Static, "PLAYER " + std::to_string(r + 1), 75, y, 328, 23});
    t.items.push_back(DialogItem{lobby::kFirstKind + r, DialogItemClass::Button, "PLAYER", 454, y, 37, 23});
    t.items.push_back(DialogItem{lobby::kFirstClosed + r, DialogItemClass::Button, "CLOSE", 518, y, 37, 23});
    t.items.push_back(DialogItem{lobby::kFirstKick + r, DialogItemClass::Button, "KICK", 585, y, 37, 23});
  }
  t.items.push_back(DialogItem{lobby::kNotes, DialogItemClass::ListBox, "NOTES", 52, 330, 697, 99});
  t.items.push_back(DialogItem{lobby::kChatOutput, DialogItemClass::ListBox, "CHAT OUPUT", 52, 445, 494, 99});
  t.items.push_back(DialogItem{lobby::kChatEntry, DialogItemClass::Button, "_78", 52, 557, 494, 35});
  t.items.push_back(DialogItem{lobby::kStart, DialogItemClass::Button, "_77", 578, 445, 172, 35});
  t.items.push_back(DialogItem{ui::kIdCancel, DialogItemClass::Button, "_56", 578, 501, 172, 35});
  t.items.push_back(DialogItem{lobby::kLeave, DialogItemClass::Button, "_22", 578, 557, 172, 35});
  return t;
}

// Runs during static initialisation, so the template is registered before a dialog asks for it by
// number.
const ui::DialogTemplateRegistrar kRegistrar(LobbyTemplate());

// External string: the session is lost.
constexpr int kStrSessionLost = 15;

}  // namespace

// Returns 0 without touching font or colours when the image cannot be attached.
int CLobbyPlayerRow::Setup(ui::SkinBackBuffer* buffer) {
  if (!Attach(buffer, "", "StrtSltU")) return 0;
  CreateFont("Arial", 12, false, true);
  SetTextColor(kStartRed, 0);
  SetTextFlags(ui::align::kVCenter);
  SetLeftTopMargins({8, 0});
  SetRightBottomMargins({8, 0});
  return 1;
}

int CLobbyChatList::Setup(ui::SkinBackBuffer* buffer) {
  if (!Attach(buffer, "StrtBox5", "StrtThbU", "StrtArUU", "StrtArDU", "StrtThbD", "StrtArUD", "StrtArDD")) return 0;
  CreateFont("Arial", 12, false, true);
  SetTextColor(kWhite);
  // The rows take the left 474 units and the scroll bar the strip beside them. The thumb moves
  // between 18 and 81, with the arrows at 5 and 86 above and below it.
  SetRowsRect({0, 0, 474, 99});
  SetRowOffsets(14, 8, 8);
  SetRowGap(2);
  SetThumbTrack({474, 18, 492, 81});
  SetArrowPositions({476, 5}, {476, 86});
  UpdateLayout(0);
  SetAlignFlags(ui::align::kBackground, 0);
  StartScrollTimer();
  return 1;
}

// Binds only the controls that every lobby uses; the closed and kind images are bound by the
// joining lobby.
CLobbyDlg::CLobbyDlg(std::string_view gameName, std::string_view playerName, CGameSession* session,
                     platform::Window* parent)
    : CNetStartScreenDlg(lobby::kTemplate, parent, 0, session), gameName_(gameName), playerName_(playerName) {
  for (int r = 0; r < lobby::kRows; ++r) BindItem(lobby::kFirstRow + r, &rows[r]);
  BindItem(lobby::kNotes, &notes);
  BindItem(lobby::kChatOutput, &chat);
  BindItem(lobby::kChatEntry, &chatEntry);
  BindItem(ui::kIdCancel, &back);
  BindItem(lobby::kLeave, &leave);
}

// The frame is drawn over the picture, and only then is the result saved as the background. Saving
// earlier would leave the frame out of it.
void CLobbyDlg::SetBackgroundImage(std::string_view name) {
  ui::SkinBackBuffer* b = BackBufferPtr();
  if (name.empty() || !b) return;
  CWskImage image, frame;
  LoadBitmap(name, &image);
  DrawImage(image, 0, 0);
  LoadBitmap("StrtCBox", &frame);
  DrawImage(frame, 52, 11);
  b->SaveBackground();
}

int CLobbyDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupSmallStartButton(back, b);
  SetupSmallStartButton(leave, b);
  // The entry has two sets of text settings. The qualified calls set those of its button part, the
  // plain ones those of the edit field, so dropping the qualifier would change the wrong one.
  chatEntry.CSkinTextButton::CreateFont("Arial", 18, false, true);
  chatEntry.CSkinTextButton::SetTextColor(kStartRed);
  chatEntry.SetTextColor(lobby::kChatOwnColour);
  chatEntry.SetCaptionPadding({8, 0});
  chatEntry.SetEditOffset(0, 8);
  chatEntry.CreateFont("Arial", 14, false, true);
  chatEntry.Attach(b, "StrtMBox", ui::kEditChildId);
  chat.Setup(b);
  notes.Setup(b, nullptr);
  // More rows than eight never reach a lobby: such maps are not offered.
  if (!model_.SetRowCount(PlayerRows())) Result().playerCount = 0;
  // Rows beyond the player count are hidden and never join the control list.
  for (int r = 0; r < lobby::kRows; ++r) {
    if (r < PlayerRows()) {
      rows[r].Setup(b);
      rows[r].SetText("", 1, 1);
      AddControl(&rows[r]);
    } else {
      rows[r].Show(0, 0, 0);
    }
  }
  for (ui::CSkinCtrl* c : std::initializer_list<ui::CSkinCtrl*>{&notes, &chat, &chatEntry, &back, &leave})
    AddControl(c);
  Attach(true);
  EnableCancel(1);
  return 1;
}

// Row 0 keeps the red given by Setup. Other rows are coloured by what the model says now, not by
// the text passed in.
void CLobbyDlg::SetRowText(int row, const std::string& text) {
  if (row < 0 || row >= model_.RowCount()) return;
  if (row > 0) rows[row].SetTextColor(model_.Row(row).Computer() ? kStartGrey : lobby::kHumanColour, 0);
  rows[row].SetText(text, 1, 1);
}

void CLobbyDlg::BuildPlayerTable() {
  if (Session()) Session()->SetPlayerTable(model_.BuildPlayerTable());
}

bool CLobbyDlg::OnControlCommand(int id, int code) {
  if (id == lobby::kChatEntry && code == ui::en::kEntered) {
    SendChat();
    return true;
  }
  // Both buttons leave the session; the id becomes the dialog's result, so the caller can tell
  // them apart.
  if (id == ui::kIdCancel || id == lobby::kLeave) {
    Leave(id);
    return true;
  }
  return false;
}

// The sender's own line is added here directly, in the same "name: text" form that OnNetEvent
// expects from others.
void CLobbyDlg::SendChat() {
  std::string text;
  if (!chatEntry.GetEditText(text)) return;
  chatEntry.SetEditText("", 1);
  if (Session()) Session()->SendChat(text, false);
  chat.AddLine(lobby::kChatOwnColour, playerName_ + ": " + text);
}

// Ignored once the start is under way. The session is left before the dialog ends.
void CLobbyDlg::Leave(int result) {
  if (starting_) return;
  Attach(false);
  if (Session()) Session()->LeaveSession();
  EndDialog(result);
}

intptr_t CLobbyDlg::OnNetEvent(const CSessionEvent& event) {
  if (event.type != kNetEventChat) return 0;
  std::string line(event.data.begin(), event.data.end());
  // Cuts the text at the first zero byte; without one the whole text is kept.
  line = line.substr(0, line.find('\0'));
  // Everything before the first colon is the sender, so "P1: hi" gives "P1". A line without a
  // colon is dropped.
  const size_t colon = line.find(':');
  if (colon == std::string::npos) return 0;
  const std::string name = line.substr(0, colon);
  platform::ColorRef colour = ui::kListColour;
  // Row 0 is tested first, so a player who sits there gets red even for a line under their own
  // name.
  if (FindRowByName(name) == 0)
    colour = kStartRed;
  else if (name == playerName_)
    colour = lobby::kChatOwnColour;
  chat.AddLine(colour, line);
  return 0;
}

CJoinLobbyDlg::CJoinLobbyDlg(std::string_view gameName, std::string_view playerName, CGameSession* session,
                             int playerRows, platform::Window* parent)
    : CLobbyDlg(gameName, playerName, session, parent) {
  // Must be set before the dialog opens, because OnInitDialog reads the number of rows from the
  // result.
  Result().playerCount = playerRows;
  for (int r = 0; r < lobby::kRows; ++r) {
    BindItem(lobby::kFirstClosed + r, &closed[r]);
    BindItem(lobby::kFirstKind + r, &kind[r]);
  }
}

// The base class runs first, since it prepares the labels and the model's row count that this part
// builds on.
int CJoinLobbyDlg::OnInitDialog() {
  CLobbyDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  for (int r = 0; r < lobby::kRows; ++r) {
    if (r < PlayerRows()) {
      closed[r].Attach(b, "StrtIc21");
      kind[r].Attach(b, "StrtIc18");
      closed[r].SetAlignFlags(ui::align::kHCenter | ui::align::kVCenter, 0);
      kind[r].SetAlignFlags(ui::align::kHCenter | ui::align::kVCenter, 0);
      AddControl(&closed[r]);
      AddControl(&kind[r]);
    } else {
      closed[r].Show(0, 0, 0);
      kind[r].Show(0, 0, 0);
    }
  }
  // Row 0 shows the taken image from the start, without waiting for a row message.
  if (PlayerRows() > 0) closed[0].SetBitmap("StrtIc20", 1, 1);
  // The host's own controls stay hidden here.
  for (int r = 0; r < lobby::kRows; ++r)
    if (platform::Window* w = FindChild(lobby::kFirstKick + r)) w->Show(false);
  if (platform::Window* w = FindChild(lobby::kStart)) w->Show(false);
  Attach(true);
  // Sent last, when the rows and images are ready to be updated. A host index of 0 sends nothing.
  if (Session() && Session()->HostIndex() != 0)
    Session()->SendNetMessage(Session()->HostIndex(), WSKNETMSG_INLOBBY, nullptr, 0);
  return 1;
}

// Only changes the images; the new state reaches the model later, in ApplyRow. The exclusive or
// picks out the bits that differ, so going from free to taken swaps the closed image and leaves
// the kind image alone.
void CJoinLobbyDlg::SetRowState(int row, uint32_t state) {
  if (row < 0 || row >= model_.RowCount()) return;
  const uint32_t before = model_.Row(row).state;
  if ((before ^ state) & kRowTaken) closed[row].SetBitmap(state & kRowTaken ? "StrtIc20" : "StrtIc21", 1, 1);
  if ((before ^ state) & kRowComputer) kind[row].SetBitmap(state & kRowComputer ? "StrtIc19" : "StrtIc18", 1, 1);
}

void CJoinLobbyDlg::ApplyRow(const CSessionEvent& event) {
  const LobbyRowMessage m = ReadLobbyRow(event.data);
  // A row outside the lobby is ignored before any array is indexed with it.
  if (m.row < 0 || m.row >= PlayerRows()) return;
  // The text's colour follows the state held before this message.
  SetRowText(m.row, m.name.substr(0, kRowNameField - 1));
  SetRowState(m.row, m.word);
  // Without a session or link the own index falls back to 0.
  const int own = Session() && Session()->Link() ? Session()->Link()->OwnIndex() : 0;
  model_.ApplyRowMessage(m, own, Session() ? Session()->HostIndex() : 0);
}

// The buttons are disabled first so that the player cannot leave halfway. The path is kept for
// ScenarioPath, and the player table is filled before the session prepares the start.
void CJoinLobbyDlg::Launch(const CSessionEvent& event) {
  ui::WaitCursor wait;
  back.Enable(false);
  leave.Enable(false);
  scenarioPath_ = JoinGamePath(GetInstallFolder(), ReadLaunchPath(event.data));
  Attach(false);
  BuildPlayerTable();
  if (Session()) Session()->PrepareGameStart();
  EndDialog(lobby::kStart);
}

void CJoinLobbyDlg::SessionEnded(int text) {
  ui::CSkinMessageBox box(this, text, 0, "MBTil1");
  box.DoModal();
  // Posted rather than called, so leaving happens after the current event has been handled. It
  // arrives as an ordinary cancel command and goes through Leave.
  Post(platform::msg::kCommand, ui::kIdCancel, 0);
}

intptr_t CJoinLobbyDlg::OnNetEvent(const CSessionEvent& event) {
  switch (event.type) {
    case WSKNETMSG_LOBBYROW:
      ApplyRow(event);
      return 0;
    case WSKNETMSG_LAUNCH:
      Launch(event);
      return 0;
    case kNetEventOtherLeft:
      // Another player's going only frees a row (the host sends it); the
      // host's going ends the session, which comes as its own event.
      return 0;
    case kNetEventLost:
      SessionEnded(kStrSessionLost);
      return 0;
    default:
      // Chat and anything else not handled here goes to the shared lobby code.
      return CLobbyDlg::OnNetEvent(event);
  }
}

}  // namespace screens
