#pragma once
// The host's lobby: reads the scenario's header, creates the network
// session, holds row 0, accepts or refuses joins, keeps every joined
// lobby's rows equal with row messages (each sent twice), lets the host
// close rows, give rows to the computer and kick players, and launches the
// game by sending the scenario's path.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "net/NetMessages.h"
#include "screens/LobbyDlg.h"
#include "ui/SkinButton.h"

namespace screens {

class CHostLobbyDlg : public CLobbyDlg {
 public:
  CHostLobbyDlg(std::string_view gameName, std::string_view scenarioPath, std::string_view playerName,
                CGameSession* session, platform::Window* parent);

  int OnInitDialog() override;

  // Sends row `row` twice to all (player -1) or to one player, then
  // updates the session's counts.
  void SendRowState(int row, int player);
  void UpdateSessionInfo();
  void ClearRow(int row);
  // The game description a searcher asks for.
  std::array<uint8_t, kGameDescSize> GameDescription();
  // The launch's path: "Custom\" or "Games\" and the map's bare name; empty
  // for a scenario elsewhere.
  static std::string LaunchPathFor(const std::string& scenarioPath);

  std::array<ui::CSkinCheckButton, lobby::kRows> closed, kind;
  std::array<ui::CSkinIconButton, lobby::kRows> kick;
  ui::CSkinTextButton start;

 protected:
  bool OnControlCommand(int id, int code) override;
  intptr_t OnNetEvent(const CSessionEvent& event) override;

 private:
  // The join's answer: 1 accepted, 0 refused.
  intptr_t OnJoin(int sender);
  void ShowRow(int row);
  int RowOfPlayer(int id) const;
  void Start();

  std::string scenarioFile_;
  std::array<uint8_t, kGameDescSize> description_{};
};

}  // namespace screens
