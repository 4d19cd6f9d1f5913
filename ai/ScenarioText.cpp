// The pool's text form: one line per record ("T,clan,number,kind,type,
// fields..."), an empty line, then one line per zone ("Z,number,x0,y0,x1,
// y1"). Fields follow the command table, so reader and writer agree. A
// text's line feeds stand as '|' there.
#include <algorithm>
#include <charconv>
#include <cstdint>
#include <sstream>

#include "ai/Scenario.h"
#include "ai/ScenarioBlock.h"
#include "ai/ScenarioPool.h"
#include "platform/File.h"

namespace scenario {
namespace {

// Splits off the next comma-separated field; the rest stays in `line`.
std::string_view NextField(std::string_view& line) {
  // Without a comma, find gives npos: substr then takes all that is left and `line` becomes empty.
  // The last field therefore needs no closing comma, and a call past the end yields an empty
  // field, which ParseInt refuses.
  const size_t comma = line.find(',');
  std::string_view field = line.substr(0, comma);
  line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
  return field;
}

// Blanks around the number are allowed, but the number must fill the rest of the field: " 12 "
// gives 12, while "12x" and an empty field fail. `out` is written only on success.
bool ParseInt(std::string_view field, int64_t low, int64_t high, int64_t* out) {
  while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) field.remove_prefix(1);
  while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) field.remove_suffix(1);
  int64_t v = 0;
  // Parsing in 64 bits lets a value just beyond the 32-bit range be read whole and then refused by
  // the low and high check, so the callers' casts to int cannot wrap.
  const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
  if (ec != std::errc() || end != field.data() + field.size() || v < low || v > high) return false;
  *out = v;
  return true;
}

// The default branch is the message for kBadOwner. LoadText calls this only for codes other than
// kAdded, so no success reaches it.
std::string RecordFault(int code) {
  switch (code) {
    case kDuplicate:
      return "the same record twice";
    case kNotConsequence:
      return "a condition-only type as a consequence";
    case kNotCondition:
      return "a consequence-only type as a condition";
    case kNotCommand:
      return "not a command type";
    case kTextTooLong:
      return "text too long";
    default:
      return "clan outside 0-15 or trigger number below 1";
  }
}

}  // namespace

std::string CScenarioPool::DumpText() const {
  std::ostringstream out;
  // Deleted records have no trigger to name: they are left out.
  for (const PoolRecord& r : records_) {
    if (r.number < 0) continue;
    const int type = r.bytes[0];
    out << "T," << int(r.clan) << ',' << r.number << ',' << int(r.kind) << ',' << type;
    const CommandInfo* info = CommandOf(type);
    // Byte 0 is the type, so the payload starts at 1. `at` moves by one for a byte field and by
    // four for an integer, in step with the table.
    size_t at = 1;
    for (int i = 0; info && i < 4; ++i) {
      const Field f = info->fields[i];
      if (f == kNone) break;
      // A variable condition keeps its variable only.
      if (type == kVariable && r.kind == 0 && at == 2) break;
      if (f == kByte) out << ',' << int(r.bytes[at++]);
      if (f == kInt) {
        out << ',' << ReadInt(&r.bytes[at]);
        at += 4;
      }
      if (f == kText) {
        // A line feed would end the record's line: it is written as '|', as
        // the string tables write theirs.
        std::string text(reinterpret_cast<const char*>(&r.bytes[at]));
        std::replace(text.begin(), text.end(), '\n', '|');
        out << ',' << text;
      }
    }
    out << '\n';
  }
  out << '\n';
  // Zone z lives in slot z - 1, and a zero in zoneNumbers_ marks a slot without a zone, which is
  // skipped. The number written is the slot's position, so gaps survive a round trip.
  for (int z = 1; z <= zoneCount_; ++z) {
    if (!zoneNumbers_[size_t(z - 1)]) continue;
    const ZoneRect& r = zones_[size_t(z - 1)];
    out << "Z," << z << ',' << r.x0 << ',' << r.y0 << ',' << r.x1 << ',' << r.y1 << '\n';
  }
  return out.str();
}

// The old pool is cleared before the first line is read, so even a failed load loses it. Reading
// stops at the first fault, and line numbers count from 1 with blank lines included.
std::string CScenarioPool::LoadText(const std::string& text) {
  Clear();
  std::istringstream in(text);
  std::string raw;
  for (int lineNumber = 1; std::getline(in, raw); ++lineNumber) {
    std::string_view line(raw);
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t' || line.front() == '\r'))
      line.remove_prefix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string at = "line " + std::to_string(lineNumber) + ": ";
    if (line.empty()) continue;
    // Setting bit 0x20 turns a capital into its small letter ('T' 0x54 becomes 0x74), so both
    // cases are read. A line with another first character is passed over without a fault.
    const char head = char(line.front() | 0x20);
    if (head != 't' && head != 'z') continue;
    NextField(line);
    int64_t v[5] = {};
    if (head == 'z') {
      // Field 0 is the zone number and must lie in 1 to 255. The four coordinates may be any
      // 32-bit value, including the -1 of an unset rectangle.
      for (int i = 0; i < 5; ++i)
        if (!ParseInt(NextField(line), i == 0 ? 1 : INT32_MIN, i == 0 ? kZones : INT32_MAX, &v[i]))
          return at + "bad zone field " + std::to_string(i + 1);
      SetZone(int(v[0]), int(v[1]), int(v[2]), int(v[3]), int(v[4]));
      continue;
    }
    const char* names[] = {"clan", "trigger number", "kind", "type"};
    // These limits only keep the values within their types. The narrower rules, such as clans 0 to
    // 15, are left to AddRecord, whose code becomes the message.
    const int64_t high[] = {255, INT32_MAX, 1, 255};
    for (int i = 0; i < 4; ++i)
      if (!ParseInt(NextField(line), i == 1 ? INT32_MIN : 0, high[i], &v[i])) return at + "bad " + names[i];
    const int type = int(v[3]);
    const CommandInfo* info = CommandOf(type);
    if (!info) return at + "not a command type";
    std::vector<uint8_t> bytes{uint8_t(type)};
    for (Field f : info->fields) {
      if (f == kNone) break;
      // Two bytes held means the type and the variable are in. DumpText stops at the same point,
      // so the third byte has to be supplied here.
      if (type == kVariable && v[2] == 0 && bytes.size() == 2) {
        bytes.push_back(1);  // a condition's value is not written
        break;
      }
      if (f == kText) {
        const size_t from = bytes.size();
        // A text takes the whole rest of the line, commas included, so nothing can follow it in
        // the record. No NUL is added, since the end of `bytes` also ends the text for AddRecord.
        bytes.insert(bytes.end(), line.begin(), line.end());
        std::replace(bytes.begin() + std::ptrdiff_t(from), bytes.end(), uint8_t('|'), uint8_t('\n'));
        break;
      }
      int64_t n = 0;
      if (!ParseInt(NextField(line), f == kByte ? 0 : INT32_MIN, f == kByte ? 255 : INT32_MAX, &n))
        return at + "bad field of " + info->name;
      if (f == kByte) bytes.push_back(uint8_t(n));
      if (f == kInt) {
        // The vector grows by four and the integer fills the new tail: with 2 bytes held it
        // becomes 6 long and the value goes to bytes 2 to 5.
        bytes.resize(bytes.size() + 4);
        WriteInt(&bytes[bytes.size() - 4], int32_t(n));
      }
    }
    if (const int code = AddRecord(int(v[0]), int(v[1]), int(v[2]), bytes); code != kAdded)
      return at + RecordFault(code);
  }
  return {};
}

}  // namespace scenario

// Returns 1 only when the whole block was written. Building comes first and uses up the pool,
// whatever the write then returns.
int Scenario_Save(platform::File& file) {
  const std::vector<uint8_t> block = Scenario_BuildBlock();
  return file.Write(block.data(), block.size()) == int64_t(block.size()) ? 1 : 0;
}

int Scenario_Load(platform::File& file) {
  const int64_t length = file.Length();
  // The size is checked before the buffer is allocated, so a failed or oversized length never
  // reaches the vector. The seek makes the read start at byte 0 wherever the file stood.
  if (length < 0 || uint64_t(length) > kScenarioMaxFileBytes || file.Seek(0, platform::SeekFrom::Begin) != 0) return -1;
  std::vector<uint8_t> block(size_t(length), 0);
  // A short read counts as a failure and leaves the pool alone. An empty file skips the read and
  // goes on as an empty block, for the block loader to judge.
  if (length > 0 && file.Read(block.data(), block.size()) != length) return -1;
  return Scenario_LoadBlock(block);
}
