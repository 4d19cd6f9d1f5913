#pragma once
// The lobbies of a network game (template 226): up to eight player rows,
// the chat, the notes box, back and leave. The rows live in a CLobbyModel
// (shared with the headless runner); this class draws them. The joining
// player's lobby mirrors the rows the host sends and ends when the host
// launches the game; the host's lobby is CHostLobbyDlg.

#include <array>
#include <string>

#include "net/LobbyModel.h"
#include "screens/NetScreenEvents.h"
#include "screens/StartControls.h"
#include "ui/SkinEdit.h"
#include "ui/SkinImage.h"
#include "ui/SkinListVariants.h"

namespace screens {

namespace lobby {
constexpr int kTemplate = 226;
constexpr int kRows = 8;
constexpr int kFirstRow = 1128;
constexpr int kFirstKind = 1144;
constexpr int kFirstClosed = 2300;
constexpr int kFirstKick = 1152;
constexpr int kNotes = 1141;
constexpr int kChatOutput = 1126;
constexpr int kChatEntry = 1121;
constexpr int kStart = 1124;
constexpr int kLeave = 3;
constexpr platform::ColorRef kHumanColour = 51400;
constexpr platform::ColorRef kChatOwnColour = 16776960;
}  // namespace lobby

class CLobbyPlayerRow : public ui::CSkinImageLabel {
 public:
  int Setup(ui::SkinBackBuffer* buffer);
};

class CLobbyChatList : public ui::CSkinLogList {
 public:
  int Setup(ui::SkinBackBuffer* buffer);
};

class CLobbyDlg : public CNetStartScreenDlg {
 public:
  const CLobbyModel& Model() const { return model_; }
  int PlayerRows() { return Result().playerCount; }
  // Scenario path of a started game (the launch's path under the install folder).
  const std::string& ScenarioPath() const { return scenarioPath_; }
  bool Starting() const { return starting_ != 0; }

  // Row text; rows above 0 take the computer's or a human's colour.
  void SetRowText(int row, const std::string& text);
  int FindRowByName(const std::string& name) const { return model_.FindRowByName(name); }
  // Fills the session's player table from the rows.
  void BuildPlayerTable();

  std::array<CLobbyPlayerRow, lobby::kRows> rows;
  CStartNotesBox notes;
  CLobbyChatList chat;
  ui::CSkinEdit chatEntry;
  ui::CSkinTextButton back, leave;

 protected:
  CLobbyDlg(std::string_view gameName, std::string_view playerName, CGameSession* session, platform::Window* parent);

  int OnInitDialog() override;
  void SetBackgroundImage(std::string_view name) override;
  bool OnControlCommand(int id, int code) override;
  void OnCancel() override { Leave(ui::kIdCancel); }
  // Chat lines; every event is handed back unanswered.
  intptr_t OnNetEvent(const CSessionEvent& event) override;
  void Leave(int result);
  void SendChat();

  std::string gameName_, playerName_, scenarioPath_;
  CLobbyModel model_;
  int starting_ = 0;
};

class CJoinLobbyDlg : public CLobbyDlg {
 public:
  CJoinLobbyDlg(std::string_view gameName, std::string_view playerName, CGameSession* session, int playerRows,
                platform::Window* parent);

  int OnInitDialog() override;
  // Images follow the bits that changed; the state is stored.
  void SetRowState(int row, uint32_t state);

  std::array<ui::CSkinImage, lobby::kRows> closed, kind;

 protected:
  intptr_t OnNetEvent(const CSessionEvent& event) override;

 private:
  void ApplyRow(const CSessionEvent& event);
  void Launch(const CSessionEvent& event);
  void SessionEnded(int text);
};

}  // namespace screens
