#pragma once
// The first screen of network play (template 197): the player's name and
// the connection kind. The providers come from the game session while the
// screen starts; none listed ends it with 2.

#include <string>

#include "screens/NetScreenEvents.h"
#include "ui/SkinEdit.h"
#include "ui/SkinListBox.h"

namespace screens {

namespace connection {
constexpr int kTemplate = 197;
constexpr int kName = 1143;
constexpr int kProviders = 1139;
constexpr int kOk = 1127;
constexpr int kProviderTextBase = 144;  // a provider's name: external string 144 + kind
constexpr std::string_view kProviderIcon = "StrtIc17";
}  // namespace connection

class CProviderList : public ui::CSkinListBox {
 public:
  // 0 when the list cannot be attached.
  int Setup(ui::SkinBackBuffer* buffer);
};

class CConnectionDlg : public CNetStartScreenDlg {
 public:
  // An empty name becomes the default player name (the last one used, else
  // the login name made fit).
  CConnectionDlg(CGameSession* session, std::string_view playerName, platform::Window* parent, int present);

  int OnInitDialog() override;
  void OnOK() override { Accept(); }
  void OnProvider(int kind) override;
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

  // 1 with the chosen kind and name once accepted; else 0.
  int GetChoice(int& kind, std::string& name);

  ui::CSkinLabel title;
  ui::CSkinEdit name;
  CProviderList providers;
  ui::CSkinTextButton ok, back;

 protected:
  bool OnControlCommand(int id, int code) override;
  intptr_t OnNetEvent(const CSessionEvent&) override { return 0; }

 private:
  void Accept();

  std::string playerName_;
  int kind_ = 0;
};

}  // namespace screens
