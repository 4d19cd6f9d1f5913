/*
 * Cuts Windows-form paths at their last backslash and turns a file dialog's answer into a folder
 * followed by names. The two list functions differ in what parts the texts, blanks in one and zero
 * bytes in the other; a lone text goes to SplitOnePath in both. The count they report is that of
 * the names, so it is one less than the entries returned and names run from entry 1 to count.
 */
#include "data/PathHelpers.h"

#include <algorithm>
#include <utility>

#include "platform/AsciiCase.h"

namespace {

constexpr size_t kListNameLimit = 24;

// Index of the last backslash that counts (not the first character), or npos.
size_t LastSeparator(std::string_view path) {
  size_t at = path.rfind('\\');
  // Index 0 means the only backslash leads the path: "\A" has no folder and is all name, while
  // "\A\B" is still cut at index 2.
  return at == 0 ? std::string_view::npos : at;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The words are views into `text`, which must outlive them. A run of blanks parts words only once.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && IsBlank(text[i])) ++i;
    size_t start = i;
    while (i < text.size() && !IsBlank(text[i])) ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

std::string WithBackslash(std::string_view folder) {
  std::string out(folder);
  // An empty folder stays empty, so that it does not turn into the root "\".
  if (!out.empty() && out.back() != '\\') out += '\\';
  return out;
}

// Entry 0 the folder part, entry 1 the name part of one path.
std::vector<std::string> SplitOnePath(std::string_view path, int* count) {
  std::string folder;
  Path_GetFolder(path, &folder);
  if (count) *count = 1;
  return {folder, std::string(Path_GetFileName(path))};
}

// `ext` must be upper case, since only the name is raised. The match may lie anywhere: "A.TGA.BAK"
// counts as well.
bool ContainsUpper(std::string_view name, std::string_view ext) {
  if (name.size() < ext.size()) return false;
  for (size_t i = 0; i + ext.size() <= name.size(); ++i) {
    size_t k = 0;
    for (; k < ext.size(); ++k) {
      if (platform::UpperAscii(name[i + k]) != ext[k]) break;
    }
    if (k == ext.size()) return true;
  }
  return false;
}

}  // namespace

int Path_GetFolder(std::string_view path, std::string* out) {
  size_t at = LastSeparator(path);
  if (at == std::string_view::npos) {
    if (out) out->clear();
    return 0;
  }
  if (out) *out = std::string(path.substr(0, at + 1));
  return 1;
}

std::string_view Path_GetFileName(std::string_view path) {
  size_t at = LastSeparator(path);
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

// With n = 4, "ABCDE" gives "ABC" and 3. A null text or one that starts with a blank gives an
// empty copy.
size_t Str_CopyWord(const char* text, char* out, size_t n) {
  if (!out || n == 0) return 0;
  size_t i = 0;
  if (text)
    for (; i + 1 < n && text[i] != '\0' && !IsBlank(text[i]); ++i) out[i] = text[i];
  out[i] = '\0';
  return i;
}

std::vector<std::string> Path_SplitOpenFileList(const OpenFileList& list, int* count) {
  // Set first so that the early return below leaves a count of 0.
  if (count) *count = 0;
  std::string_view buffer(list.buffer);
  buffer = buffer.substr(0, std::min(buffer.size(), list.size));
  if (size_t zero = buffer.find('\0'); zero != std::string_view::npos) buffer = buffer.substr(0, zero);
  std::vector<std::string_view> words = Words(buffer);
  if (words.empty() || words.size() > list.size) return {};
  if (words.size() == 1) return SplitOnePath(words[0], count);
  std::vector<std::string> out;
  out.push_back(WithBackslash(words[0]));
  for (size_t i = 1; i < words.size(); ++i) out.emplace_back(words[i]);
  if (count) *count = static_cast<int>(words.size() - 1);
  return out;
}

std::vector<std::string> Path_SplitFileList(std::string_view list, size_t maximum, int* count) {
  if (count) *count = 0;
  list = list.substr(0, std::min(list.size(), maximum));
  std::vector<std::string_view> texts;
  size_t i = 0;
  while (i < list.size()) {
    size_t end = list.find('\0', i);
    if (end == std::string_view::npos) end = list.size();  // an unended last text still counts
    if (end == i) break;                                   // the empty text ends the list
    texts.push_back(list.substr(i, end - i));
    i = end + 1;
  }
  if (texts.empty()) return {};
  if (texts.size() == 1) return SplitOnePath(texts[0], count);
  std::vector<std::string> out;
  out.push_back(WithBackslash(texts[0]));
  // The cut applies to names in a list only; a lone path keeps its full name. The swap below
  // trades just the first and last names, so A, B, C becomes C, B, A, and a single name stays put.
  for (size_t k = 1; k < texts.size(); ++k) out.emplace_back(texts[k].substr(0, kListNameLimit));
  // The dialog gives the last chosen name first; put it back at the end.
  std::swap(out[1], out.back());
  if (count) *count = static_cast<int>(texts.size() - 1);
  return out;
}

int Path_IsTgaFile(std::string_view name) { return ContainsUpper(name, ".TGA") ? 1 : 0; }
int Path_IsFlcFile(std::string_view name) { return ContainsUpper(name, ".FLC") ? 1 : 0; }
int Path_IsGifFile(std::string_view name) { return ContainsUpper(name, ".GIF") ? 1 : 0; }
int Path_IsWskFile(std::string_view name) { return ContainsUpper(name, ".WSK") ? 1 : 0; }
