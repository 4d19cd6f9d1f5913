// The shared tables of the type files and the life of the query side.

#include "data/TypeQueries.h"
#include "data/TypeTableText.h"

using namespace typedb;

namespace {
// The shared tables live as long as some reader holds them; the teardown of
// any reader drops this pointer so that a later one starts afresh.
std::shared_ptr<TypeTableShared>& SharedSlot() {
  static std::shared_ptr<TypeTableShared> slot;
  return slot;
}
}  // namespace

namespace typedb {

bool JoinSharedTables(std::shared_ptr<TypeTableShared>& held) {
  auto& slot = SharedSlot();
  const bool first = !slot;
  if (first) {
    slot = std::make_shared<TypeTableShared>();
    for (auto& row : slot->items) row = ItemKindDef{};
    const auto& words = ItemWords();
    for (int i = 0; i < kItemCodeCount; ++i) slot->itemShortNames[i] = words[i];
    slot->editorFlags.fill(0xFF);
    slot->codePairs.fill(CodePair{});
  }
  held = slot;
  return first;
}

void LeaveSharedTables(std::shared_ptr<TypeTableShared>& held) {
  if (held && SharedSlot() == held) SharedSlot().reset();
}

}  // namespace typedb

CTypeQueries::~CTypeQueries() { LeaveSharedTables(shared_); }

void CTypeQueries::BuildCategoryLists() {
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

void CTypeQueries::SetSpellCount(int n) {
  if (shared_) shared_->spellCount = n;
}
