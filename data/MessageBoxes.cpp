/*
 * Turns flag words and printf-style texts into platform message boxes. Calls that pass a format go
 * through Msg_BoxV, those that pass a string id through Msg_LoadString and the run-time checked
 * formatter, and both paths end in Msg_ShowText. The application name and the string source are
 * shared under one mutex, which is released before a source is called or a box is shown.
 */
#include "data/MessageBoxes.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <vector>

#include "platform/MessageBox.h"

namespace {

std::mutex g_lock;
std::string g_appName = "Orlo";
MsgStringSource g_source;

// The program's own texts, by string-table id.
struct BuiltInString {
  unsigned id;
  const char* text;
};
constexpr BuiltInString kBuiltInStrings[] = {
    {58782, "Invalid File: Animaux.Cfg"},
};

std::optional<std::string> BuiltIn(unsigned id) {
  for (const BuiltInString& s : kBuiltInStrings)
    if (s.id == id) return std::string(s.text);
  return std::nullopt;
}

platform::MbButtons ButtonsOf(unsigned flags) {
  switch (flags & 0x0F) {
    case kMbOkCancel:
      return platform::MbButtons::OkCancel;
    case kMbAbortRetryIgnore:
      return platform::MbButtons::AbortRetryIgnore;
    case kMbYesNoCancel:
      return platform::MbButtons::YesNoCancel;
    case kMbYesNo:
      return platform::MbButtons::YesNo;
    case kMbRetryCancel:
      return platform::MbButtons::RetryCancel;
    // Button values without a case get a plain OK box.
    default:
      return platform::MbButtons::Ok;
  }
}

platform::MbIcon IconOf(unsigned flags) {
  switch (flags & 0xF0) {
    case kMbIconError:
      return platform::MbIcon::Error;
    case kMbIconQuestion:
      return platform::MbIcon::Question;
    case kMbIconWarning:
      return platform::MbIcon::Warning;
    case kMbIconInformation:
      return platform::MbIcon::Information;
    default:
      break;
  }
  // No known icon was asked for, so the buttons decide: flags 0x01 give the warning icon, 0x05
  // gives none. An unlisted icon value such as 0x50 ends up here too.
  switch (flags & 0x0F) {
    case kMbOk:
    case kMbOkCancel:
    case kMbYesNoCancel:
    case kMbYesNo:
      return platform::MbIcon::Warning;
    default:
      return platform::MbIcon::None;
  }
}

// vsnprintf into a bounded buffer: a text too long is cut, never overflows.
std::string FormatV(const char* format, va_list args) {
  if (!format) return {};
  char buffer[kMsgTextLimit + 1];
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n < 0) return {};
  // n is the length the uncut text would have had. For a 2000-character text it is 2000 while the
  // buffer holds 1023, so the smaller of the two is taken.
  return std::string(buffer, std::min(static_cast<size_t>(n), kMsgTextLimit));
}

}  // namespace

int App_RequestExit() {
  platform::RequestExit();
  return 0;
}

void App_SetName(std::string_view name) {
  std::lock_guard<std::mutex> lock(g_lock);
  g_appName = std::string(name);
}

std::string App_GetName() {
  std::lock_guard<std::mutex> lock(g_lock);
  return g_appName;
}

MsgStringSource Msg_SetStringSource(MsgStringSource source) {
  std::lock_guard<std::mutex> lock(g_lock);
  // The previous source goes back to the caller, who can install it again later.
  MsgStringSource old = std::move(g_source);
  g_source = std::move(source);
  return old;
}

bool Msg_LoadString(unsigned id, std::string* out) {
  MsgStringSource source;
  {
    std::lock_guard<std::mutex> lock(g_lock);
    // The source is copied so that it can run with the lock released. The mutex is not recursive,
    // and a source that called App_GetName under it would deadlock.
    source = g_source;
  }
  // An installed source replaces the built-in table completely: an id it lacks is not looked up
  // there.
  std::optional<std::string> text = source ? source(id) : BuiltIn(id);
  if (!text || !out) return false;
  if (text->size() > kMsgTextLimit) text->resize(kMsgTextLimit);
  *out = std::move(*text);
  return true;
}

int Msg_ShowText(unsigned flags, std::string_view caption, std::string_view text) {
  return static_cast<int>(platform::ShowMessageBox(text, caption, ButtonsOf(flags), IconOf(flags)));
}

int Msg_BoxV(unsigned flags, const char* format, va_list args) {
  return Msg_ShowText(flags, App_GetName(), FormatV(format, args));
}

// va_start has to run inside the variadic function itself, so the shared body is a macro and not a
// helper function.
#define ORLO_MSG_BODY(flags, format)          \
  va_list args;                               \
  va_start(args, format);                     \
  int result = Msg_BoxV(flags, format, args); \
  va_end(args);                               \
  return result

int Msg_Error(const char* format, ...) { ORLO_MSG_BODY(kMbOk | kMbIconError, format); }
int Msg_Warning(const char* format, ...) { ORLO_MSG_BODY(kMbOk | kMbIconWarning, format); }
int Msg_AskYesNo(const char* format, ...) { ORLO_MSG_BODY(kMbYesNo | kMbIconQuestion, format); }
int Msg_WarnOkCancel(const char* format, ...) { ORLO_MSG_BODY(kMbOkCancel | kMbIconWarning, format); }
int Msg_Box(unsigned flags, const char* format, ...) { ORLO_MSG_BODY(flags, format); }

int Msg_BoxIdArgs(unsigned flags, unsigned id, std::span<const data::TextArg> args) {
  std::string format;
  if (!Msg_LoadString(id, &format)) return 0;
  return Msg_ShowText(flags, App_GetName(), data::FormatTextCut(kMsgTextLimit + 1, format, args));
}
