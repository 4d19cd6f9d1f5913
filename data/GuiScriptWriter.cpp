/*
 * Builds a GUI script in memory as one growing string and saves it on request. The constructor
 * puts down the magic line, each block method appends one block from its opener to its end mark,
 * and Write stores the whole text. Blocks stand in the order of the calls. Quoted texts and body
 * lines are checked before they are accepted; a refused call returns false and leaves the script
 * as it was before that call.
 */
#include "data/GuiScriptWriter.h"

#include "data/GuiScriptKeywords.h"
#include "platform/File.h"

namespace data {

namespace {

// Gives an owned copy, because a string_view cannot be joined with + to the other pieces of a
// line.
std::string W(GuiKw id) { return std::string(GuiWord(id)); }

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

// The magic line goes in here, so it comes first whatever is added later. eol_ is set before the
// body runs, since Line appends it.
CGuiScriptWriter::CGuiScriptWriter(bool crlf) : eol_(crlf ? "\r\n" : "\n") { Line(kGuiScriptMagic); }

void CGuiScriptWriter::Line(std::string_view line) {
  text_.append(line);
  text_.append(eol_);
}

// Nothing is checked here, but the line end is still added.
void CGuiScriptWriter::AddLine(std::string_view raw) { Line(raw); }

// Returns false so that a check can store its message and leave in one statement. The message
// stays until the next failure; a later success does not clear it.
bool CGuiScriptWriter::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// A quoted field ends at the next quote, is cut at "//", and the reader picks
// a line's keyword by searching the whole line: none of these may occur.
bool CGuiScriptWriter::CheckQuoted(std::string_view text, std::string_view what) {
  if (text.find('"') != std::string_view::npos || text.find("//") != std::string_view::npos || HasLineBreak(text))
    return Fail(std::string(what) + ": text with a quote, \"//\" or a line break: " + std::string(text));
  for (const GuiKeyword& k : GuiKeywords()) {
    const std::string_view keyword = k.word;
    // Section keywords have no value number and are passed over, so their words may stand in a
    // quoted text. A value keyword is refused even inside a longer word.
    if (GuiValueNumber(k.id) < 0 || text.find(keyword) == std::string_view::npos) continue;
    return Fail(std::string(what) + ": text holding \"" + std::string(keyword) + "\": " + std::string(text));
  }
  return true;
}

bool CGuiScriptWriter::CheckBodyLine(std::string_view text) {
  // Where char is signed, accented letters are negative; without the cast they would count as
  // blanks.
  if (text.empty() || static_cast<unsigned char>(text.front()) <= 32)
    return Fail("body line empty or starting with a blank: " + std::string(text));
  // Body lines are written bare, so they may not look like structure: the end mark would close the
  // block, and a closing colon looks like a section line. "now: go" passes, "go now:" does not.
  if (text.find("//") != std::string_view::npos || HasLineBreak(text) || text.starts_with(kGuiBlockEnd) ||
      text.back() == ':')
    return Fail("body line that would not read back: " + std::string(text));
  return true;
}

bool CGuiScriptWriter::AddButtonSet(const ButtonSet& set) {
  // All entries are checked before the first line is appended, so a refusal needs no rollback
  // here.
  for (const ButtonEntry& e : set.entries) {
    if (e.icon && !CheckQuoted(*e.icon, W(GuiKw::ValueIcon))) return false;
    if (e.tooltip && !CheckQuoted(*e.tooltip, W(GuiKw::ValueBulle))) return false;
    for (const auto* pair : {&e.button, &e.cursor}) {
      if (*pair && (!CheckQuoted((*pair)->first, "BUTTON/CURSOR") || !CheckQuoted((*pair)->second, "BUTTON/CURSOR")))
        return false;
    }
  }
  Line(GuiBlockOpener(GuiBlock::ButtonSet) + set.name);
  Line(W(GuiKw::Base));
  Line(W(GuiKw::ValueMax) + std::to_string(set.max));
  Line(W(GuiKw::ValueY) + std::to_string(set.y[0]) + ", " + std::to_string(set.y[1]) + ", " + std::to_string(set.y[2]));
  Line(W(GuiKw::Positions));
  for (const auto& [x, y] : set.points) Line(W(GuiKw::ValuePoint) + std::to_string(x) + ", " + std::to_string(y));
  for (const ButtonEntry& e : set.entries) {
    // The caller gives the section word without its colon. Unset fields write no line, so an entry
    // may be this line alone.
    Line(e.section + ":");
    if (e.pos) Line(W(GuiKw::ValuePos) + std::to_string(*e.pos));
    if (e.icon) Line(W(GuiKw::ValueIcon) + Quote(*e.icon));
    if (e.tooltip) Line(W(GuiKw::ValueBulle) + Quote(*e.tooltip));
    if (e.button) Line(W(GuiKw::ValueButton) + Quote(e.button->first) + ", " + Quote(e.button->second));
    if (e.cursor) Line(W(GuiKw::ValueCursor) + Quote(e.cursor->first) + ", " + Quote(e.cursor->second));
  }
  Line(kGuiBlockEnd);
  return true;
}

bool CGuiScriptWriter::AddStyledTexts(int blockNumber, const std::vector<StyledText>& texts) {
  // Here checking and appending alternate, so the text is copied first and put back on a refusal;
  // otherwise a block without its end mark would remain.
  std::string saved = text_;
  Line(GuiBlockOpener(GuiBlock::RichText) + std::to_string(blockNumber));
  for (const StyledText& t : texts) {
    Line(W(GuiKw::Head));
    if (!t.colours.empty()) {
      std::string colours = W(GuiKw::ValueColordef);
      // Red and blue together give "(255,0,0)(0,0,255)" on one line, with no separator between the
      // groups.
      for (const auto& c : t.colours)
        colours += "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
      Line(colours);
    }
    if (!CheckQuoted(t.fontFace, W(GuiKw::ValueFont)) || t.fontStyle.find("//") != std::string::npos) {
      text_ = saved;
      return false;
    }
    Line(W(GuiKw::ValueFont) + Quote(t.fontFace) + ", " + std::to_string(t.fontSize) + " " + t.fontStyle);
    Line(W(GuiKw::ValueInter) + std::to_string(t.inter));
    Line(W(GuiKw::ValueColor) + std::to_string(t.color));
    Line(W(GuiKw::ValueRoom) + std::to_string(t.room));
    Line(W(GuiKw::Body));
    for (const std::string& body : t.bodyLines) {
      if (!CheckBodyLine(body)) {
        text_ = saved;
        return false;
      }
      Line(body);
    }
  }
  Line(kGuiBlockEnd);
  return true;
}

bool CGuiScriptWriter::AddStrings(const std::vector<std::pair<int, std::string>>& strings) {
  std::string saved = text_;
  Line(GuiBlockOpener(GuiBlock::Strings) + "STRINGS");
  Line(W(GuiKw::Body));
  for (const auto& [idx, s] : strings) {
    // Unlike CheckQuoted, this refuses the string entry's own keyword and lets value keywords
    // pass. Index 0 is allowed.
    if (idx < 0 || s.find('"') != std::string::npos || s.find(GuiWord(GuiKw::String)) != std::string::npos ||
        s.find("//") != std::string::npos || HasLineBreak(s)) {
      text_ = saved;
      return Fail("string " + std::to_string(idx) + " cannot be written: " + s);
    }
    Line(W(GuiKw::String) + " " + std::to_string(idx) + " " + Quote(s));
  }
  Line(kGuiBlockEnd);
  return true;
}

bool CGuiScriptWriter::AddPaths(const std::vector<std::pair<int, std::string>>& paths) {
  std::string saved = text_;
  Line(GuiBlockOpener(GuiBlock::Paths) + "PATHS");
  for (const auto& [idx, name] : paths) {
    if (!CheckQuoted(name, W(GuiKw::ValueName))) {
      text_ = saved;
      return false;
    }
    Line(W(GuiKw::Path));
    Line(W(GuiKw::ValueIdx) + std::to_string(idx));
    Line(W(GuiKw::ValueName) + Quote(name));
  }
  Line(kGuiBlockEnd);
  return true;
}

bool CGuiScriptWriter::AddReferences(const std::vector<Reference>& refs) {
  std::string saved = text_;
  Line(GuiBlockOpener(GuiBlock::References) + "REFS");
  for (const Reference& r : refs) {
    if (!r.isNumber && !CheckQuoted(r.text, W(GuiKw::ValueVal))) {
      text_ = saved;
      return false;
    }
    // isNumber picks the section keyword and the value's form together: NUM is followed by bare
    // digits, ALPHA by a quoted text.
    Line(W(r.isNumber ? GuiKw::Num : GuiKw::Alpha));
    Line(W(GuiKw::ValueIdx) + std::to_string(r.idx));
    Line(W(GuiKw::ValueVal) + (r.isNumber ? std::to_string(r.number) : Quote(r.text)));
  }
  Line(kGuiBlockEnd);
  return true;
}

// The text is kept after writing, so more blocks can be added and the file written again.
bool CGuiScriptWriter::Write(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, text_); }

}  // namespace data
