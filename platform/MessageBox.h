#pragma once
// Message boxes and the exit request.
//
// A box is shown by the installed backend; the headless backend logs it and
// answers from a script (default: the first button), so tests can drive the
// paths that ask the player.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class MbButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MbIcon { None, Error, Warning, Question, Information };
// Numbered as the game's callers compare them.
enum class MbResult { Ok = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
  std::string text;     // Windows-1252, as the data holds it
  std::string caption;  // Windows-1252
  MbButtons buttons = MbButtons::Ok;
  MbIcon icon = MbIcon::None;
};

MbResult ShowMessageBox(std::string_view text, std::string_view caption, MbButtons buttons = MbButtons::Ok,
                        MbIcon icon = MbIcon::None);

// The first button of a set (what a headless box answers unscripted).
MbResult FirstButton(MbButtons buttons);

using MessageBoxBackend = std::function<MbResult(const MessageBoxRequest&)>;
// Installs a backend (empty: the headless one); returns the previous one.
MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend);
MessageBoxBackend CurrentMessageBoxBackend();

// Headless script: answers given here are used in order, then the first button.
void PushMessageBoxAnswer(MbResult answer);
void ClearMessageBoxAnswers();

// The exit request: set by fatal-error paths, turned into the end of the main
// window by the message pump after its current idle pass.
void RequestExit();
bool IsExitRequested();
void ClearExitRequest();

}  // namespace platform
