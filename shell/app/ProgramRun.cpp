// The program's run.
#include "shell/app/ProgramRun.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <ostream>

#include "platform/Clock.h"
#include "platform/ProcessContext.h"
#include "platform/SdlMessageBox.h"
#include "platform/video/HeadlessVideo.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameApp.h"
#include "shell/GameWnd.h"
#include "shell/ShellGlobals.h"
#include "shell/app/CommandLine.h"
#include "shell/app/HeadlessScript.h"
#include "world/GameMap.h"

namespace {

// The script's hands on the headless screen.
class HeadlessHost final : public IScriptHost {
 public:
  HeadlessHost(platform::HeadlessVideo& video, platform::WindowSystem& system, CGameApp& app,
               std::deque<platform::MbResult>& answers, std::ostream& out, std::ostream& err)
      : video_(video), system_(system), app_(app), answers_(answers), out_(out), err_(err) {}

  void Modifier(uint32_t vk, bool down) override { video_.Key(vk, down); }
  void MoveMouse(int x, int y) override { video_.MoveMouse({x, y}); }
  void Button(bool right, bool down, int x, int y) override {
    video_.Button(right ? platform::MouseButton::Right : platform::MouseButton::Left, down, {x, y});
  }
  void Key(uint32_t vk, const std::string& typed) override {
    // A key that types nothing is only pressed; otherwise its characters go along with it.
    if (typed.empty())
      video_.PressKey(vk);
    else
      video_.TypeKey(vk, typed);
  }
  // The answer waits in the queue that RunProgram's message-box handler empties, so a script has
  // to give it before the box opens.
  void Answer(platform::MbResult answer) override { answers_.push_back(answer); }
  bool Shot(const std::string& path) override { return system_.SaveScreenshot(path); }
  void Hash() override {
    CGameWnd* window = app_.MainWindow();
    CGameMap* world = window ? window->World() : nullptr;
    // Without a running map the hash is reported as an error line, but the script goes on and the
    // exit code does not change.
    if (!world || !window->State()) {
      err_ << "Orlo: hash: no map runs\n";
      return;
    }
    char line[64];
    std::snprintf(line, sizeof line, "frame %u hash %08x\n", window->State()->frameCounter, world->ComputeStateHash());
    out_ << line << std::flush;
  }
  void Close() override {
    // The close is posted as a message rather than carried out inside the pass hook; without a
    // main window the command does nothing.
    if (CGameWnd* window = app_.MainWindow()) window->Post(platform::msg::kClose);
  }

 private:
  platform::HeadlessVideo& video_;
  platform::WindowSystem& system_;
  CGameApp& app_;
  std::deque<platform::MbResult>& answers_;
  std::ostream& out_;
  std::ostream& err_;
};

// The clock moves `--step` after each pass, modal loops' and videos' passes
// included, and the script's lines run when their time comes. Installed
// before start-up, so the start-up videos run on it too.
struct HeadlessRun {
  // Keeps the first pass at the clock's starting time, so commands for 0 ms run before any step is
  // added.
  bool first = true;
  bool timedOut = false;
  bool scriptFailed = false;
};

void DriveHeadless(CGameApp& app, HeadlessRun& run, CHeadlessScript& script, IScriptHost& host,
                   platform::ManualClock& clock, const ProgramArgs& args, std::ostream& err) {
  // The hook holds references to RunProgram's locals, so they must live until HeadlessResult takes
  // it out. The reason for a stop is left in `run`, where HeadlessResult finds it.
  app.SetPassHook([&run, &script, &host, &clock, &args, &err](int) {
    if (!run.first) clock.Advance(args.stepMs);
    run.first = false;
    // The limit is tested before the script. With a step of 10 and a limit of 1000, and nothing
    // else moving the clock, the last script pass is at 990; a command for 1000 does not run.
    if (clock.NowMs() >= args.maxMs) {
      err << "Orlo: stopped at " << clock.NowMs() << " ms (--max-ms)\n";
      run.timedOut = true;
      return false;
    }
    std::string why;
    if (!script.RunDue(clock.NowMs(), host, &why)) {
      err << "Orlo: " << why << "\n";
      run.scriptFailed = true;
      return false;
    }
    return true;
  });
}

// Turns the flags left by the hook into the exit code: 2 for the time limit, 1 for a failed script
// line, otherwise the application's own code.
int HeadlessResult(CGameApp& app, const HeadlessRun& run) {
  app.SetPassHook(nullptr);
  if (run.timedOut) return 2;
  if (run.scriptFailed) return 1;
  return app.ExitCode();
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv, std::ostream& out, std::ostream& err) {
  ProgramArgs args;
  std::string why;
  if (!ParseCommandLine(argv, args, &why)) {
    err << "Orlo: " << why << "\n" << CommandLineUsage() << "\n";
    return 1;
  }
  CHeadlessScript script;
  // The script is parsed before the screen and the application are made, so a bad line ends the
  // run with 1 before either exists.
  if (!args.script.empty() && !script.Load(args.script, &why)) {
    err << "Orlo: " << why << "\n";
    return 1;
  }

  ShellContext& shell = Shell();
  shell.installArg = args.install;
  shell.startMap = args.map;
  shell.windowed = args.window;
  shell.headless = args.headless;
  shell.noVideo = args.noVideo;

  // Shared by the host, which adds at the back, and the box handler, which takes from the front.
  // It is declared ahead of the context scope and so outlives the handler that refers to it.
  std::deque<platform::MbResult> answers;
  platform::ManualClock clock(0);
  platform::ProcessContext context = platform::CurrentContext();
  platform::MessageBoxBackend screenBox;
  if (args.headless) {
    context.clock = &clock;
    // A sleep on this thread (the music's fade) moves the clock it drives.
    clock.SetDriverThread();
    context.audio = platform::AudioBackend::Null;
  } else {
    screenBox = platform::CreateSdlMessageBoxBackend();
  }
  // Every box is also written to the error stream, so a failed start says why.
  context.messageBox = [&](const platform::MessageBoxRequest& box) {
    err << "Orlo: " << box.text << "\n" << std::flush;
    if (screenBox) return screenBox(box);
    // A box with only OK uses up no answer. With yes and no queued, an OK box leaves both, and the
    // next yes/no box gets yes.
    if (box.buttons == platform::MbButtons::Ok || answers.empty()) return platform::FirstButton(box.buttons);
    const platform::MbResult answer = answers.front();
    answers.pop_front();
    return answer;
  };
  // Put in place before the video and the application are made, and kept until the function
  // returns.
  platform::ContextScope scope(std::move(context));

  platform::HeadlessVideo* headless = nullptr;
  std::unique_ptr<platform::VideoBackend> video;
  if (args.headless) {
    auto made = std::make_unique<platform::HeadlessVideo>();
    // A plain pointer for the script host; ownership moves on to the window system, so it is good
    // until system.reset().
    headless = made.get();
    video = std::move(made);
  } else {
    video = platform::CreateSdlVideo();
  }
  // Without a screen the display device fails and the application says so.
  std::unique_ptr<platform::WindowSystem> system;
  if (video) system = std::make_unique<platform::WindowSystem>(std::move(video));

  int code = 0;
  {
    // The inner block destroys the application before the window system is released.
    CGameApp app;
    std::unique_ptr<HeadlessHost> host;
    HeadlessRun run;
    if (headless) {
      // The window system exists here, because a headless run always has a video backend.
      host = std::make_unique<HeadlessHost>(*headless, *system, app, answers, out, err);
      DriveHeadless(app, run, script, *host, clock, args, err);
    }
    if (!app.InitInstance()) {
      // Start-up already runs under the hook, so it can end with 2 or 1 as well.
      code = headless ? HeadlessResult(app, run) : app.ExitCode();
    } else if (!headless) {
      code = app.Run();
    } else {
      while (app.PumpMessage()) {
      }
      code = HeadlessResult(app, run);
    }
  }
  system.reset();
  return code;
}
