// Reading the runner's orders file.
#include "tools/sim/OrderScript.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/File.h"
#include "world/OrderNode.h"

namespace sim {

namespace {

// Turns the text of an orders file into ScriptOrder records sorted by frame. ReadOrderScript loads
// the bytes and hands them to ParseOrderScript, which cuts the text into lines, drops comments,
// splits the rest with Fields and checks each field's range with Number. Records gather in a local
// list, so the caller's list is replaced only when the whole text has parsed. The first bad line
// ends the work.
constexpr int64_t kMaxFrame = std::numeric_limits<int32_t>::max() - 72000;
constexpr int64_t kLastId = 65534;  // 0xFFFF is "no object"

// The views point into the caller's text and live no longer than it does. A carriage return counts
// as a blank, so lines ending in CR LF split like the others.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    // After trailing blanks j equals i, and no empty field is added.
    if (j > i) fields.push_back(line.substr(i, j - i));
    i = j;
  }
  return fields;
}

// The whole field must be a number: "12a" stops at the a, so ptr is not end and the field is
// refused. A leading minus is read, a plus is not. The output is written only on success.
bool Number(std::string_view text, int64_t low, int64_t high, int64_t* value) {
  int64_t v = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || ptr != end || v < low || v > high) return false;
  *value = v;
  return true;
}

}  // namespace

bool ParseOrderScript(std::string_view text, const std::string& name, std::vector<ScriptOrder>* out,
                      std::string* error) {
  std::vector<ScriptOrder> orders;
  int lineNumber = 0;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // For a last line without a newline, end is the text's size, so start passes it and the loop
    // ends.
    start = end + 1;
    ++lineNumber;
    // Without a '#', find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    const auto f = Fields(line);
    if (f.empty()) continue;
    const auto fail = [&](const std::string& what) {
      if (error) *error = name + ":" + std::to_string(lineNumber) + ": " + what;
      return false;
    };
    if (f.size() != 6)
      return fail("expected FRAME OBJECT CODE TARGET X Y, found " + std::to_string(f.size()) + " fields");
    int64_t v[6] = {};
    if (!Number(f[0], 0, kMaxFrame, &v[0])) return fail("bad frame '" + std::string(f[0]) + "'");
    if (!Number(f[1], 0, kLastId, &v[1])) return fail("bad object id '" + std::string(f[1]) + "'");
    if (!Number(f[2], 0, 255, &v[2])) return fail("bad order code '" + std::string(f[2]) + "'");
    if (!Number(f[3], -1, kLastId, &v[3])) return fail("bad target id '" + std::string(f[3]) + "'");
    // Group orders carry a destination id and an item where others carry a point.
    const bool group = IsGroupCode(int(v[2]));
    // An id may reach 65534 but a coordinate only 32767: 40000 in the fifth field passes for a
    // group code and is a bad x for any other.
    const int64_t high = group ? kLastId : std::numeric_limits<int16_t>::max();
    if (!Number(f[4], -1, high, &v[4]))
      return fail(std::string(group ? "bad destination id '" : "bad x '") + std::string(f[4]) + "'");
    if (!Number(f[5], -1, high, &v[5]))
      return fail(std::string(group ? "bad item '" : "bad y '") + std::string(f[5]) + "'");
    ScriptOrder o;
    o.frame = v[0];
    o.object = int(v[1]);
    o.code = int(v[2]);
    o.target = int(v[3]);
    o.x = int(v[4]);
    o.y = int(v[5]);
    // Sorting moves the records, so each keeps its own line number.
    o.line = lineNumber;
    orders.push_back(o);
  }
  // Frame order; a stable sort keeps file order within a frame.
  std::stable_sort(orders.begin(), orders.end(),
                   [](const ScriptOrder& a, const ScriptOrder& b) { return a.frame < b.frame; });
  *out = std::move(orders);
  return true;
}

bool ReadOrderScript(const std::filesystem::path& path, std::vector<ScriptOrder>* out, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    if (error) *error = path.string() + ": cannot read";
    return false;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return ParseOrderScript(text, path.string(), out, error);
}

}  // namespace sim
