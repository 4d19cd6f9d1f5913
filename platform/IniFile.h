#pragma once
// An INI file read and written in place: other sections, keys, comments and
// line order survive a write. Sections and keys compare without case.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class IniFile {
 public:
  // Loads the file if it exists (a missing file is an empty one).
  explicit IniFile(std::filesystem::path path);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::string GetString(std::string_view section, std::string_view key, std::string_view def) const;
  int GetInt(std::string_view section, std::string_view key, int def) const;

  // false, and nothing changed, when a text would break the file's layout: a
  // line break anywhere, '=' or a leading '[' / ';' in the key, ']' in the
  // section, or an empty key or section.
  bool Set(std::string_view section, std::string_view key, std::string_view value);
  void Remove(std::string_view section, std::string_view key);
  std::vector<std::string> Keys(std::string_view section) const;

  // Writes the file (creating its folder); false on failure, file untouched.
  bool Save() const;

  const std::filesystem::path& Path() const { return path_; }

 private:
  // Index of the section header line, or -1.
  int FindSection(std::string_view section) const;
  // Index of the key's line inside the section starting at `header`, or -1.
  int FindKey(int header, std::string_view key) const;

  std::filesystem::path path_;
  std::vector<std::string> lines_;
  bool crlf_ = false;  // the file had CR LF line ends; a write keeps them
};

// Private profile files ("Orlo.ini"): one read or write per call, in place.
std::string GetPrivateProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                                    std::string_view def);
int GetPrivateProfileInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int def);
bool WritePrivateProfileString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                               std::string_view value);

}  // namespace platform
