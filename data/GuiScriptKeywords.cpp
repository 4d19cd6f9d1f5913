// The keyword table of the GUI script.

#include "data/GuiScriptKeywords.h"

#include <cstdint>
#include <iterator>
#include <string>

namespace data {
namespace {

// One row per keyword: its id, its spelling, the form of what follows, the block kinds that accept
// it, the lowest and highest number, and a short description. Rows must stand in the order of
// GuiKw, because GuiKeywordOf uses the id as an index. The spelling includes the closing colon or
// equals sign, so PEUPLE: is not a prefix of PEUPLES:, nor COLOR= of COLORDEF=. Block kinds are
// combined as flags where a word serves two, as BODY: and IDX= do. Sections and quoted values have
// no numeric range and carry 0, 0.
const GuiKeyword kTable[] = {
    {GuiKw::Base, "BASE:", GuiForm::Section, kGuiButtonSet, 0, 0, "set header (MAX=, Y=)"},
    {GuiKw::Positions, "POSITIONS:", GuiForm::Section, kGuiButtonSet, 0, 0, "button places (POINT=)"},
    {GuiKw::Menu, "MENU:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Messages, "MESSAGES:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::MonClan, "MON_CLAN:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::AutresClans, "AUTRES_CLANS:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Civil, "CIVIL:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::CorpsACorps, "CORPS_A_CORPS:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Distance, "DISTANCE:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Magie, "MAGIE:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Move, "MOVE:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Stop, "STOP:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Workin, "WORKIN:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Build, "BUILD:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Hunt, "HUNT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Fishfor, "FISHFOR:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Workout, "WORKOUT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Repair, "REPAIR:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Submit, "SUBMIT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Attack, "ATTACK:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Sell, "SELL:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Transport, "TRANSPORT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Keep, "KEEP:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Dissolve, "DISSOLVE:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Join, "JOIN:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Split, "SPLIT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Sort, "SORT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Choose, "CHOOSE:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Land, "LAND:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Peuples, "PEUPLES:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Peuple, "PEUPLE:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Bat, "BAT:", GuiForm::Section, kGuiButtonSet, 0, 0, "button entry"},
    {GuiKw::Head, "HEAD:", GuiForm::Section, kGuiRichText, 0, 0, "text header"},
    {GuiKw::Body, "BODY:", GuiForm::Section, kGuiRichText | kGuiStrings, 0, 0, "text body or string entries"},
    {GuiKw::Path, "PATH:", GuiForm::Section, kGuiPaths, 0, 0, "one path"},
    {GuiKw::Alpha, "ALPHA:", GuiForm::Section, kGuiReferences, 0, 0, "a text reference"},
    {GuiKw::Num, "NUM:", GuiForm::Section, kGuiReferences, 0, 0, "a number reference"},
    {GuiKw::ValuePos, "POS=", GuiForm::Number, kGuiButtonSet, INT32_MIN, INT32_MAX, "entry position"},
    {GuiKw::ValuePoint, "POINT=", GuiForm::NumberList, kGuiButtonSet, 0, UINT32_MAX, "x, y of one button place"},
    {GuiKw::ValueIcon, "ICON=", GuiForm::Quoted, kGuiButtonSet, 0, 0, "entry icon"},
    {GuiKw::ValueY, "Y=", GuiForm::NumberList, kGuiButtonSet, 0, UINT32_MAX, "three row heights"},
    {GuiKw::ValueMax, "MAX=", GuiForm::Number, kGuiButtonSet, INT32_MIN, INT32_MAX, "entries and places of the set"},
    {GuiKw::ValueNombre, "NOMBRE=", GuiForm::Number, kGuiButtonSet, INT32_MIN, INT32_MAX, "read by no block"},
    {GuiKw::ValueName, "NAME=", GuiForm::Quoted, kGuiPaths, 0, 0, "path text"},
    {GuiKw::ValueBatiments, "BATIMENTS=", GuiForm::Number, kGuiButtonSet, INT32_MIN, INT32_MAX, "read by no block"},
    {GuiKw::ValueBulle, "BULLE=", GuiForm::Quoted, kGuiButtonSet, 0, 0, "entry tooltip"},
    {GuiKw::ValueButton, "BUTTON=", GuiForm::QuotedPair, kGuiButtonSet, 0, 0, "entry button pictures"},
    {GuiKw::ValueCursor, "CURSOR=", GuiForm::QuotedPair, kGuiButtonSet, 0, 0, "entry cursors"},
    {GuiKw::ValueColordef, "COLORDEF=", GuiForm::Colours, kGuiRichText, 0, 255, "(r,g,b) colours of the text"},
    {GuiKw::ValueFont, "FONT=", GuiForm::Font, kGuiRichText, 0, UINT32_MAX, "face, size and style words"},
    {GuiKw::ValueInter, "INTER=", GuiForm::Number, kGuiRichText, 0, UINT32_MAX, "line spacing"},
    {GuiKw::ValueColor, "COLOR=", GuiForm::Number, kGuiRichText, 0, UINT32_MAX, "colour index"},
    {GuiKw::ValueRoom, "ROOM=", GuiForm::Number, kGuiRichText, 0, UINT32_MAX, "room"},
    {GuiKw::ValueIdx, "IDX=", GuiForm::Number, kGuiPaths | kGuiReferences, 0, INT32_MAX, "entry index"},
    {GuiKw::ValueVal, "VAL=", GuiForm::Reference, kGuiReferences, INT32_MIN, INT32_MAX, "reference text or number"},
    {GuiKw::String, "STRING:", GuiForm::StringEntry, kGuiStrings, 0, INT32_MAX, "index and quoted text"},
};
// Catches a keyword added to the enum without a row, or the reverse. It compares only the counts,
// so two swapped rows would still compile and make GuiKeywordOf return the wrong one.
static_assert(std::size(kTable) == size_t(GuiKw::Count), "one row per keyword");

// Indexed by the value of GuiBlock, so the order has to follow that enum; nothing here checks it
// at compile time.
constexpr std::string_view kKinds[] = {"BS", "RT", "ST", "PA", "RF"};
// Indexed by set number, 0 being COMMANDES. The declared size rejects surplus names, but if
// kGuiSetCount grew alone the added places would hold empty names.
constexpr std::string_view kSetNames[kGuiSetCount] = {"COMMANDES", "TABS_ORDRES", "ORDRES", "CONSTRUCTION"};

}  // namespace

// A block value past the end of the table gives an empty view. The text is a literal, so the view
// stays valid for the whole run.
std::string_view GuiBlockKind(GuiBlock block) {
  return size_t(block) < std::size(kKinds) ? kKinds[size_t(block)] : std::string_view();
}

// Joins the kind between fixed parts: value 0 has the kind BS and gives #DEF_BS_. A block without
// a kind gives #DEF__, so an empty result cannot be used to detect one.
std::string GuiBlockOpener(GuiBlock block) { return "#DEF_" + std::string(GuiBlockKind(block)) + "_"; }

// Both ends are tested because set is signed; a number outside the range gives an empty view,
// which callers can test for.
std::string_view GuiSetName(int set) { return set >= 0 && set < kGuiSetCount ? kSetNames[set] : std::string_view(); }

// The span refers to the static table itself, so it can be kept, and its order is that of the ids.
std::span<const GuiKeyword> GuiKeywords() { return kTable; }

// A reference cannot be empty, so an id outside the table, such as GuiKw::Count, yields row 0, the
// BASE: keyword. Callers that may hold such an id have to test it beforehand, as the result looks
// like a normal row.
const GuiKeyword& GuiKeywordOf(GuiKw id) { return kTable[size_t(id) < std::size(kTable) ? size_t(id) : 0]; }

// The id doubles as the section number, which works only while the sections come first in GuiKw:
// BASE: is 0 and POSITIONS: is 1. An id at or above kGuiSectionCount gives -1.
int GuiSectionNumber(GuiKw id) { return int(id) < kGuiSectionCount ? int(id) : -1; }

// Counts from kGuiFirstValue, so that value's own number is 0 and the next one's is 1. An id ahead
// of it comes out negative and one past the last value reaches kGuiValueCount or more; both give
// -1. The values must therefore stay together in the enum.
int GuiValueNumber(GuiKw id) {
  const int n = int(id) - kGuiFirstValue;
  return n >= 0 && n < kGuiValueCount ? n : -1;
}

}  // namespace data
