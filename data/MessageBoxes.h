#pragma once
// The game's message boxes: printf-style texts in boxes captioned with the
// application's name, with the flag and result numbers that its callers use;
// the program's own string table; and the request to end the application
// after a fatal error.

#include <cstdarg>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "data/TextFormat.h"

// Box flags: buttons in the low four bits, icon in the next four.
inline constexpr unsigned kMbOk = 0x00;
inline constexpr unsigned kMbOkCancel = 0x01;
inline constexpr unsigned kMbAbortRetryIgnore = 0x02;
inline constexpr unsigned kMbYesNoCancel = 0x03;
inline constexpr unsigned kMbYesNo = 0x04;
inline constexpr unsigned kMbRetryCancel = 0x05;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr unsigned kMbIconQuestion = 0x20;
inline constexpr unsigned kMbIconWarning = 0x30;
inline constexpr unsigned kMbIconInformation = 0x40;

// Results: the button pressed.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;
inline constexpr int kIdAbort = 3;
inline constexpr int kIdRetry = 4;
inline constexpr int kIdIgnore = 5;
inline constexpr int kIdYes = 6;
inline constexpr int kIdNo = 7;

// A box's text holds at most this many characters; longer texts are cut.
inline constexpr size_t kMsgTextLimit = 1023;

// Asks the application to end: the shell's message pump destroys the main
// window after its current idle pass. Returns 0.
int App_RequestExit();

// The caption of the family's boxes ("Orlo" unless the program sets another).
void App_SetName(std::string_view name);
std::string App_GetName();

// The program's string table. The built-in one holds the program's own texts;
// a program may install another source (empty: back to the built-in one).
using MsgStringSource = std::function<std::optional<std::string>(unsigned id)>;
MsgStringSource Msg_SetStringSource(MsgStringSource source);
// The entry's text (at most 1023 characters); false when the id has none.
bool Msg_LoadString(unsigned id, std::string* out);

// Shows `text` under `caption` with the given flags; returns the button.
// With no icon and OK, OK/Cancel, Yes/No/Cancel or Yes/No buttons the
// warning icon is added, as the window system's application box does.
int Msg_ShowText(unsigned flags, std::string_view caption, std::string_view text);

#define ORLO_PRINTF(f, a) __attribute__((format(printf, f, a)))

int Msg_Error(const char* format, ...) ORLO_PRINTF(1, 2);
int Msg_Warning(const char* format, ...) ORLO_PRINTF(1, 2);
int Msg_AskYesNo(const char* format, ...) ORLO_PRINTF(1, 2);
int Msg_WarnOkCancel(const char* format, ...) ORLO_PRINTF(1, 2);
int Msg_Box(unsigned flags, const char* format, ...) ORLO_PRINTF(2, 3);
int Msg_BoxV(unsigned flags, const char* format, va_list args);

// The string-table twins: the entry is the format; an id without a text
// shows nothing and returns 0. The entry's conversions take the arguments in
// order, checked at run time (see TextFormat.h).
int Msg_BoxIdArgs(unsigned flags, unsigned id, std::span<const data::TextArg> args);
inline int Msg_BoxIdArgs(unsigned flags, unsigned id, std::initializer_list<data::TextArg> args) {
  return Msg_BoxIdArgs(flags, id, std::span<const data::TextArg>(args.begin(), args.size()));
}

template <class... Args>
int Msg_BoxId(unsigned flags, unsigned id, const Args&... args) {
  return Msg_BoxIdArgs(flags, id, {data::TextArg(args)...});
}
template <class... Args>
int Msg_ErrorId(unsigned id, const Args&... args) {
  return Msg_BoxIdArgs(kMbOk | kMbIconError, id, {data::TextArg(args)...});
}
template <class... Args>
int Msg_WarningId(unsigned id, const Args&... args) {
  return Msg_BoxIdArgs(kMbOk | kMbIconWarning, id, {data::TextArg(args)...});
}
template <class... Args>
int Msg_AskYesNoId(unsigned id, const Args&... args) {
  return Msg_BoxIdArgs(kMbYesNo | kMbIconQuestion, id, {data::TextArg(args)...});
}
template <class... Args>
int Msg_WarnOkCancelId(unsigned id, const Args&... args) {
  return Msg_BoxIdArgs(kMbOkCancel | kMbIconWarning, id, {data::TextArg(args)...});
}
