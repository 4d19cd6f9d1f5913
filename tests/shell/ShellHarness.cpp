// The in-process game harness.
#include "tests/shell/ShellHarness.h"

#include <gtest/gtest.h>

#include "platform/IniFile.h"
#include "platform/Settings.h"
#include "platform/window/Keys.h"
#include "screens/GameListDlg.h"
#include "shell/IdleTasks.h"
#include "shell/panel/BarePanel.h"
#include "tests/support/SampleSet.h"
#include "ui/MenuDialog.h"
#include "ui/SkinMessageBox.h"

namespace shelltest {

namespace {
// Hosts the game inside the test process. The constructor registers the install and puts up a
// process context whose log lines and message boxes land in vectors; Start then builds the
// application, and Pump alternates one application pass with one step of the manual clock.
// Scripted input goes into the headless video and commands are posted to the main window, so both
// take effect only in a later pass. ScreenDriver acts from an idle task instead, because Pump does
// not return while a dialog runs its own loop.
constexpr const char* kSemaphore = "ORLO_1_00_SINGLE_INSTANCE";
}  // namespace

ShellHarness::ShellHarness(HarnessOptions options) : options_(std::move(options)) {
  install_ = options_.install.empty() ? testsupport::SampleSet() : options_.install;
  if (options_.registerInstall) {
    platform::Registry::SetString(platform::kGameKey, "Semaphore", kSemaphore);
    platform::Registry::SetDword(platform::kGameKey, "SetupType", 1);
    // With installArg the registry gets no path, so shell_.installArg, set below, is the harness's
    // only word on the folder.
    if (!options_.installArg) platform::Registry::SetString(platform::kAppPathKey, "Path", install_.string());
  }
  if (options_.resolution != -1)
    platform::WritePrivateProfileString(config_.path() / "Orlo.ini", "CONFIG", "Resolution",
                                        std::to_string(options_.resolution));

  platform::ProcessContext context = platform::CurrentContext();
  // The SDL screen waits for its vertical blank on the clock: it keeps the
  // system clock (a manual one would never move while it waits).
  context.clock = options_.sdl ? nullptr : &clock_;
  // The game's own sleeps (the music's fade) move the clock it drives.
  clock_.SetDriverThread();
  context.audio = platform::AudioBackend::Null;
  context.logSink = [this](platform::LogLevel, std::string_view text) { log_.emplace_back(text); };
  // A box is recorded before it is answered. Ok boxes leave the queue alone: with one No queued,
  // an Ok box followed by a Yes/No box gets Ok, and the second takes the No.
  context.messageBox = [this](const platform::MessageBoxRequest& box) {
    boxes_.push_back({box.caption, box.text});
    if (box.buttons == platform::MbButtons::Ok || answers_.empty()) return platform::FirstButton(box.buttons);
    const platform::MbResult answer = answers_.front();
    answers_.pop_front();
    return answer;
  };
  scope_ = std::make_unique<platform::ContextScope>(std::move(context));
  // The request is process-wide, so one left by an earlier test must not reach this game.
  platform::ClearExitRequest();

  shell_.headless = true;
  shell_.noVideo = !options_.videos;
  shell_.startMap = options_.map;
  if (options_.installArg) shell_.installArg = install_.string();
  // The old pointer is kept for the destructor, which puts it back before shell_ goes away.
  previousShell_ = SetShellContext(&shell_);

  // system_ and video_ stay null on this path, so System() and Video() must not be used.
  if (options_.noScreen) return;
  if (options_.sdl) {
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    auto sdl = platform::CreateSdlVideo();
    EXPECT_NE(sdl, nullptr) << "SDL video under the dummy driver";
    if (sdl) system_ = std::make_unique<platform::WindowSystem>(std::move(sdl));
    return;
  }
  platform::DisplayMode desktop = platform::Mode565(options_.desktopWidth, options_.desktopHeight);
  // The desktop mode is appended to the three fixed ones: 1152x864 makes a fourth entry, while the
  // default 1024x768 is listed twice.
  auto video = std::make_unique<platform::HeadlessVideo>(
      std::vector<platform::DisplayMode>{platform::Mode565(640, 480), platform::Mode565(800, 600),
                                         platform::Mode565(1024, 768), desktop},
      desktop);
  // The raw pointer is taken before the move hands ownership to the window system. It is set only
  // here, which is why the input methods assert on it.
  video_ = video.get();
  system_ = std::make_unique<platform::WindowSystem>(std::move(video));
}

// The order matters: the application goes before the window system it runs on, and the context
// goes last. Its callbacks write to log_ and boxes_, which are declared after scope_ and would
// otherwise be destroyed before it.
ShellHarness::~ShellHarness() {
  app_.reset();
  system_.reset();
  SetShellContext(previousShell_);
  platform::ClearExitRequest();
  scope_.reset();
}

bool ShellHarness::Start() {
  app_ = std::make_unique<CGameApp>();
  // Depth 1 is the pass Pump asked for, and it restarts the count. Deeper passes belong to modal
  // loops; they move the clock here because Pump can do so only once PumpMessage returns. All
  // loops inside one outer pass share the limit: the 20001st nested pass fails the test.
  app_->SetPassHook([this](int depth) {
    if (depth == 1) {
      nestedPasses_ = 0;
      return true;
    }
    clock_.Advance(stepMs_);
    if (++nestedPasses_ <= 20000) return true;
    ADD_FAILURE() << "a modal loop did not end";
    return false;
  });
  if (app_->InitInstance()) {
    // The first custom map is asked of the main window, so this can only follow InitInstance; the
    // map is then started by a later pass.
    if (!options_.frontEnd && options_.map.empty()) shell_.startMap = app_->MainWindow()->FirstCustomMap();
    return true;
  }
  // Later Pump calls now return false at once, while app_ stays alive so that ExitCode can still
  // be read.
  quit_ = true;
  return false;
}

// Stores the step for the pass hook as well. Pump(3, 10) moves the clock 30 ms; a dialog that runs
// five nested passes meanwhile adds 50. The clock also moves after the pass that quits, and a call
// before Start counts as a quit.
bool ShellHarness::Pump(int passes, uint32_t stepMs) {
  stepMs_ = stepMs;
  for (int i = 0; i < passes && !quit_; ++i) {
    if (!app_ || !app_->PumpMessage()) quit_ = true;
    clock_.Advance(stepMs);
  }
  return !quit_;
}

// Gives -1 until Start has made the application.
int ShellHarness::ExitCode() const { return app_ ? app_->ExitCode() : -1; }

void ShellHarness::HoldMods(Mods mods, bool down) {
  if (!video_) return;
  if (mods.shift) video_->Key(platform::vk::kShift, down);
  if (mods.ctrl) video_->Key(platform::vk::kControl, down);
  if (mods.alt) video_->Key(platform::vk::kAlt, down);
}

void ShellHarness::Move(int x, int y) {
  ASSERT_NE(video_, nullptr) << "scripted input needs the headless screen";
  video_->MoveMouse({x, y});
}

void ShellHarness::Down(int x, int y, bool right) {
  ASSERT_NE(video_, nullptr) << "scripted input needs the headless screen";
  video_->Button(right ? platform::MouseButton::Right : platform::MouseButton::Left, true, {x, y});
}

void ShellHarness::Up(int x, int y, bool right) {
  ASSERT_NE(video_, nullptr) << "scripted input needs the headless screen";
  video_->Button(right ? platform::MouseButton::Right : platform::MouseButton::Left, false, {x, y});
}

void ShellHarness::Click(int x, int y, bool right, Mods mods) {
  ASSERT_NE(video_, nullptr) << "scripted input needs the headless screen";
  HoldMods(mods, true);
  video_->Click({x, y}, right ? platform::MouseButton::Right : platform::MouseButton::Left);
  HoldMods(mods, false);
}

// The clock does not move between the two clicks, so no game time separates them.
void ShellHarness::DoubleClick(int x, int y, Mods mods) {
  ASSERT_NE(video_, nullptr) << "scripted input needs the headless screen";
  HoldMods(mods, true);
  video_->Click({x, y});
  video_->Click({x, y});
  HoldMods(mods, false);
}

void ShellHarness::Key(uint32_t vk, Mods mods, const std::string& typed) {
  ASSERT_NE(video_, nullptr) << "scripted input needs the headless screen";
  HoldMods(mods, true);
  if (typed.empty())
    video_->PressKey(vk);
  else
    video_->TypeKey(vk, typed);
  HoldMods(mods, false);
}

// Does nothing when there is no main window; a test that must not miss this should check Window()
// first.
void ShellHarness::Command(int id) {
  if (CGameWnd* w = Window()) w->Post(platform::msg::kCommand, static_cast<platform::WParam>(id), 0);
}

void ShellHarness::Request(uint32_t code, intptr_t argument) {
  if (CGameWnd* w = Window()) w->Post(gamemsg::kRequest, code, argument);
}

void ShellHarness::Close() {
  if (CGameWnd* w = Window()) w->Post(platform::msg::kClose);
}

// A case-sensitive substring search over everything recorded since construction, not just since
// the last pass.
bool ShellHarness::Showed(const std::string& text) const {
  for (const ShownBox& b : boxes_)
    if (b.text.find(text) != std::string::npos) return true;
  for (const std::string& line : log_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// Only System may be edited in the copy: writing through a linked entry would change the source
// install. Removing a top-level link is fine, as it takes away just the link. An entry already
// present in the target makes the linking fail and the result false.
bool ShellHarness::CopyInstall(const std::filesystem::path& from, const std::filesystem::path& to) {
  // System\ is copied to be damaged; the large archives and folders are linked.
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  for (const auto& entry : std::filesystem::directory_iterator(from, ec)) {
    const auto target = to / entry.path().filename();
    if (entry.path().filename() == "System")
      std::filesystem::copy(entry.path(), target, std::filesystem::copy_options::recursive, ec);
    else
      std::filesystem::create_symlink(entry.path(), target, ec);
    if (ec) return false;
  }
  return !ec;
}

// The harness must outlive the driver, which keeps a pointer to it and registers itself by
// address.
ScreenDriver::ScreenDriver(ShellHarness& harness) : h_(&harness) { task_ = Idle_AddTask(&ScreenDriver::Run, this); }

ScreenDriver::~ScreenDriver() {
  if (task_) Idle_RemoveTask(task_);
}

ScreenDriver& ScreenDriver::Then(int templateId, Act act) {
  steps_.push_back({templateId, std::move(act)});
  return *this;
}

// When several menu dialogs are visible, the last one in TopLevels order wins.
ui::CMenuDialog* ScreenDriver::OpenDialog() const {
  ui::CMenuDialog* open = nullptr;
  for (platform::Window* top : h_->System().TopLevels()) {
    auto* dialog = dynamic_cast<ui::CMenuDialog*>(top);
    if (dialog && dialog->IsCreated() && dialog->IsVisible()) open = dialog;
  }
  return open;
}

// Does at most one step per idle call. After an action wait_ is 3, so the next three calls only
// count down and the fourth looks for a dialog again. A dialog of another template leaves the step
// pending.
void ScreenDriver::Run(void* self) {
  auto* d = static_cast<ScreenDriver*>(self);
  if (d->Done()) return;
  if (d->wait_ > 0) {
    --d->wait_;
    return;
  }
  ui::CMenuDialog* dialog = d->OpenDialog();
  const Step& step = d->steps_[d->next_];
  if (!dialog || dialog->TemplateId() != step.templateId) return;
  // The text is read before the action, which may close the box.
  if (auto* box = dynamic_cast<ui::CSkinMessageBox*>(dialog)) d->boxText_ = box->label.GetText();
  d->acted_.push_back(step.templateId);
  // The step is counted as done before it acts, so a nested idle call cannot repeat it. Actions
  // must not call Then, since growing steps_ could move the one being run.
  ++d->next_;
  d->wait_ = 3;
  step.act(*dialog);
}

ScreenDriver::Act ScreenDriver::ClickOn(int id) {
  // The action captures the driver, so it must not be run after the driver is gone. A missing
  // control fails the test, but the step stays counted and the script goes on.
  return [this, id](ui::CMenuDialog& dialog) {
    platform::Window* control = dialog.FindChild(id);
    ASSERT_NE(control, nullptr) << "no control " << id << " on screen " << dialog.TemplateId();
    const platform::Rect r = control->ScreenRect();
    h_->Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
}

ScreenDriver::Act ScreenDriver::Press(uint32_t vk) {
  return [this, vk](ui::CMenuDialog&) { h_->Key(vk); };
}

ScreenDriver::Act ScreenDriver::DoubleClickRow(const std::string& name) {
  return [this, name](ui::CMenuDialog& dialog) {
    auto* list = dynamic_cast<screens::CGameListDlg*>(&dialog);
    ASSERT_NE(list, nullptr) << "screen " << dialog.TemplateId() << " is no games list";
    for (int row = 0; row < list->games.GetCount(); ++row) {
      std::string text;
      list->games.GetText(row, text);
      if (text != name) continue;
      // With a row pitch of 16, row 2 is clicked at y = 20 + 32 + 4 = 56. The sum takes no account
      // of scrolling, so the row has to be in view with the list at its top. Of equal names, the
      // first is taken.
      const platform::Point p =
          list->games.ClientToScreen(platform::Point{40, 20 + row * list->games.GetRowPitch() + 4});
      h_->DoubleClick(p.x, p.y);
      return;
    }
    ADD_FAILURE() << "no row " << name;
  };
}

// Must be in place before the main window makes its panel. The call counts restart here, so a
// scope sees none from an earlier test.
BarePanelScope::BarePanelScope()
    : previous(SetInterfacePanelFactory([](CGameWnd* owner, int resolution, int, int, int) {
        return std::unique_ptr<IInterfacePanel>(std::make_unique<CBarePanel>(owner, resolution));
      })) {
  CBarePanel::ResetCalls();
}

// Nested scopes have to end in reverse order, as each puts back the factory it found.
BarePanelScope::~BarePanelScope() { SetInterfacePanelFactory(std::move(previous)); }

}  // namespace shelltest
