#pragma once
// The token reader of the type files (Creature.cfg and ScriptMagie.cfg): the
// file held in memory and read word by word, the scan of entry headers, and
// the fixed word tables (type names, item codes, orders, keywords) both files
// use.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace typedb {
struct CfgStream;
}

class CCfgTokenReader {
 public:
  explicit CCfgTokenReader(const std::filesystem::path& path);
  virtual ~CCfgTokenReader();
  CCfgTokenReader(const CCfgTokenReader&) = delete;
  CCfgTokenReader& operator=(const CCfgTokenReader&) = delete;

  int32_t CountEntries();
  bool HasStream() const;

  // ---- names and codes
  static int FindTypeName(std::string_view name);
  static const char* TypeNameOf(int id);  // the table's name of an id, null outside 0-751
  static int FindOrderName(std::string_view name);
  static const char* OrderNameOf(int code);
  static int FindItemCode(std::string_view word);
  static int FindItemCodeIndex(std::string_view word);
  static int IsItemCode(std::string_view token);
  static const char* ItemCodeWord(int code);  // null outside 0-109
  static int GetTreeStateOfWord(std::string_view word);

  // ---- tokens
  bool ReadToken(std::string& buffer);  // false when no token was left
  static bool IsKeyword(std::string& token);
  static bool IsActionKeyword(std::string_view token);
  static int GetActionIndex(std::string_view token);
  static bool IsSectionWord(std::string_view token);
  static int FindSectionWord(std::string_view token);

  // ---- entry headers
  int32_t ReadEntryHeader(std::string& typeName, std::string& name, std::string& root, int32_t offset);
  bool NextEntry();  // false when no further header was found
  // From the entry position: the eight words after `actionWord` following
  // the next ANIMATION:, or none when a keyword comes before the eighth.
  std::optional<std::array<std::string, 8>> ReadAnimationBlock(std::string_view actionWord);
  std::optional<std::array<std::string, 8>> ReadMoveAnimations() { return ReadAnimationBlock("MOVE:"); }
  std::optional<std::array<std::string, 8>> ReadStandAnimations() { return ReadAnimationBlock("STAND:"); }
  std::optional<std::array<std::string, 8>> ReadTurnAnimations() { return ReadAnimationBlock("ROT:"); }
  std::optional<std::array<std::string, 8>> ReadParryAnimations() { return ReadAnimationBlock("PARADE:"); }
  std::optional<std::array<std::string, 8>> ReadAttackAnimations() { return ReadAnimationBlock("ATTACK:"); }
  std::optional<std::array<std::string, 8>> ReadFallAnimations() { return ReadAnimationBlock("TOMBER:"); }
  int32_t FindActionKeyword(int32_t& slot, int32_t offset);
  void NextActionKeyword();
  bool AtEnd() const;

  int CurrentIndex() const { return currentIndex_; }
  const std::string& CurrentTypeName() const { return currentTypeName_; }
  const std::string& CurrentName() const { return currentName_; }
  const std::string& CurrentRoot() const { return currentRoot_; }
  const std::string& RawToken() const { return rawToken_; }
  const std::string& FilePath() const { return path_; }
  int WarningCount() const { return warnings_; }

 protected:
  // Reads the whole file into the stream; false (and no stream) when it
  // cannot be read.
  bool OpenStream(const std::filesystem::path& path);
  // The header of the first entry becomes the current entry.
  void ReadFirstHeader();
  // A "DEF_EDITEUR_ICON:" word was read.
  virtual void OnDefaultEditorIcon(const std::string& icon) = 0;
  // Logs "<file>: <keyword>: <what>" and counts it.
  void Warn(std::string_view keyword, std::string_view what);
  int32_t Tell() const;
  void Seek(int32_t offset);
  void CloseStream();

  int32_t currentIndex_ = 0;
  std::string currentName_;
  std::unique_ptr<typedb::CfgStream> stream_;
  std::string currentTypeName_;
  std::string rawToken_;
  int32_t entryPosition_ = 0;
  std::string currentRoot_;
  int32_t actionSlot_ = 0;
  int32_t actionScanPosition_ = 0;
  std::string path_;
  int warnings_ = 0;
};
