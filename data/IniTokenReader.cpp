/*
 * Walks a sectioned text file character by character on top of ifstream, counting lines on the
 * way. The match methods build on Get and SkipBlanks, so callers meet one kind of line end.
 * FindSection starts again from the top and leaves the stream behind the header, where
 * FindKeyInSection goes on and the value can then be read. DeleteSection takes its line range from
 * the same counter, rewrites the file without those lines and reopens it.
 */
#include "data/IniTokenReader.h"

#include <algorithm>
#include <climits>
#include <system_error>
#include <vector>

#include "platform/File.h"
#include "platform/Log.h"

namespace data {

namespace {
bool IsWhite(int c) { return c == ' ' || c == '\t' || c == '\n'; }
// The end of the file counts as a stop, which ends the loop in ReadIdentifier.
bool IsIdentifierStop(int c) {
  switch (c) {
    case '\t':
    case '\n':
    case ' ':
    case '#':
    case ',':
    case '=':
    case '[':
    case ']':
    case '{':
    case '}':
    case EOF:
      return true;
    default:
      return false;
  }
}
}  // namespace

CIniTokenReader::CIniTokenReader(const std::filesystem::path& path) : path_(path) {
  open(path, std::ios::in | std::ios::binary);
}

int CIniTokenReader::Get() {
  int c = get();
  if (c == '\r' && peek() == '\n') c = get();
  return c == std::char_traits<char>::eof() ? EOF : c;
}

int CIniTokenReader::Peek() {
  int c = peek();
  return c == std::char_traits<char>::eof() ? EOF : c;
}

void CIniTokenReader::Unget(int c) {
  // At the end of the file no character was taken, so stepping back would deliver the last real
  // one twice.
  if (c != EOF) unget();
}

void CIniTokenReader::SkipLine() {
  int c;
  while ((c = Get()) != EOF && c != '\n') {
  }
  if (c == '\n') ++lines_;
}

void CIniTokenReader::Rewind() {
  // A read past the end leaves the fail bit set, and seekg does nothing while it is set.
  clear();
  seekg(0);
  lines_ = 0;
}

void CIniTokenReader::SkipBlanks() {
  while (true) {
    int c = Peek();
    if (c == '\r') {
      // A lone carriage return is not white space; one before a line feed is.
      get();
      if (Peek() == '\n') continue;
      unget();
      return;
    }
    if (c == '#') {
      SkipLine();
    } else if (IsWhite(c)) {
      Get();
      if (c == '\n') ++lines_;
    } else {
      return;
    }
  }
}

CIniTokenReader::Match CIniTokenReader::ExpectChar(char c) {
  SkipBlanks();
  int got = Get();
  if (got == '\n') ++lines_;
  // get() delivers bytes as 0 to 255; the cast keeps characters above 127 comparable where char is
  // signed.
  return {got == static_cast<unsigned char>(c), got};
}

CIniTokenReader::Match CIniTokenReader::ExpectWord(std::string_view word) {
  SkipBlanks();
  if (word.empty()) return {false, Peek()};
  int got = EOF;
  for (char w : word) {
    got = Get();
    if (got != static_cast<unsigned char>(w)) {
      if (got == '\n') ++lines_;
      return {false, got};
    }
  }
  return {true, got};
}

int CIniTokenReader::SkipTo(char c) {
  while (true) {
    int got = Get();
    if (got == EOF) return 0;
    // Tested before the comment mark, so SkipTo('#') stops at the mark instead of skipping its
    // line.
    if (got == static_cast<unsigned char>(c)) {
      if (got == '\n') ++lines_;
      return 1;
    }
    if (got == '\n') {
      ++lines_;
    } else if (got == '#') {
      SkipLine();
    }
  }
}

CIniTokenReader::Number CIniTokenReader::ReadNumber() {
  Number n;
  long long value = 0;
  int c;
  bool any = false;
  while ((c = Get()) >= '0' && c <= '9') {
    any = true;
    // Capped at each step, so the 64-bit value cannot overflow: 3000000000 becomes 2147483647 and
    // further digits leave it there.
    value = std::min<long long>(value * 10 + (c - '0'), INT_MAX);
  }
  Unget(c);
  n.ok = any;
  n.value = static_cast<int>(value);
  n.ch = c;
  return n;
}

std::string CIniTokenReader::ReadIdentifier(size_t maxLength) {
  std::string out;
  // When the limit is reached, the rest of a longer identifier stays in the stream.
  while (out.size() < maxLength) {
    int c = Get();
    if (IsIdentifierStop(c)) {
      Unget(c);
      break;
    }
    out += static_cast<char>(c);
  }
  return out;
}

int CIniTokenReader::FindSection(std::string_view name) {
  if (!is_open()) return 0;
  Rewind();
  while (true) {
    // Blanks are skipped before each part, so "[ MAP ]" matches "MAP" too. "[MAPS]" fails at the
    // S, and the rest of its line is skipped.
    Match m = ExpectChar('[');
    if (m.ok) m = ExpectWord(name);
    if (m.ok) m = ExpectChar(']');
    if (m.ok) return 1;
    if (m.ch == EOF) return 0;
    if (m.ch != '\n') SkipLine();  // a mismatch on the line feed has ended the line already
  }
}

int CIniTokenReader::FindKeyInSection(std::string_view key) {
  if (!is_open()) return 0;
  while (true) {
    Match m = ExpectWord(key);
    if (m.ok) {
      m = ExpectChar('=');
      if (m.ok) {
        SkipBlanks();
        return 1;
      }
      if (m.ch == EOF) return 0;
      // Put back because it may begin the key or the next section: with key "A" and text "AA=1",
      // the second A is tried again and matches.
      Unget(m.ch);  // never white space: ExpectChar skipped it
      continue;
    }
    if (m.ch == EOF || m.ch == '[') return 0;
  }
}

int CIniTokenReader::FindSectionLines(std::string_view section, int& firstLine, int& endLine) {
  if (!FindSection(section)) return 0;
  // Lines count from 0 and endLine is not part of the section: in "[A]", "x=1", "[B]", section A
  // gives 0 and 2.
  firstLine = lines_;
  SkipLine();
  while (true) {
    SkipBlanks();
    int c = Peek();
    if (c == EOF) {
      endLine = -1;
      return 1;
    }
    if (c == '[') {
      endLine = lines_;
      return 1;
    }
    SkipLine();
  }
}

int CIniTokenReader::DeleteSection(std::string_view section) {
  if (!is_open()) return 0;
  int first = 0, end = 0;
  if (!FindSectionLines(section, first, end)) return 0;
  // Closed before the file is replaced, since Windows does not normally let a file held open by a
  // stream be renamed over.
  close();
  std::vector<uint8_t> bytes;
  bool done = platform::ReadWholeFile(path_, bytes);
  if (done) {
    // Lines as the counter counts them: each ends with its line feed.
    std::string kept;
    int line = 0;
    size_t start = 0;
    while (start < bytes.size()) {
      size_t stop = start;
      while (stop < bytes.size() && bytes[stop] != '\n') ++stop;
      if (stop < bytes.size()) ++stop;
      // Keeps what lies before the header and from the next header on; an end of -1 drops
      // everything to the end of the file.
      if (line < first || (end >= 0 && line >= end))
        kept.append(reinterpret_cast<const char*>(&bytes[start]), stop - start);
      start = stop;
      ++line;
    }
    // Written beside the file and moved over it, so a failure leaves the old file.
    std::filesystem::path temp = path_;
    temp += ".tmp";
    std::error_code ec;
    done = platform::WriteWholeFile(temp, kept);
    if (done) std::filesystem::rename(temp, path_, ec);
    if (!done || ec) {
      std::filesystem::remove(temp, ec);
      platform::LogWarning(path_.filename().string() + ": cannot rewrite the file");
      done = false;
    }
  }
  // Reopened after a failure too. The stream is back at the top, so earlier positions and line
  // counts no longer hold.
  open(path_, std::ios::in | std::ios::binary);
  lines_ = 0;
  return done ? 1 : 0;
}

}  // namespace data
