#pragma once
// Writer of GUI scripts in the form the script reader takes: the header
// line, then button sets, styled texts, the string block, paths and
// references, each as one block. Texts are checked so that what is written
// reads back as given; a text that cannot be written fails the call.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace data {

class CGuiScriptWriter {
 public:
  struct ButtonEntry {
    std::string section = "MENU";  // the section keyword that opens the entry
    std::optional<int> pos;
    std::optional<std::string> icon;
    std::optional<std::string> tooltip;
    std::optional<std::pair<std::string, std::string>> button;
    std::optional<std::pair<std::string, std::string>> cursor;
  };
  struct ButtonSet {
    std::string name;  // COMMANDES, TABS_ORDRES, ORDRES or CONSTRUCTION
    int max = 0;
    std::array<unsigned, 3> y{};
    std::vector<std::pair<unsigned, unsigned>> points;
    std::vector<ButtonEntry> entries;
  };
  struct StyledText {
    std::vector<std::array<unsigned, 3>> colours;  // red, green, blue
    std::string fontFace = "Arial";
    unsigned fontSize = 10;
    std::string fontStyle = "NORMAL";  // style words: NORMAL, BOLD, ITALIC, UNDERLINE, STRIKEOUT
    unsigned inter = 0;
    unsigned color = 0;
    unsigned room = 0;
    std::vector<std::string> bodyLines;  // appended without separator when read
  };
  struct Reference {
    int idx = 0;
    bool isNumber = false;
    std::string text;
    int number = 0;
  };

  explicit CGuiScriptWriter(bool crlf = true);

  bool AddButtonSet(const ButtonSet& set);
  // One RT block holding the texts (numbered on from the texts before).
  bool AddStyledTexts(int blockNumber, const std::vector<StyledText>& texts);
  // The string block: one "STRING:" entry per text ('|' reads as a new line).
  bool AddStrings(const std::vector<std::pair<int, std::string>>& strings);
  bool AddPaths(const std::vector<std::pair<int, std::string>>& paths);
  bool AddReferences(const std::vector<Reference>& refs);
  // A line as given (fixtures for damaged scripts).
  void AddLine(std::string_view raw);

  const std::string& Text() const { return text_; }
  const std::string& LastError() const { return error_; }
  bool Write(const std::filesystem::path& path) const;

 private:
  void Line(std::string_view line);
  bool CheckQuoted(std::string_view text, std::string_view what);
  bool CheckBodyLine(std::string_view text);
  bool Fail(std::string message);

  std::string eol_;
  std::string text_;
  std::string error_;
};

}  // namespace data
