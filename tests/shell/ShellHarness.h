#pragma once
// The game in-process on the sample data set: its own config folder with
// the install registered, the headless screen, null audio and a manual
// clock. Start() makes the application and runs its start-up; Pump() runs
// pump passes, advancing the clock after each. Input goes through the
// headless backend's scripted input, so the pump's edge scrolling and
// accelerators see it as they see a player's.
//
//   ShellHarness h;                     // or h(options)
//   ASSERT_TRUE(h.Start());
//   h.Pump(5);                          // the front end starts the first map
//   h.Click(300, 200);
//   h.Pump(10);
//   EXPECT_NE(h.World(), nullptr);

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/ProcessContext.h"
#include "platform/video/HeadlessVideo.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameApp.h"
#include "shell/GameState.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "tests/support/TempDir.h"

class CGameMap;
namespace ui {
class CMenuDialog;
}  // namespace ui

namespace shelltest {

struct HarnessOptions {
  // The install folder; empty: the sample set ($ORLO_SAMPLE_DIR).
  std::filesystem::path install;
  // Register the install as an installer does ("Semaphore", "SetupType",
  // the App Paths "Path"). Off: nothing is registered.
  bool registerInstall = true;
  // --install instead of the registered path.
  bool installArg = false;
  // --map: the map the front end starts (empty: the first custom map).
  std::string map;
  // Written to the config folder's Orlo.ini before start-up (-1: no file).
  int resolution = -1;
  // The desktop mode of the headless screen.
  int desktopWidth = 1024;
  int desktopHeight = 768;
  // The SDL screen under its dummy driver instead of the headless one (no
  // scripted input then); the clock stays manual.
  bool sdl = false;
  // No screen at all: the display device cannot start.
  bool noScreen = false;
  // The start screens run (off: with no map given, the first custom map
  // starts at once as if it had been given).
  bool frontEnd = false;
  // The videos play (off: as with --no-video, every video returns at once).
  bool videos = false;
};

// Modifier keys held around a scripted click or key.
struct Mods {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// One message box the game showed.
struct ShownBox {
  std::string caption;
  std::string text;
};

class ShellHarness {
 public:
  explicit ShellHarness(HarnessOptions options = {});
  ~ShellHarness();
  ShellHarness(const ShellHarness&) = delete;
  ShellHarness& operator=(const ShellHarness&) = delete;

  // Makes the application and runs InitInstance; false when start-up ended
  // the program (ExitCode tells how).
  bool Start();
  // `passes` pump passes, the clock advanced by `stepMs` after each; false
  // once the quit message ended the pump. A modal loop (a dialog) runs its
  // own passes inside one of them: the clock moves `stepMs` for each of
  // those too, and input queued before the pass reaches the dialog. A modal
  // loop still running after 20000 passes fails the test and ends the pump.
  bool Pump(int passes = 1, uint32_t stepMs = 10);
  // Pump passes until `done` holds or `maxPasses` ran; whether it held.
  template <class Done>
  bool PumpUntil(Done done, int maxPasses = 1000, uint32_t stepMs = 10) {
    for (int i = 0; i < maxPasses; ++i) {
      if (done()) return true;
      if (!Pump(1, stepMs)) return done();
    }
    return done();
  }
  // Pump passes until the state's frame counter rose by `frames` (a map
  // runs); whether it did within `maxPasses`.
  bool PumpFrames(uint32_t frames, int maxPasses = 10000, uint32_t stepMs = 10) {
    const uint32_t start = State() ? State()->frameCounter : 0;
    return PumpUntil([&] { return State() && World() && State()->frameCounter - start >= frames; }, maxPasses, stepMs);
  }
  bool Quit() const { return quit_; }
  int ExitCode() const;

  // Scripted input (screen coordinates); modifiers held around it.
  void Move(int x, int y);
  void Down(int x, int y, bool right = false);
  void Up(int x, int y, bool right = false);
  void Click(int x, int y, bool right = false, Mods mods = {});
  void DoubleClick(int x, int y, Mods mods = {});
  // A key press and release; `typed` are the characters it types ("+").
  void Key(uint32_t vk, Mods mods = {}, const std::string& typed = {});

  // Messages to the main window.
  void Command(int id);
  void Request(uint32_t code, intptr_t argument = 0);
  void Close();

  // The next plain message boxes' answers (then their first button).
  void Answer(platform::MbResult answer) { answers_.push_back(answer); }
  const std::vector<ShownBox>& Boxes() const { return boxes_; }
  const std::vector<std::string>& LogLines() const { return log_; }
  // Whether a box or a log line contains `text`.
  bool Showed(const std::string& text) const;

  CGameApp* App() { return app_.get(); }
  CGameWnd* Window() { return app_ ? app_->MainWindow() : nullptr; }
  CGameState* State() { return Window() ? Window()->State() : nullptr; }
  CGameMap* World() { return Window() ? Window()->World() : nullptr; }
  ShellContext& Context() { return shell_; }
  // The headless screen (not with the SDL or no screen).
  platform::HeadlessVideo& Video() { return *video_; }
  platform::WindowSystem& System() { return *system_; }
  platform::ManualClock& Clock() { return clock_; }
  const std::filesystem::path& ConfigDir() const { return config_.path(); }
  const std::filesystem::path& Install() const { return install_; }

  // A copy of an install folder to damage in a test: its System folder is
  // copied, everything else linked.
  static bool CopyInstall(const std::filesystem::path& from, const std::filesystem::path& to);

 private:
  void HoldMods(Mods mods, bool down);

  HarnessOptions options_;
  testsupport::ScopedConfigDir config_;
  std::filesystem::path install_;
  platform::ManualClock clock_{0};
  std::unique_ptr<platform::ContextScope> scope_;
  ShellContext shell_;
  ShellContext* previousShell_ = nullptr;
  platform::HeadlessVideo* video_ = nullptr;
  std::unique_ptr<platform::WindowSystem> system_;
  std::unique_ptr<CGameApp> app_;
  uint32_t stepMs_ = 10;
  int nestedPasses_ = 0;
  std::deque<platform::MbResult> answers_;
  std::vector<ShownBox> boxes_;
  std::vector<std::string> log_;
  bool quit_ = false;
};

// Drives the start screens from inside their modal loops: each step waits
// until a dialog of its template is open, then acts on it once (a click on a
// control, a key); after an action the next step waits a few passes, so it
// acts on the screen that follows, not on the one that is ending.
//
//   ScreenDriver d(h);
//   d.Then(195, d.ClickOn(1114)).Then(196, d.Press(platform::vk::kEscape));
class ScreenDriver {
 public:
  using Act = std::function<void(ui::CMenuDialog&)>;
  explicit ScreenDriver(ShellHarness& harness);
  ~ScreenDriver();
  ScreenDriver(const ScreenDriver&) = delete;
  ScreenDriver& operator=(const ScreenDriver&) = delete;

  ScreenDriver& Then(int templateId, Act act);
  bool Done() const { return next_ >= steps_.size(); }
  // The templates of the dialogs acted on, in order.
  const std::vector<int>& Acted() const { return acted_; }
  // The text of the last message box acted on.
  const std::string& BoxText() const { return boxText_; }

  // Actions: a click on the centre of control `id`; a key; a double click on
  // the row of the games list named `name`.
  Act ClickOn(int id);
  Act Press(uint32_t vk);
  Act DoubleClickRow(const std::string& name);

 private:
  static void Run(void* self);
  ui::CMenuDialog* OpenDialog() const;

  struct Step {
    int templateId;
    Act act;
  };
  ShellHarness* h_;
  int32_t task_ = 0;
  std::vector<Step> steps_;
  size_t next_ = 0;
  int wait_ = 0;
  std::vector<int> acted_;
  std::string boxText_;
};

// The counted stand-in panel (CBarePanel) for the main window while the
// scope lives: for tests of the calls the shell makes on its panel.
struct BarePanelScope {
  BarePanelScope();
  ~BarePanelScope();
  InterfacePanelFactory previous;
};

}  // namespace shelltest
