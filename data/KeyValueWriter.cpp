/*
 * Builds sectioned key text in memory, each piece going through Line with the chosen line ending,
 * until Write hands the whole text to the file at once.
 */
#include "data/KeyValueWriter.h"

#include "platform/File.h"

namespace data {

namespace {
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
}  // namespace

void CKeyValueWriter::Line(std::string_view raw) {
  text_.append(raw);
  text_.append(eol_);
}

bool CKeyValueWriter::Section(std::string_view name) {
  if (name.find_first_of("[]") != std::string_view::npos || HasLineBreak(name)) return false;
  Line("[" + std::string(name) + "]");
  return true;
}

bool CKeyValueWriter::Key(std::string_view key, std::string_view value) {
  // An '=' is refused in the key but allowed in the value: "a" with "b=c" gives a=b=c.
  if (key.empty() || key.find_first_of("=[") != std::string_view::npos || HasLineBreak(key) || HasLineBreak(value))
    return false;
  Line(std::string(key) + "=" + std::string(value));
  return true;
}

bool CKeyValueWriter::Write(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, text_); }

}  // namespace data
