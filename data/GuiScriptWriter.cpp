#include "data/GuiScriptWriter.h"

#include "platform/File.h"

namespace data {

namespace {

constexpr std::array<std::string_view, 18> kValueKeywords = {
    "POS=",    "POINT=",  "ICON=",     "Y=",    "MAX=",   "NOMBRE=", "NAME=", "BATIMENTS=", "BULLE=",
    "BUTTON=", "CURSOR=", "COLORDEF=", "FONT=", "INTER=", "COLOR=",  "ROOM=", "IDX=",       "VAL="};

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::string Quote(std::string_view s) { return "\"" + std::string(s) + "\""; }

}  // namespace

CGuiScriptWriter::CGuiScriptWriter(bool crlf) : eol_(crlf ? "\r\n" : "\n") { Line("INTERFACE_TORVAN"); }

void CGuiScriptWriter::Line(std::string_view line) {
  text_.append(line);
  text_.append(eol_);
}

void CGuiScriptWriter::AddLine(std::string_view raw) { Line(raw); }

bool CGuiScriptWriter::Fail(std::string message) {
  error_ = std::move(message);
  return false;
}

// A quoted field ends at the next quote, is cut at "//", and the reader picks
// a line's keyword by searching the whole line: none of these may occur.
bool CGuiScriptWriter::CheckQuoted(std::string_view text, std::string_view what) {
  if (text.find('"') != std::string_view::npos || text.find("//") != std::string_view::npos || HasLineBreak(text))
    return Fail(std::string(what) + ": text with a quote, \"//\" or a line break: " + std::string(text));
  for (std::string_view keyword : kValueKeywords)
    if (text.find(keyword) != std::string_view::npos)
      return Fail(std::string(what) + ": text holding \"" + std::string(keyword) + "\": " + std::string(text));
  return true;
}

bool CGuiScriptWriter::CheckBodyLine(std::string_view text) {
  if (text.empty() || static_cast<unsigned char>(text.front()) <= 32)
    return Fail("body line empty or starting with a blank: " + std::string(text));
  if (text.find("//") != std::string_view::npos || HasLineBreak(text) || text.starts_with("#ENDEF") ||
      text.back() == ':')
    return Fail("body line that would not read back: " + std::string(text));
  return true;
}

bool CGuiScriptWriter::AddButtonSet(const ButtonSet& set) {
  for (const ButtonEntry& e : set.entries) {
    if (e.icon && !CheckQuoted(*e.icon, "ICON")) return false;
    if (e.tooltip && !CheckQuoted(*e.tooltip, "BULLE")) return false;
    for (const auto* pair : {&e.button, &e.cursor}) {
      if (*pair && (!CheckQuoted((*pair)->first, "BUTTON/CURSOR") || !CheckQuoted((*pair)->second, "BUTTON/CURSOR")))
        return false;
    }
  }
  Line("#DEF_BS_" + set.name);
  Line("BASE:");
  Line("MAX=" + std::to_string(set.max));
  Line("Y=" + std::to_string(set.y[0]) + ", " + std::to_string(set.y[1]) + ", " + std::to_string(set.y[2]));
  Line("POSITIONS:");
  for (const auto& [x, y] : set.points) Line("POINT=" + std::to_string(x) + ", " + std::to_string(y));
  for (const ButtonEntry& e : set.entries) {
    Line(e.section + ":");
    if (e.pos) Line("POS=" + std::to_string(*e.pos));
    if (e.icon) Line("ICON=" + Quote(*e.icon));
    if (e.tooltip) Line("BULLE=" + Quote(*e.tooltip));
    if (e.button) Line("BUTTON=" + Quote(e.button->first) + ", " + Quote(e.button->second));
    if (e.cursor) Line("CURSOR=" + Quote(e.cursor->first) + ", " + Quote(e.cursor->second));
  }
  Line("#ENDEF");
  return true;
}

bool CGuiScriptWriter::AddStyledTexts(int blockNumber, const std::vector<StyledText>& texts) {
  std::string saved = text_;
  Line("#DEF_RT_" + std::to_string(blockNumber));
  for (const StyledText& t : texts) {
    Line("HEAD:");
    if (!t.colours.empty()) {
      std::string colours = "COLORDEF=";
      for (const auto& c : t.colours)
        colours += "(" + std::to_string(c[0]) + "," + std::to_string(c[1]) + "," + std::to_string(c[2]) + ")";
      Line(colours);
    }
    if (!CheckQuoted(t.fontFace, "FONT") || t.fontStyle.find("//") != std::string::npos) {
      text_ = saved;
      return false;
    }
    Line("FONT=" + Quote(t.fontFace) + ", " + std::to_string(t.fontSize) + " " + t.fontStyle);
    Line("INTER=" + std::to_string(t.inter));
    Line("COLOR=" + std::to_string(t.color));
    Line("ROOM=" + std::to_string(t.room));
    Line("BODY:");
    for (const std::string& body : t.bodyLines) {
      if (!CheckBodyLine(body)) {
        text_ = saved;
        return false;
      }
      Line(body);
    }
  }
  Line("#ENDEF");
  return true;
}

bool CGuiScriptWriter::AddStrings(const std::vector<std::pair<int, std::string>>& strings) {
  std::string saved = text_;
  Line("#DEF_ST_STRINGS");
  Line("BODY:");
  for (const auto& [idx, s] : strings) {
    if (idx < 0 || s.find('"') != std::string::npos || s.find("STRING:") != std::string::npos ||
        s.find("//") != std::string::npos || HasLineBreak(s)) {
      text_ = saved;
      return Fail("string " + std::to_string(idx) + " cannot be written: " + s);
    }
    Line("STRING: " + std::to_string(idx) + " " + Quote(s));
  }
  Line("#ENDEF");
  return true;
}

bool CGuiScriptWriter::AddPaths(const std::vector<std::pair<int, std::string>>& paths) {
  std::string saved = text_;
  Line("#DEF_PA_PATHS");
  for (const auto& [idx, name] : paths) {
    if (!CheckQuoted(name, "NAME")) {
      text_ = saved;
      return false;
    }
    Line("PATH:");
    Line("IDX=" + std::to_string(idx));
    Line("NAME=" + Quote(name));
  }
  Line("#ENDEF");
  return true;
}

bool CGuiScriptWriter::AddReferences(const std::vector<Reference>& refs) {
  std::string saved = text_;
  Line("#DEF_RF_REFS");
  for (const Reference& r : refs) {
    if (!r.isNumber && !CheckQuoted(r.text, "VAL")) {
      text_ = saved;
      return false;
    }
    Line(r.isNumber ? "NUM:" : "ALPHA:");
    Line("IDX=" + std::to_string(r.idx));
    Line("VAL=" + (r.isNumber ? std::to_string(r.number) : Quote(r.text)));
  }
  Line("#ENDEF");
  return true;
}

bool CGuiScriptWriter::Write(const std::filesystem::path& path) const { return platform::WriteWholeFile(path, text_); }

}  // namespace data
