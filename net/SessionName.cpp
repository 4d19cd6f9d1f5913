/*
 * Turns a session's fields into one string separated by '|' and back. Both directions apply the
 * same check of texts and counts, so whatever FormatSessionName produces, ParseSessionName reads
 * back to equal fields. No text may contain the separator, so splitting needs no escaping.
 */
#include "net/SessionName.h"

#include <vector>

#include "net/NetMessages.h"

namespace {

bool CleanText(std::string_view s, size_t min, size_t max) {
  if (s.size() < min || s.size() > max) return false;
  for (unsigned char c : s)
    if (c < 0x20 || c == 0x7F || c == '|') return false;
  return true;
}

// The ranges of maxPlayers and humans are tested first, so the unsigned subtraction cannot wrap:
// with 8 rows and 3 humans, at most 5 slots may be free.
bool CountsFit(const SessionNameFields& f) {
  return f.maxPlayers >= 1 && f.maxPlayers <= kMaxLobbyRows && f.humans >= 1 && f.humans <= f.maxPlayers &&
         f.freeSlots <= f.maxPlayers - f.humans;
}

bool Fits(const SessionNameFields& f) {
  return CleanText(f.game, 1, 15) && CleanText(f.host, 1, 15) && CleanText(f.notes, 0, 511) && CountsFit(f);
}

// A decimal number of at most ten digits that fits 32 bits; no sign, no space.
std::optional<uint32_t> Number(std::string_view s) {
  // Ten digits cannot overflow the 64-bit sum; 4294967296 passes this length test and is refused
  // by the range test after the loop.
  if (s.empty() || s.size() > 10) return std::nullopt;
  uint64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + static_cast<uint64_t>(c - '0');
  }
  if (v > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(v);
}

}  // namespace

bool IsValidPlayerName(std::string_view name) { return CleanText(name, 1, 15); }

std::string FormatSessionName(const SessionNameFields& f) {
  if (!Fits(f)) return {};
  std::string s = f.game + "|" + f.host;
  for (uint32_t v : {f.humans, f.maxPlayers, f.freeSlots, f.setting1, f.setting2}) s += "|" + std::to_string(v);
  return s + "|" + f.notes;
}

std::optional<SessionNameFields> ParseSessionName(std::string_view text) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t bar = text.find('|', start);
    parts.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    // Nine parts already prove the count wrong, so a text full of bars does not grow the list
    // further.
    if (bar == std::string_view::npos || parts.size() > 8) break;
    start = bar + 1;
  }
  if (parts.size() != 8) return std::nullopt;
  SessionNameFields f;
  f.game = std::string(parts[0]);
  f.host = std::string(parts[1]);
  f.notes = std::string(parts[7]);
  uint32_t* numbers[] = {&f.humans, &f.maxPlayers, &f.freeSlots, &f.setting1, &f.setting2};
  for (int i = 0; i < 5; i++) {
    auto v = Number(parts[2 + i]);
    if (!v) return std::nullopt;
    *numbers[i] = *v;
  }
  if (!Fits(f)) return std::nullopt;
  return f;
}
