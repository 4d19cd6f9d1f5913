#pragma once
// Numbered interface texts. Dialog and control captions of the form "_n" are
// replaced by text n. The texts come from the string block of the GUI script
// ("STRING:" entries with a number and a quoted text), collected into one
// string by the script reader and handed in here.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace data {

class CExternalStrings {
 public:
  CExternalStrings() = default;
  // Copies and parses `text` at once. `sourceName` names the file the text
  // came from in warnings.
  explicit CExternalStrings(std::string_view text, std::string sourceName = "INTERF.CFG");
  ~CExternalStrings() { Clear(); }
  CExternalStrings(const CExternalStrings&) = delete;
  CExternalStrings& operator=(const CExternalStrings&) = delete;

  // Replaces the table by the entries of `text`. After a syntax error (shown
  // in an error box, the first one only) the table is empty.
  void Parse(std::string_view text);
  void Clear();

  // Number of entries; largest index (-1 when empty).
  int EntryCount() const { return static_cast<int>(texts_.size()); }
  int LargestIndex() const { return largest_; }

  // 1 and a copy of text n; 0 and `out` untouched when n is out of range or
  // no entry defines it.
  int GetString(int n, std::string& out) const;
  // 1 and text n in `buffer`, cut to capacity - 1 bytes plus a zero; 0 and
  // the buffer untouched otherwise (also for a capacity of 0).
  int CopyString(int n, char* buffer, size_t capacity) const;
  // For a caption "_n": GetString(n). Other captions give 0 and leave `out`.
  int GetCaptionString(std::string_view caption, std::string& out) const;
  int CopyCaptionString(std::string_view caption, char* buffer, size_t capacity) const;

  // Text n, or null when absent.
  const std::string* Find(int n) const;

 private:
  // The counting pass: number of entries and the largest index (signed
  // comparison), or 0 after an error.
  int CountEntries(std::string_view text, int32_t& largest);
  // The filling pass over the entries counted by the last Parse: 1 when
  // every entry was stored.
  int FillEntries(std::string_view text);

  void Report(const std::string& message) const;

  std::string source_ = "INTERF.CFG";
  std::vector<std::string> texts_;  // in input order
  int largest_ = -1;
  int expected_ = 0;  // entries found by the counting pass
  // Index to position in texts_. Sparse, so a huge number in the data costs
  // nothing and an index no entry defines has no slot at all.
  std::map<int32_t, size_t> index_;
};

// The one global table that the shell makes at start-up and every skinned
// control reads; null until installed.
CExternalStrings* ExternalStrings();
void SetExternalStrings(std::unique_ptr<CExternalStrings> table);

// Caption helper for the interface: the external string of a "_n" caption,
// else the caption itself (also when no table is installed or n is absent).
std::string ResolveCaption(std::string_view caption);

}  // namespace data
