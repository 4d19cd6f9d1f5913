/*
 * Converts text between Windows-1252 bytes and UTF-8 by way of Unicode code points. The string
 * converters work one character at a time through the two single-character functions, which share
 * one table for bytes 0x80 to 0x9F. Nothing is kept between calls.
 */
#include "platform/text/Cp1252.h"

namespace platform {

namespace {
// 0x80..0x9F; zero marks the unassigned bytes.
constexpr uint16_t kHigh[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
}  // namespace

uint32_t Cp1252ToUnicode(uint8_t c) {
  // An unassigned byte has a zero entry and falls through to its own value: 0x81 gives U+0081,
  // while 0x80 gives U+20AC.
  if (c >= 0x80 && c < 0xA0 && kHigh[c - 0x80] != 0) return kHigh[c - 0x80];
  return c;
}

uint8_t UnicodeToCp1252(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<uint8_t>(cp);
  // cp is at least 0x80 here, so the zero entries cannot match.
  for (int i = 0; i < 32; ++i)
    if (kHigh[i] == cp) return static_cast<uint8_t>(0x80 + i);
  return 0;
}

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    uint32_t cp = Cp1252ToUnicode(static_cast<uint8_t>(ch));
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      // Three bytes are enough, as no table value exceeds 0xFFFF: U+20AC becomes E2 82 AC.
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view s, char replacement) {
  std::string out;
  size_t i = 0;
  while (i < s.size()) {
    uint8_t c = static_cast<uint8_t>(s[i]);
    uint32_t cp = 0;
    size_t len = 0;
    if (c < 0x80)
      cp = c, len = 1;
    else if ((c & 0xE0) == 0xC0)
      cp = c & 0x1F, len = 2;
    else if ((c & 0xF0) == 0xE0)
      cp = c & 0x0F, len = 3;
    else if ((c & 0xF8) == 0xF0)
      cp = c & 0x07, len = 4;
    bool ok = len != 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      uint8_t cc = static_cast<uint8_t>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      if (replacement) out += replacement;
      // Step over one byte only, so that decoding can pick up again at the next lead byte. A
      // cut-off E2 82 at the end therefore counts as two bad bytes.
      ++i;
      continue;
    }
    i += len;
    uint8_t b = UnicodeToCp1252(cp);
    // A zero byte means "no such character" unless the code point was itself zero.
    if (b != 0 || cp == 0)
      out += static_cast<char>(b);
    else if (replacement)
      out += replacement;
  }
  return out;
}

}  // namespace platform
