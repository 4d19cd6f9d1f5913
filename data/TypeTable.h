#pragma once
// The type database: what the game knows about every type id, read once from
// "Creature.cfg" and then only queried. It is three parts: the token reader of
// the type files (CCfgTokenReader), the parser here, and the query side
// (CTypeQueries) that holds the records.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/CfgTokenReader.h"
#include "data/TypeQueries.h"
#include "data/TypeTableRecords.h"

namespace typedb {
struct CfgKeyword;
}

class CTypeTable : public CCfgTokenReader, public CTypeQueries {
 public:
  explicit CTypeTable(const std::filesystem::path& path);
  ~CTypeTable() override;

  virtual void ResetTables();
  void Parse();

 protected:
  void OnDefaultEditorIcon(const std::string& icon) override;

 private:
  enum class Band { None, Creature, Object, Boat, LeftOar, RightOar, Sail, Goods, Generic };
  enum class Next { Continue, Redispatch, Stop };
  struct ReadState {
    Band band = Band::None;
    int index = -1;
    int typeId = 0;
  };

  void OpenEntry();
  Next Dispatch(std::string& tok);
  Next DispatchKeyword(const typedb::CfgKeyword& k, std::string& tok);
  // Reads the one value of a keyword into `v`. A keyword in its place ends
  // the whole reading (stops) or is handed back in `tok` to be read next.
  bool ReadKeywordValue(bool stops, std::string& v, std::string& tok, Next& out);
  Next ReadScalar(const typedb::CfgKeyword& k, std::string& tok);
  Next ReadWake(const typedb::CfgKeyword& k, std::string& tok);
  Next ReadTextList(std::string* field, std::string& tok);
  Next ReadInventory(std::string& tok);
  Next ReadProjectiles(std::string& tok);
  Next ReadTypeList(std::vector<int16_t>* field, std::string& tok, std::string_view keyword);
  void ReadShortList(std::vector<int16_t>& list, int n, std::string_view keyword);
  void ReadNameLists(std::vector<std::vector<int16_t>>& lists, int n);
  Next ReadAnimationSection(std::string& tok);
  Next ReadActionCycle(std::string& tok);
  Next ReadStock(std::string& tok);
  Next ReadFabrication(std::string& tok);
  Next ReadActorLists(std::string& tok);
  Next ReadItemNames(std::string& tok);
  Next ReadItemShortNames(std::string& tok);
  Next ReadItemInterface(std::string& tok);
  Next ReadItemTypes(std::string& tok);
  Next ReadDataArrays(std::string& tok);
  Next ReadFogRanks(std::string& tok);
  Next ReadGenericNames(std::string& tok);
  Next ReadAmbientSoundSets(std::string& tok);
  void ReadSoundList(int row);
  Next ReadEmblemBlock(std::string& tok);
  void PostProcess();
  void DeriveResourceSlots();
  void CopyShoreBuildings();
  typedb::ObjectTypeDef* CurrentObject();
  typedb::StockDef& EnsureStock(typedb::ObjectTypeDef& o);

  ReadState rs_;
  bool readNext_ = true;
  int32_t creatureSlotCount_ = 0;
};

// Start-up of the shell: "System\Creature.cfg" under the install folder. On
// failure shows "Can't open %s" with the path, requests the exit and returns
// null.
std::unique_ptr<CTypeTable> LoadTypeTableAtStartup(const std::filesystem::path& installFolder);

// The one type database of the game: the shell installs it after loading and
// clears it before deleting it; everything else reads it through here.
void TypeTable_SetInstance(CTypeTable* table);
CTypeTable* TypeTable_Instance();
