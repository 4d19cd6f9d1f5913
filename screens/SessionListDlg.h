#pragma once
// The session list (template 205): opens the chosen connection, lists the
// network games on offer (refreshed by the button and every 30 seconds),
// shows a game's notes, joins one, or hands over to create a game. The
// buttons are off while a refresh or a join is under way.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "screens/NetScreenEvents.h"
#include "screens/StartControls.h"
#include "ui/SkinListBox.h"

namespace screens {

namespace sessionlist {
constexpr int kTemplate = 205;
constexpr int kGames = 1139;
constexpr int kNotes = 1141;
constexpr int kRefresh = 1137;
constexpr int kJoin = 1138;
constexpr int kCreate = 1128;
constexpr uint32_t kTimerId = 256;
constexpr uint32_t kTimerMs = 1000;
constexpr int kRefreshTicks = 2;  // a refresh ends after more than this
constexpr int kAutoRefresh = 30;  // ticks between refreshes
constexpr int kJoinTimeout = 10;  // ticks a join may wait
constexpr std::string_view kIcon = "StrtIc04";
}  // namespace sessionlist

// A game on offer, from its published session name; game and host names
// are cut to 15 characters and the notes to 511.
struct SessionEntry {
  std::string game, host, description;
  uint32_t maxPlayers = 0, mapWidth = 0, mapHeight = 0, players = 0, freeSlots = 0;
  std::array<uint8_t, 16> handle{};
};

// Event data: a 16-byte session handle, then the session name. None when
// the name is not a well-formed session name (fewer separators, numbers
// out of range, more than eight players).
std::optional<SessionEntry> ParseSessionEntry(const std::vector<uint8_t>& data);

class CSessionEntryList : public ui::CSkinListBox {
 public:
  int Setup(ui::SkinBackBuffer* buffer);
};

class CSessionListDlg : public CNetStartScreenDlg {
 public:
  CSessionListDlg(CGameSession* session, std::string_view playerName, int providerKind, platform::Window* parent,
                  int present);

  int OnInitDialog() override;
  void OnTimer(uint32_t id) override;

  // 1 after a join was accepted, with the game's name and its maximum
  // number of players as the player rows; else 0.
  int GetJoinChoice(std::string& game, int& rows);

  bool Refreshing() const { return refreshing_; }
  bool Joining() const { return joining_; }
  const std::vector<SessionEntry>& Entries() const { return entries_; }

  ui::CSkinLabel title;
  CSessionEntryList games;
  CStartNotesBox notes;
  ui::CSkinTextButton refresh, join, create, back;

 protected:
  bool OnControlCommand(int id, int code) override;
  intptr_t OnNetEvent(const CSessionEvent& event) override;
  void OnCancel() override;
  void OnDestroy() override;

 private:
  void SetBusy(bool busy);
  void Refresh();
  void ShowSelected();
  void Join();
  void JoinFailed(int text);
  const SessionEntry* Selected() const;
  void Leave(int result);

  std::string playerName_;
  int kind_;
  bool refreshing_ = false, joining_ = false, timer_ = false;
  int refreshWait_ = 0, autoRefresh_ = 0, joinWait_ = 0;
  std::string joinedGame_;
  std::vector<SessionEntry> entries_;  // row i's entry is entries_[item value]
};

}  // namespace screens
