// Bringing a map to life in the main window and taking it down again.
#include <algorithm>
#include <cstring>

#include "ai/WorldAccess.h"
#include "data/ArchiveSet.h"
#include "data/DataFolders.h"
#include "gfx/Cursor.h"
#include "gfx/DisplayDevice.h"
#include "media/CdAudio.h"
#include "media/SoundManager.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/audio/AudioDevice.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameWnd.h"
#include "shell/IdleTasks.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/game/GameMusic.h"
#include "shell/game/GameVideo.h"
#include "shell/game/InputSeams.h"
#include "shell/game/NetPlay.h"
#include "shell/game/SystemTime.h"
#include "shell/game/WorldSound.h"
#include "shell/panel/BarePanel.h"
#include "world/GameMap.h"

namespace {

constexpr const char* kAppName = "Orlo";
constexpr int kFatalScenarioError = 49;
constexpr int kLevelEndRequest = 10;

int ClampZoom(const CGameMap& world, int zoom) { return std::clamp(zoom, world.GetZoomMin(), world.GetZoomMax()); }

// The crossing table lives in the install's System folder.
std::filesystem::path GeneticTablePath() {
  const std::string folder = GetInstallFolder();
  if (auto resolved = platform::ResolvePath(folder, "System\\OrloGenetic.gen")) return *resolved;
  return std::filesystem::path(folder) / "System" / "OrloGenetic.gen";
}

bool CanRead(const std::filesystem::path& path) {
  platform::File file;
  return platform::FileExists(path) && file.Open(path, platform::FileMode::Read);
}

}  // namespace

void CGameWnd::StartMap(std::string path) {
  if (path.empty()) {
    Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
    return;
  }
  ShellContext& shell = Shell();
  shell.frontEndMusic = false;
  if (CArchiveSet* archives = ArchiveSet_Get()) archives->SetInstallType(shell.installType);

  // A map started while another runs replaces it: one tick, one world.
  if (state_->tickTaskId) {
    Idle_RemoveTask(state_->tickTaskId);
    state_->tickTaskId = 0;
  }
  DeletePanelMinimap();
  access_.reset();
  world_.reset();
  // Network play: the world sends its players' orders through the session.
  world_ = std::make_unique<CGameMap>(path.c_str(), 0, this, net_ ? &net_->World() : nullptr);
  if (net_) net_->World().SetWorld(world_.get());
  world_->SetSpellTable(shell.spells);

  // A map that did not load is not played: its reason is shown and the
  // front end comes back (a map named on the command line ends the program).
  if (!world_->CanStart()) {
    const std::string reason = world_->LoadError().empty() ? world_->TileTypesError() : world_->LoadError();
    world_.reset();
    platform::ShowMessageBox(reason, kAppName, platform::MbButtons::Ok, platform::MbIcon::Error);
    startFailed_ = true;
    if (!shell.startMap.empty()) {
      shell.failed = true;
      Destroy();
    } else {
      Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
    }
    return;
  }
  startFailed_ = false;
  if (world_->ChangeCell(0, kFatalScenarioError) == kFatalScenarioError) {
    Post(gamemsg::kRequest, kLevelEndRequest, 3);
    return;
  }

  world_->CreateSurfaces(shell.screenWidth, shell.screenHeight, this);

  state_->tickTaskId = Idle_AddTask(&CGameWnd::GameTick, state_.get());
  state_->world = world_.get();
  state_->owner = this;
  state_->zoom = world_->zoomLevel;

  if (CArchiveSet* archives = ArchiveSet_Get()) archives->SetInstallType(state_->zoom);
  world_->ReloadOverlays(state_->zoom);
  world_->LoadBorderSprites(state_->zoom);
  world_->LoadSpellSprites(1);

  access_ = std::make_unique<CWorldAccess>(world_.get());

  world_->SetSeasonDefaults(14400, 14400);
  // The timed message's font.
  world_->CreateMessageFont("Arial", 9, 0, 1);

  const std::filesystem::path genetic = GeneticTablePath();
  if (!CanRead(genetic)) {
    std::string text = "Can't open " + genetic.string();
    platform::ShowMessageBox(text, kAppName);
    shell.failed = true;
    Destroy();
    return;
  }
  world_->LoadGeneticTable(genetic.string().c_str());

  world_->UpdateAllClansSight();
  CreateInterface(true);
  SetViewRect(0, 0, shell.screenWidth, shell.screenHeight);

  // Single player: a seed from the system time. Network play: the session's.
  // A saved game goes on with the generator it was saved with.
  if (!world_->IsNetworkGame() && !world_->FileState().savedGame) world_->Random().Seed(SystemTimeSeed());

  // The world's voices: picks from a generator of their own, seeded per map.
  worldSound_ = GameSound_MakeWorldSound(SystemTimeSeed() ^ 0x5EEDu);
  world_->SetSound(worldSound_.get());
  ambienceTerrain_ = GameSound_MakeAmbienceTerrain(*world_);
  // The map's music; each track's end plays another (OnMciNotify).
  GameMusic_PlayRandomTrack();

  world_->FindLocalPlayerClan();
  // Network play: the interface's clan is this machine's own row.
  if (net_) world_->SetLocalPlayerClan(net_->Session().OwnRow());
  world_->zoomLevel = ClampZoom(*world_, state_->zoom);

  if (interface_) {
    std::string objectives = world_->FileState().description;
    std::replace(objectives.begin(), objectives.end(), '|', '\n');
    if (!objectives.empty()) interface_->SetObjectivesText(objectives);
    interface_->SetMapName(path);
  }

  world_->zoomLevel = ClampZoom(*world_, state_->zoom);
  world_->LoadFogSprite();
  SetFocus();
}

void CGameWnd::LeaveMap() {
  if (state_->tickTaskId) Idle_RemoveTask(state_->tickTaskId);
  state_->tickTaskId = 0;
  Input_CloseAllPopups(*this);
  DeletePanelMinimap();
  // The probe leaves the world's queues: before the world goes.
  access_.reset();
  if (world_) world_->SetSound(nullptr);
  world_.reset();
  worldSound_.reset();
  ambienceTerrain_.reset();

  state_->ResetKeepingOptions();
  // The periods follow the options, as loading set them: a map after this
  // one keeps the player's speeds.
  state_->framePeriod = OptionPeriod(state_->options.gameSpeed);
  state_->scrollPeriod = OptionPeriod(state_->options.scrollSpeed);
  dragEndX = dragEndY = kNoPoint;

  GameSound_ApplyOptions(state_->options, true);
  WriteOptions(state_->options, OptionsWritePath());
}

namespace {

// The screen black before a full-screen video.
void ClearPrimary() {
  CDisplayDevice* display = Shell().display;
  if (!display || !display->Primary()) return;
  platform::PixelView view;
  if (display->Primary()->Lock(view) != DD_OK) {
    display->ClassifyError();
    return;
  }
  for (int y = 0; y < view.height; ++y) std::memset(view.Row(y), 0, static_cast<size_t>(view.width) * 2);
  display->Primary()->Unlock();
}

// A full-screen video without the pointer.
void PlayVideoHidingPointer(CGameWnd& window, int number) {
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (ws) ws->ShowPointer(false);
  window.PlayVideo(number);
  if (ws) ws->ShowPointer(true);
}

}  // namespace

void CGameWnd::ShowVictory() {
  GameSound_Mute();
  if (interface_) interface_->SetNoMoreMenus();
  ClearPrimary();
  GameMusic_StopCd();
  PlayVideoHidingPointer(*this, video::kVictory);
}

void CGameWnd::ShowDefeat() {
  if (interface_) interface_->SetNoMoreMenus();
  GameSound_Mute();
  GameMusic_StopCd();
  ClearPrimary();
  PlayVideoHidingPointer(*this, video::kDefeat);
}

void CGameWnd::PlaySeasonVideo(bool winter) {
  // The CD waits where it is; the video plays at the CD's volume.
  CCdAudio* cd = Shell().cd;
  CSoundManager* sound = Shell().sound;
  if (cd) cd->Pause();
  // The master level is kept as it is, not as 0-100: a round trip through
  // that scale would lower it a step for every season.
  uint16_t left = 0, right = 0;
  const bool levels = cd && sound && platform::GetWaveOutVolume(&left, &right);
  if (levels) sound->SetMasterVolume(cd->GetVolume());
  PlayVideoHidingPointer(*this, winter ? video::kWinter : video::kSummer);
  if (levels) platform::SetWaveOutVolume(left, right);
  if (cd) cd->Resume();
  if (world_) world_->ScrollAndRedraw(0, 0, 0);
}

std::string CGameWnd::FirstCustomMap() const {
  const ShellContext& shell = Shell();
  // Without its GUI references the game still finds the install's custom
  // maps: the folder the level end also uses, and any file in it.
  const std::string relative = shell.pathRefs[11].empty() ? std::string("Custom\\") : shell.pathRefs[11];
  const auto folder = platform::ResolvePath(GetInstallFolder(), relative);
  if (!folder) return {};
  // The extension is given with or without its dot (or as a pattern).
  std::string extension = shell.valueRefs[9];
  extension.erase(0, extension.find_first_not_of("*."));
  for (const platform::DirEntry& e : platform::ListDirectory(*folder)) {
    if (e.isDirectory) continue;
    const size_t dot = e.name.find_last_of('.');
    const bool matches =
        extension.empty() || (dot != std::string::npos && platform::EqualsNoCase(e.name.substr(dot + 1), extension));
    if (matches) return (*folder / e.name).string();
  }
  return {};
}
