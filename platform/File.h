#pragma once
// A file opened by path, with results instead of exceptions.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class FileMode {
  Read,       // existing file, read only
  ReadWrite,  // existing file, read and write
  Create,     // new or truncated file, read and write
};

enum class SeekFrom { Begin, Current, End };

enum class FileError {
  None,
  NotFound,
  AccessDenied,
  NotOpen,
  BadSeek,
  Io,
};

const char* FileErrorText(FileError e);

class File {
 public:
  File() = default;
  ~File();
  File(File&& other) noexcept;
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(const std::filesystem::path& path, FileMode mode);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Bytes actually transferred, or -1 on error (see LastError).
  int64_t Read(void* buffer, size_t count);
  int64_t Write(const void* buffer, size_t count);
  // New position from the start, or -1 (a position before the start is refused).
  int64_t Seek(int64_t offset, SeekFrom from);
  int64_t Tell() const;
  int64_t Length() const;

  FileError LastError() const { return error_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  int fd_ = -1;
  FileError error_ = FileError::None;
  std::filesystem::path path_;
};

// Whole-file helpers; false on any error, output untouched on failure.
bool ReadWholeFile(const std::filesystem::path& path, std::vector<uint8_t>& out);
bool WriteWholeFile(const std::filesystem::path& path, const void* data, size_t size);
inline bool WriteWholeFile(const std::filesystem::path& path, const std::vector<uint8_t>& data) {
  return WriteWholeFile(path, data.data(), data.size());
}
bool WriteWholeFile(const std::filesystem::path& path, const std::string& text);

}  // namespace platform
