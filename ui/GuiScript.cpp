/*
 * Loads a GUI script, splits it into lines and tracks which block and section each line belongs
 * to, then answers lookups on the result. Load and LoadFile find and read the file, LoadText takes
 * the text directly, and both ways end in Run, which opens and closes blocks and hands the lines
 * inside them to ParseLine. The members block_, kind_ and section_ carry the state between lines,
 * so they must be reset together when a block ends. The lookup methods check their indexes and
 * report a missing item by null, false or 0.
 */
#include "ui/GuiScript.h"

#include <algorithm>
#include <cstdint>

#include "data/GuiScriptKeywords.h"
#include "data/MessageBoxes.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "ui/WaitCursor.h"

namespace ui {

namespace {

using data::GuiKw;

// Bounds the buffer that LoadFile allocates from the file's reported length.
constexpr int64_t kMaxScriptSize = 8 * 1024 * 1024;
static_assert(CGuiScript::kSetCount == data::kGuiSetCount);

// Splits the script into lines as a text stream gives them: a line feed (and
// a carriage return before it) ends a line; "//" starts a comment; leading
// blanks and control characters are skipped; empty lines are dropped.
class LineReader {
 public:
  explicit LineReader(std::string_view text) : text_(text) {
    // A byte-order mark from a modern editor is not part of the first line.
    if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
  }
  // The returned view points into the text given to the constructor, so that text must outlive the
  // reader and the line.
  bool Next(std::string_view& line) {
    while (pos_ < text_.size()) {
      size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view raw = text_.substr(pos_, end - pos_);
      // For a last line without a line feed this lands one past the end of the text, which the
      // loop condition takes as finished.
      pos_ = end + 1;
      if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
      if (size_t comment = raw.find("//"); comment != std::string_view::npos) raw = raw.substr(0, comment);
      // Only bytes 0-32 are blanks: accented letters (128-255) start text.
      while (!raw.empty() && static_cast<unsigned char>(raw.front()) <= 32) raw.remove_prefix(1);
      if (raw.empty()) continue;
      line = raw;
      return true;
    }
    return false;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace

// source_ is copied from name_, which works because name_ is declared first in the class and so is
// constructed first.
CGuiScript::CGuiScript(std::string name) : name_(std::move(name)), source_(name_) {}

// Resets the parser state as well as the data, so a load that follows a failed one does not start
// inside a block. source_ is left alone.
void CGuiScript::ClearData() {
  sets_ = {};
  texts_.clear();
  currentText_ = -1;
  string_.clear();
  paths_.clear();
  refs_.clear();
  block_ = -1;
  kind_ = kNoKind;
  section_ = -1;
}

void CGuiScript::Close() { ClearData(); }

// Only logs and shows the box; it does not stop the parsing. A caller that must give up has to
// return 0 itself.
void CGuiScript::Error(const std::string& message) {
  platform::LogWarning(source_ + ": " + message);
  // Under the program's name (the editor shows its own); the text is never a format.
  Msg_Error("%s", message.c_str());
}

void CGuiScript::Warn(const std::string& message) const { platform::LogWarning(source_ + ": " + message); }

// Resolves in two steps, first the System folder and then the name inside it. If either fails, the
// old data is cleared before the error, so a failed load does not leave the previous script
// answering lookups.
int CGuiScript::Load(const std::filesystem::path& installFolder) {
  // The name comes from data (a reference of another script): it must stay
  // inside the install folder's System folder.
  auto system = platform::ResolvePath(installFolder, "System");
  auto path = system ? platform::ResolvePath(*system, name_) : std::nullopt;
  if (!path) {
    ClearData();
    Error("'" + (installFolder / "System" / name_).string() + "': file not found...");
    return 0;
  }
  return LoadFile(*path);
}

int CGuiScript::LoadFile(const std::filesystem::path& path) {
  const WaitCursor wait;
  ClearData();
  platform::File file;
  if (!file.Open(path, platform::FileMode::Read)) {
    Error("'" + path.string() + "': file not found...");
    return 0;
  }
  // A negative length is treated as a read error, and a read that returns fewer bytes than the
  // length is refused too.
  int64_t length = file.Length();
  if (length < 0 || length > kMaxScriptSize) {
    Error("GUI script: read error...");
    return 0;
  }
  std::string text(static_cast<size_t>(length), '\0');
  if (length > 0 && file.Read(text.data(), text.size()) != length) {
    Error("GUI script: read error...");
    return 0;
  }
  source_ = path.filename().string();
  // The text is local to this call. Run may work with views into it because the records keep their
  // own string copies.
  return Run(text);
}

int CGuiScript::LoadText(std::string_view text) {
  ClearData();
  return Run(text);
}

// Keywords come from the table the writer spells from, in its order: a value
// line's keyword is the first one of the table found anywhere in the line.
int CGuiScript::SectionKeyword(std::string_view line) {
  for (const data::GuiKeyword& k : data::GuiKeywords()) {
    const int number = data::GuiSectionNumber(k.id);
    // The whole line has to equal the word, with letter case ignored, whereas ValueKeyword finds
    // its word anywhere in the line and minds the case.
    if (number >= 0 && platform::EqualsNoCase(line, k.word)) return number;
  }
  return -1;
}

GuiKw CGuiScript::ValueKeyword(std::string_view line, std::string_view& value) {
  for (const data::GuiKeyword& k : data::GuiKeywords()) {
    // Table entries that are not value keywords are passed over, and the first hit wins, so the
    // table's order decides when a line contains more than one word.
    if (data::GuiValueNumber(k.id) < 0) continue;
    size_t at = line.find(k.word);
    if (at != std::string_view::npos) {
      value = line.substr(at + k.word.size());
      return k.id;
    }
  }
  return GuiKw::Count;
}

// Sets block_ and kind_ from an opening line. For a button set block_ is the set's index, for a
// text the number after the opener, and for the other kinds just 0. If no valid block results,
// both end up negative and the lines that follow are not parsed.
void CGuiScript::OpenBlock(std::string_view line) {
  block_ = -1;
  kind_ = kNoKind;
  static_assert(kBS == int(data::GuiBlock::ButtonSet) && kRF == int(data::GuiBlock::References));
  int kind = kNoKind;
  std::string_view rest;
  for (int b = 0; b < int(data::GuiBlock::Count); ++b) {
    const std::string opener = data::GuiBlockOpener(data::GuiBlock(b));
    if (line.starts_with(opener)) {
      kind = b;
      rest = line.substr(opener.size());
    }
  }
  if (kind == kBS) {
    for (int s = 0; s < kSetCount; ++s)
      if (rest == data::GuiSetName(s)) block_ = s;
    if (block_ < 0) Warn("unknown button set '" + std::string(rest) + "'");
    kind_ = kBS;
  } else if (kind == kRT) {
    int number = ReadNumber(rest);
    // The number only has to be non-negative. It is not stored with the text: GetText counts
    // records in the order they were read.
    block_ = number >= 0 ? number : -1;
    kind_ = kRT;
    // Forces the next value line to start a new text record through CurrentText.
    currentText_ = -1;
  } else if (kind == kST) {
    string_.clear();
    block_ = 0;
    kind_ = kST;
  } else if (kind == kPA) {
    block_ = 0;
    kind_ = kPA;
  } else if (kind == kRF) {
    block_ = 0;
    kind_ = kRF;
  }
  if (block_ < 0) kind_ = kNoKind;
}

// Returns 1 only when the magic line matched and each opened block was closed. Records read before
// an error are kept.
int CGuiScript::Run(std::string_view text) {
  LineReader reader(text);
  std::string_view line;
  if (!reader.Next(line)) {
    Warn("empty script");  // nothing to refuse: no box
    return 0;
  }
  if (line != data::kGuiScriptMagic) {
    Error("'" + name_ + "' is not a GUI script...");
    return 0;
  }
  block_ = -1;
  section_ = -1;
  while (reader.Next(line)) {
    // The end mark is tested before anything else, so it closes a block even when no section was
    // entered; outside a block it is an error.
    if (line.starts_with(data::kGuiBlockEnd)) {
      if (block_ < 0) {
        Error("GUI script: unexpected end of definition...");
        return 0;
      }
      block_ = -1;
      kind_ = kNoKind;
      section_ = -1;
      currentText_ = -1;
      continue;
    }
    if (block_ >= 0) {
      // Until a block's first section keyword its other lines are skipped. That keyword is entered
      // with first = true, which matters for text blocks.
      if (section_ < 0) {
        int section = SectionKeyword(line);
        if (section >= 0) EnterSection(section, true);
        continue;
      }
      ParseLine(line);
      continue;
    }
    if (line.starts_with("#DEF_")) OpenBlock(line);
  }
  // A block still open at the end of the text makes the load fail, though what it has filled in
  // stays.
  if (block_ >= 0) {
    Error("GUI script: unexpected end of file...");
    return 0;
  }
  return 1;
}

const GuiButtonTable* CGuiScript::GetButtonSet(int set) const {
  if (set < 0 || set >= kSetCount || !sets_[set].table) return nullptr;
  return &*sets_[set].table;
}

bool CGuiScript::GetSetValues(int set, int out[3]) const {
  if (set < 0 || set >= kSetCount) return false;
  for (int i = 0; i < 3; ++i) out[i] = static_cast<int>(sets_[set].y[i]);
  return true;
}

const std::vector<GuiPoint>* CGuiScript::GetSetPoints(int set) const {
  if (set < 0 || set >= kSetCount || !sets_[set].points) return nullptr;
  return &*sets_[set].points;
}

int CGuiScript::GetSetCapacity(int set) const { return set >= 0 && set < kSetCount ? sets_[set].max : 0; }

namespace {
// Accepts a null table, so callers can pass the result of GetButtonSet without a check of their
// own.
const GuiButtonEntry* Entry(const GuiButtonTable* table, int entry) {
  if (!table || entry < 0 || entry >= static_cast<int>(table->entries.size())) return nullptr;
  return &table->entries[entry];
}
}  // namespace

bool CGuiScript::GetButtonPoint(int set, int entry, uint32_t& x, uint32_t& y) const {
  const GuiButtonEntry* e = Entry(GetButtonSet(set), entry);
  const std::vector<GuiPoint>* points = GetSetPoints(set);
  // The entry does not hold its coordinates: pos is an index into the set's point list. With three
  // points, pos 2 is the last valid value and 3 gives false. x and y are untouched on false.
  if (!e || !points || e->pos < 0 || e->pos >= static_cast<int>(points->size())) return false;
  x = (*points)[e->pos].x;
  y = (*points)[e->pos].y;
  return true;
}

bool CGuiScript::GetButtonValue(int set, int entry, std::optional<std::string>& icon) const {
  const GuiButtonEntry* e = Entry(GetButtonSet(set), entry);
  // A true result only says that the entry exists; the text itself may still be absent.
  if (!e) return false;
  icon = e->icon;
  return true;
}

bool CGuiScript::GetButtonPair(int set, int entry, std::optional<std::string>& first,
                               std::optional<std::string>& second) const {
  const GuiButtonEntry* e = Entry(GetButtonSet(set), entry);
  if (!e) return false;
  first = e->button1;
  second = e->button2;
  return true;
}

bool CGuiScript::GetButtonPair2(int set, int entry, std::optional<std::string>& first,
                                std::optional<std::string>& second) const {
  const GuiButtonEntry* e = Entry(GetButtonSet(set), entry);
  if (!e) return false;
  first = e->cursor1;
  second = e->cursor2;
  return true;
}

bool CGuiScript::GetButtonText(int set, int entry, std::optional<std::string>& tooltip) const {
  const GuiButtonEntry* e = Entry(GetButtonSet(set), entry);
  if (!e) return false;
  tooltip = e->tooltip;
  return true;
}

const GuiTextRecord* CGuiScript::GetText(int n) const { return n >= 0 && n < GetTextCount() ? &texts_[n] : nullptr; }

const std::string* CGuiScript::FindPath(int n) const {
  for (const GuiPathRecord& p : paths_)
    if (p.idx == n) return p.name ? &*p.name : nullptr;
  return nullptr;
}

const GuiRefRecord* CGuiScript::FindRefRecord(int n) const {
  for (const GuiRefRecord& r : refs_)
    if (r.idx == n) return &r;
  return nullptr;
}

bool CGuiScript::FindRef(int n, int& kind, std::string& text, int& number) const {
  const GuiRefRecord* r = FindRefRecord(n);
  if (!r) return false;
  kind = r->kind;
  // A record without text gives an empty string, so callers have to look at kind to know which
  // output counts.
  text = r->text.value_or(std::string());
  number = r->number;
  return true;
}

}  // namespace ui
