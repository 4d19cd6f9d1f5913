// The item table, progression arrays, resource slots, fog ranks and code
// pairs.

#include "data/TypeQueries.h"

using namespace typedb;

namespace {
// The value at a level: entry `level`, or the last entry past the end.
int ValueAt(const std::vector<int16_t>& a, int level) {
  // A negative level reads entry 0. With the array {5, 8, 12}, level -3 gives 5, level 1 gives 8
  // and level 9 gives 12.
  if (level < 0) level = 0;
  // back() is undefined on an empty vector, so callers must test for emptiness first, as the
  // progression getters below do.
  return level < int(a.size()) ? a[level] : a.back();
}
}  // namespace

// Null covers both absent shared tables and a code outside the table. The item getters turn that
// null into their own default, so they need no range check of their own.
const ItemKindDef* CTypeQueries::Item(int code) const {
  return shared_ && code >= 0 && code < kItemCodeCount ? &shared_->items[code] : nullptr;
}

// The index often comes out of a table record, so a value outside the range, such as a negative
// one, yields null here instead of reading past the arrays.
const std::vector<int16_t>* CTypeQueries::Progression(int index) const {
  return shared_ && index >= 0 && index < kProgressionArrays ? &shared_->progressions[index] : nullptr;
}

int CTypeQueries::GetItemCategory(int code) const { return Item(code) ? Item(code)->category : 0; }
// The record stores the category counted from one, with 0 for none. A stored 5 comes back as 4,
// and both an unknown item and a stored 0 come back as -1. Code in this file that compares
// r->upgradeCategory directly uses the stored number, not this result.
int CTypeQueries::GetItemUpgradeCategory(int code) const {
  const auto* r = Item(code);
  return r && r->upgradeCategory != 0 ? r->upgradeCategory - 1 : -1;
}
// The default for an unknown code is 1 here, not 0 as in most neighbouring getters.
int CTypeQueries::GetItemWorkFlag(int code) const { return Item(code) ? Item(code)->workFlag : 1; }
int CTypeQueries::GetItemIaParam(int code) const { return Item(code) ? Item(code)->aiParam : -1; }
int CTypeQueries::GetItemImportance(int code) const { return Item(code) ? Item(code)->aiImportance : 0; }
int CTypeQueries::IsItemClipping(int code) const { return Item(code) ? Item(code)->clipping : 0; }
// The pointer refers to the string held by the table, so it lasts only as long as that string is
// left unchanged. Callers must handle null, which stands for an unknown code or an item without
// text.
const char* CTypeQueries::GetItemText(int code) const {
  const auto* r = Item(code);
  return r && r->text ? r->text->c_str() : nullptr;
}
// Unlike GetItemText, a bad code gives an empty string and not null.
const char* CTypeQueries::GetItemShortName(int code) const {
  return shared_ && code >= 0 && code < kItemCodeCount ? shared_->itemShortNames[code].c_str() : "";
}
int CTypeQueries::GetItemPrice(int code) const { return Item(code) ? Item(code)->price : 0; }
// The multiplication comes before the division, because 145 / 100 alone would be 1 in integers.
// The fraction is dropped: a price of 10 gives 1450 / 100 = 14.
int CTypeQueries::GetItemBuyPrice(int code) const { return GetItemPrice(code) * 145 / 100; }
int CTypeQueries::GetItemSellPrice(int code) const { return GetItemPrice(code) * 75 / 100; }
// Sell minus buy, so the result is negative for ordinary prices. A price of 10 sells at 7 and buys
// at 14, which makes -7.
int CTypeQueries::GetItemTradeMargin(int code) const { return GetItemSellPrice(code) - GetItemBuyPrice(code); }

int CTypeQueries::GetRawMaterialSlot(int code) const {
  const auto* r = Item(code);
  return r && r->category == kBrut ? r->aiParam : -1;
}
// Items outside the kBrut category and unknown codes both answer 11, so a caller cannot tell the
// two apart by this value.
int CTypeQueries::GetItemResourceSlot(int code) const {
  const auto* r = Item(code);
  return r && r->category == kBrut ? r->resourceSlot : 11;
}
int CTypeQueries::GetResourceItem(int slot) const {
  if (!shared_ || slot < 0 || slot >= kResourceSlots) return -1;
  // The cast reads the low byte as signed, so a stored 255 comes back as -1, the same answer as
  // for a slot out of range.
  return int8_t(shared_->resourceSlots[slot].itemRow);
}
// The test is for more than 0, so a slot that holds item 0 counts as unused, just like one that
// holds -1.
int CTypeQueries::IsResourceSlotUsed(int slot) const { return GetResourceItem(slot) > 0 ? 1 : 0; }
int CTypeQueries::GetResourceCount() const { return shared_ ? shared_->resourceCount : 0; }
const char* CTypeQueries::GetRawMaterialText(int code) const {
  return code >= 1 && GetItemCategory(code) == kBrut ? GetItemText(code) : nullptr;
}

// ---- progressions

int CTypeQueries::GetMagicProgression(int level) const {
  const auto* a = shared_ ? Progression(shared_->magicArrayIndex) : nullptr;
  if (!a) return 0;
  // An empty array answers -1, while a missing one answers 0 above. The anti-magic getter below
  // gives 0 in both cases.
  return a->empty() ? -1 : ValueAt(*a, level);
}

int CTypeQueries::GetAntiMagicProgression(int level) const {
  const auto* a = shared_ ? Progression(shared_->antiMagicArrayIndex) : nullptr;
  return a && !a->empty() ? ValueAt(*a, level) : 0;
}

int CTypeQueries::GetUpgradeProgression(int category, int level) const {
  // Upgrade categories are counted from one here, matching the stored form. The level is then used
  // directly as the index, so level 0 reads the first entry.
  if (!shared_ || category < 1 || category > 6) return 0;
  const auto* a = Progression(shared_->upgradeProgressionIndex[category]);
  return a && !a->empty() ? ValueAt(*a, level) : 0;
}

int CTypeQueries::GetUpgradeValue(int category, int level) const {
  // Levels count from one in this getter: level 1 reads entry 0, and level 0 or below has no
  // value. Beyond the end the last entry repeats.
  if (level <= 0 || !shared_ || category < 1 || category > 6) return 0;
  const auto* a = Progression(shared_->upgradeValueIndex[category]);
  return a && !a->empty() ? ValueAt(*a, level - 1) : 0;
}

int CTypeQueries::GetItemProgression(int code, int level) const {
  const auto* r = Item(code);
  if (level <= 0 || !r) return 0;
  const auto* a = Progression(r->upgradeProgressionIndex);
  // Past the end this gives 0 and does not repeat the last entry as ValueAt does. With {10, 20},
  // level 2 gives 20 and level 3 gives 0.
  return a && level - 1 < int(a->size()) ? (*a)[level - 1] : 0;
}

int CTypeQueries::GetItemMaxProgression(int code) const {
  const auto* r = Item(code);
  if (!r || r->upgradeCategory == 0) return 0;
  const auto* a = Progression(r->upgradeProgressionIndex);
  return a && !a->empty() ? a->back() : 0;
}

// Binary search in an ascending array for the number of entries not above v, which is the level
// reached. With {10, 20, 30} and top 3, the value 25 tries entries 1, 2 and 1 again and returns 2;
// 5 returns 0 and 35 returns 3.
int CTypeQueries::LevelSearch(int v, const std::vector<int16_t>& a, int top) {
  const int n = int(a.size());
  if (n == 0) return 0;
  if (top > n) top = n;
  if (top < 0) top = 0;
  int lo = 0, hi = top;
  for (int guard = 0; guard < 64; ++guard) {
    const int mid = (lo + hi) / 2;
    if (mid >= n) return n;
    // Once the window is one entry wide, a[mid] is the last entry inside it that v reaches, so its
    // position counted from one is the level.
    if (hi - lo <= 1 && v >= a[mid]) return mid + 1;
    if (v == a[mid]) return mid + 1;
    if (a[mid] < v) {
      if (hi == mid) return n;
      lo = mid;
    } else {
      // lo only moves onto entries smaller than v. Meeting an entry above v at lo therefore means
      // lo is still 0 and v lies below the first entry.
      if (lo == mid) return 0;
      hi = mid;
    }
  }
  return 0;
}

int CTypeQueries::GetMagicLevelFor(int value) const {
  const auto* a = shared_ ? Progression(shared_->magicArrayIndex) : nullptr;
  return a && !a->empty() ? LevelSearch(value, *a, int(a->size())) : 0;
}

int CTypeQueries::GetAntiMagicLevelFor(int value) const {
  const auto* a = shared_ ? Progression(shared_->antiMagicArrayIndex) : nullptr;
  return a && !a->empty() ? LevelSearch(value, *a, int(a->size())) : 0;
}

int CTypeQueries::GetItemLevelFor(int code, int value) const {
  const auto* r = Item(code);
  // A value of 0 answers level 0 without a search, whatever the first entry holds.
  if (!r || r->upgradeCategory == 0 || value == 0) return 0;
  const auto* a = Progression(r->upgradeProgressionIndex);
  return a && !a->empty() ? LevelSearch(value, *a, int(a->size())) : 0;
}

int CTypeQueries::GetUpgradeLevelFor(int category, int value) const {
  if (value == 0 || !shared_ || category < 1 || category > 6) return 0;
  const auto* a = Progression(shared_->upgradeProgressionIndex[category]);
  // The top is one less than the size, so the search window leaves out the last entry. With {10,
  // 20, 30}, the value 30 gives 2, where GetMagicLevelFor gives 3 for the same array.
  return a && !a->empty() ? LevelSearch(value, *a, int(a->size()) - 1) : 0;
}

// The level comes first and the code second, the reverse of GetItemProgression.
int CTypeQueries::GetItemValueWithMagic(int level, int code) const {
  const auto* r = Item(code);
  if (!r || r->upgradeCategory == 0) return 0;
  int b = GetItemProgression(code, level);
  // A negative entry counts as nothing before the bonus is added, so it cannot eat into that
  // bonus.
  if (b < 0) b = 0;
  // shared_ needs no test here, since Item has already returned a record out of it.
  const int n = shared_->spellCount;
  if (r->upgradeCategory == 4) b += GetMagicProgression(n);
  if (r->upgradeCategory == 5) b += GetAntiMagicProgression(n);
  return b;
}

int CTypeQueries::GetItemLevelWithoutMagic(int value, int code) const {
  const auto* r = Item(code);
  if (!r || r->upgradeCategory == 0) return 0;
  int b = GetItemLevelFor(code, value);
  const int n = shared_->spellCount;
  if (r->upgradeCategory == 4) b -= GetMagicLevelFor(n);
  if (r->upgradeCategory == 5) b -= GetAntiMagicLevelFor(n);
  // Taking off more than the item's own level ends at 0.
  return b < 0 ? 0 : b;
}

void CTypeQueries::GetFogRank(int value, int& a, int& b, int& c) const {
  // These values stand when there are no tables or when the value lies below every threshold.
  a = 0;
  b = 2;
  c = 3;
  if (!shared_) return;
  const auto& rows = shared_->fogRows;
  // Rows are tried from the last to the first, so with ascending thresholds the highest one
  // reached wins. For thresholds 0, 10 and 20, the value 15 picks the row of 10.
  for (int i = int(rows.size()) - 1; i >= 0; --i) {
    if (rows[i].threshold <= value) {
      a = rows[i].a;
      b = rows[i].b;
      c = rows[i].c;
      return;
    }
  }
}

// ---- code pairs (kept for completeness; nothing fills them yet)

int CTypeQueries::FindCodePairSlot(int code) const {
  // The code is compared in 16 bits, so -1 matches a stored 65535. The first matching slot wins.
  if (!shared_) return -1;
  for (int i = 0; i < int(shared_->codePairs.size()); ++i)
    if (shared_->codePairs[i].code == uint16_t(code)) return i;
  return -1;
}
void CTypeQueries::SetCodePairValue(int code, int value) {
  const int i = FindCodePairSlot(code);
  // An unknown code is ignored and no pair is added. Only the low 16 bits of the value survive:
  // 70000 is stored as 4464.
  if (i >= 0) shared_->codePairs[i].value = uint16_t(value);
}
int CTypeQueries::GetCodePairValue(int code) const {
  const int i = FindCodePairSlot(code);
  return i >= 0 ? shared_->codePairs[i].value : -1;
}
int CTypeQueries::GetCodePairCode(int slot) const {
  return shared_ && slot >= 0 && slot < int(shared_->codePairs.size()) ? shared_->codePairs[slot].code : -1;
}
