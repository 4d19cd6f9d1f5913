#pragma once
// Reader of GUI scripts ("INTERF.CFG" and the scripts its references name):
// the button sets of the interface panel, styled texts for rich texts, the
// text of the external strings, and numbered tables of folder paths and of
// references (file names, extensions, option values).
//
// Script texts are Windows-1252 and kept as bytes.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/GuiScriptKeywords.h"

namespace ui {

struct GuiPoint {
  uint32_t x = 0;
  uint32_t y = 0;
};

// One button of a set; texts absent when not given.
struct GuiButtonEntry {
  std::optional<std::string> icon;     // ICON
  std::optional<std::string> button1;  // BUTTON, first and second
  std::optional<std::string> button2;
  std::optional<std::string> tooltip;  // BULLE
  std::optional<std::string> cursor1;  // CURSOR, first and second
  std::optional<std::string> cursor2;
  int pos = 0;  // POS: index into the set's point list
};

struct GuiButtonTable {
  int current = -1;                     // the entry being filled
  int capacity = 0;                     // the set's MAX when the table was made
  std::vector<GuiButtonEntry> entries;  // `capacity` entries
};

// A styled text: the default style of a rich text and its tagged body.
struct GuiTextRecord {
  std::vector<uint32_t> colours;  // 0x00BBGGRR
  std::optional<std::string> fontFace;
  uint32_t fontSize = 0;  // points
  int fontStyle = 0;      // 1 bold, 2 italic, 4 underline, 8 strikeout
  uint32_t inter = 0;
  uint32_t color = 0;
  uint32_t room = 0;
  std::optional<std::string> body;

  int ColourCount() const { return static_cast<int>(colours.size()); }
};

struct GuiPathRecord {
  int idx = 0;
  std::optional<std::string> name;
};

struct GuiRefRecord {
  enum Kind { kText = 0, kNumber = 1 };
  int idx = 0;
  int kind = kText;
  std::optional<std::string> text;  // kind 0
  int number = 0;                   // kind 1
};

class CGuiScript {
 public:
  static constexpr int kSetCount = 4;
  // Bound of a set's MAX: the panel's sets hold a few dozen buttons at most.
  static constexpr int kMaxSetCapacity = 256;
  static constexpr int kMaxColours = 252;

  explicit CGuiScript(std::string name);
  ~CGuiScript() { Close(); }
  CGuiScript(const CGuiScript&) = delete;
  CGuiScript& operator=(const CGuiScript&) = delete;

  // Reads install folder + "System\" + name: 1 on success, 0 after an error
  // box. What was read before an error stays and answers lookups. A second
  // Load starts from an empty script.
  int Load(const std::filesystem::path& installFolder);
  // The same for a script given by its full path, or as text.
  int LoadFile(const std::filesystem::path& path);
  int LoadText(std::string_view text);
  // Frees every list, entry and text.
  void Close();

  const std::string& Name() const { return name_; }

  // Button sets 0 COMMANDES, 1 TABS_ORDRES, 2 ORDRES, 3 CONSTRUCTION.
  const GuiButtonTable* GetButtonSet(int set) const;
  // The set's three Y numbers (0 before its BASE); false for a bad set number.
  bool GetSetValues(int set, int out[3]) const;
  // The point of the entry's POS; false without a button table or when the
  // entry or its point does not exist.
  bool GetButtonPoint(int set, int entry, uint32_t& x, uint32_t& y) const;
  // Entry texts; false without a button table or for an entry out of range.
  bool GetButtonValue(int set, int entry, std::optional<std::string>& icon) const;
  bool GetButtonPair(int set, int entry, std::optional<std::string>& first, std::optional<std::string>& second) const;
  bool GetButtonPair2(int set, int entry, std::optional<std::string>& first, std::optional<std::string>& second) const;
  bool GetButtonText(int set, int entry, std::optional<std::string>& tooltip) const;
  // Header and point list of a set (null before BASE / the first POINT).
  const std::vector<GuiPoint>* GetSetPoints(int set) const;
  int GetSetCapacity(int set) const;

  int GetTextCount() const { return static_cast<int>(texts_.size()); }
  const GuiTextRecord* GetText(int n) const;

  // NAME of the first path record with IDX n, or null.
  const std::string* FindPath(int n) const;
  // Kind and value of the first reference record with IDX n.
  bool FindRef(int n, int& kind, std::string& text, int& number) const;
  const GuiRefRecord* FindRefRecord(int n) const;
  int PathCount() const { return static_cast<int>(paths_.size()); }
  int RefCount() const { return static_cast<int>(refs_.size()); }

  // The text collected from the string block (the external strings' source).
  const std::string& GetString() const { return string_; }

 private:
  struct ButtonSet {
    bool hasHeader = false;
    int max = 0;
    std::array<uint32_t, 3> y{};
    std::optional<std::vector<GuiPoint>> points;
    int pointCapacity = 0;
    std::optional<GuiButtonTable> table;
    int openedEntries = 0;  // entry sections seen, whatever the table
    int warnedEntry = -1;   // last entry reported as out of room
  };
  // In the order of data::GuiBlock.
  enum BlockKind { kBS = 0, kRT, kST, kPA, kRF, kNoKind = -1 };

  // Number 0-36 of the section keyword that the line is ("NAME:", any case), or -1.
  static int SectionKeyword(std::string_view line);
  // The line's value keyword and the text after its "=", or GuiKw::Count.
  static data::GuiKw ValueKeyword(std::string_view line, std::string_view& value);

  static int ReadNumber(std::string_view s);

  void ClearData();
  int Run(std::string_view text);
  void OpenBlock(std::string_view line);
  // A section keyword line; `first` for the first one of a block.
  void EnterSection(int section, bool first);
  void ParseLine(std::string_view line);
  void ParseButtonLine(ButtonSet& set, std::string_view line);
  void ParseEntryField(ButtonSet& set, data::GuiKw keyword, std::string_view value);
  void ParseTextLine(std::string_view line);
  void ParseFont(GuiTextRecord& record, std::string_view value);
  void ParseColours(GuiTextRecord& record, std::string_view value);
  void ParsePathLine(std::string_view line);
  void ParseRefLine(std::string_view line);
  GuiTextRecord& CurrentText();
  std::optional<std::string> Quoted(std::string_view value, const char* field);
  void Error(const std::string& message);
  void Warn(const std::string& message) const;

  std::string name_;
  std::string source_;  // file name in warnings
  int block_ = -1;      // block index, -1 outside a block
  int kind_ = kNoKind;
  int section_ = -1;
  std::array<ButtonSet, kSetCount> sets_;
  std::vector<GuiTextRecord> texts_;
  int currentText_ = -1;
  std::string string_;
  std::vector<GuiPathRecord> paths_;
  std::vector<GuiRefRecord> refs_;
};

}  // namespace ui
