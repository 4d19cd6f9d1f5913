/*
 * Runs the host's side of the lobby. The rows live in model_, and a change takes one path: the
 * model first, then ShowRow for the host's screen, then SendRowState for the players and the
 * session's counts. Changes come from the row buttons through OnControlCommand and from the
 * session through OnNetEvent. Start closes the lobby to newcomers, prepares the session, sends out
 * the map's launch path and ends the dialog, or reopens the lobby if that fails.
 */
#include "screens/HostLobbyDlg.h"

#include <algorithm>
#include <filesystem>

#include "data/TextFormat.h"
#include "net/NetPayloads.h"
#include "platform/ByteSpan.h"
#include "platform/Paths.h"
#include "ui/SkinMessageBox.h"
#include "ui/WaitCursor.h"

namespace screens {

namespace {

// External strings: the computer's row, a start that failed, the game's description.
constexpr int kStrComputer = 11, kStrStartFailed = 16, kStrDescription = 17;
constexpr size_t kNameCut = 15, kNotesCut = 511, kDescriptionText = 515;

// A text that can travel in the session name: no separator, no control characters.
std::string SessionText(std::string_view text, size_t cut) {
  // Cuts as well as cleans: "A|B" becomes "A B". The cut must be at least 1, as the length is
  // tested only after a character is added.
  std::string out;
  for (char c : text) {
    // As a signed char, a byte from 0x80 up would be negative and pass for a control character.
    const unsigned char u = static_cast<unsigned char>(c);
    out.push_back(c == '|' || u < 0x20 || u == 0x7F ? ' ' : c);
    if (out.size() == cut) break;
  }
  return out;
}

void PutText(uint8_t* at, size_t field, const std::string& text) {
  // Keeps one byte for the terminator, so the field must not be 0 long. Twenty characters in a
  // field of 16 leave 15 and a 0.
  const size_t n = std::min(text.size(), field - 1);
  std::copy_n(text.begin(), n, at);
  at[n] = 0;
}

}  // namespace

CHostLobbyDlg::CHostLobbyDlg(std::string_view gameName, std::string_view scenarioPath, std::string_view playerName,
                             CGameSession* session, platform::Window* parent)
    : CLobbyDlg(gameName, playerName, session, parent), scenarioFile_(scenarioPath) {
  for (int r = 0; r < lobby::kRows; ++r) {
    BindItem(lobby::kFirstClosed + r, &closed[r]);
    BindItem(lobby::kFirstKind + r, &kind[r]);
    BindItem(lobby::kFirstKick + r, &kick[r]);
  }
  BindItem(lobby::kStart, &start);
}

int CHostLobbyDlg::OnInitDialog() {
  ui::WaitCursor wait;
  // An unreadable map, or one with more players than a lobby has rows,
  // shows no rows and offers no session.
  if (!ReadScenarioPlayers(platform::ResolveAnyPath(scenarioFile_)) || Result().playerCount > kMaxLobbyRows)
    Result().playerCount = 0;
  // The player count must be settled before the base sets up its rows.
  CLobbyDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupSmallStartButton(start, b);
  start.Show(1, 1, 1);
  AddControl(&start);
  for (int r = 0; r < lobby::kRows; ++r) {
    // Rows the map has no player for are hidden and never attached.
    if (r < PlayerRows()) {
      closed[r].Attach(b, "StrtBt3U", "StrtBt3D", "StrtIc21", "StrtIc20", "StrtIc24", "StrtIc23");
      kind[r].Attach(b, "StrtBt3U", "StrtBt3D", "StrtIc18", "StrtIc19", "StrtIc26", "StrtIc27");
      kick[r].Attach(b, "StrtBt3U", "StrtBt3D", "StrtIc22", "StrtIc22", "StrtIc25");
      kick[r].Enable(false);
      kick[r].Show(1, 1, 1);
      kind[r].Enable(false);
      for (ui::CSkinCtrl* c : {static_cast<ui::CSkinCtrl*>(&closed[r]), static_cast<ui::CSkinCtrl*>(&kind[r]),
                               static_cast<ui::CSkinCtrl*>(&kick[r])})
        AddControl(c);
    } else {
      closed[r].Show(0, 0, 0);
      kind[r].Show(0, 0, 0);
      kick[r].Show(0, 0, 0);
    }
  }
  EnableCancel(1);
  // Tested in this order so that no session is created for a map without rows. On failure the rows
  // stay empty and start is off, but cancel is already enabled, so the player can still go back.
  if (PlayerRows() == 0 || !Session() ||
      !Session()->CreateSession(SessionText(gameName_, kNameCut), playerName_, PlayerRows(),
                                static_cast<uint32_t>(Result().mapWidth), static_cast<uint32_t>(Result().mapHeight),
                                SessionText(ScenarioDescription(), kNotesCut))) {
    start.Enable(false);
    return 1;
  }
  // The first player added to the empty model is the host, with id 0; the rest of the code counts
  // on row 0 being the host's.
  model_.AddPlayer(playerName_, 0);
  ShowRow(0);
  return 1;
}

void CHostLobbyDlg::ShowRow(int row) {
  const LobbyRow& r = model_.Row(row);
  SetRowText(row, r.text);
  // A taken row without text that is not the computer's is a closed one. So below row 0 an open
  // row offers both closed and kind, a closed row only closed, a computer row only kind, and a
  // human row only kick. A closed row must therefore be opened before the computer can have it.
  const bool human = r.Taken() && !r.Computer() && !r.text.empty();
  closed[row].SetCheck(r.Taken() ? 1 : 0, 1, 1);
  kind[row].SetCheck(r.Computer() ? 1 : 0, 1, 1);
  // Row 0 is the host's own for the whole game.
  closed[row].Enable(row > 0 && !human && !r.Computer());
  kind[row].Enable(row > 0 && !human && !(r.Taken() && !r.Computer()));
  kick[row].Enable(row > 0 && human);
}

void CHostLobbyDlg::SendRowState(int row, int player) {
  // A player of -1 means everyone.
  if (!Session() || row < 0 || row >= model_.RowCount()) return;
  const std::vector<uint8_t> p = WriteLobbyRow(model_.RowMessage(row));
  // Each row goes out twice with the same bytes, so a receiver has to bear repeats.
  for (int copy = 0; copy < 2; ++copy) Session()->SendNetMessage(player, WSKNETMSG_LOBBYROW, p.data(), p.size());
  UpdateSessionInfo();
}

void CHostLobbyDlg::UpdateSessionInfo() {
  if (Session()) Session()->UpdateSessionDesc(model_.Players(), model_.FreeSlots());
}

void CHostLobbyDlg::ClearRow(int row) {
  if (!model_.ClearRow(row)) return;  // never row 0
  ShowRow(row);
  SendRowState(row, -1);
}

int CHostLobbyDlg::RowOfPlayer(int id) const {
  // Starts at 1, past the host's row. The text test skips closed rows, which hold no player.
  for (int r = 1; r < model_.RowCount(); ++r) {
    const LobbyRow& row = model_.Row(r);
    if (row.Taken() && !row.Computer() && !row.text.empty() && row.Id() == id) return r;
  }
  return -1;
}

intptr_t CHostLobbyDlg::OnJoin(int sender) {
  std::string name;
  // Returning 0 refuses the player; starting_ keeps newcomers out once the player table is being
  // built.
  if (starting_ || !Session() || !Session()->GetPlayerName(sender, &name)) return 0;
  // A name that holds a row already is refused: two rows of one name
  // could not be told apart.
  const int row = model_.AddPlayer(name, sender);
  if (row < 0) return 0;
  ShowRow(row);
  // The newcomer first gets the other taken rows, then everyone gets the new one. With the host in
  // row 0, row 2 closed and the newcomer in row 1, rows 0 and 2 go to the newcomer and row 1 to
  // all.
  for (int r = 0; r < model_.RowCount(); ++r)
    if (r != row && model_.Row(r).Taken()) SendRowState(r, sender);
  SendRowState(row, -1);
  return 1;
}

intptr_t CHostLobbyDlg::OnNetEvent(const CSessionEvent& event) {
  switch (event.type) {
    case kNetEventJoined:
      return OnJoin(event.sender);
    case WSKNETMSG_INLOBBY:
      // Here open rows are sent too, so the sender gets the whole table.
      for (int r = 0; r < model_.RowCount(); ++r) SendRowState(r, event.sender);
      return 0;
    case kNetEventLeft:
      ClearRow(RowOfPlayer(event.sender));
      return 0;
    case WSKNETMSG_DESCREQ:
      // Kept in a member because the caller gets a bare pointer, which must outlive this call. The
      // next request overwrites it.
      description_ = GameDescription();
      return reinterpret_cast<intptr_t>(description_.data());
    default:
      return CLobbyDlg::OnNetEvent(event);
  }
}

std::array<uint8_t, kGameDescSize> CHostLobbyDlg::GameDescription() {
  // The fields sit at fixed offsets: names at 4 and 20 with 16 bytes each, then the text at 36
  // with 516 bytes, which ends at 552 where the three little-endian numbers start. They end at
  // 564. Bytes not written stay 0.
  std::array<uint8_t, kGameDescSize> d{};
  PutText(d.data() + 4, 16, gameName_.substr(0, kNameCut));
  PutText(d.data() + 20, 16, playerName_.substr(0, kNameCut));
  const std::string text =
      data::FormatTextCut(kDescriptionText + 1, NetText(kStrDescription),
                          {Result().mapWidth, Result().mapHeight, PlayerRows(), model_.Players(), model_.FreeSlots()});
  PutText(d.data() + 36, kDescriptionText + 1, text);
  platform::StoreLe32(d.data() + 552, static_cast<uint32_t>(PlayerRows()));
  platform::StoreLe32(d.data() + 556, static_cast<uint32_t>(Result().mapWidth));
  platform::StoreLe32(d.data() + 560, static_cast<uint32_t>(Result().mapHeight));
  return d;
}

std::string CHostLobbyDlg::LaunchPathFor(const std::string& scenarioPath) {
  const std::filesystem::path native = platform::ResolveAnyPath(scenarioPath);
  // Only the last folder and the file name are sent, not the host's full path: a file One.map in a
  // folder Maps gives "Maps\One.map". A result that IsLaunchPath turns down becomes empty, which
  // makes Start fail.
  const std::string path = native.parent_path().filename().string() + "\\" + native.filename().string();
  return IsLaunchPath(path) ? path : std::string();
}

void CHostLobbyDlg::Start() {
  if (starting_) return;
  ui::WaitCursor wait;
  for (ui::CSkinTextButton* button : {&back, &leave, &start}) button->Enable(false);
  Attach(false);
  // Blocks a second Start and any join until the game begins or the failure message is closed.
  starting_ = 1;
  BuildPlayerTable();
  const std::string launch = LaunchPathFor(scenarioFile_);
  // The path is checked before PrepareGameStart, so a map that cannot be launched never gets the
  // session prepared.
  if (Session() && !launch.empty() && Session()->PrepareGameStart()) {
    const std::vector<uint8_t> p = WriteLaunchPath(launch);
    Session()->SendNetMessage(-1, WSKNETMSG_LAUNCH, p.data(), p.size());
    scenarioPath_ = scenarioFile_;
    EndDialog(lobby::kStart);
    return;
  }
  ui::CSkinMessageBox box(this, kStrStartFailed, 0, "MBTil1");
  box.DoModal();
  Attach(true);
  starting_ = 0;
  // The lobby is usable again: back, leave and start come back.
  for (ui::CSkinTextButton* button : {&back, &leave, &start}) button->Enable(true);
}

bool CHostLobbyDlg::OnControlCommand(int id, int code) {
  if (id == lobby::kStart) {
    Start();
    return true;
  }
  // Each kind of button has a run of ids, one for each row, so the distance from the first id is
  // the row: kFirstKind + 2 is row 2. The runs must not overlap, or a click would match the wrong
  // kind.
  const int closedRow = id - lobby::kFirstClosed, kindRow = id - lobby::kFirstKind, kickRow = id - lobby::kFirstKick;
  if (closedRow >= 0 && closedRow < model_.RowCount()) {
    // The button's new check goes into the model and ShowRow then sets the button from the model,
    // so the two agree whatever the model made of it.
    model_.CloseRow(closedRow, closed[closedRow].GetCheck() != 0);
    ShowRow(closedRow);
    SendRowState(closedRow, -1);
    return true;
  }
  if (kindRow >= 0 && kindRow < model_.RowCount()) {
    model_.SetComputer(kindRow, kind[kindRow].GetCheck() != 0, NetText(kStrComputer));
    ShowRow(kindRow);
    SendRowState(kindRow, -1);
    return true;
  }
  if (kickRow > 0 && kickRow < model_.RowCount()) {
    ui::WaitCursor wait;
    const LobbyRow& r = model_.Row(kickRow);
    // Kicked before the row is cleared, while the row still holds the player's id.
    if (Session() && r.Taken() && !r.Computer() && !r.text.empty()) Session()->KickPlayer(r.Id());
    ClearRow(kickRow);
    return true;
  }
  return CLobbyDlg::OnControlCommand(id, code);
}

}  // namespace screens
