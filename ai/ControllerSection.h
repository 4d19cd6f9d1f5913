#pragma once
// The controller section of map and saved-game files: {int version, int
// length, length stream bytes}, version 2 for a plain controller and 1 for a
// computer player. The stream: the 1904-byte parameter image, the agent
// count, each settlement agent's clan record, the controller's own clan
// record, then the own record's length and bytes (or -1), then -1 -1.

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr int32_t kPlainSectionVersion = 2;
inline constexpr int32_t kComputerSectionVersion = 1;

// Walks a whole section without building anything. False, with `why` saying
// what is damaged, when a length or count does not fit the bytes. A section
// of another version is not damaged: its controller skips it.
bool ControllerSection_Check(const uint8_t* data, size_t size, std::string* why);

namespace platform {
class ByteReader;
}  // namespace platform
// The computer player's own record, walked the same way.
bool OwnRecord_Check(platform::ByteReader& in, std::string* error);
