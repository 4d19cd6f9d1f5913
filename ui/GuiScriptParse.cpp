// The line parser of CGuiScript: what each kind of block does with its
// section keywords and value lines.
#include <algorithm>
#include <cstdint>

#include "data/GuiScriptKeywords.h"
#include "ui/GuiScript.h"

namespace ui {

namespace {

using data::GuiKw;

// Section numbers as the reader keeps them.
const int kBase = data::GuiSectionNumber(GuiKw::Base);
const int kPositions = data::GuiSectionNumber(GuiKw::Positions);
// Entry sections are recognised by comparing with this number using >=, so the numbering in the
// data table must keep them at or above Menu.
const int kFirstEntrySection = data::GuiSectionNumber(GuiKw::Menu);
const int kHead = data::GuiSectionNumber(GuiKw::Head);
const int kBody = data::GuiSectionNumber(GuiKw::Body);
const int kPath = data::GuiSectionNumber(GuiKw::Path);
const int kAlpha = data::GuiSectionNumber(GuiKw::Alpha);
const int kNum = data::GuiSectionNumber(GuiKw::Num);

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// "%u" as the C library scans it: blanks, an optional sign, digits (a minus
// sign wraps the value around). False when there is no digit.
bool ScanUnsigned(std::string_view s, size_t& i, uint32_t& out) {
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  uint64_t v = 0;
  // Clamping at each digit keeps v * 10 far inside 64 bits however long the number is, so an
  // oversized value ends as 0xFFFFFFFF and does not wrap.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<uint64_t>(v * 10 + (s[i] - '0'), 0xFFFFFFFFull);
  // Unsigned negation wraps: "-1" becomes 0xFFFFFFFF.
  out = negative ? static_cast<uint32_t>(0u - static_cast<uint32_t>(v)) : static_cast<uint32_t>(v);
  return true;
}

// Up to `count` numbers separated by commas ("%u, %u, ..."); how many were read.
int ScanList(std::string_view s, uint32_t* out, int count) {
  // Blanks may follow a comma but not precede it: "10, 20" gives two numbers, "10 ,20" only one.
  // Slots of out that were not reached keep their values, and text after the last wanted number is
  // ignored.
  size_t i = 0;
  int n = 0;
  while (n < count) {
    if (n > 0) {
      if (i >= s.size() || s[i] != ',') break;
      ++i;
    }
    if (!ScanUnsigned(s, i, out[n])) break;
    ++n;
  }
  return n;
}

}  // namespace

// A decimal number as atoi reads it (blanks, a sign, digits), kept in range.
int CGuiScript::ReadNumber(std::string_view s) {
  // Text without digits gives 0, so a caller cannot tell it from a written 0.
  size_t i = 0;
  while (i < s.size() && IsSpace(s[i])) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  int64_t v = 0;
  // The cap is 2147483648, one above INT32_MAX, so that "-2147483648" still comes out exact, while
  // the positive value is clamped to 2147483647 below.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min<int64_t>(v * 10 + (s[i] - '0'), 1ll << 31);
  v = negative ? -v : v;
  return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Takes what lies between the first two double quotes; there is no escape for a quote inside the
// text. A missing quote gives a warning and no value, which callers assign as it is, so a bad line
// also removes an earlier value of that field.
std::optional<std::string> CGuiScript::Quoted(std::string_view value, const char* field) {
  size_t open = value.find('"');
  size_t close = open == std::string_view::npos ? open : value.find('"', open + 1);
  if (close == std::string_view::npos) {
    Warn(std::string(field) + ": quoted text expected in '" + std::string(value) + "'");
    return std::nullopt;
  }
  return std::string(value.substr(open + 1, close - open - 1));
}

// Run calls this for a block's first section and ParseLine for the later ones. It prepares the
// place where the following value lines will be stored.
void CGuiScript::EnterSection(int section, bool first) {
  section_ = section;
  switch (kind_) {
    case kBS:
      // Every entry section opens the set's next entry, the first one of a
      // block included.
      if (section >= kFirstEntrySection) sets_[block_].openedEntries++;
      break;
    case kRT:
      if (first) break;  // the block's first HEAD is filled by its first value line
      // A later HEAD starts another record at once, so one block can hold several texts. A later
      // BODY empties the current record's body, so a repeated BODY replaces the text and does not
      // extend it.
      if (section == kHead) {
        texts_.emplace_back();
        currentText_ = GetTextCount() - 1;
      } else if (section == kBody && currentText_ >= 0) {
        texts_[currentText_].body = std::string();
      }
      break;
    case kPA:
      // Each section gets a new record at the back of the list, and the value lines that follow
      // fill that last one.
      paths_.emplace_back();
      break;
    case kRF:
      refs_.emplace_back();
      break;
    default:
      break;
  }
}

void CGuiScript::ParseLine(std::string_view line) {
  // A section keyword is looked for before the kind of block is considered, so a line consisting
  // only of such a word is not taken as content, even inside a text body.
  int section = SectionKeyword(line);
  if (section >= 0) {
    EnterSection(section, false);
    return;
  }
  switch (kind_) {
    case kBS:
      ParseButtonLine(sets_[block_], line);
      break;
    case kRT:
      ParseTextLine(line);
      break;
    case kST:
      // Lines are joined without a separator, and the string grows across all BODY sections of the
      // block. OpenBlock clears it, so a later string block replaces an earlier one.
      if (section_ == kBody) string_.append(line);
      break;
    case kPA:
      ParsePathLine(line);
      break;
    case kRF:
      ParseRefLine(line);
      break;
    default:
      break;
  }
}

// Handles one value line by section: BASE gives the Y numbers and the maximum, the positions
// section gives points, and entry sections fill buttons. MAX has to be read before points and
// entries, because both take their capacity from it.
void CGuiScript::ParseButtonLine(ButtonSet& set, std::string_view line) {
  std::string_view value;
  const GuiKw keyword = ValueKeyword(line, value);
  const std::string setName = "button set " + std::to_string(block_);
  if (section_ == kBase) {
    if (keyword != GuiKw::ValueY && keyword != GuiKw::ValueMax) return;
    if (!set.hasHeader) {
      set.hasHeader = true;
      // Points collected before the set's first header line are dropped. hasHeader stays set, so
      // later header lines leave the list alone.
      set.points.reset();
    }
    if (keyword == GuiKw::ValueY) {
      // With fewer than three numbers, the remaining Y values stay as they were.
      ScanList(value, set.y.data(), 3);
    } else {
      int max = ReadNumber(value);
      if (max < 0 || max > kMaxSetCapacity) {
        Warn(setName + ": MAX " + std::to_string(max) + " outside 0.." + std::to_string(kMaxSetCapacity));
        // The value is clamped, not refused, so a MAX of 300 continues as 256 and a negative one
        // as 0.
        max = std::clamp(max, 0, kMaxSetCapacity);
      }
      set.max = max;
    }
    return;
  }
  if (section_ == kPositions) {
    if (keyword != GuiKw::ValuePoint) return;
    uint32_t xy[2] = {0, 0};
    if (ScanList(value, xy, 2) != 2) {
      Warn(setName + ": POINT needs two numbers");
      return;
    }
    if (!set.points) {
      set.points.emplace();
      // The capacity is fixed at the first valid POINT; a MAX line read later does not change it.
      // Without any MAX it is 0 and each point is ignored with a warning.
      set.pointCapacity = set.max;
    }
    if (static_cast<int>(set.points->size()) >= set.pointCapacity) {
      Warn(setName + ": more POINT lines than MAX " + std::to_string(set.pointCapacity) + ", point ignored");
      return;
    }
    set.points->push_back({xy[0], xy[1]});
    return;
  }
  if (section_ >= kFirstEntrySection) ParseEntryField(set, keyword, value);
}

void CGuiScript::ParseEntryField(ButtonSet& set, GuiKw keyword, std::string_view value) {
  // Unknown keywords leave before the table is made, so they cannot create an empty one or cause a
  // warning.
  if (keyword != GuiKw::ValuePos && keyword != GuiKw::ValueIcon && keyword != GuiKw::ValueBulle &&
      keyword != GuiKw::ValueButton && keyword != GuiKw::ValueCursor)
    return;
  const std::string setName = "button set " + std::to_string(block_);
  // The table is made by the first field that needs it and sized once from MAX. Later code can
  // rely on entries.size() being equal to capacity.
  if (!set.table) {
    if (!set.hasHeader || set.max <= 0) {
      Warn(setName + ": entry before BASE: MAX, ignored");
      return;
    }
    set.table.emplace();
    set.table->capacity = set.max;
    set.table->entries.resize(static_cast<size_t>(set.max));
  }
  GuiButtonTable& table = *set.table;
  // The index follows from the number of entry sections seen, which also counts those met before
  // the table existed. The count is kept when a block ends, so a second block for the same set
  // continues after the first one's entries.
  const int index = set.openedEntries - 1;
  // Stored before the range check, so current can be outside the entries.
  table.current = index;
  if (index < 0 || index >= table.capacity) {
    // Warns once per entry, not once per field: with MAX 2 the third section has index 2, and its
    // ICON and POS lines together give one warning.
    if (set.warnedEntry != index) {
      Warn(setName + ": entry " + std::to_string(index) + " beyond MAX " + std::to_string(table.capacity) +
           ", ignored");
      set.warnedEntry = index;
    }
    return;
  }
  GuiButtonEntry& entry = table.entries[index];
  switch (keyword) {
    case GuiKw::ValuePos:
      entry.pos = ReadNumber(value);
      break;
    case GuiKw::ValueIcon:
      entry.icon = Quoted(value, "ICON");
      break;
    case GuiKw::ValueBulle:
      entry.tooltip = Quoted(value, "BULLE");
      break;
    case GuiKw::ValueButton:
    case GuiKw::ValueCursor: {
      // BUTTON and CURSOR share one layout, so these references pick the pair of fields and the
      // code below serves both.
      auto& first = keyword == GuiKw::ValueButton ? entry.button1 : entry.cursor1;
      auto& second = keyword == GuiKw::ValueButton ? entry.button2 : entry.cursor2;
      const char* field = keyword == GuiKw::ValueButton ? "BUTTON" : "CURSOR";
      first = Quoted(value, field);
      // Clears a second text left by an earlier line of the same entry, since the new line may
      // name only one.
      second.reset();
      // The second text follows the comma after the first text's closing quote.
      size_t open = value.find('"');
      size_t close = open == std::string_view::npos ? open : value.find('"', open + 1);
      size_t comma = close == std::string_view::npos ? close : value.find(',', close + 1);
      // For "A","B" with its quotes, the first text closes at offset 2 and the comma is at 3, so
      // the rest is searched from 4 and gives B. Starting after the closing quote keeps a comma
      // inside the first text from splitting it.
      if (comma != std::string_view::npos) second = Quoted(value.substr(comma + 1), field);
      break;
    }
    default:
      break;
  }
}

// Creates a record when the block has none yet, which happens on the first value line. The
// reference is into a vector, so it must not be kept across a later section that adds a text.
GuiTextRecord& CGuiScript::CurrentText() {
  if (currentText_ < 0) {
    texts_.emplace_back();
    currentText_ = GetTextCount() - 1;
  }
  return texts_[currentText_];
}

void CGuiScript::ParseTextLine(std::string_view line) {
  if (section_ == kBody) {
    GuiTextRecord& record = CurrentText();
    if (!record.body) record.body = std::string();
    record.body->append(line);  // no separator: bodies end their lines with tags
    return;
  }
  if (section_ != kHead) return;
  GuiTextRecord& record = CurrentText();
  size_t equals = line.find('=');
  // A HEAD line without an equals sign is ignored, but CurrentText has already made the record by
  // then.
  if (equals == std::string_view::npos) return;
  std::string_view value = line.substr(equals + 1);
  auto has = [&](GuiKw keyword) { return line.find(data::GuiWord(keyword)) != std::string_view::npos; };
  // The tests are independent, not a chain of else branches, so a line in which several of these
  // words occur is applied to several fields.
  if (has(GuiKw::ValueColordef)) ParseColours(record, value);
  if (has(GuiKw::ValueFont)) ParseFont(record, value);
  auto scan = [&](uint32_t& out) {
    size_t i = 0;
    ScanUnsigned(value, i, out);  // a value without digits leaves the field as it was
  };
  if (has(GuiKw::ValueInter)) scan(record.inter);
  if (has(GuiKw::ValueColor)) scan(record.color);
  if (has(GuiKw::ValueRoom)) scan(record.room);
}

// Each opening parenthesis starts one colour, and whatever stands between the groups is ignored. A
// malformed group is skipped, so the colours after it move down by one index.
void CGuiScript::ParseColours(GuiTextRecord& record, std::string_view value) {
  std::vector<uint32_t> colours;
  for (size_t open = value.find('('); open != std::string_view::npos; open = value.find('(', open + 1)) {
    uint32_t rgb[3];
    if (ScanList(value.substr(open + 1), rgb, 3) != 3) {
      Warn("COLORDEF: colour " + std::to_string(colours.size()) + " needs three numbers, skipped");
      continue;
    }
    if (static_cast<int>(colours.size()) >= kMaxColours) {
      Warn("COLORDEF: more than " + std::to_string(kMaxColours) + " colours, the rest ignored");
      break;
    }
    // Red goes into the lowest byte and only the low 8 bits of each number count: (255,128,0)
    // becomes 0x000080FF.
    colours.push_back((rgb[0] & 0xFF) | ((rgb[1] & 0xFF) << 8) | ((rgb[2] & 0xFF) << 16));
  }
  // The list is replaced as a whole, so a second COLORDEF does not add to the first.
  record.colours = std::move(colours);
}

// Expects an optional quoted face, a comma, the size and then style words. An error here shows a
// box and abandons the line, but Run continues and can still return 1.
void CGuiScript::ParseFont(GuiTextRecord& record, std::string_view value) {
  size_t after = 0;
  size_t open = value.find('"');
  if (open != std::string_view::npos) {
    size_t close = value.find('"', open + 1);
    if (close == std::string_view::npos) {
      Error("INTERF.CFG: syntax error in 'FONT' statement:\nno matching quote found...");
      return;
    }
    record.fontFace = std::string(value.substr(open + 1, close - open - 1));
    // The search for the comma starts behind the closing quote, so a comma within the face name is
    // not taken for the one before the size.
    after = close + 1;
  }
  size_t comma = value.find(',', after);
  if (comma == std::string_view::npos) {
    Error("INTERF.CFG: syntax error in 'FONT' statement:\nno size found...");
    return;
  }
  size_t i = comma + 1;
  // A size without digits leaves the earlier font size in place.
  ScanUnsigned(value, i, record.fontSize);
  std::string_view rest = value.substr(comma + 1);
  int style = 0;
  // NORMAL overrides the other words. Otherwise the bits add up, so BOLD with ITALIC gives 1 | 2 =
  // 3; the words are matched in capitals only.
  if (rest.find("NORMAL") == std::string_view::npos) {
    if (rest.find("BOLD") != std::string_view::npos) style |= 1;
    if (rest.find("ITALIC") != std::string_view::npos) style |= 2;
    if (rest.find("UNDERLINE") != std::string_view::npos) style |= 4;
    if (rest.find("STRIKEOUT") != std::string_view::npos) style |= 8;
  }
  record.fontStyle = style;
}

void CGuiScript::ParsePathLine(std::string_view line) {
  if (section_ != kPath) return;
  std::string_view value;
  const GuiKw keyword = ValueKeyword(line, value);
  if (keyword != GuiKw::ValueName && keyword != GuiKw::ValueIdx) return;
  // EnterSection normally has added the record already; this keeps back() valid if the list is
  // empty.
  if (paths_.empty()) paths_.emplace_back();
  GuiPathRecord& record = paths_.back();
  if (keyword == GuiKw::ValueIdx) {
    record.idx = ReadNumber(value);
  } else {
    record.name = Quoted(value, "NAME");
  }
}

void CGuiScript::ParseRefLine(std::string_view line) {
  if (section_ != kAlpha && section_ != kNum) return;
  std::string_view value;
  const GuiKw keyword = ValueKeyword(line, value);
  if (keyword != GuiKw::ValueIdx && keyword != GuiKw::ValueVal) return;
  if (refs_.empty()) refs_.emplace_back();
  GuiRefRecord& record = refs_.back();
  if (keyword == GuiKw::ValueIdx) {
    // IDX is read alike in both sections, while the section decides whether VAL is quoted text or
    // a number.
    record.idx = ReadNumber(value);
  } else if (section_ == kAlpha) {
    record.kind = GuiRefRecord::kText;
    record.text = Quoted(value, "VAL");
  } else {
    record.kind = GuiRefRecord::kNumber;
    // Drops a text stored earlier, so a number record does not carry one.
    record.text.reset();
    record.number = ReadNumber(value);
  }
}

}  // namespace ui
