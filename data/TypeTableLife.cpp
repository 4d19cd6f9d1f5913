// Construction and reset of the type database.

#include <string>

#include "data/CfgStream.h"
#include "data/TypeTable.h"

using namespace typedb;

// The tables get their sizes before anything is read, so the header and the entries after it have
// records to fill. If the stream cannot be opened, the tables keep their reset state.
CTypeTable::CTypeTable(const std::filesystem::path& path) : CCfgTokenReader(path) {
  CTypeTable::ResetTables();
  if (OpenStream(path)) ReadFirstHeader();
}

CTypeTable::~CTypeTable() = default;

void CTypeTable::OnDefaultEditorIcon(const std::string& icon) {
  if (shared_) shared_->defaultEditorIcon = icon;
}

void CTypeTable::ResetTables() {
  // Counters and lists are cleared before the join below, so a reader that only shares the item
  // rows ends up with empty band tables.
  weakCount_ = normalCount_ = strongCount_ = 0;
  weakList_.clear();
  normalList_.clear();
  strongList_.clear();
  for (auto& e : emblemNames_) e.clear();
  creatureSlotCount_ = 0;
  creatures_.clear();
  objects_.clear();
  boats_.clear();
  leftOars_.clear();
  rightOars_.clear();
  sails_.clear();
  goods_.clear();
  generics_.clear();
  // The first reader gets the band tables; a later one only shares the item
  // rows and names.
  if (JoinSharedTables(shared_)) {
    objects_.resize(kObjectRecords);
    for (auto& o : objects_) o.winterStep = o.summerStep = o.race = o.aiType = 0;
    // Records that stand for real object ids start at -1, while those past kLastObject keep the 0
    // set just above. The record index is the id minus kFirstObject.
    for (int id = kFirstObject; id <= kLastObject; ++id) {
      auto& o = objects_[id - kFirstObject];
      o.winterStep = o.summerStep = o.race = o.aiType = -1;
    }
    boats_.resize(kBoatRecords);
    leftOars_.resize(kLeftOarRecords);
    rightOars_.resize(kRightOarRecords);
    sails_.resize(kSailRecords);
    goods_.resize(kGoodsRecords);
    generics_.resize(kGenericRecords);
  }
}
