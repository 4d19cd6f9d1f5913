#pragma once
// Small text helpers of the type database's reader (ASCII only, so results
// never depend on the locale).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "data/TypeTableRecords.h"
#include "platform/AsciiCase.h"

namespace typedb {

inline char UpperChar(char c) { return platform::UpperAscii(c); }
inline void UpperInPlace(std::string& s) { platform::UpperAsciiInPlace(s); }
inline std::string ToUpper(std::string_view s) { return platform::UpperAscii(s); }

inline bool Contains(std::string_view token, std::string_view word) { return token.find(word) != std::string::npos; }

// Decimal reading as the file's numbers need it: leading blanks, a sign, then
// digits up to the first other character; 0 when there are none. Saturates
// instead of overflowing; callers cut the value to their field's width.
inline int32_t ParseNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '\v' || s[i] == '\f'))
    ++i;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  int64_t v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    v = v * 10 + (s[i] - '0');
    if (v > INT32_MAX) v = int64_t(INT32_MAX) + 1;
  }
  if (neg) v = -v;
  if (v > INT32_MAX) v = INT32_MAX;
  if (v < INT32_MIN) v = INT32_MIN;
  return int32_t(v);
}

// The number written right after the first `wordLength` characters of a token
// (VALU7, GENERIQUE12).
inline int32_t NumberAfter(std::string_view token, size_t wordLength) {
  return wordLength >= token.size() ? 0 : ParseNumber(token.substr(wordLength));
}

const std::array<std::string, kTypeNameCount>& TypeNames();
const std::array<std::string, kItemCodeCount>& ItemWords();

}  // namespace typedb
