// Reading the tagged text into lines and runs.
#include <algorithm>

#include "data/MessageBoxes.h"
#include "ui/RichText.h"

namespace ui {

namespace {
constexpr std::string_view kEol = "<EOL>";
// Table order: a command is the first of these found anywhere in it.
enum Command { kFont, kColor, kSpc, kTab, kImage, kJustify, kEolCmd, kColorDef, kRoom, kNone };
// Identify casts the index in this table to a Command, so both lists must keep the same order and
// a new keyword goes into both at the same place.
constexpr std::string_view kKeywords[] = {"FONT", "COLOR", "SPC", "TAB", "IMAGE", "JUSTIFY", "EOL", "COLORDEF", "ROOM"};

// The argument starts right behind the keyword, blanks included: "SPC 12" gives kSpc and " 12".
// When nothing matches, `argument` is left as it was.
Command Identify(std::string_view command, std::string_view& argument) {
  for (int k = 0; k < kNone; ++k) {
    const size_t at = command.find(kKeywords[k]);
    if (at != std::string_view::npos) {
      argument = command.substr(at + kKeywords[k].size());
      return static_cast<Command>(k);
    }
  }
  return kNone;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// An unsigned decimal after leading blanks; 0 when none. Capped (pixels
// and indexes of this size mean nothing on a screen) so that a long digit
// string cannot overflow.
int ReadNumber(std::string_view s) {
  // Reading stops at the first character that is no digit, so "12px" gives 12 and "-5" gives 0.
  // The cap is applied at every digit, which keeps the intermediate value below 327680.
  size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  long long v = 0;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) v = std::min(v * 10 + (s[i] - '0'), 32767LL);
  return static_cast<int>(v);
}

// Splits at ';' outside double quotes.
std::vector<std::string_view> SplitCommands(std::string_view s) {
  // At least one part comes back, possibly an empty one, which Identify reports as kNone. The
  // parts are views into `s` and must not outlive it. For example, IMAGE "a;b",TOP;SPC 4 splits
  // into two parts, because the first semicolon is inside quotes.
  std::vector<std::string_view> parts;
  bool quoted = false;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '"') quoted = !quoted;
    if (s[i] == ';' && !quoted) {
      parts.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  parts.push_back(s.substr(start));
  return parts;
}

void Report(const char* what, std::string_view at) {
  // Copied because a view has no terminating zero for %s; 20 characters are enough to find the
  // place in the text.
  const std::string shown(at.substr(0, 20));
  Msg_Error("Rich Text '%s':\n%s", shown.c_str(), what);
}
}  // namespace

class RichTextParser {
 public:
  explicit RichTextParser(CRichText& t) : t_(t) {}

  // Font, colour and room are the settings in force. One parser reads the whole text, so a change
  // made in one line carries on into the lines after it.
  const CRichText::FontEntry* font = nullptr;
  int colour = 0;
  int room = 0;

  // Counts the runs of a line; false (and the error shown) for a missing
  // closing quote or bracket.
  bool CountRuns(std::string_view line, int& count) {
    // A dry run over the line, made before ParseRuns so that a broken line is rejected before any
    // of its runs are built. A group and the text it takes count as one: "a"[SPC 4]"b" gives 2.
    count = 0;
    size_t i = 0;
    for (;;) {
      const size_t q = line.find('"', i), b = line.find('[', i);
      if (q == std::string_view::npos && b == std::string_view::npos) return true;
      if (q != std::string_view::npos && (b == std::string_view::npos || q < b)) {
        const size_t close = line.find('"', q + 1);
        if (close == std::string_view::npos) return Fail("No matching quote found...", line.substr(q));
        ++count;
        i = close + 1;
        continue;
      }
      const size_t close = line.find(']', b + 1);
      if (close == std::string_view::npos) return Fail("No matching bracket found...", line.substr(b));
      ++count;
      const size_t nextQ = line.find('"', close + 1), nextB = line.find('[', close + 1);
      // A group with no text of its own ends the line, just as in ParseRuns, so what follows it is
      // not checked for closing marks.
      if (nextQ == std::string_view::npos || (nextB != std::string_view::npos && nextB < nextQ)) return true;
      const size_t textClose = line.find('"', nextQ + 1);
      if (textClose == std::string_view::npos) return Fail("No matching quote found...", line.substr(nextQ));
      i = textClose + 1;
    }
  }

  void ParseRuns(std::string_view text, CRichText::Line& line) {
    // The room in force comes first; a ROOM command in the head may then replace it for this line
    // and the later ones.
    line.room = room;
    size_t i = 0;
    if (text.find('<') != std::string_view::npos) {
      const size_t close = text.find('>');
      if (close == std::string_view::npos) {
        Report("No matching < > found...", text);
        line.runCount = 0;
        return;
      }
      // The opening mark may stay in the piece passed on, since Identify searches for its keyword
      // anywhere in a command.
      ReadHead(text.substr(0, close), line);
      i = close + 1;
    }
    for (;;) {
      const size_t q = text.find('"', i), b = text.find('[', i);
      if (q == std::string_view::npos && b == std::string_view::npos) break;
      CRichText::Run run;
      bool groupSetFont = false, groupSetColour = false;
      // Stays npos for a group without text, which ends the loop below.
      size_t textAt = std::string_view::npos;
      if (b != std::string_view::npos && (q == std::string_view::npos || b < q)) {
        const size_t close = text.find(']', b + 1);
        if (close == std::string_view::npos) {
          Report("No matching bracket found...", text.substr(b));
          break;
        }
        ReadGroup(text.substr(b + 1, close - b - 1), run, groupSetFont, groupSetColour);
        const size_t nq = text.find('"', close + 1), nb = text.find('[', close + 1);
        // The group owns the next quoted text only when no other bracket opens before it.
        if (nq != std::string_view::npos && (nb == std::string_view::npos || nq < nb)) textAt = nq;
        i = close + 1;
      } else {
        textAt = q;
      }
      if (textAt != std::string_view::npos) {
        const size_t end = text.find('"', textAt + 1);
        if (end == std::string_view::npos) {
          Report("No matching quote found...", text.substr(textAt));
          break;
        }
        run.text = std::string(text.substr(textAt + 1, end - textAt - 1));
        i = end + 1;
      }
      // A run whose group names no font takes the one in force. That may still be null for a run
      // without text, and Layout and PaintLine check for it.
      if (!groupSetFont) {
        // A text with no font in force takes the starting font of a group.
        if (!font && !run.text.empty()) font = Font("Arial", 8, 0);
        run.font = font;
      }
      if (!groupSetColour) run.colour = colour;
      line.runs.push_back(std::move(run));
      if (textAt == std::string_view::npos) break;  // a group alone ends the line
    }
    line.runCount = static_cast<int>(line.runs.size());
  }

  // One entry is shared by all runs with the same face, size and style. Entries live in a deque,
  // so adding one does not move those that earlier runs point at.
  const CRichText::FontEntry* Font(std::string_view face, int size, int style) {
    if (const auto* f = t_.FindFont(face, size, style)) return f;
    return t_.AddFont(face, size, style);
  }

 private:
  bool Fail(const char* what, std::string_view at) {
    Report(what, at);
    return false;
  }

  void ReadHead(std::string_view head, CRichText::Line& line) {
    for (std::string_view cmd : SplitCommands(head)) {
      std::string_view arg;
      switch (Identify(cmd, arg)) {
        case kJustify: {
          const size_t comma = arg.find(',');
          const std::string_view word = arg.substr(0, comma);
          // Any word other than CENTER or RIGHT means left. Justification is not carried over: a
          // line without a head stays left-justified with indent 0.
          line.justify = word.find("CENTER") != std::string_view::npos  ? CRichText::kCentre
                         : word.find("RIGHT") != std::string_view::npos ? CRichText::kRight
                                                                        : CRichText::kLeft;
          if (comma != std::string_view::npos) line.indent = ReadNumber(arg.substr(comma + 1));
          break;
        }
        case kRoom:
          // Kept in the parser as well as in the line, so later lines start from it.
          room = ReadNumber(arg);
          line.room = room;
          break;
        default:
          break;  // run commands, EOL and COLORDEF do nothing here
      }
    }
  }

  // A quoted name at the start of `arg` (after blanks); the rest follows it.
  static std::string_view QuotedName(std::string_view arg, std::string_view& rest, bool& found) {
    size_t i = 0;
    while (i < arg.size() && IsBlank(arg[i])) ++i;
    found = false;
    // Set before the quote is looked for, so a command that leaves out the name can still give
    // what follows the comma.
    rest = arg.substr(i);
    if (i >= arg.size() || arg[i] != '"') return {};
    const size_t end = arg.find('"', i + 1);
    if (end == std::string_view::npos) {
      Report("No matching quote found...", arg.substr(i));
      // With the closing quote missing, nothing after the name can be told apart from it, so the
      // caller gets no size, style or placement either.
      rest = {};
      return {};
    }
    found = true;
    rest = arg.substr(end + 1);
    return arg.substr(i + 1, end - i - 1);
  }

  // Font and colour change the settings in force for later runs too, while spacing, tab stop and
  // image belong to this run alone.
  void ReadGroup(std::string_view group, CRichText::Run& run, bool& setFont, bool& setColour) {
    for (std::string_view cmd : SplitCommands(group)) {
      std::string_view arg;
      switch (Identify(cmd, arg)) {
        case kFont: {
          // Parts left out are inherited from the font in force. With Arial 10 in force, FONT
          // ,14,BOLD gives Arial 14 in bold.
          std::string face = font ? font->face : "Arial";
          int size = font ? font->size : 8;
          int style = font ? font->style : 0;
          std::string_view rest;
          bool named = false;
          const std::string_view name = QuotedName(arg, rest, named);
          if (named && !name.empty()) face = std::string(name);
          const size_t c1 = rest.find(',');
          if (c1 != std::string_view::npos) {
            const std::string_view after = rest.substr(c1 + 1);
            const size_t c2 = after.find(',');
            // A missing or zero size keeps the inherited one.
            if (const int n = ReadNumber(after.substr(0, c2)); n > 0) size = n;
            if (c2 != std::string_view::npos) {
              const std::string_view words = after.substr(c2 + 1);
              // The words found replace the inherited style as a whole: ITALIC after a bold font
              // gives 2, not 3, and BOLD ITALIC gives 3. `any` tells NORMAL, which clears the
              // style, from no known word at all, which keeps it.
              int bits = 0;
              bool any = false;
              // The values must match CRichText::Style, since AddFont and PaintLine test those
              // bits.
              const std::pair<std::string_view, int> table[] = {
                  {"NORMAL", 0}, {"BOLD", 1}, {"ITALIC", 2}, {"UNDERLINE", 4}, {"STRIKEOUT", 8}};
              for (const auto& [w, v] : table)
                if (words.find(w) != std::string_view::npos) bits |= v, any = true;
              if (any) style = bits;
            }
          }
          font = Font(face, size, style);
          run.font = font;
          setFont = true;
          break;
        }
        case kColor:
          colour = ReadNumber(arg);
          run.colour = colour;
          setColour = true;
          break;
        case kSpc:
          run.spc = ReadNumber(arg);
          break;
        case kTab:
          run.tab = ReadNumber(arg);
          break;
        case kImage: {
          std::string_view rest;
          bool named = false;
          const std::string_view name = QuotedName(arg, rest, named);
          if (named && !name.empty()) {
            // A name already met in this text shares its entry, so the image is loaded once
            // however often it appears.
            run.image = t_.FindImage(name);
            if (!run.image) run.image = t_.AddImage(name);
          }
          const size_t c1 = rest.find(',');
          // For IMAGE "x",TOP,6 the part after the first comma is TOP,6, which gives the word TOP
          // and the offset 6. Without a known word the image stays on the baseline, and CENTER
          // ignores an offset.
          const std::string_view where = c1 == std::string_view::npos ? std::string_view{} : rest.substr(c1 + 1);
          const size_t c2 = where.find(',');
          const std::string_view word = where.substr(0, c2);
          const int offset = c2 == std::string_view::npos ? 0 : ReadNumber(where.substr(c2 + 1));
          if (word.find("CENTER") != std::string_view::npos) {
            run.placement = CRichText::kCentred;
          } else if (word.find("TOP") != std::string_view::npos) {
            run.placement = CRichText::kTop;
            run.imageOffset = offset;
          } else if (word.find("BOTTOM") != std::string_view::npos) {
            run.placement = CRichText::kBottom;
            run.imageOffset = offset;
          }
          break;
        }
        default:
          break;  // head commands, EOL and COLORDEF do nothing in a group
      }
    }
  }

  CRichText& t_;
};

void CRichText::SetText(const GuiTextRecord& style, std::string_view text) {
  // Old content must go before the parser adds the style's font, or that font would be freed with
  // it.
  FreeAll();
  RichTextParser p(*this);
  if (style.fontFace && !style.fontFace->empty())
    p.font = p.Font(*style.fontFace, static_cast<int>(style.fontSize), style.fontStyle);
  // The limit is applied while the value is still unsigned, so a huge one cannot turn negative in
  // the cast; the same holds for the colour and the room below.
  inter_ = static_cast<int>(std::min<uint32_t>(style.inter, 10000));
  defaultColour_ = static_cast<int>(std::min<uint32_t>(style.color, 0x7FFFFFFF));
  p.colour = defaultColour_;
  p.room = static_cast<int>(std::min<uint32_t>(style.room, 10000));
  colours_ = style.colours;

  size_t count = 1;
  // Separators divide lines rather than end them: a<EOL><EOL>b has two and gives three lines, the
  // middle one blank.
  for (size_t at = text.find(kEol); at != std::string_view::npos; at = text.find(kEol, at + kEol.size())) ++count;
  // All lines are made up front, so after a failure LineCount still covers the whole text.
  lines_.assign(count, Line{});
  size_t start = 0;
  for (size_t n = 0; n < count; ++n) {
    const size_t end = text.find(kEol, start);
    std::string_view lineText =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // After the last separator `start` moves to the end of the text, so a closing <EOL> yields one
    // more, empty line.
    start = end == std::string_view::npos ? text.size() : end + kEol.size();
    while (!lineText.empty() && IsBlank(lineText.front())) lineText.remove_prefix(1);
    int runs = 0;
    if (!p.CountRuns(lineText, runs)) {
      lines_[n].runCount = -1;  // the lines after stay empty, and nothing is laid out
      return;
    }
    p.ParseRuns(lineText, lines_[n]);
  }
  // Widths and heights need every run with its font and image, so layout waits until all lines are
  // read.
  Layout();
}

}  // namespace ui
