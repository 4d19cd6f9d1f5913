#pragma once
// For readers that take a path: the input written to a scratch file of this
// process in the temp folder, removed again when the input is done (libFuzzer
// ends without running exit handlers, so nothing is left for them).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/File.h"

namespace fuzztemp {

class ScopedFile {
 public:
  ScopedFile(const char* stem, const uint8_t* data, size_t size)
      : path_(std::filesystem::temp_directory_path() /
              (std::string("orlo-fuzz-") + stem + "-" + std::to_string(getpid()))),
        written_(platform::WriteWholeFile(path_, data, size)) {}
  ~ScopedFile() {
    std::error_code ec;
    std::filesystem::remove(path_, ec);
  }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;

  bool Written() const { return written_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool written_;
};

}  // namespace fuzztemp
