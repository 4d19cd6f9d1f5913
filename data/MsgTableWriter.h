#pragma once
// Writer of the order and message table file ("SCR_MSG.CFG"): sections and
// "KEY: words "text"" entries, in the form the table reader takes.

#include <filesystem>
#include <string>
#include <string_view>

namespace data {

class CMsgTableWriter {
 public:
  explicit CMsgTableWriter(bool crlf = true) : eol_(crlf ? "\r\n" : "\n") {}

  void Comment(std::string_view text);
  void Section(std::string_view name);
  // One entry; `key` may carry a parameter ("STOP(2)"). An empty `quoted`
  // writes no quotes. False (nothing written) for a key or text that would
  // not read back.
  bool Entry(std::string_view key, std::string_view words, std::string_view quoted = {});
  void Line(std::string_view raw);

  const std::string& Text() const { return text_; }
  bool Write(const std::filesystem::path& path) const;

 private:
  std::string eol_;
  std::string text_;
};

}  // namespace data
