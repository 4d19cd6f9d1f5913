#pragma once
// Every keyword of the GUI script, described once: its spelling, the blocks
// that read it, the values it takes and the form of its value. The writer
// spells from it and the reader numbers its keywords in the table's order.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace data {

inline constexpr std::string_view kGuiScriptMagic = "INTERFACE_TORVAN";
inline constexpr std::string_view kGuiBlockEnd = "#ENDEF";

// Blocks: "#DEF_" + kind + "_" + name.
enum class GuiBlock : uint8_t { ButtonSet, RichText, Strings, Paths, References, Count };
inline constexpr uint8_t kGuiButtonSet = 1, kGuiRichText = 2, kGuiStrings = 4, kGuiPaths = 8, kGuiReferences = 16;
std::string_view GuiBlockKind(GuiBlock block);  // "BS", "RT", "ST", "PA", "RF"
// "#DEF_<kind>_"; the writer adds the name.
std::string GuiBlockOpener(GuiBlock block);
// The four button sets, in the reader's numbering.
inline constexpr int kGuiSetCount = 4;
std::string_view GuiSetName(int set);  // empty outside 0-3

enum class GuiKw : uint8_t {
  // section keywords ("<word>:" alone on a line), in the reader's numbering
  Base,
  Positions,
  Menu,
  Messages,
  MonClan,
  AutresClans,
  Civil,
  CorpsACorps,
  Distance,
  Magie,
  Move,
  Stop,
  Workin,
  Build,
  Hunt,
  Fishfor,
  Workout,
  Repair,
  Submit,
  Attack,
  Sell,
  Transport,
  Keep,
  Dissolve,
  Join,
  Split,
  Sort,
  Choose,
  Land,
  Peuples,
  Peuple,
  Bat,
  Head,
  Body,
  Path,
  Alpha,
  Num,
  // value keywords ("<word><value>"), in the reader's numbering
  ValuePos,
  ValuePoint,
  ValueIcon,
  ValueY,
  ValueMax,
  ValueNombre,
  ValueName,
  ValueBatiments,
  ValueBulle,
  ValueButton,
  ValueCursor,
  ValueColordef,
  ValueFont,
  ValueInter,
  ValueColor,
  ValueRoom,
  ValueIdx,
  ValueVal,
  // the string block's entries
  String,
  Count
};
inline constexpr int kGuiFirstValue = int(GuiKw::ValuePos);
inline constexpr int kGuiSectionCount = kGuiFirstValue;
inline constexpr int kGuiValueCount = int(GuiKw::String) - kGuiFirstValue;

enum class GuiForm : uint8_t {
  Section,     // opens a section of the block
  Number,      // a decimal number
  NumberList,  // numbers separated by commas
  Quoted,      // a text in double quotes
  QuotedPair,  // two quoted texts separated by a comma
  Colours,     // "(r,g,b)" groups
  Font,        // quoted face, size, style words
  Reference,   // a quoted text (ALPHA:) or a number (NUM:)
  StringEntry  // index, then a quoted text
};

struct GuiKeyword {
  GuiKw id;
  std::string_view word;
  GuiForm form;
  uint8_t blocks;          // blocks that read it
  int64_t lo, hi;          // values a number keeps
  std::string_view field;  // what it fills
};

std::span<const GuiKeyword> GuiKeywords();
const GuiKeyword& GuiKeywordOf(GuiKw id);
inline std::string_view GuiWord(GuiKw id) { return GuiKeywordOf(id).word; }
// The reader's numbers: section keywords 0-36, value keywords 0-17; -1 for
// a keyword of the other kind.
int GuiSectionNumber(GuiKw id);
int GuiValueNumber(GuiKw id);

}  // namespace data
