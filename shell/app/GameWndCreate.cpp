// Creation of the main window and the loading of the game's data, in its
// fixed order; any failure destroys the window, which ends the program.
#include <algorithm>
#include <cctype>
#include <string>

#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "data/ExternalStrings.h"
#include "data/Footprint.h"
#include "data/InterfaceMsgTable.h"
#include "data/MessageBoxes.h"
#include "data/Pose.h"
#include "data/SpellTable.h"
#include "data/TypeTable.h"
#include "data/TypeTableSound.h"
#include "gfx/Affiche.h"
#include "gfx/DisplayDevice.h"
#include "gfx/PixelFormat.h"
#include "gfx/TimedTextLine.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Settings.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/app/ShellSounds.h"
#include "shell/game/GameVideo.h"
#include "shell/game/WorldSound.h"
#include "ui/GuiScript.h"
#include "ui/MenuDialog.h"
#include "world/ClanColours.h"
#include "world/GameMap.h"
#include "world/GameMapFile.h"

namespace {

// Creates the main window, loads the game's data and brings up the first display mode. Create
// comes first: it finds the install folder, reads the options and loads sounds, references, tables
// and palette, leaving pointers in the ShellContext to objects the window owns. SetStartMode needs
// that state: it sets the display mode, plays the videos on request and posts the command that
// opens the front end. Once the window exists, a failure in Create goes through Fail, which marks
// the shell as failed and releases what was loaded so far.
constexpr const char* kTitle = "Orlo";

// Either kind of slash counts as a separator, so "C:\Orlo" becomes "C:\Orlo/" while "C:\Orlo\"
// stays as it is.
std::string WithSeparator(std::string folder) {
  if (folder.empty() || (folder.back() != '/' && folder.back() != '\\')) folder += '/';
  return folder;
}

// Install folder + "System\" + name, whatever the case on disk.
std::filesystem::path SystemFile(const std::string& folder, const char* name) {
  const std::string tail = std::string("System\\") + name;
  if (auto p = platform::ResolvePath(folder, tail)) return *p;
  // With no match on disk the expected path is still returned, so callers can test it and name it
  // in their error boxes.
  return std::filesystem::path(folder) / "System" / name;
}

// Tests by opening the file, so one that exists but cannot be read counts as missing.
bool CanOpen(const std::filesystem::path& path) {
  platform::File f;
  return f.Open(path, platform::FileMode::Read);
}

// The world's object sprites follow the pixel format: the sprite library's
// start empties the running world's cache.
void ResetObjectSprites() {
  // The sprite library can start before a map is loaded, so the window and its world are both
  // checked for null.
  CGameWnd* window = Shell().mainWindow;
  if (window && window->World()) window->World()->FlushSpriteCache();
}

// The install-folder dialog comes later; until then the folder tried is
// logged and loading ends.
void RunInstallFolderDialog(const std::string& tried) {
  platform::Log(platform::LogLevel::Error, "no game data in the install folder \"" + tried + "\"");
}

}  // namespace

// Destroying the window delivers kDestroy, whose handler frees the resources; without a window
// that message does not come, so they are freed directly. The result is false so that callers can
// write "return Fail()".
bool CGameWnd::Fail() {
  // Set before the window goes, because the pump turns this flag into exit code 1 when the quit
  // message arrives.
  Shell().failed = true;
  if (IsCreated())
    Destroy();
  else
    DestroyResources();
  return false;
}

// Tries the --install argument, then the registry, then the profile entry. Only the profile entry
// is checked here, by opening Creature.cfg.
bool CGameWnd::FindInstallFolder() {
  if (!Shell().installArg.empty()) {
    installFolder_ = WithSeparator(Shell().installArg);
    return true;
  }
  // A registered path is taken as it is: a wrong one fails later loads.
  if (auto path = platform::Registry::GetString(platform::kAppPathKey, "Path")) {
    installFolder_ = WithSeparator(*path);
    return true;
  }
  const auto fromWinIni = [] {
    return WithSeparator(platform::GetProfileString("ZELT_ZUZIRIV_CONFIG", "ZELT_ZUZIRIV_Repertoire", " "));
  };
  installFolder_ = fromWinIni();
  if (CanOpen(SystemFile(installFolder_, "Creature.cfg"))) return true;
  RunInstallFolderDialog(installFolder_);
  installFolder_ = fromWinIni();
  return CanOpen(SystemFile(installFolder_, "Creature.cfg"));
}

void CGameWnd::CopyGuiReferences() {
  ui::CGuiScript script("INTERF.CFG");
  // The script lives only for this call, so whatever the shell needs later is copied out of it.
  script.Load(installFolder_);
  data::SetExternalStrings(std::make_unique<data::CExternalStrings>(script.GetString()));
  ShellContext& shell = Shell();
  shell.pathRefs.fill({});
  shell.valueRefs.fill({});
  // Entry 8 is left out because it is put together at the end; 5, 6 and 7 are not read and stay
  // empty.
  for (int n : {0, 2, 4, 3, 1, 9, 10, 11})
    if (const std::string* path = script.FindPath(n)) shell.pathRefs[n] = *path;
  const auto value = [&](int n, std::string& out) {
    int kind = 0, number = 0;
    std::string text;
    if (!script.FindRef(n, kind, text, number)) {
      Msg_Error("Interf.cfg: ref #%d does not exist...", n);
      return;
    }
    // Number references are stored as decimal text, so the number 12 becomes "12".
    out = kind == ui::GuiRefRecord::kNumber ? std::to_string(number) : text;
  };
  for (int n : {9, 10, 11, 12}) value(n, shell.valueRefs[n]);
  // The lambda takes unsigned char because toupper is undefined for negative values, which
  // accented letters can have as plain char.
  for (int n : {9, 10})
    std::transform(shell.valueRefs[n].begin(), shell.valueRefs[n].end(), shell.valueRefs[n].begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  std::string eighth;
  value(8, eighth);
  shell.valueRefs[8] = eighth;
  const std::string* path8 = script.FindPath(8);
  // Path 8 is its path reference followed directly by value 8, with no separator added: "Data/"
  // and "x" give "Data/x". A missing path leaves the value alone.
  shell.pathRefs[8] = (path8 ? *path8 : std::string()) + eighth;
}

// Needs sounds_ to exist already, since the ambient sink comes from it.
bool CGameWnd::LoadTables() {
  // The ambience learns its sets while the creature file is read.
  typedb::SetAmbientSoundSink(sounds_->AmbientSink());
  types_ = LoadTypeTableAtStartup(installFolder_);
  if (!types_) return false;  // "Can't open %s" was shown
  TypeTable_SetInstance(types_.get());
  // The footprints are initialised from the type table, so they are dropped and set up again
  // whenever a new table is loaded.
  Footprint_Free();
  Footprint_Init(types_.get());

  Gfx_InstallSpellFrameCounter();
  const std::filesystem::path spells = SystemFile(installFolder_, "ScriptMagie.cfg");
  // The constructor below returns nothing to test, so an unreadable file has to be caught here.
  if (!CanOpen(spells)) {
    Msg_Box(kMbOk, "Can't open %s", spells.string().c_str());
    return false;
  }
  spells_ = std::make_unique<CSpellTable>(spells);
  Shell().spells = spells_.get();
  // The two lookups capture this raw pointer and are valid only while types_ holds the table. They
  // turn a null name into "", because a string_view must not be built from a null pointer.
  const CTypeTable* types = types_.get();
  data::MsgTableNames names;
  names.typeName = [types](int id) -> std::string_view {
    const char* name = types->GetTypeName(id, false);
    return name ? name : "";
  };
  names.itemShortName = [types](int code) -> std::string_view {
    const char* name = types->GetItemShortName(code);
    return name ? name : "";
  };
  data::InterfaceMsgTable().Load(installFolder_, names);
  return true;
}

// A missing palette is accepted, but one that exists and fails to load ends the start.
bool CGameWnd::LoadPalette() {
  const std::filesystem::path palette = SystemFile(installFolder_, "GamPal.pal");
  if (!platform::FileExists(palette)) return true;  // the built-in clan colours stay
  std::string why;
  if (LoadClanColours(installFolder_, &why)) return true;
  // An empty or short palette would leave the clans without colours.
  Msg_Box(kMbOk, "Bad file %s", palette.string().c_str());
  return false;
}

bool CGameWnd::Create() {
  ShellContext& shell = Shell();
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (!ws) return false;
  world_.reset();
  interface_.reset();
  mapPath_.clear();
  exclusive_ = shell.windowed ? 0 : 1;
  // -1 makes the next ApplyDisplayDepth see a change, so the depth is set and the sprite library
  // started even if the display's depth is the same as before.
  shell.pixelDepth = -1;

  state_ = std::make_unique<CGameState>();
  state_->hoverTime = -1;
  dragEndX = dragEndY = kNoPoint;

  // The window first covers the desktop as it is; SetStartMode later resizes it to the chosen
  // mode.
  const platform::DisplayMode desktop = ws->DesktopMode();
  shell.screenWidth = desktop.width;
  shell.screenHeight = desktop.height;

  uint32_t style = platform::ws::kPopup | platform::ws::kDoubleClicks;
  if (exclusive_) style |= platform::ws::kTopMost;
  if (!platform::Window::Create(nullptr, {0, 0, shell.screenWidth, shell.screenHeight}, style, kTitle)) {
    // There is no window to destroy yet, so the flag is set here without Fail; the destructor
    // frees state_.
    shell.failed = true;
    return false;
  }
  shell.mainWindow = this;
  ws->SetMainWindow(this);
  App_SetName(kTitle);

  shell.frameOverlay = false;
  shell.frontEndMusic = true;

  if (!FindInstallFolder()) return Fail();
  SetInstallFolder(installFolder_);

  ReadOptions(state_->options, OptionsReadPath());
  // DestroyResources writes the options file only when this is set. Raising it before the read
  // would let an early failure, such as a missing install folder, overwrite the player's settings
  // with defaults.
  optionsRead_ = true;
  state_->framePeriod = OptionPeriod(state_->options.gameSpeed);
  state_->scrollPeriod = OptionPeriod(state_->options.scrollSpeed);

  // SetupType 0 is the small installation.
  if (auto setup = platform::Registry::GetDword(platform::kGameKey, "SetupType")) shell.installType = *setup == 0;
  // installType is 1 when SetupType is 0 and 0 for any other stored value; without a stored value
  // it keeps what it had.
  g_nStartupDisplayZoom = shell.installType;
  // A failed mount has shown its "Fatal error" box; loading goes on (its
  // own failures show too) and the start ends after it.
  const bool archives = ArchiveSet_Create() != 0;

  sounds_ = std::make_unique<CShellSounds>(this);
  shell.sound = sounds_->Manager();
  shell.ambient = sounds_->Ambient();
  shell.voices = sounds_->Voices();
  GameSound_InstallEventVoice();
  if (sounds_->Manager()) {
    sounds_->ApplyOptions(state_->options.soundFx, state_->options.ambiance, state_->options.stereo);
    // The device decides.
    state_->options.stereo = sounds_->ManagerStereo();
  }
  shell.cd = sounds_->MakeCd(this, state_->options.music);

  CopyGuiReferences();
  InstallScreenHooks();
  if (!LoadTables()) return Fail();

  Gfx_HoverLine().SetDefaultColours(0xE0E0E0, 0);
  Gfx_EventLine().SetDefaultColours(0x1010FF, 0);
  Gfx_EventLine().SetPlacement(1);

  // LoadPalette stands first so that it runs, and can show its own error, even when the archives
  // failed to mount.
  if (!LoadPalette() || !archives) return Fail();

  SpriteLib_SetSpriteTableReset(ResetObjectSprites);
  ui::SetScenarioTextReader([](const std::filesystem::path& path) { return LoadMapScenario(path); });
  loaded_ = true;
  return true;
}

void CGameWnd::ApplyDisplayDepth() {
  CDisplayDevice* display = Shell().display;
  int depth = 0, hardware = 0;
  if (!display || display->GetPixelFormat(depth, hardware) < 0) return;
  // Starting the sprite library throws away cached sprites, so it is done only when the depth
  // really differs.
  if (depth == Shell().pixelDepth) return;
  Shell().pixelDepth = depth;
  PixelFormat_SetDepth(depth);
  SpriteLib_Start();
}

void CGameWnd::SetStartMode(bool videos) {
  ShellContext& shell = Shell();
  if (state_) {
    static constexpr int kSizes[3][2] = {{640, 480}, {800, 600}, {1024, 768}};
    const int r = state_->options.resolution;
    // The options file may hold any integer here. 2 gives 1024 x 768; 5 leaves the size and mode
    // index alone, which during start-up means the desktop size set by Create.
    if (r >= 0 && r <= 2) {
      shell.screenWidth = kSizes[r][0];
      shell.screenHeight = kSizes[r][1];
      shell.modeIndex = r;
    }
  }
  if (CDisplayDevice* display = shell.display) {
    const int mode = display->FindMode(shell.screenWidth, shell.screenHeight);
    // DirectDraw expects the cooperative level to be set before the display mode is changed.
    display->SetCooperativeLevel(this, exclusive_ != 0);
    display->SetMode(mode, false);
  }
  // The window covers the screen of the new mode.
  Move({0, 0, shell.screenWidth, shell.screenHeight});
  // Must follow the mode change, since the depth is read from the display's current pixel format.
  ApplyDisplayDepth();
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (ws) ws->ShowPointer(false);
  // The maker's logo, then the intro; a display failure has ended the window.
  if (videos && (!PlayVideo(video::kLogo) || !PlayVideo(video::kIntro))) {
    // The window may already be gone, so nothing is posted to it; InitInstance checks IsCreated
    // after this call. The pointer is shown again on both ways out.
    if (ws) ws->ShowPointer(true);
    return;
  }
  if (ws) ws->ShowPointer(true);
  Pose_FreeFrameTable();
  Pose_BuildFrameTable(types_.get());
  // Posted, not sent: the front end then opens from the message pump, after this method has
  // returned to its caller.
  Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
}
