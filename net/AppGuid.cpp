/*
 * Turns the braced hexadecimal text of the application identifier into its 16 bytes.
 * Net_ApplicationId asks Net_ReadApplicationGuid for the setting, which passes the text through
 * ParseApplicationGuid and Hex; a failure at any step comes back as an empty result, and the top
 * call then answers with fixed bytes instead. Nothing is kept between calls, so each call reads
 * the setting again.
 */
#include "net/AppGuid.h"

#include <string>

#include "platform/Settings.h"

namespace {

int Digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// `count` hexadecimal digits as a number; none when one is not a digit.
std::optional<uint64_t> Hex(std::string_view s, size_t count) {
  // The exact length also bounds the shift below: the longest group has 12 digits, 48 bits, and
  // fits the 64-bit result.
  if (s.size() != count) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    const int d = Digit(c);
    if (d < 0) return std::nullopt;
    v = v << 4 | static_cast<uint64_t>(d);
  }
  return v;
}

}  // namespace

std::optional<platform::net::AppId> ParseApplicationGuid(std::string_view text) {
  if (text.size() > 128) return std::nullopt;
  std::string s(text);
  // Digit knows only capital letters, so lower-case digits are raised first.
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  const size_t open = s.find('{'), close = s.find('}');
  if (open == std::string::npos || close == std::string::npos || close < open) return std::nullopt;
  // Only blanks around the braces.
  for (size_t i = 0; i < s.size(); i++)
    if ((i < open || i > close) && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '\n') return std::nullopt;
  const std::string_view inner = std::string_view(s).substr(open + 1, close - open - 1);
  std::string_view groups[5];
  size_t start = 0;
  for (int g = 0; g < 5; g++) {
    const size_t dash = inner.find('-', start);
    // The first four groups must end at a dash and the fifth must contain none, so both a missing
    // and a sixth group fail.
    if ((g < 4) != (dash != std::string_view::npos)) return std::nullopt;
    groups[g] = inner.substr(start, g < 4 ? dash - start : std::string_view::npos);
    start = dash + 1;
  }
  const auto a = Hex(groups[0], 8), b = Hex(groups[1], 4), c = Hex(groups[2], 4), d = Hex(groups[3], 4),
             e = Hex(groups[4], 12);
  if (!a || !b || !c || !d || !e) return std::nullopt;
  platform::net::AppId id{};
  // The first three fields little-endian, as the identifier lies in memory.
  for (int i = 0; i < 4; i++) id[i] = static_cast<uint8_t>(*a >> (8 * i));
  for (int i = 0; i < 2; i++) id[4 + i] = static_cast<uint8_t>(*b >> (8 * i));
  for (int i = 0; i < 2; i++) id[6 + i] = static_cast<uint8_t>(*c >> (8 * i));
  // The last two groups keep their text order: "9A21" gives 9A 21, while a first group "6B1F3A52"
  // gives 52 3A 1F 6B.
  id[8] = static_cast<uint8_t>(*d >> 8);
  id[9] = static_cast<uint8_t>(*d);
  for (int i = 0; i < 6; i++) id[10 + i] = static_cast<uint8_t>(*e >> (8 * (5 - i)));
  return id;
}

bool Net_ReadApplicationGuid(platform::net::AppId* app) {
  const auto text = platform::Registry::GetString(platform::kGameKey, "GUID");
  if (!text) return false;
  const auto id = ParseApplicationGuid(*text);
  if (!id) return false;
  *app = *id;
  return true;
}

platform::net::AppId Net_ApplicationId() {
  platform::net::AppId app{};
  if (Net_ReadApplicationGuid(&app)) return app;
  // An install that registered none: the game and the runner still find
  // each other under this fixed one.
  const char text[] = "Orlo network";
  // The text has 12 characters; the remaining four bytes stay zero.
  for (size_t i = 0; i < app.size() && text[i]; ++i) app[i] = static_cast<uint8_t>(text[i]);
  return app;
}
