// The in-game menu runner of the panel: it shows the menus one after the
// other, modally, centred over the map view, and turns their results into
// requests to the main window. The game pauses around it in single player.
#include <filesystem>

#include "data/DataFolders.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "screens/GameMenu.h"
#include "screens/HelpTextDlg.h"
#include "screens/InGameMenusSeam.h"
#include "screens/InterfaceWnd.h"
#include "screens/LoadGameDlg.h"
#include "screens/MissionTextDlg.h"
#include "screens/OptionsDlg.h"
#include "screens/SaveGameDlg.h"
#include "shell/GameOptions.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace {

using namespace screens;

enum Type : int {
  kOptions = 12,
  kFullHelp = 13,
  kHelpText = 14,
  kGameMenu = 16,
  kLoad = 18,
  kSave = 19,
  kMissionTexts = 21,
  kQuitQuestion = 23,
};
enum Request : int {
  kSaveRequest = 1,
  kLoadRequest = 2,
  kPauseRequest = 3,
  kResumeRequest = 4,
  kSoundRequest = 8,
  kOptionsRequest = 9,
  kRedrawRequest = 14,
  kHelpRequest = 20,
};
constexpr int kQuitString = 1;
constexpr int kNoFolderString = 144;
constexpr int kSavedGamesPath = 11;
constexpr int kExtensionValue = 9;
constexpr int kYes = 6;

// Requests 9 and 2 may be posted and handled after the runner returned:
// what they point to lives on here.
CGameOptions g_options;
std::string g_path;

std::string SavedGamesFolder() {
  std::string folder = GetInstallFolder();
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + Shell().pathRefs[kSavedGamesPath];
}

std::string SavedGameExtension() {
  const std::string& e = Shell().valueRefs[kExtensionValue];
  return e.empty() ? std::string("TER") : e;
}

// The game takes native paths: the folder part is found whatever its case.
std::string NativePath(const std::string& path) { return platform::ResolveAnyPath(path).string(); }

class CMenuRunner {
 public:
  explicit CMenuRunner(CInterfaceWnd& panel) : panel_(panel), main_(panel.Parent()) {}

  int Run(int type, int single);

 private:
  template <class Menu>
  int Show(Menu& menu) {
    menu.SetCenterRect(panel_.MapViewRect());
    return menu.DoModal();
  }
  void Send(int code, const void* argument) {
    if (main_) main_->Send(gamemsg::kRequest, platform::WParam(code), reinterpret_cast<platform::LParam>(argument));
  }
  void Post(int code, const void* argument) {
    if (main_) main_->Post(gamemsg::kRequest, platform::WParam(code), reinterpret_cast<platform::LParam>(argument));
  }
  void CopyMainOptions() {
    if (auto* game = dynamic_cast<CGameWnd*>(main_)) game->GetOptions(&g_options);
  }
  // False, after telling the player, when the saved-games folder is missing.
  bool FolderExists(const std::string& folder) {
    if (platform::DirectoryExists(platform::ResolveAnyPath(folder))) return true;
    ui::CSkinMessageBox box(&panel_, kNoFolderString, ui::CSkinMessageBox::kOk, "MBTil1");
    Show(box);
    return false;
  }
  std::string MissionTexts() const {
    const CGameMap* world = panel_.World();
    if (world && !world->ObjectivesText().empty()) return world->ObjectivesText();
    return panel_.MissionTexts();
  }

  CInterfaceWnd& panel_;
  platform::Window* main_;
};

int CMenuRunner::Run(int type, int single) {
  const bool network = panel_.IsNetworkGame();
  if (!network) Send(kPauseRequest, nullptr);
  int result = 0;
  bool done = false;
  while (!done) {
    switch (type) {
      case kOptions: {
        COptionsDlg menu(&panel_);
        CopyMainOptions();
        const CGameOptions remembered = g_options;
        menu.SetOptions(g_options);
        if (Show(menu) == ui::kIdOk) {
          Send(kRedrawRequest, nullptr);
          menu.GetOptions(&g_options);
          if (g_options.resolution != remembered.resolution) {
            // The main window changes the mode, makes a new panel and
            // shows the game menu on it: this panel ends here.
            Post(kOptionsRequest, &g_options);
            return 0;
          }
          Send(kOptionsRequest, &g_options);
        } else {
          // Undo the menu's live volume changes.
          g_options.soundFx = remembered.soundFx;
          g_options.music = remembered.music;
          g_options.ambiance = remembered.ambiance;
          g_options.stereo = remembered.stereo;
          Send(kSoundRequest, &g_options);
          Send(kRedrawRequest, nullptr);
        }
        type = kGameMenu;
        break;
      }
      case kFullHelp:
        CopyMainOptions();
        Post(kHelpRequest, nullptr);
        return 0;
      case kHelpText: {
        CHelpTextDlg menu(&panel_, panel_.HelpDocument());
        Show(menu);
        if (single)
          done = true;
        else
          type = kGameMenu;
        Send(kRedrawRequest, nullptr);
        break;
      }
      case kGameMenu: {
        CGameMenuDlg menu(&panel_, network ? 1 : 0);
        const int chosen = Show(menu);
        switch (chosen) {
          case ui::kIdCancel:
          case -1:  // the menu could not be made
            done = true;
            break;
          case ingame::kSave:
            type = kSave;
            break;
          case ingame::kLoad:
            type = kLoad;
            break;
          case ingame::kOptions:
            type = kOptions;
            break;
          case ingame::kHelpText:
            type = kHelpText;
            break;
          case ingame::kFullHelp:
            type = kFullHelp;
            break;
          case ingame::kMissionTexts:
            type = kMissionTexts;
            break;
          case ingame::kQuit:
            type = kQuitQuestion;
            break;
          default:
            break;  // the game menu again
        }
        Send(kRedrawRequest, nullptr);
        break;
      }
      case kLoad:
      case kSave: {
        const std::string folder = SavedGamesFolder();
        if (!FolderExists(folder)) {
          if (single)
            done = true;
          else
            type = kGameMenu;
          break;
        }
        std::string path;
        int chosen = 0;
        bool confirmed = false;
        if (type == kLoad) {
          CLoadGameDlg menu(&panel_, folder, SavedGameExtension());
          chosen = Show(menu);
          confirmed = chosen != ui::kIdCancel && menu.GetFullPath(path);
        } else {
          CSaveGameDlg menu(&panel_, folder, panel_.MapName(), SavedGameExtension());
          chosen = Show(menu);
          confirmed = chosen != ui::kIdCancel && menu.GetFullPath(path);
        }
        Send(kRedrawRequest, nullptr);
        if (confirmed && type == kLoad) {
          // The main window leaves this map and starts the saved one.
          g_path = NativePath(path);
          Post(kLoadRequest, g_path.c_str());
          return 0;
        }
        if (confirmed) {
          // A failed save is told by the main window; the game goes on.
          g_path = NativePath(path);
          Send(kSaveRequest, g_path.c_str());
          done = true;
        } else if (single) {
          done = true;
        } else {
          type = kGameMenu;
        }
        break;
      }
      case kMissionTexts: {
        CMissionTextDlg menu(&panel_, MissionTexts());
        Show(menu);
        type = kGameMenu;
        Send(kRedrawRequest, nullptr);
        break;
      }
      case kQuitQuestion: {
        ui::CSkinMessageBox box(&panel_, kQuitString, ui::CSkinMessageBox::kYesNo, "MBTil1");
        if (Show(box) == kYes) result = 1;
        done = true;
        Send(kRedrawRequest, nullptr);
        break;
      }
      default:
        done = true;
        break;
    }
  }
  if (!network) Send(kResumeRequest, nullptr);
  return result;
}

}  // namespace

int RunInGameMenus(CInterfaceWnd& panel, int type, int single) { return CMenuRunner(panel).Run(type, single); }

const CGameOptions& InGameMenusOptionsBlock() { return g_options; }
const std::string& InGameMenusPath() { return g_path; }
