/*
 * Checks message boxes that are answered without a user, and the flag that asks the program to
 * exit. With no backend set by the test, ShowMessageBox uses up the scripted answers in order and
 * then falls back to the first button of the set. The backend, the scripted answers, the log sink
 * and the exit flag outlive a single test, so they are cleared or restored to keep one case from
 * steering the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/MessageBox.h"

namespace {

using namespace platform;

// Collects what the headless boxes log, and leaves no script behind.
class HeadlessBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearMessageBoxAnswers();
    // The sink gets a view of the text, so each line keeps its own copy. The lambda also holds
    // this, which is why TearDown must put the old sink back.
    previousSink_ = SetLogSink([this](LogLevel level, std::string_view text) {
      logged_.push_back({level, std::string(text)});
    });
  }
  void TearDown() override {
    SetLogSink(previousSink_);
    ClearMessageBoxAnswers();
  }
  struct Line {
    LogLevel level;
    std::string text;
  };
  std::vector<Line> logged_;
  LogSink previousSink_;
};

TEST_F(HeadlessBoxes, UnscriptedBoxAnswersItsFirstButton) {
  const struct {
    MbButtons buttons;
    MbResult want;
  } cases[] = {
      {MbButtons::Ok, MbResult::Ok},
      {MbButtons::OkCancel, MbResult::Ok},
      {MbButtons::YesNo, MbResult::Yes},
      {MbButtons::YesNoCancel, MbResult::Yes},
      {MbButtons::RetryCancel, MbResult::Retry},
      {MbButtons::AbortRetryIgnore, MbResult::Abort},
  };
  for (const auto& c : cases) EXPECT_EQ(ShowMessageBox("text", "caption", c.buttons), c.want);
}

TEST_F(HeadlessBoxes, ScriptedAnswersAreUsedInOrderThenTheFirstButton) {
  PushMessageBoxAnswer(MbResult::Cancel);
  PushMessageBoxAnswer(MbResult::No);
  EXPECT_EQ(ShowMessageBox("a", "c", MbButtons::OkCancel), MbResult::Cancel);
  EXPECT_EQ(ShowMessageBox("b", "c", MbButtons::YesNo, MbIcon::Question), MbResult::No);
  // Two answers were queued and both are used up, so the third box falls back to Retry.
  EXPECT_EQ(ShowMessageBox("c", "c", MbButtons::RetryCancel), MbResult::Retry);
}

TEST_F(HeadlessBoxes, BoxIsLoggedWithCaptionTextAndIconLevel) {
  ShowMessageBox("Can't open %s %n", "Fatal error", MbButtons::Ok, MbIcon::Error);
  ShowMessageBox("Careful", "Orlo", MbButtons::Ok, MbIcon::Warning);
  ShowMessageBox("Hello", "Orlo");
  ASSERT_EQ(logged_.size(), 3u);
  EXPECT_EQ(logged_[0].level, LogLevel::Error);
  EXPECT_NE(logged_[0].text.find("Fatal error"), std::string::npos);
  EXPECT_NE(logged_[0].text.find("Can't open %s %n"), std::string::npos) << "text is shown, never used as a format";
  EXPECT_EQ(logged_[1].level, LogLevel::Warning);
  EXPECT_EQ(logged_[2].level, LogLevel::Info);
}

TEST_F(HeadlessBoxes, InstalledBackendSeesTheRequest) {
  MessageBoxRequest seen;
  // Ignore is the last button of the set asked for below, not the default, so getting it back
  // shows that the answer came from this backend.
  auto previous = SetMessageBoxBackend([&](const MessageBoxRequest& r) {
    seen = r;
    return MbResult::Ignore;
  });
  EXPECT_EQ(ShowMessageBox("t", "c", MbButtons::AbortRetryIgnore, MbIcon::Warning), MbResult::Ignore);
  EXPECT_EQ(seen.text, "t");
  EXPECT_EQ(seen.caption, "c");
  EXPECT_EQ(seen.buttons, MbButtons::AbortRetryIgnore);
  EXPECT_EQ(seen.icon, MbIcon::Warning);
  SetMessageBoxBackend(previous);
  EXPECT_EQ(ShowMessageBox("t", "c", MbButtons::YesNo), MbResult::Yes);
}

TEST(ExitRequest, SetAndCleared) {
  // The flag may still be set by code that ran earlier in the process, so the test starts from a
  // known state.
  ClearExitRequest();
  EXPECT_FALSE(IsExitRequested());
  RequestExit();
  EXPECT_TRUE(IsExitRequested());
  ClearExitRequest();
  EXPECT_FALSE(IsExitRequested());
}

}  // namespace
