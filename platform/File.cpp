/*
 * Wraps a POSIX file descriptor in a movable owner that reports failure by return value and keeps
 * the reason in error_. Open gives up any earlier file first; Read, Write and Seek then work at
 * the descriptor's own position until Close or the destructor releases it. The whole-file helpers
 * build on this: reading hands over its result only when complete, and writing goes through a
 * temporary file renamed onto the target.
 */
#include "platform/File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>

namespace platform {

const char* FileErrorText(FileError e) {
  switch (e) {
    case FileError::None:
      return "no error";
    case FileError::NotFound:
      return "file not found";
    case FileError::AccessDenied:
      return "access denied";
    case FileError::NotOpen:
      return "file not open";
    case FileError::BadSeek:
      return "seek out of range";
    case FileError::Io:
      return "input/output error";
  }
  return "unknown error";
}

// Folds errno values into the few reasons callers can tell apart: a path component that is no
// directory counts as not found, a read-only file system as access denied, and whatever is not
// listed becomes Io.
static FileError FromErrno(int e) {
  switch (e) {
    case ENOENT:
    case ENOTDIR:
      return FileError::NotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return FileError::AccessDenied;
    default:
      return FileError::Io;
  }
}

File::~File() { Close(); }

// The source is left with fd_ at -1, so its destructor closes nothing and the descriptor keeps one
// owner.
File::File(File&& other) noexcept : fd_(other.fd_), error_(other.error_), path_(std::move(other.path_)) {
  other.fd_ = -1;
}

File& File::operator=(File&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    error_ = other.error_;
    path_ = std::move(other.path_);
    other.fd_ = -1;
  }
  return *this;
}

bool File::Open(const std::filesystem::path& path, FileMode mode) {
  // A failed Open therefore leaves the object closed, with path_ still naming the earlier file.
  Close();
  int flags = O_CLOEXEC;
  switch (mode) {
    case FileMode::Read:
      flags |= O_RDONLY;
      break;
    case FileMode::ReadWrite:
      flags |= O_RDWR;
      break;
    case FileMode::Create:
      flags |= O_RDWR | O_CREAT | O_TRUNC;
      break;
  }
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    error_ = FromErrno(errno);
    return false;
  }
  struct stat st {};
  // A directory can be opened read-only, so it is refused here with the same error that opening
  // one for writing gets through EISDIR.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    error_ = FileError::AccessDenied;
    return false;
  }
  fd_ = fd;
  path_ = path;
  error_ = FileError::None;
  return true;
}

void File::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

int64_t File::Read(void* buffer, size_t count) {
  if (fd_ < 0) {
    error_ = FileError::NotOpen;
    return -1;
  }
  size_t done = 0;
  auto* p = static_cast<uint8_t*>(buffer);
  // One read may deliver less than asked, so it is repeated until the count is met or the file
  // ends: asking for 100 bytes with 40 left returns 40, not an error.
  while (done < count) {
    ssize_t n = ::read(fd_, p + done, count - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error_ = FileError::Io;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Write(const void* buffer, size_t count) {
  if (fd_ < 0) {
    error_ = FileError::NotOpen;
    return -1;
  }
  size_t done = 0;
  auto* p = static_cast<const uint8_t*>(buffer);
  while (done < count) {
    ssize_t n = ::write(fd_, p + done, count - done);
    if (n < 0) {
      // A signal that interrupts the call before it moved a byte is no failure; the same range is
      // tried again.
      if (errno == EINTR) continue;
      error_ = FromErrno(errno);
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Seek(int64_t offset, SeekFrom from) {
  if (fd_ < 0) {
    error_ = FileError::NotOpen;
    return -1;
  }
  int whence = from == SeekFrom::Begin ? SEEK_SET : from == SeekFrom::Current ? SEEK_CUR : SEEK_END;
  off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
  if (r < 0) {
    error_ = FileError::BadSeek;
    return -1;
  }
  return r;
}

int64_t File::Tell() const {
  if (fd_ < 0) return -1;
  // Moving by 0 from the current place reports the position without changing it.
  return ::lseek(fd_, 0, SEEK_CUR);
}

int64_t File::Length() const {
  if (fd_ < 0) return -1;
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
  File f;
  if (!f.Open(path, FileMode::Read)) return false;
  int64_t len = f.Length();
  if (len < 0) return false;
  std::vector<uint8_t> data(static_cast<size_t>(len));
  // A file that shrank after its length was taken gives a short count and fails here, before `out`
  // is touched.
  if (f.Read(data.data(), data.size()) != len) return false;
  out = std::move(data);
  return true;
}

bool WriteWholeFile(const std::filesystem::path& path, const void* data, size_t size) {
  // Write beside the target and rename, so a failed write never leaves half a
  // file; the temporary name is unique so two writers never share it.
  static std::atomic<unsigned> counter{0};
  std::filesystem::path tmp = path;
  // The suffix is added to the full path, so the temporary file lies in the target's directory,
  // since a rename cannot cross file systems. Process 1234 first writes data.bin as
  // data.bin.1234.0.tmp.
  tmp += "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
  {
    File f;
    if (!f.Open(tmp, FileMode::Create)) return false;
    if (f.Write(data, size) != static_cast<int64_t>(size)) {
      f.Close();
      std::error_code ec;
      std::filesystem::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  // The inner block has closed the file by now. A POSIX rename replaces an existing target in one
  // step, so whoever opens the path gets the old content or the new, never a mix.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::filesystem::remove(tmp, ec);
    return false;
  }
  return true;
}

bool WriteWholeFile(const std::filesystem::path& path, const std::string& text) {
  return WriteWholeFile(path, text.data(), text.size());
}

}  // namespace platform
