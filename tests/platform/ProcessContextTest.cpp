// The process-wide hooks as one object: installed whole, swapped whole by a
// scope, and still reachable through the old one-hook setters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ProcessContext.h"

namespace {

// The two probes serve only as distinct addresses to compare; these tests never call them.
int ProbeSix(bool* mmx) {
  *mmx = true;
  return 6;
}
int ProbeFive(bool* mmx) {
  *mmx = false;
  return 5;
}

TEST(ProcessContext, ScopeInstallsTheWholeContextAndRestoresThePrevious) {
  // The installed context holds a pointer to the clock, and its log function refers to the list.
  // Both are therefore declared outside the block and outlive the scope.
  platform::ManualClock clock(1234);
  std::vector<std::string> logged;
  const platform::ProcessContext before = platform::CurrentContext();
  {
    platform::ProcessContext c;
    c.clock = &clock;
    c.logSink = [&](platform::LogLevel, std::string_view text) { logged.emplace_back(text); };
    c.messageBox = [](const platform::MessageBoxRequest&) { return platform::MbResult::Cancel; };
    c.audio = platform::AudioBackend::Null;
    c.hooks.processorProbe = ProbeSix;
    c.hooks.scenarioText = [](const std::filesystem::path& p) { return "about " + p.string(); };
    // From here until the block ends the free functions below answer from this context, though
    // none of them is given it.
    platform::ContextScope scope(std::move(c));

    EXPECT_EQ(platform::TickCount(), 1234u);
    platform::LogInfo("inside");
    EXPECT_EQ(platform::ShowMessageBox("q", "c", platform::MbButtons::OkCancel), platform::MbResult::Cancel);
    EXPECT_EQ(platform::GetAudioBackend(), platform::AudioBackend::Null);
    EXPECT_EQ(platform::Hooks().processorProbe, &ProbeSix);
    EXPECT_EQ(platform::Hooks().scenarioText("m.ter"), "about m.ter");
    const platform::ProcessContext now = platform::CurrentContext();
    EXPECT_EQ(now.clock, &clock);
    EXPECT_TRUE(now.logSink && now.messageBox);

    // A nested scope swaps everything again, an empty context included.
    {
      // An empty context inherits nothing from the outer one: no clock, probe or text function
      // shows through while it is installed. When it ends, the outer context must come back whole.
      platform::ContextScope inner{platform::ProcessContext{}};
      EXPECT_EQ(platform::InstalledClock(), nullptr);
      EXPECT_EQ(platform::Hooks().processorProbe, nullptr);
      EXPECT_FALSE(platform::Hooks().scenarioText);
    }
    EXPECT_EQ(platform::InstalledClock(), &clock);
    EXPECT_EQ(platform::Hooks().processorProbe, &ProbeSix);
  }
  // Exactly one line, so the inner scope logged nothing into this list.
  EXPECT_EQ(logged, std::vector<std::string>{"inside"});
  const platform::ProcessContext after = platform::CurrentContext();
  EXPECT_EQ(after.clock, before.clock);
  // Two function objects cannot be compared with each other, so the test checks only that each is
  // set or unset as before.
  EXPECT_EQ(bool(after.logSink), bool(before.logSink));
  EXPECT_EQ(bool(after.messageBox), bool(before.messageBox));
  EXPECT_EQ(after.audio, before.audio);
  EXPECT_EQ(after.hooks.processorProbe, before.hooks.processorProbe);
}

TEST(ProcessContext, OneHookSettersEditTheInstalledContext) {
  // The scope starts from a copy of what is installed, so the edits below change only that copy
  // and vanish with it.
  platform::ContextScope scope{platform::CurrentContext()};
  platform::EditHooks().processorProbe = ProbeFive;  // what an old setter does
  platform::SetAudioBackend(platform::AudioBackend::Sdl);
  const platform::ProcessContext now = platform::CurrentContext();
  EXPECT_EQ(now.hooks.processorProbe, &ProbeFive);
  EXPECT_EQ(now.audio, platform::AudioBackend::Sdl);
}

}  // namespace
