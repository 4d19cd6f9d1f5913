#pragma once
// A plug-in library loaded by name from the program's own folder, with its
// functions looked up by name. Nothing is taken from the library search path.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Plugin {
 public:
  Plugin() = default;
  ~Plugin();
  Plugin(Plugin&& other) noexcept;
  Plugin& operator=(Plugin&& other) noexcept;
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  // `name` is a bare file name ("VX6_640x16", "VX6_640x16.DLL", "x.so"):
  // a ".dll" ending becomes ".so", ".so" is added when missing, the case on
  // disk need not match, and "lib<name>.so" is tried after "<name>.so". A
  // name with a folder separator, "." or ".." is refused. Unloads any library
  // held before. false with Error() set on failure.
  bool Load(std::string_view name);
  void Unload();
  bool IsLoaded() const { return handle_ != nullptr; }

  // The named function, or nullptr (Error() then names it).
  void* Find(std::string_view function);
  template <typename F>
  F* FindFunction(std::string_view function) {
    return reinterpret_cast<F*>(Find(function));
  }

  const std::string& Error() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }

  // The file that Load would open for `name`; empty when the name is
  // refused or no such file exists (`error` then says which).
  static std::filesystem::path Locate(std::string_view name, std::string* error = nullptr);

 private:
  void* handle_ = nullptr;
  std::filesystem::path path_;
  std::string error_;
};

}  // namespace platform
