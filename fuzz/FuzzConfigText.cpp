// The small text and table files of the interface, fuzzed: the first byte
// picks the reader (GUI script with its external strings, interface messages,
// options file, crossing table), the rest is the file. Every lookup is then asked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/ExternalStrings.h"
#include "data/GeneticTable.h"
#include "data/InterfaceMsgTable.h"
#include "data/Parser.h"
#include "fuzz/FuzzQuiet.h"
#include "fuzz/FuzzTempFile.h"
#include "platform/File.h"
#include "ui/GuiScript.h"

namespace {

// Asks every lookup of the script one step beyond both ends of its range as well as inside it. The
// answers are dropped: a fault shows as a crash or a sanitizer report.
void GuiScript(std::string_view text) {
  ui::CGuiScript script("INTERF.CFG");
  script.LoadText(text);
  for (int set = -1; set <= ui::CGuiScript::kSetCount; ++set) {
    int values[3];
    script.GetSetValues(set, values);
    script.GetSetPoints(set);
    const int capacity = script.GetSetCapacity(set);
    // The capacity comes from the loaded script, so the fixed maximum bounds the loop whatever the
    // text claims. A capacity of 3 asks entries -1 to 3.
    for (int entry = -1; entry <= capacity && entry <= ui::CGuiScript::kMaxSetCapacity; ++entry) {
      uint32_t x = 0, y = 0;
      std::optional<std::string> a, b;
      script.GetButtonPoint(set, entry, x, y);
      script.GetButtonValue(set, entry, a);
      script.GetButtonPair(set, entry, a, b);
      script.GetButtonPair2(set, entry, a, b);
      script.GetButtonText(set, entry, a);
    }
  }
  for (int n = -1; n <= script.GetTextCount(); ++n) script.GetText(n);
  for (int n = -1; n < 64; ++n) {
    int kind = 0, number = 0;
    std::string found;
    script.FindPath(n);
    script.FindRef(n, kind, found, number);
  }
  // The string block becomes the external strings table.
  data::CExternalStrings strings(script.GetString());
  // Kept this small so that strings of eight characters or more do not fit and CopyString has to
  // respect the size it is given.
  char small[8];
  // The cap at 4096 keeps one huge index in the text from stalling the run.
  for (int n = -1; n <= strings.LargestIndex() + 1 && n < 4096; ++n) {
    std::string out;
    strings.GetString(n, out);
    strings.CopyString(n, small, sizeof small);
  }
  script.LoadText(text);  // a second load starts afresh
}

// Loads the table with names for only types 3 and 7 and item 2; every other number gets an empty
// name, so both known and unknown names come up while loading.
void MessageTable(std::string_view text) {
  data::MsgTableNames names;
  names.typeName = [](int id) -> std::string_view { return id == 3 ? "PAYSAN" : (id == 7 ? "SOLDAT" : ""); };
  names.itemShortName = [](int code) -> std::string_view { return code == 2 ? "EPEE" : ""; };
  data::CInterfaceMsgTable table;
  table.LoadText(text, names);
  using T = data::CInterfaceMsgTable;
  for (int i = -1; i <= T::kNoSelectionCount; ++i) table.GetNoSelectionName(i), table.GetNoSelectionText(i);
  for (int order = -1; order <= T::kOrderCount; ++order) {
    table.GetDefaultOrderName(order), table.GetDefaultOrderText(order);
    for (int v = -1; v <= T::kVariantCount; ++v) {
      table.GetInterfaceOrderText(order, v);
      for (int w = -1; w < 3; ++w) table.GetInterfaceOrderWord(order, v, w);
    }
  }
  for (int i = -1; i <= table.BuildCount(); ++i) table.GetBuildEntry(i);
  // These ranges take in the named types 3 and 7 and item 2, numbers without a name, and -1.
  for (int id = -1; id < 10; ++id)
    for (int code = -1; code < 4; ++code) table.GetBuildText(id, code);
  for (int n = -1; n <= T::kGeneralCount; ++n) table.GetGeneralValue(n), table.GetGeneralText(n);
}

// Reads the input through a scratch file, because the parser opens a path. The file stays until
// the function returns, so both passes open the same content.
void OptionsFile(const uint8_t* data, size_t size) {
  const fuzztemp::ScopedFile file("options", data, size);
  if (!file.Written()) return;
  for (bool fromLast : {false, true}) {
    data::CParser parser;
    if (!parser.Open(file.Path(), fromLast)) continue;
    // Sections and keys taken from the text itself, then some that are absent.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Splits at brackets, equals signs and line ends and skips empty pieces: "[SON]", a line end
    // and "VOL=5" add SON, VOL and 5. At most 24 words of up to 40 characters keep the lookups to
    // 576 pairs per pass.
    std::vector<std::string> words{"", "OPTIONS", "SON", "X"};
    size_t at = 0;
    while (words.size() < 24 && at < text.size()) {
      size_t end = text.find_first_of("[]=\r\n", at);
      if (end == std::string_view::npos) end = text.size();
      if (end > at) words.emplace_back(text.substr(at, std::min<size_t>(end - at, 40)));
      at = end + 1;
    }
    for (const auto& section : words) {
      for (const auto& key : words) {
        parser.GetInt(section, key, -7);
        parser.GetString(section, key, "none");
      }
      // Words can repeat, so a section forgotten here may be asked for again later in the same
      // loop.
      parser.ForgetSection(section);
    }
    // Covers every combination of the three lowest flag bits.
    for (int flags = 0; flags < 8; ++flags) data::CParser::TrimValue(text.substr(0, 64), flags);
  }
}

void CrossingTable(const uint8_t* data, size_t size) {
  data::CGeneticTable table;
  if (!data::Genetic_ReadBytes(std::vector<uint8_t>(data, data + size), "fuzz.gen", table)) return;
  // Pairs every row number with every other, including -1 and two past the last index, with draws
  // at both ends of the 32-bit range. The cap at 64 bounds the square of a large table.
  for (int r = -1; r <= table.RowCount() + 1 && r < 64; ++r)
    for (int s = -1; s <= table.RowCount() + 1 && s < 64; ++s)
      for (uint32_t draw : {0u, 1u, 977u, 0xFFFFFFFFu}) data::Genetic_PickChild(table, r, s, draw);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzquiet::Install();
  // An empty input has no byte to pick a reader, and size - 1 would wrap.
  if (size < 1) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  // The two low bits choose, so 'A' (0x41) goes to the message table and only 3 reaches the
  // default.
  switch (data[0] & 3) {
    case 0:
      GuiScript(text);
      break;
    case 1:
      MessageTable(text);
      break;
    case 2:
      OptionsFile(data + 1, size - 1);
      break;
    default:
      CrossingTable(data + 1, size - 1);
      break;
  }
  return 0;
}
