#include "platform/MessageBox.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/Log.h"

namespace platform {

namespace {
std::mutex g_boxLock;
MessageBoxBackend g_backend;
std::deque<MbResult> g_answers;
std::atomic<bool> g_exitRequested{false};

MbResult HeadlessBox(const MessageBoxRequest& r) {
  // Stands when the queue is empty. A queued answer replaces it without a check that the box has
  // such a button.
  MbResult answer = FirstButton(r.buttons);
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    if (!g_answers.empty()) {
      answer = g_answers.front();
      g_answers.pop_front();
    }
  }
  LogLevel level = r.icon == MbIcon::Error     ? LogLevel::Error
                   : r.icon == MbIcon::Warning ? LogLevel::Warning
                                               : LogLevel::Info;
  Log(level, "message box [" + r.caption + "] " + r.text + " -> " + std::to_string(static_cast<int>(answer)));
  return answer;
}
}  // namespace

MbResult FirstButton(MbButtons buttons) {
  switch (buttons) {
    case MbButtons::Ok:
    case MbButtons::OkCancel:
      return MbResult::Ok;
    case MbButtons::YesNo:
    case MbButtons::YesNoCancel:
      return MbResult::Yes;
    case MbButtons::RetryCancel:
      return MbResult::Retry;
    case MbButtons::AbortRetryIgnore:
      return MbResult::Abort;
  }
  // Reached only by a value outside the enumerators.
  return MbResult::Ok;
}

MbResult ShowMessageBox(std::string_view text, std::string_view caption, MbButtons buttons, MbIcon icon) {
  MessageBoxRequest r{std::string(text), std::string(caption), buttons, icon};
  MessageBoxBackend backend;
  {
    std::lock_guard<std::mutex> lock(g_boxLock);
    // Copied under the lock and called outside it, so a backend replaced meanwhile stays alive
    // until its box returns.
    backend = g_backend;
  }
  return backend ? backend(r) : HeadlessBox(r);
}

MessageBoxBackend SetMessageBoxBackend(MessageBoxBackend backend) {
  std::lock_guard<std::mutex> lock(g_boxLock);
  MessageBoxBackend old = std::move(g_backend);
  g_backend = std::move(backend);
  return old;
}

void PushMessageBoxAnswer(MbResult answer) {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_answers.push_back(answer);
}

void ClearMessageBoxAnswers() {
  std::lock_guard<std::mutex> lock(g_boxLock);
  g_answers.clear();
}

void RequestExit() { g_exitRequested = true; }
bool IsExitRequested() { return g_exitRequested; }
void ClearExitRequest() { g_exitRequested = false; }

}  // namespace platform
