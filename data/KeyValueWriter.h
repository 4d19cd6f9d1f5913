#pragma once
// Writer of "[section]" / "key=value" files, the form CParser reads.

#include <filesystem>
#include <string>
#include <string_view>

namespace data {

class CKeyValueWriter {
 public:
  explicit CKeyValueWriter(bool crlf = true) : eol_(crlf ? "\r\n" : "\n") {}

  // False (nothing written) for a name that would not read back.
  bool Section(std::string_view name);
  bool Key(std::string_view key, std::string_view value);
  bool Key(std::string_view key, int value) { return Key(key, std::to_string(value)); }
  void Line(std::string_view raw);

  const std::string& Text() const { return text_; }
  bool Write(const std::filesystem::path& path) const;

 private:
  std::string eol_;
  std::string text_;
};

}  // namespace data
