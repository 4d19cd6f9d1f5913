/*
 * Reads the interface message file into tables and answers lookups from them. Load finds the file,
 * LoadFile reads it whole, and LoadText cuts it into lines for ParseLine. A SECTION line sets
 * section_, which decides how SelectSlot turns the key of each later line into a slot; SplitEntry
 * then supplies the slot's content. The text getters return views into the stored strings, or an
 * empty view when the slot is out of range or was not filled.
 */
#include "data/InterfaceMsgTable.h"

#include <algorithm>
#include <cstdint>

#include "data/TextFormat.h"
#include "platform/AsciiCase.h"
#include "platform/File.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"

namespace data {

namespace {

// FindSection returns a position in this array and SelectSlot compares it with the Section values,
// so both lists must keep the same order.
constexpr std::array<std::string_view, 5> kSectionNames = {"AUCUNE_SELECTION", "ORDRE_DEFAUT", "ORDRE_INTERFACE",
                                                           "CONSTRUIRE", "GENERAL"};
enum Section { kNoSelection = 0, kDefaultOrders, kInterfaceOrders, kBuild, kGeneral };

// OrderName's answer for a code outside the table; the same mark fills the unnamed codes inside
// it.
constexpr std::string_view kNone = "???";
// The position is the order code, which also indexes the order arrays, so names may not be moved:
// AVANCER is 1, ATTAQUER is 5. DEFAUT, at 0, is refused by SelectSlot, so slot 0 of both order
// arrays stays unfilled.
constexpr std::array<std::string_view, CInterfaceMsgTable::kOrderCount> kOrderNames = {"DEFAUT",
                                                                                       "AVANCER",
                                                                                       "STOP",
                                                                                       "CONSTRUIRE",
                                                                                       "???",
                                                                                       "ATTAQUER",
                                                                                       "GARDER",
                                                                                       "???",
                                                                                       "???",
                                                                                       "EXPLOITER",
                                                                                       "REPARER",
                                                                                       "???",
                                                                                       "TRANSPORTER",
                                                                                       "???",
                                                                                       "???",
                                                                                       "???",
                                                                                       "???",
                                                                                       "???",
                                                                                       "???",
                                                                                       "TRAVAILLER_DANS",
                                                                                       "???",
                                                                                       "FORMATION_JOINDRE",
                                                                                       "FORMATION_EXTRAIRE",
                                                                                       "???",
                                                                                       "???",
                                                                                       "ACCOSTER",
                                                                                       "???",
                                                                                       "???",
                                                                                       "EMBARQUER",
                                                                                       "CHASSER",
                                                                                       "PECHER",
                                                                                       "???",
                                                                                       "ALLER_DANS",
                                                                                       "SOUMETTRE",
                                                                                       "FORMATION_DISSOUDRE",
                                                                                       "LANCER_SORT",
                                                                                       "???",
                                                                                       "???"};

// The position is the index into noSelection_ and the argument its getters take: CREATURE is 1.
constexpr std::array<std::string_view, 3> kNoSelectionNames = {"DEFAUT", "CREATURE", "BATIMENT"};

// The file is Windows text read on any system; a line is at most this long.
constexpr int64_t kMaxFileSize = 4 * 1024 * 1024;

// Line ends are not blanks here; LoadText has cut them off before a line is parsed.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimFront(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}
std::string_view TrimBack(std::string_view s) {
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// atoi: optional blanks and sign, digits up to the first other character.
int ReadNumber(std::string_view s) {
  // "-3 x" gives -3. A text without digits gives 0, so callers cannot tell it from a written 0.
  s = TrimFront(s);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') break;
    // Capped at 2147483648, one above the largest int, so that the smallest int can still be
    // formed with a minus sign. Without one, the clamp below brings it down to 2147483647. The cap
    // also keeps v from overflowing on a long run of digits.
    v = std::min<int64_t>(v * 10 + (c - '0'), int64_t{1} << 31);
  }
  return static_cast<int>(std::clamp<int64_t>(negative ? -v : v, INT32_MIN, INT32_MAX));
}

}  // namespace

// One shared table, built on the first call and kept until the program ends.
CInterfaceMsgTable& InterfaceMsgTable() {
  static CInterfaceMsgTable table;
  return table;
}

// Assigning {} also drops the filled marks, which ParseLine tests before it writes a slot. Views
// and entry pointers handed out earlier must not be used after this.
void CInterfaceMsgTable::Clear() {
  noSelection_ = {};
  defaultOrders_ = {};
  interfaceOrders_ = {};
  build_.clear();
  general_ = {};
}

// Case does not matter. The -1 for an unknown name makes ParseLine ignore the lines that follow,
// up to the next known section.
int CInterfaceMsgTable::FindSection(std::string_view name) {
  for (size_t i = 0; i < kSectionNames.size(); ++i)
    if (platform::EqualsNoCase(name, kSectionNames[i])) return static_cast<int>(i);
  return -1;
}

// DEFAUT gives 0 and an unknown name -1; SelectSlot refuses both with the single test for codes
// below 1.
int CInterfaceMsgTable::FindOrder(std::string_view name) {
  for (size_t i = 0; i < kOrderNames.size(); ++i)
    if (platform::EqualsNoCase(name, kOrderNames[i])) return static_cast<int>(i);
  return -1;
}

std::string_view CInterfaceMsgTable::OrderName(int code) {
  return code >= 0 && code < kOrderCount ? kOrderNames[code] : kNone;
}

int CInterfaceMsgTable::FindTypeName(std::string_view name) const {
  // names_ is set only while LoadText runs; without it or its callback nothing matches.
  if (!names_ || !names_->typeName) return -1;
  for (int id = 0; id < 60; ++id) {
    std::string_view candidate = names_->typeName(id);
    // Ids are tried from 0 to 59 and the lowest match wins. An id with an empty name is passed
    // over, so an empty key cannot match it.
    if (!candidate.empty() && platform::EqualsNoCase(name, candidate)) return id;
  }
  return -1;
}

// Searches as FindTypeName does, over codes 0 to 101 inclusive.
int CInterfaceMsgTable::FindItemCode(std::string_view word) const {
  if (!names_ || !names_->itemShortName) return -1;
  for (int code = 0; code <= 101; ++code) {
    std::string_view candidate = names_->itemShortName(code);
    if (!candidate.empty() && platform::EqualsNoCase(word, candidate)) return code;
  }
  return -1;
}

// Cuts at the first opening and the last closing parenthesis: "ATTAQUER (2)" gives "ATTAQUER" and
// "2", "A(B(C))" gives "A" and "B(C)". Blanks inside the parentheses stay in the parameter.
bool CInterfaceMsgTable::SplitNameParam(std::string_view key, std::string& name, std::string& param) {
  size_t open = key.find('(');
  size_t close = key.rfind(')');
  // With a parenthesis missing, or the pair reversed as in ")(", the whole key is the name and
  // there is no parameter.
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    name = std::string(key);
    param.clear();
    return false;
  }
  name = std::string(TrimBack(key.substr(0, open)));
  param = std::string(key.substr(open + 1, close - open - 1));
  return true;
}

// Splits a value into its first word, the other words and the quoted text. From the value ALLER au
// bois "Couper du bois" come "ALLER", "au bois" and "Couper du bois". The result is marked filled
// even when all three parts are empty, so an empty definition still occupies its slot.
MsgEntry CInterfaceMsgTable::SplitEntry(std::string_view value) {
  MsgEntry e;
  e.filled = true;
  std::string_view words = value;
  size_t first = value.find('"');
  if (first != std::string_view::npos) {
    // The last quote closes the text, so quotes inside it are kept and anything behind it is
    // dropped. With a single quote the text runs to the end of the line.
    size_t last = value.rfind('"');
    e.quotedText =
        last == first ? std::string(value.substr(first + 1)) : std::string(value.substr(first + 1, last - first - 1));
    words = value.substr(0, first);
  }
  words = TrimBack(words);
  size_t blank = words.find_first_of(" \t");
  // Reached with one word or with nothing before the quote; otherWords then stays empty.
  if (blank == std::string_view::npos || blank == 0) {
    e.firstWord = std::string(words);
  } else {
    e.firstWord = std::string(words.substr(0, blank));
    e.otherWords = std::string(TrimFront(words.substr(blank + 1)));
  }
  return e;
}

// The log entry is prefixed with the file's name; the message box shows the message alone.
void CInterfaceMsgTable::Warn(const std::string& message) const {
  platform::LogWarning(source_ + ": " + message);
  platform::ShowMessageBox(message, "SCR_MSG.CFG", platform::MbButtons::Ok, platform::MbIcon::Warning);
}

// Finds the entry a key stands for in the current section; null means the line is ignored. `fresh`
// becomes true only for an entry just appended to build_.
MsgEntry* CInterfaceMsgTable::SelectSlot(const std::string& name, bool hasParam, const std::string& param,
                                         bool& fresh) {
  fresh = false;
  switch (section_) {
    case kNoSelection:
      for (int i = 0; i < kNoSelectionCount; ++i)
        if (platform::EqualsNoCase(name, kNoSelectionNames[i])) return &noSelection_[i];
      return nullptr;
    case kDefaultOrders: {
      int code = FindOrder(name);
      return code >= 1 ? &defaultOrders_[code] : nullptr;
    }
    case kInterfaceOrders: {
      int code = FindOrder(name);
      if (code < 1) return nullptr;
      // Variants are written from 1 and stored from 0: "(2)" gives 1, no parameter gives 0. "(7)"
      // gives 6, which falls back to 0 on the next line and so stays inside the array.
      int variant = hasParam ? ReadNumber(param) - 1 : 0;
      if (variant != 0 && variant != 1) variant = 0;
      return &interfaceOrders_[code][variant];
    }
    case kBuild: {
      // Tested before the names are looked up, so once the list is full even a line with unknown
      // names brings the warning.
      if (BuildCount() >= kMaxBuildEntries) {
        Warn(FormatText("Trop de valeurs dans la section \"CONSTRUIRE\" (%d max).", {kMaxBuildEntries}));
        return nullptr;
      }
      int type = FindTypeName(name);
      int item = hasParam ? FindItemCode(param) : -1;
      // A build line needs both a known type and a known item; without a parameter it is dropped
      // with no warning.
      if (type < 0 || item < 0) return nullptr;
      build_.push_back({MsgEntry{}, type, item});
      fresh = true;
      // The pointer holds only until the next push_back may move the entries. ParseLine writes
      // through it at once and does not keep it.
      return &build_.back().entry;
    }
    case kGeneral: {
      int n = ReadNumber(name);
      // A number that is too large is reported, while a negative one is dropped silently below.
      if (n >= kGeneralCount) {
        Warn(FormatText("Valeur incorrect dans la section \"GENERAL\" (%d max).", {kGeneralCount}));
        return nullptr;
      }
      return n >= 0 ? &general_[n] : nullptr;
    }
    default:
      return nullptr;
  }
}

void CInterfaceMsgTable::ParseLine(std::string_view line) {
  // The first colon splits the line, so later colons belong to the value. A line without one is
  // ignored.
  size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  // In upper case the key can be compared with SECTION directly, however it was typed. The value
  // keeps its case, since it holds text for display.
  std::string key = platform::UpperAscii(TrimBack(TrimFront(line.substr(0, colon))));
  std::string_view value = TrimFront(line.substr(colon + 1));
  // Only a line that begins with the mark is a comment; further along it stays in the value.
  if (key.starts_with("//")) return;
  if (key == "SECTION") {
    section_ = FindSection(TrimBack(value));
    return;
  }
  // True before the first SECTION line and under a section whose name is unknown.
  if (section_ < 0) return;
  std::string name, param;
  bool hasParam = SplitNameParam(key, name, param);
  bool fresh = false;
  MsgEntry* slot = SelectSlot(name, hasParam, param, fresh);
  // If STOP appears twice under ORDRE_DEFAUT, the second line changes nothing. Build entries get a
  // new slot each time, and GetBuildText settles duplicates by its search order.
  if (!slot || (slot->filled && !fresh)) return;  // the first definition stays
  *slot = SplitEntry(value);
}

void CInterfaceMsgTable::LoadText(std::string_view text, const MsgTableNames& names) {
  Clear();  // a second load replaces the first, it does not fill the gaps
  // Borrowed for this load only and reset below, so `names` need not outlive the call.
  names_ = &names;
  section_ = -1;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // The last line may lack its line feed; pos then steps past the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ParseLine(line);
    pos = end + 1;
  }
  names_ = nullptr;
}

void CInterfaceMsgTable::LoadFile(const std::filesystem::path& path, const MsgTableNames& names) {
  platform::File file;
  // A missing file is passed over silently. This and the failures below leave the earlier contents
  // in place, since the table is cleared only in LoadText.
  if (!file.Open(path, platform::FileMode::Read)) return;
  int64_t length = file.Length();
  // Tested before the buffer is allocated; a negative length would turn into a huge size in the
  // cast.
  if (length < 0 || length > kMaxFileSize) {
    platform::LogWarning(path.filename().string() + ": unreadable or too large, not read");
    return;
  }
  std::string text(static_cast<size_t>(length), '\0');
  // An empty file needs no read and still goes on to LoadText, which clears the table.
  if (length > 0 && file.Read(text.data(), text.size()) != length) {
    platform::LogWarning(path.filename().string() + ": read error");
    return;
  }
  // Warnings raised during parsing name the file actually read; the usual name is put back
  // afterwards.
  source_ = path.filename().string();
  LoadText(text, names);
  source_ = "SCR_MSG.CFG";
}

void CInterfaceMsgTable::Load(const std::filesystem::path& installFolder, const MsgTableNames& names) {
  auto path = platform::ResolvePath(installFolder, "System\\SCR_MSG.CFG");
  // When the path cannot be resolved, nothing is loaded and the table stays as it is.
  if (path) LoadFile(*path, names);
}

namespace {
// `part` must be a string that lives in the table, because the view points into it and is valid
// only until the next load or Clear.
std::string_view View(const MsgEntry& e, const std::string& part) { return e.filled ? std::string_view(part) : ""; }
}  // namespace

std::string_view CInterfaceMsgTable::GetNoSelectionName(int i) const {
  return i >= 0 && i < kNoSelectionCount ? View(noSelection_[i], noSelection_[i].firstWord) : "";
}
std::string_view CInterfaceMsgTable::GetNoSelectionText(int i) const {
  return i >= 0 && i < kNoSelectionCount ? View(noSelection_[i], noSelection_[i].quotedText) : "";
}
std::string_view CInterfaceMsgTable::GetDefaultOrderName(int order) const {
  return order >= 0 && order < kOrderCount ? View(defaultOrders_[order], defaultOrders_[order].firstWord) : "";
}
std::string_view CInterfaceMsgTable::GetDefaultOrderText(int order) const {
  return order >= 0 && order < kOrderCount ? View(defaultOrders_[order], defaultOrders_[order].quotedText) : "";
}
// `variant` counts from 0 here, one less than in the file. `which` is 0 for the first word and 1
// for the rest; other values give an empty view.
std::string_view CInterfaceMsgTable::GetInterfaceOrderWord(int order, int variant, int which) const {
  if (order < 0 || order >= kOrderCount || variant < 0 || variant >= kVariantCount) return "";
  const MsgEntry& e = interfaceOrders_[order][variant];
  if (which == 0) return View(e, e.firstWord);
  if (which == 1) return View(e, e.otherWords);
  return "";
}
std::string_view CInterfaceMsgTable::GetInterfaceOrderText(int order, int variant) const {
  if (order < 0 || order >= kOrderCount || variant < 0 || variant >= kVariantCount) return "";
  const MsgEntry& e = interfaceOrders_[order][variant];
  return View(e, e.quotedText);
}
// Searches in file order, so when a pair was defined twice the first definition answers, as in the
// other sections.
std::string_view CInterfaceMsgTable::GetBuildText(int typeId, int itemCode) const {
  for (const BuildEntry& b : build_)
    if (b.typeId == typeId && b.itemCode == itemCode) return View(b.entry, b.entry.quotedText);
  return "";
}
// Entries keep their file order, duplicates included. The pointer is valid only until the next
// load or Clear.
const CInterfaceMsgTable::BuildEntry* CInterfaceMsgTable::GetBuildEntry(int i) const {
  return i >= 0 && i < BuildCount() ? &build_[i] : nullptr;
}
// The number is read from the first word at each call. An unfilled slot gives 0, the same as a
// stored 0.
int CInterfaceMsgTable::GetGeneralValue(int n) const {
  return n >= 0 && n < kGeneralCount && general_[n].filled ? ReadNumber(general_[n].firstWord) : 0;
}
std::string_view CInterfaceMsgTable::GetGeneralText(int n) const {
  return n >= 0 && n < kGeneralCount ? View(general_[n], general_[n].quotedText) : "";
}

}  // namespace data
