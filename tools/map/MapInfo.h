#pragma once
// `orlo-map info`: what a map file holds, as one JSON object, from the file
// alone (no install, no world).
#include <filesystem>
#include <string>

namespace maprender {

// 0 and the JSON text (one line); else the reader's code (1, 4 or 5) and
// `error`, one line naming the file and what is wrong.
int MapInfoJson(const std::filesystem::path& map, std::string* json, std::string* error);

}  // namespace maprender
