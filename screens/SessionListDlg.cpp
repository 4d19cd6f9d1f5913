/*
 * Opens the chosen connection, collects the games that answer and joins one of them, driven by
 * network events and a one-second timer. Two flags, refreshing_ and joining_, decide what is
 * accepted: events that do not fit the current flag are dropped, and the guards in Join, OnTimer
 * and OnControlCommand keep both from being set at once. Refresh starts a collection that OnTimer
 * ends; Join starts a wait that ends with an accepting or refusing event or a timeout. Rows and
 * entries_ belong together, since a row's item value is its index in entries_.
 */
#include "screens/SessionListDlg.h"

#include <algorithm>
#include <initializer_list>

#include "data/TextFormat.h"
#include "net/NetMessages.h"
#include "net/SessionName.h"
#include "ui/DialogTemplate.h"
#include "ui/SkinMessageBox.h"
#include "ui/WaitCursor.h"

namespace screens {

namespace {

using ui::DialogItem;
using ui::DialogItemClass;

// Registered during static initialization. The ids match the BindItem calls in the constructor, so
// a control added here needs one there as well.
const ui::DialogTemplateRegistrar kRegistrar(ui::DialogTemplate{
    sessionlist::kTemplate,
    "",
    0,
    0,
    kStartScreenWidth,
    kStartScreenHeight,
    {
        DialogItem{kTitleLabelId, DialogItemClass::Static, "_83", 54, 15, 335, 31},
        DialogItem{sessionlist::kGames, DialogItemClass::ListBox, "GAMES LIST", 54, 70, 335, 303},
        DialogItem{sessionlist::kNotes, DialogItemClass::ListBox, "NOTES", 51, 411, 698, 99},
        DialogItem{sessionlist::kRefresh, DialogItemClass::Button, "_81", 578, 338, 172, 35},
        DialogItem{sessionlist::kJoin, DialogItemClass::Button, "_82", 51, 540, 172, 35},
        DialogItem{sessionlist::kCreate, DialogItemClass::Button, "_84", 314, 540, 172, 35},
        DialogItem{ui::kIdCancel, DialogItemClass::Button, "_56", 577, 540, 172, 35},
    }});

// External strings: join failed or timed out, refused, joining, a row,
// no connection, a game's notes.
constexpr int kStrJoinFailed = 6, kStrJoinRefused = 7, kStrJoining = 8, kStrRow = 9, kStrNoConnection = 153,
              kStrNotes = 151;
// Equals the size of SessionEntry::handle, which is filled with exactly this many bytes.
constexpr size_t kHandleSize = 16;
constexpr size_t kNameCut = 15, kNotesCut = 511;

}  // namespace

// Splits the published name into eight parts, shortens the first two and the last, joins them
// again and leaves the checking of the fields to ParseSessionName. Data shorter than a handle
// gives no entry; data of exactly 16 bytes has an empty name and fails at the first missing bar.
std::optional<SessionEntry> ParseSessionEntry(const std::vector<uint8_t>& data) {
  if (data.size() < kHandleSize) return std::nullopt;
  std::string name(data.begin() + kHandleSize, data.end());
  // The name ends at the first zero byte, or at the end of the data when there is none.
  name = name.substr(0, name.find('\0'));
  // Long names and notes are cut, as a fixed entry holds them.
  std::vector<std::string> parts;
  size_t start = 0;
  // Seven bars make eight parts. A further bar stays inside the last part, which takes all the
  // remaining text; when the seventh bar ends the name, start equals its length and that part is
  // empty.
  for (int i = 0; i < 7; ++i) {
    const size_t bar = name.find('|', start);
    if (bar == std::string::npos) return std::nullopt;
    parts.push_back(name.substr(start, bar - start));
    start = bar + 1;
  }
  parts.push_back(name.substr(start));
  parts[0] = parts[0].substr(0, kNameCut);
  parts[1] = parts[1].substr(0, kNameCut);
  parts[7] = parts[7].substr(0, kNotesCut);
  std::string cut;
  // The bar goes before every part but the first, so "A" and "B" become "A|B".
  for (size_t i = 0; i < parts.size(); ++i) cut += (i ? "|" : "") + parts[i];
  const std::optional<SessionNameFields> f = ParseSessionName(cut);
  if (!f) return std::nullopt;
  SessionEntry e;
  e.game = f->game;
  e.host = f->host;
  e.description = f->notes;
  e.players = f->humans;
  e.maxPlayers = f->maxPlayers;
  e.freeSlots = f->freeSlots;
  e.mapWidth = f->setting1;
  e.mapHeight = f->setting2;
  std::copy_n(data.begin(), kHandleSize, e.handle.begin());
  return e;
}

int CSessionEntryList::Setup(ui::SkinBackBuffer* buffer) {
  if (!Attach(buffer, "StrtBox3", "StrtThbU", "StrtArUU", "StrtArDU", "StrtThbD", "StrtArUD", "StrtArDD")) return 0;
  CreateFont("Arial", 14, false, true);
  SetTextColor(kStartRed);
  SetSelTextColor(kStartYellow);
  SetRowsRect({0, 0, 315, 303});
  SetRowOffsets(20, 12, 8);
  SetRowGap(6);
  SetThumbTrack({315, 18, 333, 285});
  SetArrowPositions({317, 5}, {317, 290});
  UpdateLayout(0);
  StartScrollTimer();
  return 1;
}

CSessionListDlg::CSessionListDlg(CGameSession* session, std::string_view playerName, int providerKind,
                                 platform::Window* parent, int present)
    : CNetStartScreenDlg(sessionlist::kTemplate, parent, present, session),
      playerName_(playerName),
      kind_(providerKind) {
  BindItem(kTitleLabelId, &title);
  BindItem(sessionlist::kGames, &games);
  BindItem(sessionlist::kNotes, &notes);
  BindItem(sessionlist::kRefresh, &refresh);
  BindItem(sessionlist::kJoin, &join);
  BindItem(sessionlist::kCreate, &create);
  BindItem(ui::kIdCancel, &back);
}

int CSessionListDlg::OnInitDialog() {
  CStartScreenDlg::OnInitDialog();
  ui::SkinBackBuffer* b = BackBufferPtr();
  SetupStartTitle(title, b);
  games.Setup(b);
  notes.Setup(b, "Infos");
  for (ui::CSkinTextButton* button : {&refresh, &join, &create, &back}) SetupSmallStartButton(*button, b);
  for (ui::CSkinCtrl* c :
       std::initializer_list<ui::CSkinCtrl*>{&title, &games, &notes, &refresh, &join, &create, &back})
    AddControl(c);
  ui::WaitCursor wait;
  // A failed connection ends the dialog before Attach and SetTimer, so neither has to be undone.
  // Refresh and Join use Session() without a null check and rely on this one.
  if (!Session() || !Session()->InitConnection(kind_, this, &playerName_)) {
    ui::CSkinMessageBox box(this, kStrNoConnection, 0, "MBTil1");
    box.DoModal();
    EndDialog(ui::kIdCancel);
    return 1;
  }
  Attach(true);
  Refresh();
  timer_ = SetTimer(sessionlist::kTimerId, sessionlist::kTimerMs);
  EnableCancel(1);
  return 1;
}

void CSessionListDlg::SetBusy(bool busy) {
  for (ui::CSkinTextButton* button : {&refresh, &join, &create, &back}) button->Enable(!busy);
}

// Rows and entries_ are emptied together, otherwise old item values would point at new entries.
// The call only starts the search: games arrive later through OnNetEvent, and OnTimer closes the
// collection and enables the buttons again.
void CSessionListDlg::Refresh() {
  ui::WaitCursor wait;
  SetBusy(true);
  refreshWait_ = 0;
  refreshing_ = true;
  entries_.clear();
  games.ResetContent(1);
  notes.SetText("", 1);
  Session()->EnumSessions(kind_);
}

intptr_t CSessionListDlg::OnNetEvent(const CSessionEvent& event) {
  switch (event.type) {
    case kNetEventSession: {
      // An answer that comes after the collection has closed is ignored, so the list stays as it
      // was shown.
      if (!refreshing_) break;
      const std::optional<SessionEntry> entry = ParseSessionEntry(event.data);
      if (!entry) break;
      const std::string row = data::FormatText(NetText(kStrRow), {entry->game.c_str(), entry->host.c_str()});
      const int index = games.AddItem(row, sessionlist::kIcon, kStartRed, kStartYellow, 1);
      if (index < 0) break;
      // The size before push_back is the index the entry is about to get. Nothing is pushed when
      // AddItem fails, so the numbering has no gaps.
      games.SetItemData(index, static_cast<uint32_t>(entries_.size()));
      entries_.push_back(*entry);
      break;
    }
    case WSKNETMSG_JOINACCEPTED:
      // Ignores an acceptance that arrives after the join has timed out or failed.
      if (!joining_) break;
      if (const SessionEntry* e = Selected()) {
        Result().playerCount = static_cast<int>(e->maxPlayers);
        Result().mapWidth = static_cast<int>(e->mapWidth);
        Result().mapHeight = static_cast<int>(e->mapHeight);
        joinedGame_ = e->game;
      }
      SetBusy(false);
      joining_ = false;
      Result().accepted = 1;
      Leave(sessionlist::kJoin);
      break;
    case WSKNETMSG_JOINREFUSED:
      if (!joining_) break;
      SetBusy(false);
      joining_ = false;
      notes.SetText(NetText(kStrJoinRefused).c_str(), 1);
      break;
    default:
      break;
  }
  return 0;
}

// Counts ticks for whichever state is active. With kRefreshTicks at 2, the third tick ends a
// refresh; with kJoinTimeout at 10, the tenth tick fails a join.
void CSessionListDlg::OnTimer(uint32_t id) {
  if (id != sessionlist::kTimerId) return;
  if (refreshing_) {
    ui::WaitCursor wait;
    if (++refreshWait_ > sessionlist::kRefreshTicks) {
      refreshing_ = false;
      autoRefresh_ = 0;
      SetBusy(false);
    }
  }
  if (!refreshing_ && !joining_) {
    // The tick that ends a refresh also counts here: it sets autoRefresh_ to 0 and then to 1, so
    // the 29th tick after it reaches 30 and refreshes again. Ticks during a join are not counted.
    if (++autoRefresh_ >= sessionlist::kAutoRefresh) Refresh();
  } else if (joining_ && ++joinWait_ >= sessionlist::kJoinTimeout) {
    JoinFailed(kStrJoinFailed);
  }
}

// Goes from the row to its item value and from there to the entry; null when no row is selected or
// the value is out of range. The pointer refers into entries_, so it must not be kept across a
// Refresh or a newly added game.
const SessionEntry* CSessionListDlg::Selected() const {
  uint32_t value = 0;
  const int sel = games.GetCurSel();
  if (sel < 0 || !games.GetItemData(sel, value) || value >= entries_.size()) return nullptr;
  return &entries_[value];
}

void CSessionListDlg::ShowSelected() {
  if (refreshing_) return;
  const SessionEntry* e = Selected();
  if (!e) return;
  const std::string text =
      data::FormatText(NetText(kStrNotes),
                       {static_cast<int>(e->mapWidth), static_cast<int>(e->mapHeight), static_cast<int>(e->maxPlayers),
                        static_cast<int>(e->players), static_cast<int>(e->freeSlots), e->description.c_str()});
  notes.SetText(text.c_str(), 1);
}

void CSessionListDlg::Join() {
  const SessionEntry* e = Selected();
  if (!e || refreshing_ || joining_) return;
  notes.SetText(data::FormatText(NetText(kStrJoining), {e->description.c_str()}).c_str(), 1);
  SetBusy(true);
  // Set before JoinSession is called, because OnNetEvent drops join answers while this flag is
  // off.
  joining_ = true;
  joinWait_ = 0;
  if (!Session()->JoinSession(e->handle.data())) JoinFailed(kStrJoinFailed);
}

void CSessionListDlg::JoinFailed(int text) {
  notes.SetText(NetText(text).c_str(), 1);
  joining_ = false;
  joinWait_ = 0;
  SetBusy(false);
}

// Undoes the Attach(true) of OnInitDialog before the dialog ends; for use once that call has been
// made.
void CSessionListDlg::Leave(int result) {
  Attach(false);
  EndDialog(result);
}

bool CSessionListDlg::OnControlCommand(int id, int code) {
  switch (id) {
    case sessionlist::kRefresh:
      if (!refreshing_ && !joining_) Refresh();
      return true;
    case sessionlist::kGames:
      if (code == ui::lbn::kSelChange) ShowSelected();
      if (code == ui::lbn::kDblClk) Join();
      return true;
    case sessionlist::kJoin:
      Join();
      return true;
    case sessionlist::kCreate:
      if (!refreshing_ && !joining_) Leave(sessionlist::kCreate);
      return true;
    case ui::kIdCancel:
      OnCancel();
      return true;
    default:
      return false;
  }
}

void CSessionListDlg::OnCancel() {
  if (refreshing_ || joining_) return;  // Escape included
  Leave(ui::kIdCancel);
}

void CSessionListDlg::OnDestroy() {
  // timer_ is true only if SetTimer succeeded, so a dialog that never connected has no timer to
  // stop.
  if (timer_) KillTimer(sessionlist::kTimerId);
  timer_ = false;
  entries_.clear();
  CNetStartScreenDlg::OnDestroy();
}

// The row count is the maxPlayers value that was copied into Result() when the join was accepted.
int CSessionListDlg::GetJoinChoice(std::string& game, int& rows) {
  if (!Result().accepted) return 0;
  game = joinedGame_;
  rows = Result().playerCount;
  return 1;
}

}  // namespace screens
