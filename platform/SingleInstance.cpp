#include "platform/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "platform/Settings.h"

namespace platform {

namespace {

constexpr size_t kMaxEncoded = 180;

// Letters, digits, '-' and '_' pass; every other byte becomes %XX, so two
// different names never share a file and no name can climb out of the
// folder. Long names are cut and tagged with a hash of the whole name.
std::string EncodeName(std::string_view name) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : name) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  if (out.size() > kMaxEncoded) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
    out.resize(kMaxEncoded);
    out += '~';
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(h >> shift) & 15];
  }
  return out;
}

}  // namespace

std::filesystem::path SingleInstance::LockFileFor(std::string_view name) {
  return ConfigDirectory() / "locks" / (EncodeName(name) + ".lock");
}

SingleInstance::SingleInstance(std::string_view name) {
  if (name.empty()) {
    error_ = "empty instance name";
    return;
  }
  std::filesystem::path file = LockFileFor(name);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  if (ec) {
    error_ = "cannot create " + file.parent_path().string() + ": " + ec.message();
    return;
  }
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    error_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  int rc;
  do {
    rc = ::flock(fd_, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    state_ = State::Held;
    return;
  }
  int err = errno;
  ::close(fd_);
  fd_ = -1;
  if (err == EWOULDBLOCK) {
    state_ = State::AlreadyRunning;
  } else {
    error_ = "cannot lock " + file.string() + ": " + std::strerror(err);
  }
}

SingleInstance::~SingleInstance() { Release(); }

void SingleInstance::Release() {
  if (fd_ < 0) return;
  // The file stays: removing it would race a newcomer that opened it already.
  ::close(fd_);
  fd_ = -1;
  state_ = State::Released;
}

}  // namespace platform
