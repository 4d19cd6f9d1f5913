// Construction, shared tables and teardown of the type database.

#include <string>

#include "data/CfgStream.h"
#include "data/TypeTable.h"
#include "data/TypeTableText.h"
#include "platform/File.h"
#include "platform/Log.h"

using namespace typedb;

namespace {
// The shared tables live as long as some instance holds them; the teardown of
// any instance drops this pointer so that a later instance starts afresh.
std::shared_ptr<TypeTableShared>& SharedSlot() {
  static std::shared_ptr<TypeTableShared> slot;
  return slot;
}

void ResetItemRows(TypeTableShared& s) {
  for (auto& row : s.items) row = ItemKindDef{};
  const auto& words = ItemWords();
  for (int i = 0; i < kItemCodeCount; ++i) s.itemShortNames[i] = words[i];
}
}  // namespace

CTypeTable::CTypeTable(const std::filesystem::path& path) : path_(path.string()) {
  currentName_.clear();
  currentRoot_.clear();
  entryPosition_ = 0;
  currentIndex_ = 0;
  CTypeTable::ResetTables();
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) return;
  stream_ = std::make_unique<CfgStream>();
  stream_->bytes = std::move(bytes);
  std::string typeName, name, root;
  int32_t offset = ReadEntryHeader(typeName, name, root, 0);
  currentTypeName_ = typeName;
  currentName_ = name;
  currentRoot_ = root;
  entryPosition_ = offset;
  currentIndex_ = FindTypeName(currentTypeName_);
  actionSlot_ = 0;
  actionScanPosition_ = entryPosition_;
}

CTypeTable::~CTypeTable() {
  // Whichever instance goes first frees the shared tables for everyone.
  if (shared_ && SharedSlot() == shared_) SharedSlot().reset();
}

void CTypeTable::ResetTables() {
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
  auto& slot = SharedSlot();
  if (!slot) {
    // The first instance gets the band tables; a second one (the spell table)
    // only shares the item rows and names.
    slot = std::make_shared<TypeTableShared>();
    objects_.resize(kObjectRecords);
    for (auto& o : objects_) o.winterStep = o.summerStep = o.race = o.aiType = 0;
    for (int id = kFirstObject; id <= kLastObject; ++id) {
      auto& o = objects_[id - kFirstObject];
      o.winterStep = o.summerStep = o.race = o.aiType = -1;
    }
    ResetItemRows(*slot);
    boats_.resize(kBoatRecords);
    leftOars_.resize(kLeftOarRecords);
    rightOars_.resize(kRightOarRecords);
    sails_.resize(kSailRecords);
    goods_.resize(kGoodsRecords);
    generics_.resize(kGenericRecords);
    slot->editorFlags.fill(0xFF);
    slot->codePairs.fill(CodePair{});
  }
  shared_ = slot;
}

bool CTypeTable::HasStream() const { return stream_ != nullptr; }

bool CTypeTable::AtEnd() const { return !stream_ || stream_->eof; }

int32_t CTypeTable::Tell() const { return stream_ ? int32_t(stream_->pos) : 0; }

void CTypeTable::Seek(int32_t offset) {
  if (stream_) stream_->Seek(offset);
}

void CTypeTable::CloseStream() { stream_.reset(); }

void CTypeTable::Warn(std::string_view keyword, std::string_view what) {
  ++warnings_;
  std::string msg = path_;
  msg += ": ";
  msg += keyword;
  msg += ": ";
  msg += what;
  platform::LogWarning(msg);
}

bool CTypeTable::ReadToken(std::string& buffer) {
  if (!stream_) {
    buffer.clear();
    return false;
  }
  bool cut = false;
  bool got = stream_->ReadWord(buffer, cut);
  if (cut) Warn("token", "word longer than 299 characters cut at offset " + std::to_string(Tell()));
  rawToken_ = buffer;
  UpperInPlace(buffer);
  return got;
}

void CTypeTable::BuildCategoryLists() {
  weakList_.clear();
  normalList_.clear();
  strongList_.clear();
  if (weakCount_ > 0) weakList_.reserve(weakCount_);
  if (normalCount_ > 0) normalList_.reserve(normalCount_);
  if (strongCount_ > 0) strongList_.reserve(strongCount_);
  // The counts come from CATEGORIE: words, so a type that says its category
  // twice counts twice; the lists hold each type once.
  for (int id = 1; id < int(creatures_.size()) && id <= 64; ++id) {
    switch (creatures_[id].category) {
      case 2:
        weakList_.push_back(id);
        break;
      case 1:
        normalList_.push_back(id);
        break;
      case 3:
        strongList_.push_back(id);
        break;
      default:
        break;
    }
  }
}

int32_t CTypeTable::CountEntries() {
  int32_t count = 0;
  std::string t, n, r;
  int32_t offset = ReadEntryHeader(t, n, r, 0);
  while (offset != 0) {
    ++count;
    int32_t next = ReadEntryHeader(t, n, r, offset);
    if (next <= offset) break;  // a header never lies before the one it follows
    offset = next;
  }
  return count;
}

void CTypeTable::SetSpellCount(int n) {
  if (shared_) shared_->spellCount = n;
}
