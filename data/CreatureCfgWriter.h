#pragma once
// Writes Creature.cfg text from type records: the sample data set and the
// tests build their files with it, so every file we read has a writer.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data/TypeTableRecords.h"

class CCreatureCfgWriter {
 public:
  CCreatureCfgWriter();

  // Free text, one line (comments, hand-made damage in tests).
  CCreatureCfgWriter& Line(std::string_view text);
  // "TYPE: t NOM: words RACINE: root". The name's words keep their case.
  CCreatureCfgWriter& Header(std::string_view typeName, std::string_view name, std::string_view root);
  // A keyword and its values on one line.
  CCreatureCfgWriter& Key(std::string_view keyword, std::initializer_list<std::string_view> values = {});
  CCreatureCfgWriter& Key(std::string_view keyword, int value);

  // Entries: the header and every field that differs from a fresh record.
  void Creature(std::string_view typeName, const typedb::CreatureTypeDef& c);
  void Object(std::string_view typeName, const typedb::ObjectTypeDef& o);
  void Boat(std::string_view typeName, const typedb::BoatTypeDef& b);
  void BoatPart(std::string_view typeName, const typedb::BoatPartTypeDef& p);
  void Goods(std::string_view typeName, const typedb::GoodsTypeDef& g);
  void Generic(std::string_view typeName, const typedb::GenericTypeDef& g);
  // Hides a type from the editor lists / gives its editor icon (inside its entry).
  void EditorHidden();
  void EditorIcon(std::string_view icon);

  // Global blocks, written from rows indexed by item code.
  void ItemTexts(const std::vector<std::pair<int, std::string>>& texts);
  void ItemShortNames(const std::vector<std::pair<int, std::string>>& names);
  void ItemInterfaces(const std::vector<std::pair<int, std::array<std::string, 3>>>& strings);
  // Attributes of the rows that differ from a fresh row.
  void ItemTypes(const std::vector<std::pair<int, typedb::ItemKindDef>>& rows);
  void DataArrays(const std::vector<std::pair<int, std::vector<int16_t>>>& arrays);
  void FogRanks(const std::vector<typedb::FogRankRow>& rows);
  void GenericSpriteNames(const std::vector<std::pair<int, std::string>>& names);
  void SoundSets(const typedb::AmbientSoundData& data);
  void Emblems(const std::string (&names)[4]);

  const std::string& Text() const { return text_; }
  bool Save(const std::filesystem::path& path) const;

 private:
  // Every one-value keyword of the record's band, from the keyword table,
  // left out while it holds a fresh record's value.
  template <class R>
  void Fields(const R& r);
  // A keyword with its number, left out while the number is `unless`.
  void NumberKey(std::string_view keyword, int value, int unless = 0);
  // A keyword with its text, left out while the text is empty.
  void TextKey(std::string_view keyword, const std::string& text);
  void Values(std::string_view keyword, const std::vector<int16_t>& values, bool asTypeNames);
  void OrderSounds(const std::vector<std::vector<int16_t>>& lists);
  void Steps(const typedb::ObjectTypeDef& o);
  void Stock(const typedb::StockDef& s);
  std::string text_;
};

// The table's name of a type id, or of an item code as 782 + code in mixed
// lists ("__" style code words).
std::string CfgTypeOrItemWord(int value);
