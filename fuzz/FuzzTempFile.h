#pragma once
// For readers that take a path: the input written to a scratch file of this
// process in the temp folder, removed again when the input is done (libFuzzer
// ends without running exit handlers, so nothing is left for them).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>

#include "platform/File.h"

namespace fuzztemp {

// One tag per process, so parallel fuzzing jobs never share a scratch file.
inline const std::string& ProcessTag() {
  static const std::string tag = std::to_string(std::random_device{}());
  return tag;
}

class ScopedFile {
 public:
  ScopedFile(const char* stem, const uint8_t* data, size_t size)
      : path_(std::filesystem::temp_directory_path() / (std::string("orlo-fuzz-") + stem + "-" + ProcessTag())),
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
