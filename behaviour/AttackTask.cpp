/*
 * Works out how much force an attack on one target needs and brings groups into it. The target's
 * combat value, taken at construction, is scaled by 1.2 and the member count; targets without an
 * agent that are not dangerous get fixed numbers instead. Take merges, wraps, adopts or splits the
 * group it is given. Unless the units merged into a group already listed, it then has Check set
 * the stances and Place choose a position, and posts the attack order.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTaskSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
bool IsBuilding(const CGameObject* o) { return o && o->type >= 106 && o->type <= 314; }
bool IsBoat(const CGameObject* o) { return o && o->type >= 60 && o->type <= 71; }
CGameObject* ObjectOf(const CAgent* agent) { return agent && agent->Mailbox() ? agent->Mailbox()->Owner() : nullptr; }
}  // namespace

CAttackTask::CAttackTask(COrderAgent* ownerArg, CAgentNode* targetArg) : CGroupTask(ownerArg, targetArg) {
  strength = taskseam::CombatValue(owner ? owner->GetWorld() : nullptr, TargetObject());
}

int CAttackTask::TargetCount() const {
  CAgent* agent = target ? target->Agent() : nullptr;
  return agent && agent->MemberCount() > 0 ? agent->MemberCount() : 1;
}

// The product is cut toward zero: strength 7 against 3 members gives 25.2, so 25.
int CAttackTask::Scaled(int count) const { return static_cast<int>(std::trunc(1.2 * strength * count)); }

bool CAttackTask::IsBigTarget() const {
  const CGameObject* o = TargetObject();
  return IsBuilding(o) || IsBoat(o);
}

int CAttackTask::Wanted() {
  if (!target) return 0;
  CAgent* agent = target->Agent();
  if (agent && agent->MemberCount() > 0) return Scaled(agent->MemberCount());
  // A lone unit agent counts as one member, as does a dangerous target without an agent.
  if (agent || IsDangerous()) return Scaled(1);
  return IsBigTarget() ? 320 : 10;
}

int CAttackTask::Needed() {
  if (!target) return 0;
  const int32_t have = AssignedStrength();
  if (IsAgentLed() || IsDangerous()) return std::max(0, Scaled(TargetCount()) - have);
  if (!target->Owner()) return 0;
  const int base = IsBigTarget() ? 320 : 10;
  // For a building of strength 50 with 100 assigned this is 320 + 60 - 100 = 280; a surplus gives
  // 0.
  return std::max(0, static_cast<int>(std::trunc(base + 1.2 * strength - have)));
}

int CAttackTask::Missing() {
  if (!target) return 0;
  const int32_t have = AssignedStrength();
  // Here the answer is only whether force is lacking, 1 or 0, not how much as in Needed.
  if (IsAgentLed() || IsDangerous()) return Scaled(TargetCount()) > have ? 1 : 0;
  if (!target->Agent() && owner && owner->Shortage()) return 0;
  if (!target->Owner()) return 0;
  return IsBigTarget() ? std::max(0, 8 - have) : std::max(0, 1 - have);
}

std::unique_ptr<CMsgType34> CAttackTask::MakeRequest() {
  if (!target) return nullptr;
  if (IsAgentLed()) return Scaled(TargetCount()) > AssignedStrength() ? NewRequest() : nullptr;
  return MemberTotal() < (IsBigTarget() ? 320 : 10) ? NewRequest() : nullptr;
}

float CAttackTask::GetPriority() {
  if (!target) return 1.0f;
  int32_t health = 0;
  if (CAgent* agent = target->Agent()) {
    for (CAgent* m : agent->Members())
      if (const CGameObject* o = ObjectOf(m)) health += o->life;
  } else if (const CGameObject* o = target->Owner()) {
    health = o->life;
  }
  // A target without health left (or a unit agent, whose members are none)
  // would divide by zero.
  if (health == 0) return priority;
  // The less life the target has left in total, the higher it ranks: priority 2 against members
  // with 100 and 300 life gives 0.005.
  return priority / static_cast<float>(health);
}

void CAttackTask::Check() {
  if (!target || ClanMode() == 0) return;
  const CGameObject* aimed = TargetObject();
  CAgent* agent = target->Agent();
  // Stance 2 is for a target that has no agent and is neither a building nor dangerous; other
  // targets get 1.
  const int32_t stance = !agent && !IsBuilding(aimed) && !IsDangerous() ? 2 : 1;
  const int32_t limit = agent ? agent->MemberCount() : IsBuilding(aimed) ? 10000 : 0;
  // Groups already in the stance lead, in list order, while they stay few.
  std::list<CAgent*> front;
  int32_t count = 0;
  for (auto it = groups.begin(); it != groups.end();) {
    CAgent* g = *it;
    if (g->State() != stance) {
      ++it;
      continue;
    }
    count += g->MemberCount();
    // With a limit of 10 and three groups of 4 in the stance, the first passes as count <= 4, the
    // second as 9.6 < 10, and the third stops the walk at 14.4 and keeps its place in the list.
    if (!(1.2 * count < limit || count <= 4)) break;
    front.push_back(g);
    it = groups.erase(it);
  }
  groups.splice(groups.begin(), front);
  const std::vector<CAgent*> all(groups.begin(), groups.end());
  for (CAgent* g : all)
    if (g->State() != stance) g->SetState(stance);
}

void CAttackTask::Update() {
  CClanAgent* clan = owner ? owner->Clan() : nullptr;
  if (!target || !clan || clan->Mode() != 2) return;
  int32_t x = 0, y = 0;
  if (!TargetPosition(x, y) || clan->IsNearTarget(x, y)) return;
  // RemoveGroup changes the list, so the loop runs over a copy and asks HasGroup again before
  // touching each group.
  const std::vector<CAgent*> all(groups.begin(), groups.end());
  for (CAgent* g : all)
    if (HasGroup(g) && !clanseam::AnyMemberAttacking(g)) RemoveGroup(g);
}

void CAttackTask::Take(CAgent* group) {
  clanseam::SetOfferedTask(group, nullptr);
  CAgent* merge = nullptr;
  if (ClanMode() != 0)
    for (CAgent* g : groups)
      if (g != group && g->CanTakeGroup(group)) {
        merge = g;
        break;
      }
  int32_t have = AssignedStrength();
  const int32_t wanted = Wanted();
  CWorldAccess* world = owner ? owner->GetWorld() : nullptr;
  CAgent* listed = nullptr;
  if (group->MemberCount() == 0) {
    // A lone unit agent works in a group of its own.
    listed = WrapUnit(group);
  } else if (merge) {
    // Units of a group on a lesser task (or none) join the merge group.
    CGroupTask* theirs = clanseam::GroupTask(group);
    // Only a group without a task, or on one whose weighted priority is below this task's, gives
    // up its units.
    const bool movable = !theirs || theirs->priority * theirs->weight < priority;
    MoveFromBack(
        group, merge, [&] { return have < wanted; },
        [&](CAgent* unit) {
          // The unit's value is added before `movable` is looked at, so a unit that is refused
          // still counts toward `wanted`.
          have += taskseam::CombatValue(world, ObjectOf(unit));
          if (!movable) return false;
          PullOrigin(merge, unit);
          LowerForUnit();
          return true;
        });
    assigned = wanted;
    // The merge group is already listed, so the placing and the order below are left out.
    return;
  } else if (ClanMode() == 0) {
    if (owner) owner->AddGroupAgent(group);
    LowerForGroup(group->MemberCount());
    listed = group;
  } else {
    // Outside mode 0 with no group to merge into, only as many units as reach `wanted` are split
    // off into a new group, so the rest can stay where they are.
    CAgent* part = NewOwnedGroup();
    MoveFromBack(
        group, part, [&] { return have < wanted; },
        [&](CAgent* unit) {
          have += taskseam::CombatValue(world, ObjectOf(unit));
          LowerForUnit();
          return true;
        });
    assigned = wanted;
    listed = KeepIfFilled(part);
  }
  // KeepIfFilled can leave nothing to list, and the steps below need a group.
  if (!listed) return;
  if (!HasGroup(listed)) groups.push_back(listed);
  TakeListed(listed);
  // Runs after the group is listed, so that the newcomer gets its stance too.
  Check();
  Place(listed);
  if (listed->Mailbox() && target) {
    auto order = std::make_unique<CAttackMsg>(target, nullptr, 1, 0.0f, ClanMailbox());
    listed->Mailbox()->PostMessage(std::move(order));
  }
}

void CAttackTask::Place(CAgent* group) {
  CClanAgent* clan = owner ? owner->Clan() : nullptr;
  if (!clan || !clan->PlayerAi()) return;
  int32_t tx = 0, ty = 0;
  if (!TargetPosition(tx, ty)) return;
  const int32_t cx = clan->GetTargetX(), cy = clan->GetTargetY();
  int16_t ox = 0, oy = 0;
  clanseam::GroupOrigin(group, ox, oy);
  // Goes on only when the target is closer to the clan's point than to the group: at distances 10
  // and 30 the group is placed, at equal distances it is not.
  if (std::abs(tx - cx) + std::abs(ty - cy) >= std::abs(tx - ox) + std::abs(ty - oy)) return;
  const auto n = static_cast<int32_t>(groups.size());
  // Spreads groups out by their number: the first lands on the clan's point, the second at +5,
  // +10, the third at +10, +20, and the fourth at +15 in the first row again.
  int32_t x = cx - 5 + 5 * n;
  int32_t y = cy + ((n - 1) % 3) * 10;
  CWorldAccess* world = owner->GetWorld();
  const int zone = taskseam::ZoneOfCell(world, cx, cy);
  // Steps one cell at a time along the longer axis back toward the clan's point until the zone
  // matches. The loop ends at that point at the latest.
  while ((x != cx || y != cy) && taskseam::ZoneOfCell(world, x, y) != zone) {
    const int32_t dx = cx - x, dy = cy - y;
    if (std::abs(dy) < std::abs(dx))
      x += dx > 0 ? 1 : -1;
    else
      y += dy > 0 ? 1 : -1;
  }
  if (x > 0 && y > 0) clanseam::PlaceGroupAt(group, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void CAttackTask::WalkState(IStateVisitor& v) const {
  CGroupTask::WalkState(v);
  v.I32("strength", strength);
}
