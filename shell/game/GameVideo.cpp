// Playing one of the game's videos in the video window.
#include "shell/game/GameVideo.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "data/DataFolders.h"
#include "gfx/DisplayDevice.h"
#include "media/MovieAudioOut.h"
#include "media/MoviePlayer.h"
#include "media/SoundDevice.h"
#include "media/SoundManager.h"
#include "platform/ByteSpan.h"
#include "platform/Clock.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "shell/game/VideoStill.h"
#include "shell/game/VideoWnd.h"
#include "ui/SkinCtrl.h"

namespace {

constexpr const char* kAppName = "Orlo";
constexpr const char* kDisplayError = "Direct Draw error you probably don't have a good version";

constexpr VideoRow kVideos[6] = {
    {"ZELT.ZQS", nullptr, 0},  {"INTRO.ZQS", nullptr, 0},    {"HIVER.ZQS", "HIVER.WSK", 3},
    {"ETE.ZQS", "ETE.WSK", 3}, {"VICTOIRE.ZQS", nullptr, 0}, {"PERDU.ZQS", nullptr, 0},
};

std::function<void(const VideoPassView&)>& Observer() {
  static std::function<void(const VideoPassView&)> observer;
  return observer;
}

// One pass of a video's loops: the program's driver (the headless clock and
// script), the stepped player, then the window messages. No game tick and
// no network poll run meanwhile. False when the driver or a quit ends it.
bool VideoPass(CVideoWnd& window, movie::CMovieSteppedRunner* runner, const movie::CMovieAudioOut* audio) {
  ShellContext& shell = Shell();
  platform::WindowSystem* ws = platform::WindowSystem::Current();
  if (!ws) return false;
  if (Observer()) Observer()({window.player, audio, window.playing, window.holding});
  if (shell.videoPass && !shell.videoPass()) return false;
  const double due = runner && window.playing ? runner->Run() : -1;
  bool worked = false;
  platform::Message m;
  while (ws->Peek(m)) {
    worked = true;
    if (m.id == platform::msg::kQuit && !m.window) {
      // The outer loop ends the program.
      ws->PostQuit(int(m.wParam));
      return false;
    }
    ws->Translate(m);
    ws->Dispatch(m);
  }
  ws->Present();
  if (!worked && !shell.headless) {
    const double wait = due < 0 ? 1 : std::ceil(due - double(platform::TickCount()));
    platform::SleepMs(uint32_t(std::clamp(wait, 1.0, 10.0)));
  }
  return true;
}

// Ends the video at once (the driver stopped the loops).
void Abandon(CVideoWnd& window) {
  if (window.playing && window.player) window.player->Close();
  window.playing = window.holding = false;
}

CDisplayDevice* Display() { return Shell().display; }

CSoundDevice* SoundDevice() {
  const ShellContext& shell = Shell();
  return shell.sound ? shell.sound->GetDevice() : nullptr;
}

// The display as the main window keeps it; false after the message and the
// main window's end.
bool RestoreDisplay(CGameWnd& main, int mode) {
  CDisplayDevice* display = Display();
  if (display->SetCooperativeLevel(&main, main.ExclusiveMode() != 0) != DD_OK ||
      display->SetMode(mode, false) != DD_OK) {
    platform::ShowMessageBox(kDisplayError, kAppName);
    main.Destroy();
    return false;
  }
  main.ApplyDisplayDepth();
  return true;
}

// The display at 640 x 480, the video window and its loops, the still and
// its hold, then the display as it was. 0 after a display failure (the main
// window is then gone).
int PlayOnScreen(CGameWnd& main, movie::CMoviePlayer& player, movie::MovieSettings& settings,
                 movie::CMovieAudioOut* audio, const std::string& path, const std::string& image, int holdSeconds) {
  CDisplayDevice* display = Display();
  const int keptMode = display->CurrentMode();
  const int mode = display->FindMode(640, 480);
  if (display->SetCooperativeLevel(&main, true) != DD_OK) {
    main.Destroy();
    return 0;
  }
  if (mode < 0 || display->SetMode(mode, false) != DD_OK) {
    platform::ShowMessageBox(kDisplayError, kAppName);
    main.Destroy();
    return 0;
  }
  main.ApplyDisplayDepth();

  CVideoWnd window;
  if (!window.Create(&main)) return RestoreDisplay(main, keptMode) ? 1 : 0;
  window.SetFocus();
  window.player = &player;
  int depth = 16, hardware = 0;
  display->GetPixelFormat(depth, hardware);
  movie::MovieHost host;
  host.pixelFormat = depth == 15 ? 15 : 16;
  host.audio = audio;
  // Workers post from their threads; the window's queue takes it.
  host.post = [&window](int code, intptr_t arg) {
    window.Post(movie::kMovieNotifyMessage, platform::WParam(code), platform::LParam(arg));
  };
  player.SetSettings(&settings);
  bool driven = true;
  if (const int e = player.OpenFile(path, &host); e != 0) {
    platform::LogInfo("video " + path + " does not play: code " + std::to_string(e));
    window.Clear();
  } else {
    window.playing = true;
    window.holding = false;
    movie::CMovieSteppedRunner runner(player);
    while (window.playing && driven) driven = VideoPass(window, settings.threaded ? nullptr : &runner, audio);
    if (!driven) Abandon(window);
  }

  if (driven && !image.empty() && window.IsCreated()) Video_ShowStill(window, image);
  if (driven && holdSeconds > 0 && window.IsCreated()) {
    window.playing = false;
    window.holding = true;
    window.SetTimer(CVideoWnd::kHoldTimer, uint32_t(holdSeconds) * 1000);
    while (window.holding && driven) driven = VideoPass(window, nullptr, audio);
    if (!driven) Abandon(window);
    window.KillTimer(CVideoWnd::kHoldTimer);
  }
  window.Clear();
  if (platform::WindowSystem* ws = platform::WindowSystem::Current()) ws->Present();
  window.player = nullptr;
  window.Destroy();
  // A main window closed meanwhile has ended the game: nothing to restore.
  if (!main.IsCreated()) return 0;
  // Keys go to the game again.
  main.SetFocus();
  return RestoreDisplay(main, keptMode) ? 1 : 0;
}

}  // namespace

const VideoRow& Video_Row(int number) { return kVideos[std::clamp(number, 0, 5)]; }

int PlayVideo(int number) {
  CGameWnd* main = Shell().mainWindow;
  return main ? main->PlayVideo(number) : 0;
}

int PlayMovieFile(const std::string& path) {
  CGameWnd* main = Shell().mainWindow;
  return main ? main->PlayMovieFile(path, {}, 0, true) : 0;
}

uint32_t ReadMovieHeaderValue(const std::filesystem::path& path) {
  platform::File file;
  uint8_t header[64] = {};
  if (!file.Open(path, platform::FileMode::Read) || file.Read(header, sizeof header) != int64_t(sizeof header))
    return 0;
  return platform::LoadLe32(header + 16);
}

int Video_QueueSize(uint32_t frames) { return frames >= 64 ? 64 : int(std::min<uint32_t>(frames, 16)); }

void Video_SetPassObserver(std::function<void(const VideoPassView&)> observer) { Observer() = std::move(observer); }

int CGameWnd::PlayVideo(int number) {
  if (number < 0 || number > 5) return 1;
  const VideoRow& row = kVideos[number];
  platform::LogInfo(std::string("video ") + row.file);
  const std::string relative = std::string("ZQS\\") + row.file;
  std::string path;
  if (GetFileOnCd(relative, &path) == 0) {
    const auto found = platform::ResolvePath(GetInstallFolder(), relative);
    path = found ? found->string() : GetInstallFolder() + relative;
  }
  const std::string image = row.image ? ui::SkinCtrl_GetBitmapPrefix() + row.image : std::string();
  return PlayMovieFile(path, image, row.holdSeconds, true);
}

int CGameWnd::PlayMovieFile(const std::string& path, const std::string& image, int holdSeconds, bool dropping) {
  ShellContext& shell = Shell();
  CDisplayDevice* display = Display();
  if (shell.noVideo || !display || !platform::WindowSystem::Current()) return 1;

  movie::MovieSettings settings;
  settings.frameRate = 15.0f;
  settings.soundEnabled = 0;
  settings.dropLate = dropping ? 1 : 0;
  // Headless: stepped in the loop's passes, on the clock they drive.
  settings.threaded = !shell.headless;
  auto player = std::make_unique<movie::CMoviePlayer>();

  // The movie makes its own output: the game's device goes meanwhile.
  CSoundDevice* sound = SoundDevice();
  const bool hadSound = sound && sound->IsCreated();
  std::unique_ptr<movie::CMovieAudioOut> audio;
  if (hadSound) {
    sound->ReleaseAll();
    settings.soundEnabled = 1;
    audio = std::make_unique<movie::CMovieAudioOut>();
    // Opened here, on the main thread: the movie's sound starts on a worker.
    if (!audio->Prepare()) audio.reset();
  }
  int result = 1;
  const uint32_t frames = ReadMovieHeaderValue(path);
  if (frames == 0) {
    platform::LogInfo("video " + path + " cannot be read: not shown");
  } else {
    settings.soundQueue = settings.pictureQueue = Video_QueueSize(frames);
    result = PlayOnScreen(*this, *player, settings, audio.get(), path, image, holdSeconds);
  }
  player.reset();
  audio.reset();
  if (hadSound && IsCreated()) sound->Create(this, 22050, 16, true);
  return result;
}
