#pragma once
// The name this machine's user logged in under: the default player name of a
// network game when none was used before.

#include <string>

namespace platform::net {

// The user's login name; empty when the system names none.
std::string LoginName();

}  // namespace platform::net
