#pragma once
// The one upper-casing of names and keywords. Header-only and standard library
// only, like platform/ByteSpan.h, so the plug-ins may use it.

#include <string>
#include <string_view>

namespace platform {

// Upper case of ASCII letters only: archive names and keywords compare this
// way whatever the locale, and bytes above 127 (Windows-1252) stay as they are.
constexpr char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
inline void UpperAsciiInPlace(std::string& s) {
  for (char& c : s) c = UpperAscii(c);
}
inline std::string UpperAscii(std::string_view s) {
  std::string out(s);
  UpperAsciiInPlace(out);
  return out;
}

}  // namespace platform
