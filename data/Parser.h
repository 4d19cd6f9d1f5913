#pragma once
// Reader of small "[section]" / "key=value" files such as the options file.
// The whole file is loaded once; lookups answer by section and key, without
// regard to case (everything read comes back in upper case), and remember
// where each section found so far starts.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class CParser {
 public:
  CParser() = default;
  virtual ~CParser();
  CParser(const CParser&) = delete;
  CParser& operator=(const CParser&) = delete;

  // Loads `path` (closing a loaded file first). With `startFromLastSection`
  // each lookup starts at the last section found instead of the beginning.
  virtual bool Open(const std::filesystem::path& path, bool startFromLastSection = false);
  virtual void Close();
  bool IsLoaded() const { return loaded_; }

  // The value as a decimal integer (optional blanks and sign, digits up to
  // the first non-digit, 0 without digits), or `def` when the section or key
  // is missing.
  int GetInt(std::string_view section, std::string_view key, int def);
  // The value without surrounding blanks, tabs and line ends (upper case), or
  // `def` as given.
  std::string GetString(std::string_view section, std::string_view key, std::string_view def);

  // Removes a cached section; 1 when it was cached.
  int ForgetSection(std::string_view name);

  // Trimming as the lookups use it: flag 4 removes every blank, tab and line
  // end; otherwise flag 1 trims the front (blanks, tabs) and flag 2 the back
  // (blanks, tabs, line ends).
  static std::string TrimValue(std::string_view text, int flags);

  // For tests: how often a section had to be searched in the text.
  int SectionScans() const { return sectionScans_; }
  size_t CachedSections() const { return cache_.size(); }

 private:
  struct CachedSection {
    std::string name;  // upper case
    int32_t position;  // just after the closing bracket
  };

  bool LoadFile(const std::filesystem::path& path);
  void Reset();
  bool FindSection(const std::string& name);
  bool ReadUntil(std::string& out, char delimiter);
  bool ReadValueLine(std::string& out) { return ReadUntil(out, '\n'); }
  void SkipLine();
  // Positions the reader on the value of key in section; false when missing.
  bool Seek(std::string_view section, std::string_view key, std::string& value);

  std::vector<char> buffer_;
  int32_t position_ = 0;
  bool loaded_ = false;
  bool atEnd_ = false;
  bool startFromLastSection_ = false;
  std::vector<CachedSection> cache_;
  int sectionScans_ = 0;
};

}  // namespace data
