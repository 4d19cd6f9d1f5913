// The front end: the start screens run in turn on the main window until a
// map is chosen or the player leaves; then the chosen map starts.
#include <cstdlib>
#include <optional>
#include <string>

#include "data/DataFolders.h"
#include "data/ExternalStrings.h"
#include "data/MessageBoxes.h"
#include "gfx/DisplayDevice.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/window/WindowSystem.h"
#include "screens/GameListDlg.h"
#include "screens/MainMenus.h"
#include "screens/ScreenSeams.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "shell/game/FrontEndSeams.h"
#include "shell/game/GameMusic.h"
#include "shell/game/GameVideo.h"
#include "ui/GuiScript.h"
#include "ui/SkinCtrl.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace {

constexpr const char* kAppName = "Orlo";
constexpr const char* kBoxFrame = "MBTil1";
constexpr int kDisplayRequest = 0;
constexpr int kPauseRequest = 3;
constexpr int kNoNetworkText = 150;
constexpr int kNoFolderText = 144;
constexpr int kNoProgramText = 143;

namespace state {
constexpr int kMainMenu = 1, kSolo = 2, kConnection = 3, kProgram = 8, kDocument = 10, kCredits = 11, kHelp = 13,
              kDiscGames = 17, kCustomGames = 18, kNetworkStart = 22;
}  // namespace state

// A skinned box over the front end with external string `number`.
void ShowTextBox(CGameWnd& window, int number) {
  ui::CSkinMessageBox box(&window, number, ui::CSkinMessageBox::kOk, kBoxFrame);
  box.DoModal();
}

std::string ExternalText(int number) {
  std::string text;
  if (const data::CExternalStrings* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

// A reference of the script as text; nullopt when it is missing (its error
// box has been shown).
std::optional<std::string> ScriptRef(const ui::CGuiScript& script, int n) {
  int kind = 0, number = 0;
  std::string text;
  if (!script.FindRef(n, kind, text, number)) {
    Msg_Error("Interf.cfg: ref #%d does not exist...", n);
    return std::nullopt;
  }
  return kind == ui::GuiRefRecord::kNumber ? std::to_string(number) : text;
}

// The map-row icons of the games lists: value references 12 (the first map
// of a campaign) and 11, as loading copied them.
class ShellScreens final : public screens::IScreenShell {
 public:
  std::string MapIconName(bool campaignStart) const override { return Shell().valueRefs[campaignStart ? 12 : 11]; }
};

}  // namespace

void CGameWnd::InstallScreenHooks() {
  static ShellScreens shell;
  screens::SetScreenShell(&shell);
  ui::SkinCtrl_SetBitmapPrefix(Shell().pathRefs[0]);
}

void CGameWnd::OnFrontEnd() {
  ShellContext& shell = Shell();
  // A map named on the command line skips the start screens.
  if (!shell.startMap.empty()) {
    StartNamedMap();
    return;
  }
  bool network = false;
  if (!RunFrontEnd(network)) return;
  GameMusic_StopFrontEnd();
  GameMusic_StopCd();
  if (network) FrontEndNet_ShowWait(*this);
  StartMap(mapPath_);
  if (!world_) return;
  SetViewRect(0, 0, shell.screenWidth, shell.screenHeight);
  world_->InvalidateViewCache();
  world_->ScrollAndRedraw(0, 0, 0);
  world_->ScrollAndRedraw(0, 0, 0);
  world_->UpdateView(31, 31);
  if (!world_->IsWholeMapRevealed() && world_->GetClan(world_->LocalPlayerClan())) world_->DrawFog(0);
  state_->anchorX = state_->anchorY = kNoPoint;
  dragEndX = dragEndY = kNoPoint;
  if (network) {
    Send(gamemsg::kRequest, kPauseRequest, 0);
    FrontEndNet_BeginGame(*this);
  } else {
    Blit();
  }
}

void CGameWnd::StartNamedMap() {
  ShellContext& shell = Shell();
  if (startFailed_) {
    platform::ShowMessageBox("No map could be started.", kAppName);
    shell.failed = true;
    Destroy();
    return;
  }
  std::string map = shell.startMap;
  // A bare name lies in the custom-games folder.
  if (map.find_first_of("\\/") == std::string::npos && !platform::FileExists(map)) {
    const std::string folder = shell.pathRefs[11].empty() ? std::string("Custom\\") : shell.pathRefs[11];
    if (auto found = platform::ResolvePath(GetInstallFolder(), folder + map)) map = found->string();
  }
  SwitchDisplayMode(-1);
  mapPath_ = map;
  StartMap(map);
}

bool CGameWnd::RunFrontEnd(bool& network) {
  ShellContext& shell = Shell();
  network = false;
  Send(gamemsg::kRequest, kDisplayRequest, 1);
  if (HasSession()) FrontEndNet_DeleteSession(*this);

  ui::CGuiScript script("INTERF.CFG");
  script.Load(installFolder_);
  // The simulation always draws from the synchronised generator: switching
  // it off for the menus and on for a network game changes nothing here.
  GameMusic_StartFrontEnd(*this);
  // Before a game, a video, help, an extra program or the end.
  const auto stopMusic = [] { GameMusic_StopFrontEnd(); };

  FrontEndNetChoices choices;
  int current = state::kMainMenu;
  bool start = false;
  while (!start) {
    // A screen ends with -1 when the window went away under it or the
    // program is ending: nothing is left to run.
    if (!IsCreated()) return false;
    switch (current) {
      case state::kMainMenu: {
        screens::CMainMenuDlg menu(this, 1);
        const int result = menu.DoModal();
        if (!IsCreated()) return false;
        switch (result) {
          case screens::mainmenu::kSolo:
            current = state::kSolo;
            break;
          case screens::mainmenu::kMulti:
            if (const auto offered = ScriptRef(script, 13); offered && std::atoi(offered->c_str()) != 0)
              current = state::kConnection;
            else if (offered)
              ShowTextBox(*this, kNoNetworkText);
            break;
          case screens::mainmenu::kProgram:
            current = state::kProgram;
            break;
          case screens::mainmenu::kHelp:
            current = state::kHelp;
            break;
          case screens::mainmenu::kDocument:
            current = state::kDocument;
            break;
          case screens::mainmenu::kCredits:
            current = state::kCredits;
            break;
          case screens::mainmenu::kIntro: {
            stopMusic();
            platform::WindowSystem* ws = platform::WindowSystem::Current();
            if (ws) ws->ShowPointer(false);
            const bool played = PlayVideo(video::kIntro) != 0;
            if (ws) ws->ShowPointer(true);
            if (!played) return false;
            GameMusic_StartFrontEnd(*this);
            break;
          }
          case ui::kIdCancel:
            stopMusic();
            script.Close();
            Destroy();
            return false;
          case -1:
            // Without its main menu the game cannot go on: end, saying why.
            platform::LogError("the main menu could not be shown");
            shell.failed = true;
            stopMusic();
            Destroy();
            return false;
          default:
            break;
        }
        break;
      }
      case state::kSolo: {
        screens::CSoloMenuDlg menu(this, 1);
        const int result = menu.DoModal();
        if (result == ui::kIdCancel || result == -1) current = state::kMainMenu;
        if (result == screens::solomenu::kDiscGames) current = state::kDiscGames;
        if (result == screens::solomenu::kCustomGames) current = state::kCustomGames;
        break;
      }
      case state::kDiscGames:
      case state::kCustomGames:
        if (ChooseGame(current == state::kDiscGames))
          start = true;
        else
          current = state::kSolo;
        break;
      case state::kProgram:
        stopMusic();
        RunExtraProgram();
        return false;
      case state::kDocument:
        if (ScriptRef(script, 5)) {
          stopMusic();
          FrontEnd_RunHelp(*this, script, true);
          GameMusic_StartFrontEnd(*this);
        }
        current = state::kMainMenu;
        break;
      case state::kCredits:
        if (const auto text = ScriptRef(script, 2)) FrontEnd_RunCredits(*this, *text);
        current = state::kMainMenu;
        break;
      case state::kHelp:
        stopMusic();
        FrontEnd_RunHelp(*this, script, false);
        GameMusic_StartFrontEnd(*this);
        current = state::kMainMenu;
        break;
      case 3:
      case 4:
      case 5:
      case 6:
      case 7:
      case state::kNetworkStart:
        current = FrontEndNet_RunState(*this, current, choices, start);
        network = choices.network;
        if (start) mapPath_ = choices.mapPath;
        break;
      default:
        current = state::kMainMenu;
        break;
    }
  }
  script.Close();
  Send(gamemsg::kRequest, kDisplayRequest, static_cast<platform::LParam>(-1));
  return true;
}

bool CGameWnd::ChooseGame(bool disc) {
  const ShellContext& shell = Shell();
  std::string folder;
  if (!disc)
    folder = installFolder_ + shell.pathRefs[11];
  else if (!GetFileOnCd(shell.pathRefs[9], &folder))
    folder = installFolder_ + shell.pathRefs[10];
  if (!FileExists(folder)) {
    ShowTextBox(*this, kNoFolderText);
    return false;
  }
  std::string chosen;
  if (disc) {
    screens::CDiscGamesDlg list(this, folder, shell.valueRefs[9] + "|" + shell.valueRefs[10], 1);
    list.DoModal();
    list.GetPath(chosen);
  } else {
    screens::CCustomGamesDlg list(this, folder, shell.valueRefs[9], 1);
    list.DoModal();
    list.GetPath(chosen);
  }
  if (chosen.empty()) return false;
  // The list names it in the game's form (folder, "\", file): the map path
  // holds the file on disk.
  mapPath_ = platform::ResolveAnyPath(chosen).string();
  return true;
}

void CGameWnd::RunExtraProgram() {
  // Only a program inside the install folder runs: the path comes from a
  // data file, so an absolute one or one that climbs out is refused.
  const std::string& relative = Shell().pathRefs[8];
  std::optional<std::filesystem::path> program;
  if (!relative.empty()) program = platform::ResolvePath(installFolder_, relative, platform::Confine::Yes);
  platform::ProcessResult run;
  if (!program || !platform::FileExists(*program)) {
    platform::LogError("the extra program \"" + relative + "\" is not a file inside the install folder");
  } else {
    CDisplayDevice* display = Shell().display;
    Show(false);
    if (display) {
      display->RestoreDesktop();
      display->Release();
    }
    run = platform::RunProcess(program->string(), {});
    if (display) display->Create();
    Show(true);
    SetFocus();
    if (!run.started) platform::LogError(run.error);
  }
  if (!run.started) Msg_Error("%s", ExternalText(kNoProgramText).c_str());
  SetStartMode(false);
}
