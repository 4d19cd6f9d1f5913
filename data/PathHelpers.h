#pragma once
// Splitting of Windows-form paths and file lists, and tests of image file
// extensions.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The folder part up to and including the last backslash: 1 and the folder,
// or 0 and an empty text. A backslash in the first character does not count.
int Path_GetFolder(std::string_view path, std::string* out);
// The text after the last backslash (same rule), or the whole path.
std::string_view Path_GetFileName(std::string_view path);

// Copies the characters of `text` up to its first blank or zero into `out`,
// at most n - 1 of them, and ends the copy with a zero (nothing when n is 0).
// Returns the characters copied.
size_t Str_CopyWord(const char* text, char* out, size_t n);

// An open-file dialog's answer: its file buffer and the buffer's size.
struct OpenFileList {
  std::string buffer;  // one path, or a folder then blank-separated names
  size_t size = 0;     // capacity of the dialog's buffer
};

// Entry 0 the folder with a trailing backslash, entries 1..count the names;
// one path gives its folder and its name. Empty (count 0) when the buffer is
// empty or holds more words than its size allows.
std::vector<std::string> Path_SplitOpenFileList(const OpenFileList& list, int* count);

// The same for a list of zero-ended texts that ends with an empty text
// (folder then names, or one path), reading at most `maximum` bytes. Names are
// cut to 24 characters; with several names the last is put first.
std::vector<std::string> Path_SplitFileList(std::string_view list, size_t maximum, int* count);

// 1 when the upper-cased name contains ".TGA", ".FLC", ".GIF" or ".WSK".
int Path_IsTgaFile(std::string_view name);
int Path_IsFlcFile(std::string_view name);
int Path_IsGifFile(std::string_view name);
int Path_IsWskFile(std::string_view name);
