#pragma once
// The name under which a host's session is known in a search:
// "game|host|humans|max|free|setting1|setting2|notes". The host rewrites it
// whenever its lobby changes; searchers parse it to list the session.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SessionNameFields {
  std::string game;  // 1-15 characters
  std::string host;  // 1-15 characters
  uint32_t humans = 1;
  uint32_t maxPlayers = 1;  // lobby rows, at most 8
  uint32_t freeSlots = 0;
  uint32_t setting1 = 0;
  uint32_t setting2 = 0;
  std::string notes;  // at most 511 characters
  bool operator==(const SessionNameFields&) const = default;
};

// A player's name as the game takes it: 1 to 15 characters, no '|' (the
// session name's separator), no control characters.
bool IsValidPlayerName(std::string_view name);

// The string; empty when a field cannot travel in it (a '|' or a control
// character in a text, a text too long, counts out of range).
std::string FormatSessionName(const SessionNameFields& f);
// The fields; none when the string is not a well-formed session name.
std::optional<SessionNameFields> ParseSessionName(std::string_view text);
