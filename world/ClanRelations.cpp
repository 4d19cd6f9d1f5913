// Whether two clans or two objects are friends (1), neutral (2) or hostile (3).
#include "data/TypeTable.h"
#include "world/GameMap.h"

namespace {
constexpr int kFriend = 1, kNeutral = 2, kHostile = 3;
constexpr int kNoClan = 255, kLastRelationClan = 32, kAlliedSlots = 32;
}  // namespace

bool CGameMap::AreClansAllied(int a, int b) const {
  // A pair's allied bit counts only once its set bit is there, so an agreed "not allied" differs
  // from "not agreed yet".
  if (a >= 0 && b >= 0 && a < kAlliedSlots && b < kAlliedSlots && (alliedSet_[a] >> b & 1u))
    return (allied_[a] >> b & 1u) != 0;
  // Not set by the peers yet: the kinds' rule (a local human and a remote one).
  const CClan* ca = GetClan(a);
  const CClan* cb = GetClan(b);
  return ca && cb && ((ca->kind == 0 && cb->kind == 1) || (ca->kind == 1 && cb->kind == 0));
}

void CGameMap::SetClansAllied(int a, int b, bool allied) {
  if (a < 0 || b < 0 || a >= kAlliedSlots || b >= kAlliedSlots) return;
  // Both directions are written, keeping the answer the same whichever clan is asked first.
  for (auto [p, q] : {std::pair{a, b}, std::pair{b, a}}) {
    alliedSet_[p] |= 1u << q;
    allied_[p] = allied ? allied_[p] | 1u << q : allied_[p] & ~(1u << q);
  }
}

void CGameMap::WalkAlliances(IStateVisitor& v) const {
  // With no pair set the visitor gets no list at all, not an empty one.
  bool any = false;
  for (uint32_t m : alliedSet_) any = any || m != 0;
  if (!any) return;
  v.BeginList("alliedPairs");
  for (int a = 0; a < kAlliedSlots; ++a) {
    v.BeginGroup("");
    v.U32("set", alliedSet_[a]);
    v.U32("allied", allied_[a]);
    v.EndGroup();
  }
  v.EndList();
}

int CGameMap::GetClanRelation(int a, int b) const {
  if (a == kNoClan || b == kNoClan || a == b) return kFriend;
  const CClan* ca = GetClan(a);
  const CClan* cb = GetClan(b);
  if (!ca || !cb) return kFriend;
  // Index 32 still reaches the tables; from 33 up, two different existing clans are hostile.
  if (a > kLastRelationClan || b > kLastRelationClan) return kHostile;
  // Kinds differ per machine in network play: the peers' agreed flag rules.
  if (IsNetworkGame()) {
    if (AreClansAllied(a, b)) return kFriend;
  } else if ((ca->kind == 0 && cb->kind == 1) || (ca->kind == 1 && cb->kind == 0)) {
    return kFriend;
  }
  // Only a's table is read, so a may be hostile to b while b is neutral to a. A negative hostility
  // counts as hostile too.
  const ClanRelation* entry = ca->relations ? ca->relations->At(b) : nullptr;
  return entry && entry->hostility != 0.0f ? kHostile : kNeutral;
}

int CGameMap::GetObjectRelation(const CGameObject* a, const CGameObject* b) const {
  if (a == b) return kFriend;
  const CTypeTable* types = TypeTable_Instance();
  auto wild = [types](const CGameObject* o) {
    return o && o->clan > 16 && types && types->GetCreatureKind(o->type) > 2;
  };
  // Tested before the null check: a wild creature is hostile even to a missing object, but not to
  // itself.
  if (wild(a) || wild(b)) return kHostile;
  if (!a || !b) return kFriend;
  return GetClanRelation(a->clan, b->clan);
}

int CGameMap::GetEnemyBias(int a, int b) {
  if (GetClanRelation(a, b) != kHostile) return 0;
  // Drawn only for hostile pairs, so other calls use up no synchronised random number. A remainder
  // of 500 gives 2500.
  const int r = SyncRandom(1) % 2000 + 2000;
  const CClan* ca = GetClan(a);
  const ClanRelation* entry = ca && ca->relations ? ca->relations->At(b) : nullptr;
  // The sign follows the hostility; a pair hostile without an entry gets the negative value.
  return entry && entry->hostility > 0.0f ? r : -r;
}
