#pragma once
// The interface's order and message texts, read from "SCR_MSG.CFG": the
// texts shown with no selection, per order (default and interface forms),
// for units a building produces, and sixteen numbered general messages.
//
// The quoted texts of general entries and others are used as formats by
// their callers: format them with data::FormatText, never with printf.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace data {

// One entry: each part empty when absent.
struct MsgEntry {
  std::string firstWord;
  std::string otherWords;
  std::string quotedText;
  bool filled = false;
};

// The names the build section refers to come from the type database: the
// type-name table and the item short names. The shell installs them when the
// type database exists; without them no build entry can be read.
struct MsgTableNames {
  // Name of type id 0..59 (empty when unknown).
  std::function<std::string_view(int typeId)> typeName;
  // Short name of item code 0..101 (empty when unknown).
  std::function<std::string_view(int itemCode)> itemShortName;
};

class CInterfaceMsgTable {
 public:
  static constexpr int kNoSelectionCount = 3;
  static constexpr int kOrderCount = 38;
  static constexpr int kVariantCount = 2;
  static constexpr int kMaxBuildEntries = 8;
  static constexpr int kGeneralCount = 16;

  struct BuildEntry {
    MsgEntry entry;
    int typeId = 0;
    int itemCode = 0;
  };

  // Reads install folder + "System\SCR_MSG.CFG", replacing what an earlier
  // load read. Nothing happens when the file cannot be opened.
  void Load(const std::filesystem::path& installFolder, const MsgTableNames& names);
  // Reads the file at `path` (the file name is used in messages).
  void LoadFile(const std::filesystem::path& path, const MsgTableNames& names);
  // Reads already loaded text (tests, tools).
  void LoadText(std::string_view text, const MsgTableNames& names);
  void Clear();

  static int FindSection(std::string_view name);
  static int FindOrder(std::string_view name);
  static std::string_view OrderName(int code);  // "???" for codes without a name
  int FindTypeName(std::string_view name) const;
  int FindItemCode(std::string_view word) const;

  // Splits "NAME(param)" into name and parameter; false when there is no
  // parameter (name is then the whole key).
  static bool SplitNameParam(std::string_view key, std::string& name, std::string& param);
  static MsgEntry SplitEntry(std::string_view value);

  // Getters: an empty view for an empty slot or an argument out of range.
  std::string_view GetNoSelectionName(int i) const;
  std::string_view GetNoSelectionText(int i) const;
  std::string_view GetDefaultOrderName(int order) const;
  std::string_view GetDefaultOrderText(int order) const;
  std::string_view GetInterfaceOrderWord(int order, int variant, int which) const;
  std::string_view GetInterfaceOrderText(int order, int variant) const;
  std::string_view GetBuildText(int typeId, int itemCode) const;
  int GetGeneralValue(int n) const;
  std::string_view GetGeneralText(int n) const;

  int BuildCount() const { return static_cast<int>(build_.size()); }
  const BuildEntry* GetBuildEntry(int i) const;

 private:
  void ParseLine(std::string_view line);
  MsgEntry* SelectSlot(const std::string& name, bool hasParam, const std::string& param, bool& fresh);
  void Warn(const std::string& message) const;

  std::array<MsgEntry, kNoSelectionCount> noSelection_{};
  std::array<MsgEntry, kOrderCount> defaultOrders_{};
  std::array<std::array<MsgEntry, kVariantCount>, kOrderCount> interfaceOrders_{};
  std::vector<BuildEntry> build_;
  std::array<MsgEntry, kGeneralCount> general_{};

  // While loading.
  const MsgTableNames* names_ = nullptr;
  std::string source_ = "SCR_MSG.CFG";
  int section_ = -1;
};

// The one table of the program: empty until the shell loads it.
CInterfaceMsgTable& InterfaceMsgTable();

}  // namespace data
