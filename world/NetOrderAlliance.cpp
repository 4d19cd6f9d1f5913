// Alliances as every machine records them: each clan's value toward each
// other clan, set only by frame commands so that peers agree on them.
#include "world/GameMap.h"
#include "world/StateWalk.h"

namespace {
constexpr int kAllianceClans = 32;
constexpr uint8_t kAllyKind = 1;  // player-controlled, sees with its ally
}  // namespace

int CGameMap::RecordAllianceValue(int clan, int toward, int32_t value) {
  if (clan < 0 || toward < 0 || clan >= kAllianceClans || toward >= kAllianceClans || clan == toward) return 0;
  allianceValues_[size_t(clan)][size_t(toward)] = value;
  // An alliance needs both directions: if clan 3 holds 1 toward 5 while 5 holds 0 toward 3, the
  // pair is passed on as not allied.
  const bool both = value != 0 && allianceValues_[size_t(toward)][size_t(clan)] != 0;
  SetClansAllied(clan, toward, both);
  // Going back to zero does not restore the other clan's former kind.
  if (value != 0)
    if (CClan* other = GetClan(toward)) other->kind = kAllyKind;
  return 1;
}

int32_t CGameMap::GetAllianceValue(int clan, int toward) const {
  if (clan < 0 || toward < 0 || clan >= kAllianceClans || toward >= kAllianceClans) return 0;
  return allianceValues_[size_t(clan)][size_t(toward)];
}

void CGameMap::WalkAllianceValues(IStateVisitor& v) const {
  bool any = false;
  for (const auto& row : allianceValues_)
    for (int32_t n : row) any = any || n != 0;
  // A world without alliance values adds no list at all to the walk.
  if (!any) return;
  v.BeginList("allianceValues");
  // Zeros go out too, so position tells the pair: index 37 is clan 1 toward clan 5.
  for (const auto& row : allianceValues_)
    for (int32_t n : row) v.I32("", n);
  v.EndList();
}

void CGameMap::GetAllianceRow(int clan, uint32_t* set, uint32_t* allied, std::array<int32_t, 32>* values) const {
  // The outputs stay untouched here, so the caller must have initialised them.
  if (clan < 0 || clan >= kAllianceClans) return;
  *set = alliedSet_[size_t(clan)];
  *allied = allied_[size_t(clan)];
  *values = allianceValues_[size_t(clan)];
}

void CGameMap::SetAllianceRow(int clan, uint32_t set, uint32_t allied, const std::array<int32_t, 32>& values) {
  if (clan < 0 || clan >= kAllianceClans) return;
  alliedSet_[size_t(clan)] = set;
  // Allied bits without their set bit are dropped: set 0x6 with allied 0xC leaves 0x4.
  allied_[size_t(clan)] = allied & set;
  allianceValues_[size_t(clan)] = values;
  // RecordAllianceValue refuses a clan paired with itself, so a loaded row may not bring such a
  // value in.
  allianceValues_[size_t(clan)][size_t(clan)] = 0;
}
