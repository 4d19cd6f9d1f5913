#pragma once
// For readers that take a path: one scratch file per fuzzer process in the
// temp folder, removed when the process ends normally.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace fuzztemp {

inline const std::filesystem::path& Path(const char* stem) {
  static const std::filesystem::path path = [stem] {
    auto p =
        std::filesystem::temp_directory_path() / (std::string("orlo-fuzz-") + stem + "-" + std::to_string(getpid()));
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove(Path(nullptr), ec);
    });
    return p;
  }();
  return path;
}

}  // namespace fuzztemp
