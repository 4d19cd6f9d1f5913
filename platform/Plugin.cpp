/*
 * Finds a shared library in the program's folder, opens it and looks up functions in it.
 * Candidates turns a name into file names, Locate picks the first that exists, and Load opens that
 * one. A Plugin owns its handle, so pointers from Find must not be used once it is unloaded,
 * reloaded or destroyed.
 */
#include "platform/Plugin.h"

#include <dlfcn.h>

#include <utility>

#include "platform/Paths.h"

namespace platform {

namespace {

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && EqualsNoCase(s.substr(s.size() - tail.size()), tail);
}

// The file names to try for `name`, or empty when the name is not bare.
std::vector<std::string> Candidates(std::string_view name, std::string* error) {
  // The empty list is what tells Locate of a refusal; it returns at once and so keeps the reason
  // set here.
  auto refuse = [&](const char* why) {
    if (error) *error = "plug-in name \"" + std::string(name) + "\" refused: " + why;
    return std::vector<std::string>{};
  };
  if (name.empty()) return refuse("empty");
  if (name.find_first_of("/\\") != std::string_view::npos) return refuse("names a folder");
  if (name.find('\0') != std::string_view::npos) return refuse("holds a zero byte");
  if (name == "." || name == ".." || name.find("..") != std::string_view::npos) return refuse("holds \"..\"");
  std::string base(name);
  // Only one ending is cut: "VX6.DLL" tries "VX6.so", then "libVX6.so". A bare ".dll" leaves
  // nothing and is refused.
  if (EndsWithNoCase(base, ".dll"))
    base.resize(base.size() - 4);
  else if (EndsWithNoCase(base, ".so"))
    base.resize(base.size() - 3);
  if (base.empty()) return refuse("empty");
  return {base + ".so", "lib" + base + ".so"};
}

}  // namespace

std::filesystem::path Plugin::Locate(std::string_view name, std::string* error) {
  std::vector<std::string> names = Candidates(name, error);
  if (names.empty()) return {};
  std::filesystem::path dir = ProgramDirectory();
  for (const std::string& n : names) {
    auto p = ResolvePath(dir, n, Confine::Yes);
    if (p && FileExists(*p)) return *p;
  }
  if (error) *error = "plug-in \"" + std::string(name) + "\" not found in " + dir.string();
  return {};
}

Plugin::~Plugin() { Unload(); }

// The source's handle becomes null, so its destructor does not close the library that moved here.
Plugin::Plugin(Plugin&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), path_(std::move(other.path_)), error_(std::move(other.error_)) {}

Plugin& Plugin::operator=(Plugin&& other) noexcept {
  if (this != &other) {
    // Closes the library held so far, whose handle would otherwise be lost.
    Unload();
    handle_ = std::exchange(other.handle_, nullptr);
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
  }
  return *this;
}

bool Plugin::Load(std::string_view name) {
  // Comes first, so a failed Load leaves no library loaded rather than the old one.
  Unload();
  error_.clear();
  std::filesystem::path file = Locate(name, &error_);
  if (file.empty()) return false;
  // A full path: dlopen does no search of its own.
  handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = ::dlerror();
    error_ = "cannot load plug-in " + file.string() + ": " + (why ? why : "unknown error");
    return false;
  }
  path_ = file;
  return true;
}

void Plugin::Unload() {
  if (handle_) ::dlclose(handle_);
  // Makes a repeated call harmless, as from the destructor after an explicit Unload.
  handle_ = nullptr;
  path_.clear();
}

void* Plugin::Find(std::string_view function) {
  if (!handle_) {
    error_ = "no plug-in loaded to find \"" + std::string(function) + "\" in";
    return nullptr;
  }
  // dlsym needs a zero-terminated name, which a string_view does not promise.
  std::string fn(function);
  ::dlerror();
  void* p = ::dlsym(handle_, fn.c_str());
  // Success does not clear error_, so test the pointer and not Error().
  if (!p) error_ = "plug-in " + path_.filename().string() + " has no function \"" + fn + "\"";
  return p;
}

}  // namespace platform
