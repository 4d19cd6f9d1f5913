#pragma once
// The definitions file held in memory while it is read: a byte buffer with a
// position, read word by word like a text stream.

#include <cstdint>
#include <string>
#include <vector>

namespace typedb {

inline constexpr size_t kMaxTokenLength = 299;

struct CfgStream {
  std::vector<uint8_t> bytes;
  size_t pos = 0;
  bool eof = false;

  static bool IsBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

  // Reads one blank-separated word and skips the blanks after it; `cut` is
  // set when the word was longer than a token may be (the rest is dropped).
  bool ReadWord(std::string& out, bool& cut) {
    out.clear();
    cut = false;
    while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
    if (pos >= bytes.size()) {
      eof = true;
      return false;
    }
    size_t start = pos;
    while (pos < bytes.size() && !IsBlank(bytes[pos])) ++pos;
    size_t len = pos - start;
    if (len > kMaxTokenLength) {
      cut = true;
      len = kMaxTokenLength;
    }
    out.assign(reinterpret_cast<const char*>(bytes.data() + start), len);
    while (pos < bytes.size() && IsBlank(bytes[pos])) ++pos;
    eof = pos >= bytes.size();
    return true;
  }

  void Seek(int32_t offset) {
    pos = offset < 0 ? 0 : (size_t(offset) > bytes.size() ? bytes.size() : size_t(offset));
    eof = false;
  }
};

}  // namespace typedb
