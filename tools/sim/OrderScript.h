#pragma once
// The runner's orders file: one order a line, "FRAME OBJECT CODE TARGET X Y"
// in decimal, '#' starting a comment. For group codes TARGET is the source,
// X the destination id and Y the item.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

struct ScriptOrder {
  int64_t frame = 0;
  int object = 0;
  int code = 0;
  int target = -1;  // -1: none
  int x = -1, y = -1;
  int line = 0;  // in the file, for warnings
};

// The orders of the text in frame order, file order within a frame; false
// with `error` "<name>:<line>: <what>" at the first malformed line.
bool ParseOrderScript(std::string_view text, const std::string& name, std::vector<ScriptOrder>* out,
                      std::string* error);
// The same over a file; an unreadable file is "<path>: cannot read".
bool ReadOrderScript(const std::filesystem::path& path, std::vector<ScriptOrder>* out, std::string* error);

}  // namespace sim
