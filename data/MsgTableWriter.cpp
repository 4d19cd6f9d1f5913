/*
 * Builds a message table in memory, one line per call, and writes it out whole; Entry checks its
 * parts, while Comment, Section and Line append what they are given.
 */
#include "data/MsgTableWriter.h"

#include "platform/File.h"

namespace data {

namespace {
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }
}  // namespace

void CMsgTableWriter::Line(std::string_view raw) {
  text_.append(raw);
  text_.append(eol_);
}

void CMsgTableWriter::Comment(std::string_view text) { Line("// " + std::string(text)); }

void CMsgTableWriter::Section(std::string_view name) { Line("SECTION: " + std::string(name)); }

bool CMsgTableWriter::Entry(std::string_view key, std::string_view words, std::string_view quoted) {
  // A ':' would end the key early, and a leading "//" would make the entry look like a comment.
  if (key.empty() || key.find(':') != std::string_view::npos || key.starts_with("//") || HasLineBreak(key) ||
      words.find('"') != std::string_view::npos || HasLineBreak(words) || HasLineBreak(quoted))
    return false;
  std::string line = std::string(key) + ": " + std::string(words);
  // Key A with words B and quoted C gives A: B "C"; an empty quoted text leaves no quotes.
  if (!quoted.empty()) {
    if (!words.empty()) line += ' ';
    line += "\"" + std::string(quoted) + "\"";
  }
  Line(line);
  return true;
}

bool CMsgTableWriter::Write(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, text_); }

}  // namespace data
