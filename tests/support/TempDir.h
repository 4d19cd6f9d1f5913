#pragma once
// A temporary folder for one test, removed afterwards; also points the
// settings store at its own folder so tests never touch the user's files.

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("orlo-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& rel) const { return path_ / rel; }

 private:
  std::filesystem::path path_;
};

// Settings go to a fresh folder for the life of this object.
class ScopedConfigDir {
 public:
  ScopedConfigDir() {
    const char* old = std::getenv("ORLO_CONFIG_DIR");
    if (old) old_ = old, hadOld_ = true;
    setenv("ORLO_CONFIG_DIR", dir_.path().c_str(), 1);
  }
  ~ScopedConfigDir() {
    if (hadOld_)
      setenv("ORLO_CONFIG_DIR", old_.c_str(), 1);
    else
      unsetenv("ORLO_CONFIG_DIR");
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
  std::string old_;
  bool hadOld_ = false;
};

}  // namespace testsupport
