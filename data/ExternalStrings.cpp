/*
 * Parses "STRING:" entries into a table of numbered texts and resolves "_n" captions against it.
 * Parse goes over the text twice: CountEntries finds the number of entries and the largest index,
 * and FillEntries relies on both while it stores the texts. An error in either pass is reported
 * and leaves the table empty. Lookups go through Find, which maps a number to a position in the
 * stored texts. One table is global; SetExternalStrings destroys the previous one, so pointers
 * obtained from it must not be kept across that call.
 */
#include "data/ExternalStrings.h"

#include <algorithm>
#include <cstring>

#include "data/MessageBoxes.h"
#include "data/TextFormat.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"

namespace data {

namespace {

constexpr std::string_view kEntryWord = "STRING:";

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipBlanks(std::string_view s, size_t i) {
  while (i < s.size() && IsBlank(s[i])) ++i;
  return i;
}

// An unsigned decimal number; too large a number stays at 0xFFFFFFFF, which
// reads as negative and so as out of range.
uint32_t ReadIndex(std::string_view s, size_t& i) {
  uint64_t v = 0;
  while (i < s.size() && IsDigit(s[i])) {
    // Clamping at each digit keeps v * 10 well inside 64 bits, however long the run of digits is.
    v = std::min<uint64_t>(v * 10 + static_cast<uint64_t>(s[i] - '0'), 0xFFFFFFFFull);
    ++i;
  }
  return static_cast<uint32_t>(v);
}

std::unique_ptr<CExternalStrings>& GlobalTable() {
  // Created on first use, so it doesn't depend on the order in which other globals are
  // initialized.
  static std::unique_ptr<CExternalStrings> table;
  return table;
}

}  // namespace

CExternalStrings::CExternalStrings(std::string_view text, std::string sourceName) : source_(std::move(sourceName)) {
  // source_ is already set at this point, so errors found while parsing can name the file.
  Parse(std::string(text));
}

void CExternalStrings::Clear() {
  texts_.clear();
  index_.clear();
  largest_ = -1;
  expected_ = 0;
}

void CExternalStrings::Report(const std::string& message) const {
  // Only the log line carries the source name; the error box shows the bare message.
  platform::LogWarning(source_ + ": " + message);
  // Captioned with the running program's name (the editor sets its own).
  Msg_Error("%s", message.c_str());
}

void CExternalStrings::Parse(std::string_view text) {
  Clear();
  int32_t largest = -1;
  int count = CountEntries(text, largest);
  // Covers text without entries, a reported error, and entries whose indexes all read as negative;
  // each leaves the table cleared.
  if (count <= 0 || largest < 0) return;
  largest_ = largest;
  expected_ = count;
  texts_.reserve(static_cast<size_t>(count));
  if (!FillEntries(text)) Clear();
}

int CExternalStrings::CountEntries(std::string_view text, int32_t& largest) {
  largest = -1;
  int count = 0;
  size_t pos = 0;
  // The word is matched anywhere, quoted text included. FillEntries uses the same search, so both
  // passes see the same entries.
  while ((pos = text.find(kEntryWord, pos)) != std::string_view::npos) {
    pos = SkipBlanks(text, pos + kEntryWord.size());
    if (pos >= text.size() || !IsDigit(text[pos])) {
      Report("External Strings: missing string idx...");
      return 0;
    }
    int32_t index = static_cast<int32_t>(ReadIndex(text, pos));
    largest = std::max(largest, index);
    ++count;
  }
  return count;
}

int CExternalStrings::FillEntries(std::string_view text) {
  const int count = expected_;
  size_t pos = 0;
  // Counts from 1 because k is the entry number shown in the error messages.
  for (unsigned k = 1; k <= static_cast<unsigned>(count); ++k) {
    auto fail = [&](std::string_view format) {
      Report(FormatText(format, {k}));
      return 0;
    };
    size_t start = text.find(kEntryWord, pos);
    if (start == std::string_view::npos) return fail("External Strings (%u): corrupted data...");
    start += kEntryWord.size();
    size_t end = text.find(kEntryWord, start);
    if (end == std::string_view::npos) end = text.size();
    // The entry stops at the next "STRING:", so a missing quote can't be made up for by one from
    // the following entry.
    std::string_view entry = text.substr(start, end - start);
    pos = end;

    size_t i = SkipBlanks(entry, 0);
    if (i >= entry.size() || !IsDigit(entry[i])) return fail("External Strings (%u): missing string idx...");
    size_t open = entry.find('"');
    if (open == std::string_view::npos) return fail("External Strings (%u): missing string...");
    size_t close = entry.find('"', open + 1);
    if (close == std::string_view::npos) return fail("External Strings (%u): no matching quote found...");
    std::string value(entry.substr(open + 1, close - open - 1));
    // i still stands on the first digit found above.
    int32_t index = static_cast<int32_t>(ReadIndex(entry, i));
    // largest_ comes from the same numbers, so what this catches is a negative one: with indexes 5
    // and 3000000000, largest_ is 5 and the second entry fails.
    if (index < 0 || index > largest_) return fail("External Strings (%u): out of range idx...");
    // A '|' in the data stands for a line break in the shown text.
    std::replace(value.begin(), value.end(), '|', '\n');
    // The size before the push is the position the new text gets. A text whose index is repeated
    // later stays in texts_, so EntryCount still includes it.
    index_[index] = texts_.size();  // a later entry answers for a repeated index
    texts_.push_back(std::move(value));
  }
  return 1;
}

const std::string* CExternalStrings::Find(int n) const {
  if (n < 0 || n > largest_) return nullptr;
  auto it = index_.find(n);
  // The pointer leads into texts_ and is valid only until the next Parse or Clear.
  return it == index_.end() ? nullptr : &texts_[it->second];
}

int CExternalStrings::GetString(int n, std::string& out) const {
  const std::string* text = Find(n);
  if (!text) return 0;
  out = *text;
  return 1;
}

int CExternalStrings::CopyString(int n, char* buffer, size_t capacity) const {
  const std::string* text = Find(n);
  if (!text || !buffer || capacity == 0) return 0;
  // One byte is held back for the zero: with capacity 4, "Harbour" is copied as "Har".
  size_t len = std::min(text->size(), capacity - 1);
  std::memcpy(buffer, text->data(), len);
  buffer[len] = 0;
  return 1;
}

namespace {
// The number of a "_n" caption (digits up to the first non-digit; none gives
// 0); -1 for a caption without the underscore.
int CaptionNumber(std::string_view caption) {
  if (caption.empty() || caption[0] != '_') return -1;
  size_t i = 1;
  uint32_t n = ReadIndex(caption, i);
  // A number beyond the int range becomes -1, so the caption is treated like one without an
  // underscore.
  return n > 0x7FFFFFFFu ? -1 : static_cast<int>(n);
}
}  // namespace

int CExternalStrings::GetCaptionString(std::string_view caption, std::string& out) const {
  int n = CaptionNumber(caption);
  return n < 0 ? 0 : GetString(n, out);
}

int CExternalStrings::CopyCaptionString(std::string_view caption, char* buffer, size_t capacity) const {
  int n = CaptionNumber(caption);
  return n < 0 ? 0 : CopyString(n, buffer, capacity);
}

CExternalStrings* ExternalStrings() { return GlobalTable().get(); }
void SetExternalStrings(std::unique_ptr<CExternalStrings> table) { GlobalTable() = std::move(table); }

std::string ResolveCaption(std::string_view caption) {
  // Starts as the caption itself; a failed lookup leaves `out` alone, so that is what gets
  // returned.
  std::string out(caption);
  if (const CExternalStrings* table = ExternalStrings()) table->GetCaptionString(caption, out);
  return out;
}

}  // namespace data
