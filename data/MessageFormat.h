#pragma once
// printf-style formatting of a format that is not written in the code (a
// string-table entry): each conversion takes the next argument whatever its
// type, so a format that asks for more or other arguments than were passed
// prints them as empty or converted, never reads memory it was not given.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

using MsgArg = std::variant<long long, unsigned long long, double, std::string>;

template <class T>
MsgArg MakeMsgArg(const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    return static_cast<long long>(v);
  } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
    return static_cast<long long>(v);
  } else if constexpr (std::is_integral_v<T>) {
    return static_cast<unsigned long long>(v);
  } else if constexpr (std::is_enum_v<T>) {
    return static_cast<long long>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    return static_cast<double>(v);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    std::string_view s = v;
    return std::string(s.data() ? s : std::string_view());
  } else {
    static_assert(std::is_convertible_v<const T&, std::string_view>, "message arguments: numbers or texts");
    return 0LL;
  }
}

inline MsgArg MakeMsgArg(const char* s) { return std::string(s ? s : ""); }
inline MsgArg MakeMsgArg(char* s) { return std::string(s ? s : ""); }

// Formats with printf rules (flags, width, precision, length modifiers, and
// the conversions d i u o x X c s f F e E g G %); %n and anything unknown are
// copied as text. The result holds at most `limit` characters.
std::string Msg_FormatArgs(std::string_view format, const std::vector<MsgArg>& args, size_t limit);
