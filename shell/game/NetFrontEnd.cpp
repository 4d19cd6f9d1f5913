// The front end's network states: connection, session list, scenario, the
// two lobbies and the network start; the session lives in the main window
// from the connection screen on.
#include <memory>

#include "data/DataFolders.h"
#include "platform/File.h"
#include "platform/Paths.h"
#include "screens/ConnectionDlg.h"
#include "screens/HostLobbyDlg.h"
#include "screens/LobbyDlg.h"
#include "screens/ScenarioChoiceDlg.h"
#include "screens/SessionListDlg.h"
#include "screens/WaitWnd.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "shell/game/FrontEndSeams.h"
#include "shell/game/NetPlay.h"
#include "ui/SkinMessageBox.h"

namespace {

namespace state {
constexpr int kMainMenu = 1, kConnection = 3, kSessions = 4, kScenario = 5, kHostLobby = 6, kJoinLobby = 7, kStart = 22;
}  // namespace state

constexpr int kBack = 2;
constexpr int kNoFolderText = 144;
constexpr int kLoadingText = 12, kWaitingText = 13;

// The session name: the file name without the map extension, in either case.
std::string SessionNameOf(const std::string& file, const std::string& extension) {
  // The first round tries the extension as given; the empty second entry is filled with its
  // lower-case form. For extension "MAP", "Isle.map" fails against ".MAP", then matches ".map" and
  // gives "Isle". The size check accepts a match only at the very end of the name, so "a.map.bak"
  // is returned whole.
  for (std::string ext : {extension, std::string()}) {
    if (ext.empty())
      for (char c : extension) ext += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string dotted = "." + ext;
    if (const size_t at = file.rfind(dotted); at != std::string::npos && at + dotted.size() == file.size())
      return file.substr(0, at);
  }
  return file;
}

// Drops the window's session and passes the next state through, so a case can do both in its
// return statement.
int Leave(CGameWnd& window, int next) {
  FrontEndNet_DeleteSession(window);
  return next;
}

}  // namespace

// Runs one screen and returns the number of the state to go to next. What a screen settles is kept
// in choices for the later ones, and start is set only by the start state, once a map path has
// been chosen.
int FrontEndNet_RunState(CGameWnd& window, int current, FrontEndNetChoices& choices, bool& start) {
  const ShellContext& shell = Shell();
  if (current == state::kConnection) {
    // Each entry to the connection screen makes a new session, replacing one the window may still
    // hold. The other states work on that same session until Leave drops it.
    window.SetNet(std::make_shared<CNetPlay>(window));
  } else if (!window.Net()) {
    return state::kMainMenu;  // nothing to go on with
  }
  CGameSession* session = &window.Net()->Session();
  switch (current) {
    case state::kConnection: {
      screens::CConnectionDlg dlg(session, choices.playerName, &window, 1);
      const int result = dlg.DoModal();
      int kind = -1;
      std::string name;
      // Back, a result of -1 and a missing choice all end the same way: the session is dropped and
      // the main menu returns. choices changes only when GetChoice succeeds.
      if (result != kBack && result != -1 && dlg.GetChoice(kind, name)) {
        choices.provider = kind;
        choices.playerName = name;
        return state::kSessions;
      }
      return Leave(window, state::kMainMenu);
    }
    case state::kSessions: {
      screens::CSessionListDlg dlg(session, choices.playerName, choices.provider, &window, 1);
      const int result = dlg.DoModal();
      // Going back drops the session, since the connection state builds its own. Creating a game
      // keeps it for the scenario and lobby screens.
      if (result == kBack || result == -1) return Leave(window, state::kConnection);
      if (result == screens::sessionlist::kCreate) return state::kScenario;
      std::string game;
      int rows = 0;
      // Without a usable pick the list is simply shown again, and the session stays.
      if (!dlg.GetJoinChoice(game, rows)) return state::kSessions;
      choices.sessionName = game;
      choices.entry = rows;
      return state::kJoinLobby;
    }
    case state::kScenario: {
      // The network maps lie with the custom games; the screen goes up to
      // the install folder and into the games folder too.
      const std::string folder = window.InstallFolder() + shell.pathRefs[11];
      if (!platform::FileExists(platform::ResolveAnyPath(folder)) &&
          !std::filesystem::is_directory(platform::ResolveAnyPath(folder))) {
        ui::CSkinMessageBox box(&window, kNoFolderText, ui::CSkinMessageBox::kOk, "MBTil1");
        box.DoModal();
        return state::kSessions;
      }
      screens::CScenarioDlg dlg(session, &window, folder, shell.valueRefs[9]);
      const int result = dlg.DoModal();
      if (result == kBack || result == -1) return state::kSessions;
      std::string file, path;
      // Both the name and the path are needed; if either is missing, the session list comes back
      // and choices is left as it was.
      if (!dlg.GetFileName(file) || !dlg.GetPath(path)) return state::kSessions;
      choices.sessionName = SessionNameOf(file, shell.valueRefs[9]);
      choices.mapPath = platform::ResolveAnyPath(path).string();
      return state::kHostLobby;
    }
    case state::kHostLobby: {
      screens::CHostLobbyDlg dlg(choices.sessionName, choices.mapPath, choices.playerName, session, &window);
      const int result = dlg.DoModal();
      // Back returns to the scenario screen with the session kept, while any result other than
      // back or start drops it.
      if (result == kBack) return state::kScenario;
      if (result == screens::lobby::kStart) return state::kStart;
      return Leave(window, state::kMainMenu);
    }
    case state::kJoinLobby: {
      screens::CJoinLobbyDlg dlg(choices.sessionName, choices.playerName, session, choices.entry, &window);
      const int result = dlg.DoModal();
      if (result == kBack) return state::kSessions;
      if (result == screens::lobby::kStart) {
        // A joining player gets the map path from the lobby, the host from the scenario screen.
        // Both end up in choices.mapPath, so what follows needs no host or client case.
        choices.mapPath = platform::ResolveAnyPath(dlg.ScenarioPath()).string();
        return state::kStart;
      }
      return Leave(window, state::kMainMenu);
    }
    case state::kStart:
      // From here the session posts its events to the main window, where OnNetEvent handles them.
      // The returned state is the current one again; it is the start flag that tells the caller to
      // leave the screens.
      window.Net()->AttachToWindow();
      window.Net()->MakeWait(kLoadingText);
      choices.network = true;
      start = true;
      return state::kStart;
    default:
      return state::kMainMenu;
  }
}

// Clearing the window's pointer is enough: when the last owner lets go, the CNetPlay destructor
// closes the wait window and leaves the session.
void FrontEndNet_DeleteSession(CGameWnd& window) { window.SetNet(nullptr); }

void FrontEndNet_ShowWait(CGameWnd& window) {
  // A wait window that is already up is kept, so its text is not reset.
  if (window.Net() && !window.Net()->Wait()) window.Net()->MakeWait(kLoadingText);
}

void FrontEndNet_BeginGame(CGameWnd& window) {
  CNetPlay* net = window.Net();
  if (!net) return;
  // The wait window may be absent, as MakeWait discards one that cannot be shown; the session
  // begins the game either way. When present, it stays up until the start event closes it.
  if (screens::CWaitWnd* wait = net->Wait()) wait->SetText(kWaitingText, true);
  net->Session().BeginGame();
}
