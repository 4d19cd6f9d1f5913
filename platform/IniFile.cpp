/*
 * Holds an INI file as a list of text lines and edits that list in place, so comments and order
 * survive. The constructor fills lines_, FindSection locates a header, FindKey scans on from it,
 * and Save joins the lines again. No index is kept: a lookup parses the lines afresh, so an edit
 * has nothing else to update. Edits stay in memory until Save, while the free functions at the end
 * load the file anew for each call.
 */
#include "platform/IniFile.h"

#include <cstdlib>
#include <system_error>

#include "platform/File.h"
#include "platform/Paths.h"

namespace platform {

// The result is a view into the caller's text and must not outlive it.
static std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Text after the first ']' is ignored, so "[ Video ] x" names "Video". A '[' with no ']' is an
// ordinary line, not a header. Pass a null `name` to test only.
static bool IsHeader(std::string_view line, std::string_view* name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[') return false;
  size_t close = line.find(']');
  if (close == std::string_view::npos) return false;
  if (name) *name = Trim(line.substr(1, close - 1));
  return true;
}

IniFile::IniFile(std::filesystem::path path) : path_(std::move(path)) {
  std::vector<uint8_t> bytes;
  if (!ReadWholeFile(path_, bytes)) return;
  std::string cur;
  bool firstEnd = true;
  for (uint8_t b : bytes) {
    if (b == '\n') {
      // The first line end alone decides crlf_, so a file with mixed ends is written back with one
      // kind.
      if (firstEnd) crlf_ = !cur.empty() && cur.back() == '\r';
      firstEnd = false;
      // Save adds the CR again; left here it would be doubled.
      if (!cur.empty() && cur.back() == '\r') cur.pop_back();
      lines_.push_back(cur);
      cur.clear();
    } else {
      cur += static_cast<char>(b);
    }
  }
  // Keeps a last line that has no line end; text that ends in one adds no empty line.
  if (!cur.empty()) lines_.push_back(cur);
}

// With duplicate sections the first one wins, and keys under a later one are not seen.
int IniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (IsHeader(lines_[i], &name) && EqualsNoCase(name, section)) return static_cast<int>(i);
  }
  return -1;
}

// `header` must be an index that FindSection found. The scan stops at the next header, and the
// first of two equal keys wins.
int IniFile::FindKey(int header, std::string_view key) const {
  for (size_t i = static_cast<size_t>(header) + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i], nullptr)) break;
    std::string_view line = Trim(lines_[i]);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    if (EqualsNoCase(Trim(line.substr(0, eq)), key)) return static_cast<int>(i);
  }
  return -1;
}

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  int h = FindSection(section);
  if (h < 0) return std::nullopt;
  int k = FindKey(h, key);
  if (k < 0) return std::nullopt;
  std::string_view line = lines_[static_cast<size_t>(k)];
  // Splits at the first '=', so "a=b=c" gives "b=c". FindKey accepts only lines with an '=', so
  // the find cannot fail here.
  return std::string(Trim(line.substr(line.find('=') + 1)));
}

// A key that is present but empty gives an empty string; `def` is for a missing one. GetInt uses
// `def` for both.
std::string IniFile::GetString(std::string_view section, std::string_view key, std::string_view def) const {
  auto v = Get(section, key);
  return v ? *v : std::string(def);
}

int IniFile::GetInt(std::string_view section, std::string_view key, int def) const {
  auto v = Get(section, key);
  if (!v || v->empty()) return def;
  char* end = nullptr;
  // Base 0 reads the prefix: "0x10" is 16 and "010" is 8. Trailing text is ignored, so "12abc" is
  // 12.
  long n = std::strtol(v->c_str(), &end, 0);
  if (end == v->c_str()) return def;
  return static_cast<int>(n);
}

static bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

bool IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // A value with a line break would come back as other keys or sections.
  if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) return false;
  std::string_view k = Trim(key), sec = Trim(section);
  // Tested on the trimmed text because lookups trim too: a key " ;x" would read back as a comment.
  if (k.empty() || sec.empty() || k.find('=') != std::string_view::npos || k[0] == '[' || k[0] == ';' || k[0] == '#' ||
      sec.find(']') != std::string_view::npos)
    return false;
  std::string line = std::string(key) + "=" + std::string(value);
  int h = FindSection(section);
  if (h < 0) {
    // One blank line sets the new section off, unless the file is empty or already ends in a
    // blank.
    if (!lines_.empty() && !Trim(lines_.back()).empty()) lines_.push_back("");
    lines_.push_back("[" + std::string(section) + "]");
    lines_.push_back(line);
    return true;
  }
  int at_key = FindKey(h, key);
  if (at_key >= 0) {
    lines_[static_cast<size_t>(at_key)] = line;
    return true;
  }
  // After the section's last non-blank line.
  size_t at = static_cast<size_t>(h) + 1;
  // With the header at 4, keys at 5 and 6, a blank at 7 and the next header at 8, `at` goes from 5
  // to 7, so the new key lands before the blank.
  for (size_t i = at; i < lines_.size() && !IsHeader(lines_[i], nullptr); ++i)
    if (!Trim(lines_[i]).empty()) at = i + 1;
  lines_.insert(lines_.begin() + static_cast<long>(at), line);
  return true;
}

// Takes out the first match only; a later duplicate then becomes the one Get finds.
void IniFile::Remove(std::string_view section, std::string_view key) {
  int h = FindSection(section);
  if (h < 0) return;
  int k = FindKey(h, key);
  if (k >= 0) lines_.erase(lines_.begin() + k);
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> out;
  int h = FindSection(section);
  if (h < 0) return out;
  // Must skip the same lines as FindKey, so that each name listed can be looked up. Duplicates are
  // listed twice.
  for (size_t i = static_cast<size_t>(h) + 1; i < lines_.size(); ++i) {
    if (IsHeader(lines_[i], nullptr)) break;
    std::string_view line = Trim(lines_[i]);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    size_t eq = line.find('=');
    if (eq != std::string_view::npos) out.emplace_back(Trim(line.substr(0, eq)));
  }
  return out;
}

bool IniFile::Save() const {
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  std::string text;
  for (const auto& l : lines_) {
    text += l;
    text += crlf_ ? "\r\n" : "\n";
  }
  return WriteWholeFile(path_, text);
}

std::string GetPrivateProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                    std::string_view def) {
  return IniFile(file).GetString(section, key, def);
}

int GetPrivateProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int def) {
  return IniFile(file).GetInt(section, key, def);
}

bool WritePrivateProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                               std::string_view value) {
  IniFile ini(file);
  // A refused Set skips Save, so the file is not rewritten.
  return ini.Set(section, key, value) && ini.Save();
}

}  // namespace platform
