/*
 * Gathers units at a point or around a target until the wanted size is reached. Offer puts a group
 * among the candidates if it can be spared, and Take receives one, either moving its units into a
 * group already listed or listing it and giving it the order. Update frees groups that have
 * reached the point and ends a task that has neither target nor point.
 */
#include <algorithm>
#include <cstdlib>

#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTasks.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "world/StateWalk.h"

CKind45Task::CKind45Task(COrderAgent* ownerArg, CAgentNode* targetArg) : CGroupTask(ownerArg, targetArg) {}

CKind45Task::CKind45Task(COrderAgent* ownerArg, int32_t x, int32_t y, int32_t sizeArg)
    : CGroupTask(ownerArg), size(sizeArg), pointX(x), pointY(y) {}

bool CKind45Task::TaskPoint(int32_t& x, int32_t& y) const {
  x = pointX;
  y = pointY;
  return true;
}

int CKind45Task::Needed() {
  // Around a target the task always gathers six.
  if (target) size = 6;
  return std::max(0, size - MemberTotal());
}

// The point (0, 0) stands for no point, so a task with that and no target wants nothing.
bool CKind45Task::IsSatisfied() { return (!target && pointX == 0 && pointY == 0) || Needed() == 0; }

std::unique_ptr<CMsgType34> CKind45Task::MakeRequest() {
  if (Needed() == 0) return nullptr;
  std::unique_ptr<CMsgType34> request = NewRequest();
  request->x = pointX;
  request->y = pointY;
  return request;
}

void CKind45Task::Offer(CAgent* group, Candidates& candidates) {
  if (IsSatisfied()) return;
  // At priority 4 and weight 0.5 this task is worth 2: a group on a task worth 2 can still be
  // offered, one on a task worth 2.5 cannot. An agent without members skips the test.
  const float mine = priority * weight;
  // Only groups on no task, or on another task worth no more than this one.
  auto lesser = [&](CGroupTask* t) { return !t || (t != this && t->priority * t->weight <= mine); };
  if (group->MemberCount() == 0 || (lesser(clanseam::GroupTask(group)) && lesser(clanseam::OfferedTask(group))))
    InsertCandidate(candidates, {group, this, mine});
}

std::unique_ptr<CAgentMsg> CKind45Task::Order() const {
  std::unique_ptr<CGroupTaskMsg> order = target ? std::make_unique<CGroupTaskMsg>(target, nullptr, size, 4.0f)
                                                : CGroupTaskMsg::InitAt(pointX, pointY, nullptr, size, 4.0f);
  order->sender = ClanMailbox();
  return order;
}

void CKind45Task::Take(CAgent* group) {
  clanseam::SetOfferedTask(group, nullptr);
  CAgent* merge = nullptr;
  if (ClanMode() != 0 && !target)
    for (CAgent* g : groups)
      if (g != group && g->CanTakeGroup(group)) {
        merge = g;
        break;
      }
  if (merge && group->MemberCount() > 0) {
    const int wanted = Wanted();
    int count = ListedTotal();
    CGroupTask* theirs = clanseam::GroupTask(group);
    // Units are counted before this is looked at, so those of a group tied to a task worth as much
    // as this priority still use up places in the wanted total.
    const bool movable = !theirs || theirs->priority * theirs->weight < priority;
    MoveFromBack(
        group, merge, [&] { return count < wanted; },
        [&](CAgent* unit) {
          ++count;
          if (!movable) return false;
          PullOrigin(merge, unit);
          LowerForUnit();
          return true;
        });
    assigned = wanted;
    return;
  }
  // Null means there is nothing to list, and no order goes out.
  CAgent* listed = TakeToSize(group);
  if (!listed) return;
  if (!HasGroup(listed)) groups.push_back(listed);
  if (ClanMode() != 0 && target) {
    // Around a target every unit stands in a group of its own.
    while (listed->MemberCount() > 1) {
      CAgent* single = NewOwnedGroup();
      single->AddUnitAgent(listed->Members().front());
      // If the unit did not move over, the member count would not fall and the loop would never
      // end.
      if (!KeepIfFilled(single)) break;
      groups.push_back(single);
      TakeListed(single);
      if (single->Mailbox()) single->Mailbox()->PostMessage(Order());
    }
  }
  TakeListed(listed);
  // The listed group handles its order within this call, while the groups split off above get
  // theirs through their mailboxes.
  listed->HandleMessage(*Order());
}

void CKind45Task::Update() {
  CClanAgent* clan = owner ? owner->Clan() : nullptr;
  if (clan && clan->Mode() == 2 && !target) {
    // Distance is the sum of both axes: with a radius of 20 the reach is 10, so a group 6 off in x
    // and 4 off in y has arrived.
    const int32_t reach = clan->GetTargetRadius() / 2;
    const std::vector<CAgent*> all(groups.begin(), groups.end());
    for (CAgent* g : all) {
      // Deleting one group can change the list, so a pointer from the copy is looked up before it
      // is used.
      if (!HasGroup(g)) continue;
      int16_t ox = 0, oy = 0;
      clanseam::GroupOrigin(g, ox, oy);
      // Arrived: the group and its units' agents go; the units are free.
      if (std::abs(ox - pointX) + std::abs(oy - pointY) <= reach) delete g;
    }
  }
  // This has to stay the last step, since RemoveTask may delete the task it is called on.
  if (!target && pointX == 0 && pointY == 0 && owner) owner->RemoveTask(this);
}

void CKind45Task::WalkState(IStateVisitor& v) const {
  CGroupTask::WalkState(v);
  v.I32("size", size);
  v.I32("pointX", pointX);
  v.I32("pointY", pointY);
}
