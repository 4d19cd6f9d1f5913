/*
 * Chooses the name to offer for a network game and stores the one used; both ways pass
 * IsValidPlayerName, so a stored value that does not qualify is ignored.
 */
#include "net/PlayerNameSetting.h"

#include "net/SessionName.h"
#include "platform/Settings.h"
#include "platform/net/LoginName.h"

namespace {
constexpr const char* kPlayerNameValue = "NetPlayerName";
}  // namespace

std::string DefaultPlayerName() {
  if (auto last = platform::Registry::GetString(platform::kGameKey, kPlayerNameValue); last && IsValidPlayerName(*last))
    return *last;
  std::string name;
  // Unsigned, so bytes above 127 do not compare as negative and get dropped as control characters.
  for (unsigned char c : platform::net::LoginName()) {
    if (c < 0x20 || c == 0x7F || c == '|') continue;
    name.push_back(static_cast<char>(c));
    if (name.size() == 15) break;
  }
  return IsValidPlayerName(name) ? name : "Player";
}

bool RememberPlayerName(const std::string& name) {
  return IsValidPlayerName(name) && platform::Registry::SetString(platform::kGameKey, kPlayerNameValue, name);
}
