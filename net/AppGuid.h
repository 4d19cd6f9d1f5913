#pragma once
// The application identifier under which sessions are created and found: the
// setting "GUID" of the game's key, as text in braces
// ("{6B1F3A52-0C7D-4E58-9A21-3D4F5E6A7B8C}").

#include <optional>
#include <string_view>

#include "platform/net/TransportWire.h"

// The 16 bytes of an identifier text; none when a brace, group or digit is
// missing or out of place.
std::optional<platform::net::AppId> ParseApplicationGuid(std::string_view text);
// Reads and parses the setting; false when it is missing or malformed.
bool Net_ReadApplicationGuid(platform::net::AppId* app);
// The registered identifier, else a fixed one of our own.
platform::net::AppId Net_ApplicationId();
