#pragma once
// A token reader over sectioned text files: finds "[section]" and "key =",
// reads numbers and identifiers, counts lines, skips "#" comments, and can
// delete a whole section from the file.
//
// White space is blanks, tabs and line feeds (a line feed counts a line); a
// carriage return before a line feed is dropped as a Windows text stream
// would. A mismatch is reported as a result holding the offending character
// (EOF at the end of the file), never thrown.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace data {

class CIniTokenReader : public std::ifstream {
 public:
  // Result of a match: ok, and the last character matched or the first one
  // that did not match (EOF at the end of the file).
  struct Match {
    bool ok = false;
    int ch = EOF;
  };
  struct Number {
    bool ok = false;
    int value = 0;
    int ch = EOF;  // the first non-digit when there was no digit
  };

  // Opens `path` for reading (never creates it).
  explicit CIniTokenReader(const std::filesystem::path& path);

  // Lines passed since the last rewind.
  int LineCount() const { return lines_; }
  const std::filesystem::path& Path() const { return path_; }

  // Skips white space and comments and leaves the next character unread.
  void SkipBlanks();
  // Skips white space, reads one character: ok when it is `c`.
  Match ExpectChar(char c);
  // Skips white space, then reads `word` character by character; stops at
  // the first difference (consumed). An empty word never matches.
  Match ExpectWord(std::string_view word);
  // 1 when `c` was read before the end of the file (comments skipped).
  int SkipTo(char c);
  // A run of digits (no sign); the first non-digit is left unread. Values
  // too large for an int stay at the largest int.
  Number ReadNumber();
  // An identifier: characters up to a tab, line feed, blank, '#', ',', '=',
  // '[', ']', '{' or '}' (left unread), at most `maxLength` of them.
  std::string ReadIdentifier(size_t maxLength = 255);

  // 1 and the stream just after the "]" of "[name]"; 0 at the end of the file.
  int FindSection(std::string_view name);
  // 1 and the stream after "key =" and the white space behind it; 0 at the
  // next section or the end of the file.
  int FindKeyInSection(std::string_view key);
  int FindKey(std::string_view section, std::string_view key) { return FindSection(section) && FindKeyInSection(key); }
  // The line of the section's header and of the next section's header (-1
  // when it is the last); 0 when the section is missing.
  int FindSectionLines(std::string_view section, int& firstLine, int& endLine);
  // Removes the section (its header line up to the next header) from the
  // file; 1 on success. The file is replaced whole, never left half written.
  int DeleteSection(std::string_view section);

 private:
  int Get();
  int Peek();
  void Unget(int c);
  void SkipLine();
  void Rewind();

  std::filesystem::path path_;
  int lines_ = 0;
};

}  // namespace data
