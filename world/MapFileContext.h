#pragma once
// The state of one file check: the bounded reader over the whole file, the
// file's name for the error text and the first fault met.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/ByteSpan.h"
#include "world/MapFile.h"

namespace mapfile {

struct ReadContext {
  platform::ByteReader bytes;
  std::string name;
  std::string error;

  // Records the first fault; always false so callers can `return c.Fail(...)`.
  bool Fail(std::string_view what) {
    if (error.empty()) error = MapCorruptText(name, what);
    return false;
  }
  // True when `size` bytes at `offset` lie inside the file (signed fields
  // from the header are checked for being negative first).
  bool Block(int64_t offset, int64_t size, std::string_view what) {
    if (offset < 0 || size < 0 || !bytes.Fits(size_t(offset), size_t(size)))
      return Fail(std::string(what) + " lies past the end of the file");
    return true;
  }
};

}  // namespace mapfile
