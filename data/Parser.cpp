/*
 * Loads a whole settings file into memory and answers each lookup by scanning that text. GetInt
 * and GetString both go through Seek, which takes the section start from the cache or from
 * FindSection and then reads key lines until the key, another header or the end turns up. The
 * reading helpers share position_ and atEnd_, so Seek sets both afresh for each lookup. ReadUntil
 * raises what it reads to upper case, which is why Seek raises the wanted names too before it
 * compares.
 */
#include "data/Parser.h"

#include <algorithm>
#include <cstdint>

#include "platform/AsciiCase.h"
#include "platform/File.h"
#include "platform/Log.h"

namespace data {

namespace {

// The reader holds a whole file in memory; options files are tiny.
constexpr int64_t kMaxFileSize = 16 * 1024 * 1024;

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int ParseInt(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (IsBlank(s[i]) || IsLineEnd(s[i]))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    // Holding the value at 2^31 on each step keeps a long run of digits from overflowing. The
    // limit is 2^31 and not one less so that "-2147483648" comes out exact; the clamp below cuts
    // the positive side to 2147483647.
    v = std::min<int64_t>(v * 10 + (s[i] - '0'), int64_t{1} << 31);
    ++i;
  }
  if (negative) v = -v;
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

CParser::~CParser() {
  if (loaded_) Close();
}

bool CParser::Open(const std::filesystem::path& path, bool startFromLastSection) {
  if (loaded_) Close();
  if (!LoadFile(path)) return false;
  // Set after the load, because the Close above puts the flag back to false.
  startFromLastSection_ = startFromLastSection;
  return true;
}

void CParser::Close() {
  buffer_.clear();
  buffer_.shrink_to_fit();
  Reset();
}

// sectionScans_ is left alone, so its count runs on across files.
void CParser::Reset() {
  position_ = 0;
  loaded_ = false;
  atEnd_ = false;
  startFromLastSection_ = false;
  cache_.clear();
}

bool CParser::LoadFile(const std::filesystem::path& path) {
  platform::File file;
  if (!file.Open(path, platform::FileMode::Read)) return false;
  int64_t length = file.Length();
  if (length < 0) return false;
  // The limit also keeps every offset within the 32-bit position_.
  if (length > kMaxFileSize) {
    platform::LogWarning(path.string() + ": file too large for a settings file, not read");
    return false;
  }
  std::vector<char> data(static_cast<size_t>(length));
  if (length > 0 && file.Read(data.data(), data.size()) != length) {
    platform::LogWarning(path.string() + ": read error");
    return false;
  }
  buffer_ = std::move(data);
  position_ = 0;
  loaded_ = true;
  return true;
}

// True only when the delimiter was met; it is consumed but not stored. A line end met first gives
// false and is consumed too, while the end of the text gives false with atEnd_ set, so callers
// look at atEnd_ to tell the two apart.
bool CParser::ReadUntil(std::string& out, char delimiter) {
  out.clear();
  const bool delimiterIsLineEnd = IsLineEnd(delimiter);
  while (true) {
    if (position_ >= static_cast<int32_t>(buffer_.size())) {
      atEnd_ = true;
      return false;
    }
    char c = buffer_[position_++];
    if (c == delimiter) return true;
    if (!delimiterIsLineEnd && IsLineEnd(c)) return false;
    out += platform::UpperAscii(c);
  }
}

// Stops on the line end, not past it. The next ReadUntil in Seek then returns an empty text, which
// the loop passes over.
void CParser::SkipLine() {
  while (position_ < static_cast<int32_t>(buffer_.size()) && !IsLineEnd(buffer_[position_])) ++position_;
}

// Searches forward from position_ for `name`, which must already be upper case, and caches the
// place after the bracket.
bool CParser::FindSection(const std::string& name) {
  ++sectionScans_;
  const int32_t size = static_cast<int32_t>(buffer_.size());
  std::string text;
  while (true) {
    while (position_ < size && buffer_[position_] != '[') ++position_;
    if (position_ >= size) {
      atEnd_ = true;
      return false;
    }
    ++position_;
    if (!ReadUntil(text, ']')) {
      if (atEnd_) return false;
      continue;  // a "[" without "]" on its line is no header: look further
    }
    if (TrimValue(text, 1 | 2) == name) {
      cache_.push_back({name, position_});
      return true;
    }
  }
}

int CParser::ForgetSection(std::string_view name) {
  std::string upper = platform::UpperAscii(name);
  auto it = std::find_if(cache_.begin(), cache_.end(), [&](const CachedSection& s) { return s.name == upper; });
  if (it == cache_.end()) return 0;
  cache_.erase(it);
  return 1;
}

std::string CParser::TrimValue(std::string_view text, int flags) {
  std::string out;
  if (flags & 4) {
    for (char c : text)
      if (!IsBlank(c) && !IsLineEnd(c)) out += c;
    return out;
  }
  size_t begin = 0, end = text.size();
  if (flags & 1)
    while (begin < end && IsBlank(text[begin])) ++begin;
  if (flags & 2)
    while (end > begin && (IsBlank(text[end - 1]) || IsLineEnd(text[end - 1]))) --end;
  return std::string(text.substr(begin, end - begin));
}

bool CParser::Seek(std::string_view section, std::string_view key, std::string& value) {
  if (!loaded_) return false;
  // With the flag set, a section that is not cached is sought only behind the newest cached one,
  // so new sections must be asked for in file order.
  position_ = startFromLastSection_ && !cache_.empty() ? cache_.back().position : 0;
  atEnd_ = false;
  const std::string sectionName = platform::UpperAscii(section);
  const std::string keyName = platform::UpperAscii(key);

  auto cached =
      std::find_if(cache_.begin(), cache_.end(), [&](const CachedSection& s) { return s.name == sectionName; });
  if (cached != cache_.end()) {
    position_ = cached->position;
  } else if (!FindSection(sectionName)) {
    return false;
  }

  std::string text;
  while (true) {
    if (!ReadUntil(text, '=')) {
      if (atEnd_) return false;
      // A line without "=": a new section header ends the search.
      if (TrimValue(text, 1).starts_with('[')) return false;
      continue;
    }
    if (TrimValue(text, 1 | 2) == keyName) {
      // The result is not needed: a last line without a line end returns false but has still
      // filled value.
      ReadValueLine(value);
      return true;
    }
    SkipLine();  // the value of another key is not a key line
  }
}

// A key that is present without a value gives 0, not def.
int CParser::GetInt(std::string_view section, std::string_view key, int def) {
  std::string value;
  return Seek(section, key, value) ? ParseInt(value) : def;
}

std::string CParser::GetString(std::string_view section, std::string_view key, std::string_view def) {
  std::string value;
  return Seek(section, key, value) ? TrimValue(value, 1 | 2) : std::string(def);
}

}  // namespace data
