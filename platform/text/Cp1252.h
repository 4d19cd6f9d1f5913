#pragma once
// Windows-1252, the character set of the game's texts, and its conversion to
// and from Unicode at the edges (fonts, keyboard text, the window title).

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// Unicode code point of a Windows-1252 byte; the five unassigned bytes map to
// themselves (as Windows does).
uint32_t Cp1252ToUnicode(uint8_t c);
// The Windows-1252 byte of a code point, or 0 when it has none.
uint8_t UnicodeToCp1252(uint32_t codePoint);
std::string Cp1252ToUtf8(std::string_view text);
// Characters that Windows-1252 cannot hold are replaced by `replacement`
// (0: dropped); malformed UTF-8 bytes likewise.
std::string Utf8ToCp1252(std::string_view utf8, char replacement = '?');

}  // namespace platform
