/*
 * Keeps the books of a task: which groups work for it, how many units they hold, and when to ask
 * for more. Offer scores a group against the tasks it already has and lists it as a candidate,
 * Reserve counts promised units, and AddGroup counts the group in before the class's Take lists
 * it. The count in `assigned` is kept by hand, while ListedTotal counts the list afresh, so the
 * two differ while a group is being added. Requests for units go up through the owner's parent,
 * and TellSatisfied voids them at the root agent.
 */
#include "behaviour/GroupTask.h"

#include <algorithm>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTaskSeams.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
CGameObject* ObjectOf(const CAgent* agent) { return agent && agent->Mailbox() ? agent->Mailbox()->Owner() : nullptr; }
CGameObject* FirstObject(const CAgent* group) {
  return group && !group->Members().empty() ? ObjectOf(group->Members().front()) : nullptr;
}
// A task is strong when its target is agent-led or dangerous.
bool Strong(CGroupTask* task) { return task->IsAgentLed() || task->IsDangerous(); }
bool IsBuilding(const CGameObject* o) { return o && o->type >= 106 && o->type <= 314; }
}  // namespace

CGroupTask::CGroupTask(COrderAgent* ownerArg, CAgentNode* targetArg) {
  SetOwner(ownerArg);
  if (ownerArg && targetArg) SetTarget(targetArg);
}

// The root agent hears first, while owner and target are still linked. The derived part is already
// destroyed here, so a virtual call coming back to this task reaches the base versions. Requests
// that outlive the task get their task_ cleared.
CGroupTask::~CGroupTask() {
  if (owner) {
    CAgent* root = owner->GetRoot();
    CMsgType41 done(this);
    root->HandleMessage(done);
    if (target) owner->Listens().Remove(target);
    owner->UnlinkTask(this);
    // Groups still naming the task would keep a dangling pointer.
    for (CAgent* g : owner->Members()) clanseam::ForgetTask(g, this);
    for (CAgent* g : owner->Offered()) clanseam::ForgetTask(g, this);
  }
  for (CAgent* g : groups) clanseam::ForgetTask(g, this);
  groups.clear();
  for (CMsgType34* request : requests_) request->task_ = nullptr;
}

// Listening is done through the owner, so it must end at the old owner before the pointer changes.
// A task without owner cannot listen and drops its target.
void CGroupTask::SetOwner(COrderAgent* agent) {
  if (owner && target) owner->Listens().Remove(target);
  owner = agent;
  if (!owner)
    target = nullptr;
  else if (target)
    owner->Listens().Add(target);
}

void CGroupTask::SetTarget(CAgentNode* node) {
  if (owner && target) owner->Listens().Remove(target);
  target = owner ? node : nullptr;
  if (owner && target) owner->Listens().Add(target);
}

// The first reservation starts from the units already assigned, so `reserved` holds assigned plus
// promised units. With 4 assigned, 3 needed and a group of 2 reserved, it is 6 and IsFull sees 3 +
// 4 - 6 = 1, still open; one more unit makes it 0, full.
void CGroupTask::Reserve(CAgent* group) {
  if (reserved == 0) reserved = assigned;
  reserved += group->MemberCount();
  clanseam::SetOfferedTask(group, this);
}

bool CGroupTask::IsFull() { return Needed() + MemberTotal() - reserved <= 0; }

void CGroupTask::Recount() {
  int32_t total = 0;
  for (CAgent* g : groups) total += g->MemberCount();
  assigned = total;
  if (!IsSatisfied() && !pendingRequest) SendRequest(NewRequest());
}

// The list is emptied before any group is told, so a call back into this task finds no groups and
// cannot disturb the loop.
void CGroupTask::ReleaseGroups() {
  const std::list<CAgent*> released = std::move(groups);
  groups.clear();
  for (CAgent* g : released) clanseam::SetGroupTask(g, nullptr);
}

bool CGroupTask::HasGroup(const CAgent* group) const {
  return std::find(groups.begin(), groups.end(), group) != groups.end();
}

// The size comparison shows whether the group was listed; forgetting it twice lowers the count
// once.
void CGroupTask::Forget(CAgent* group) {
  const auto before = groups.size();
  groups.remove(group);
  if (groups.size() != before) assigned -= group->MemberCount();
}

int CGroupTask::AssignedStrength() const {
  CWorldAccess* world = owner ? owner->GetWorld() : nullptr;
  int32_t sum = 0;
  for (CAgent* g : groups)
    if (g->MemberCount() > 0) sum += g->MemberCount() * taskseam::CombatValue(world, FirstObject(g));
  return sum;
}

int CGroupTask::OwnerKind() const { return owner ? owner->Kind() : 0; }

int CGroupTask::ClanMode() const {
  CClanAgent* clan = owner ? owner->Clan() : nullptr;
  return clan ? clan->Mode() : 0;
}

CGameObject* CGroupTask::TargetObject() const {
  if (!target) return nullptr;
  if (target->Owner()) return target->Owner();
  return FirstObject(target->Agent());
}

bool CGroupTask::IsAgentLed() const { return target && target->Agent(); }

bool CGroupTask::IsDangerous() const {
  return target && taskseam::IsDangerous(owner ? owner->GetWorld() : nullptr, TargetObject());
}

bool CGroupTask::UnitPosition(const CAgent* unit, int32_t& x, int32_t& y) {
  const CGameObject* o = ObjectOf(unit);
  if (!o) return false;
  x = o->x;
  y = o->y;
  return true;
}

bool CGroupTask::TargetPosition(int32_t& x, int32_t& y) const {
  if (!target) return TaskPoint(x, y);
  CAgent* agent = target->Agent();
  if (agent && agent->MemberCount() > 0) {
    int16_t ox = 0, oy = 0;
    clanseam::GroupOrigin(agent, ox, oy);
    x = ox;
    y = oy;
    return true;
  }
  const CGameObject* o = target->Owner();
  if (!o) return false;
  x = o->x;
  y = o->y;
  return true;
}

// The score is a squared distance, so smaller means nearer: from (10,10) to (13,14) it is 9 + 16 =
// 25. With a planner the reference point is the same for every group. A priority of exactly 0 is
// changed to 1 here, so scoring is not free of side effects.
float CGroupTask::Score(CAgent* group) {
  if (priority == 0.0f) priority = 1.0f;
  int32_t rx = 0, ry = 0;
  if (!taskseam::PlannerReference(owner ? owner->Clan() : nullptr, rx, ry)) {
    int16_t ox = 0, oy = 0;
    clanseam::GroupOrigin(group, ox, oy);
    rx = ox;
    ry = oy;
  }
  int32_t tx = 0, ty = 0;
  TargetPosition(tx, ty);
  const int64_t dx = tx - rx, dy = ty - ry;
  return static_cast<float>(dx * dx + dy * dy);
}

// The state before counting is kept in `was`, so the clan is told only on the change from short to
// satisfied, and `told` stops a second message for the same change.
void CGroupTask::AddGroup(CAgent* group) {
  const bool was = IsSatisfied();
  reserved = 0;
  assigned += group->MemberCount();
  bool told = false;
  if (!was && IsSatisfied()) {
    TellSatisfied();
    told = true;
  }
  // Take may add a group again. Such an inner call only counts the units and leaves the listing to
  // the outer one.
  if (adding_) return;
  adding_ = true;
  Take(group);
  adding_ = false;
  // Strength counts listed groups: only now may the task see it has enough.
  if (!was && !told && IsSatisfied()) TellSatisfied();
  // This must stay the last step: RemoveTask may delete the task, and no member may be touched
  // afterwards.
  if (removeAfterAdding_ && owner) {
    removeAfterAdding_ = false;
    owner->RemoveTask(this);  // the task may be gone now
  }
}

void CGroupTask::TellSatisfied() {
  if (owner) {
    CMsgType41 done(this);
    owner->GetRoot()->HandleMessage(done);
  }
  pendingRequest = nullptr;
}

// A new request goes out only if the task was satisfied before, so one already short does not ask
// again. Above a priority of 2 the units give back 0.3 each: 3.0 becomes 4.2 when 4 units leave.
bool CGroupTask::RemoveGroup(CAgent* group) {
  auto it = std::find(groups.begin(), groups.end(), group);
  if (it == groups.end()) return false;
  const bool was = IsSatisfied();
  const int units = group->MemberCount();
  assigned -= units;
  if (priority > 2.0f) priority += 0.3f * static_cast<float>(units);
  clanseam::SetGroupTask(group, nullptr);
  // The iterator was found before SetGroupTask ran, so that call must not remove this entry from
  // the list.
  groups.erase(it);
  if (was && target) SendRequest(MakeRequest());
  return true;
}

// A group is listed only if this task beats both the one it works for and the one it is already
// offered to. Strong tasks go before weak ones of the same owner kind; otherwise distance or
// priority times weight decides.
void CGroupTask::Offer(CAgent* group, Candidates& candidates) {
  if (IsSatisfied()) return;
  if (group->MemberCount() > 0) {
    const bool strong = Strong(this);
    float sm = 0.0f;
    bool scored = false;
    // The score is worked out on first use and then kept, as several of the tests below may need
    // it.
    auto mine = [&] {
      if (!scored) sm = Score(group);
      scored = true;
      return sm;
    };
    const float pw = priority * weight;
    if (CGroupTask* c = clanseam::GroupTask(group)) {
      if (c == this) return;
      const bool cStrong = Strong(c);
      const bool sameKind = c->OwnerKind() == OwnerKind();
      // A group busy with one building is not moved to another by the same kind of owner, however
      // near that is.
      if (IsBuilding(TargetObject()) && IsBuilding(c->TargetObject()) && sameKind) return;
      const float sc = c->Score(group);
      if (strong && cStrong && sc <= mine()) return;
      if (cStrong && sameKind) return;
      if (!strong && !cStrong && sameKind && sc <= mine()) return;
      // Weak tasks of different owner kinds compare priority times weight: 2 x 1.5 = 3 loses
      // against 4, while an equal product lets the offer go on.
      if (!strong && !cStrong && !sameKind && pw < c->priority * c->weight) return;
    }
    if (CGroupTask* p = clanseam::OfferedTask(group)) {
      if (p == this) return;
      const bool pStrong = Strong(p);
      const bool sameKind = p->OwnerKind() == OwnerKind();
      if (pStrong && !strong && sameKind) return;
      if (pStrong && strong && p->Score(group) <= mine()) return;
      if (!pStrong && !strong && !sameKind && pw < p->priority * p->weight) return;
      if (!pStrong && !strong && sameKind && p->Score(group) <= mine()) return;
    }
    InsertCandidate(candidates, {group, this, mine()});
    return;
  }
  // An agent without members, such as a lone unit, is listed without comparing its other tasks.
  InsertCandidate(candidates, {group, this, Score(group)});
}

void CGroupTask::InsertCandidate(Candidates& candidates, const Candidate& c) {
  auto at = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate& o) { return o.score < c.score; });
  candidates.insert(at, c);
}

void CGroupTask::TakeListed(CAgent* group) {
  // A group works for one task: one that still lists it lets go.
  if (CGroupTask* other = clanseam::GroupTask(group); other && other != this) other->Forget(group);
  group->SetPriority(weight * priority);
  Needed();
  // Comes after the old task let go, because GroupTask(group) names that task only until this
  // call.
  clanseam::SetGroupTask(group, this);
}

// The sign is tested once for the whole group, so the priority can fall well below 0: 1.0 with 5
// units gives -0.5. Taken one by one, LowerForUnit ends at -0.3 instead, as it does not sink
// further from there.
void CGroupTask::LowerForGroup(int units) {
  if (priority > 0.0f) priority -= 0.3f * static_cast<float>(units);
}

void CGroupTask::LowerForUnit() { priority = priority <= 0.0f ? -0.3f : priority - 0.3f; }

CAgent* CGroupTask::NewOwnedGroup() {
  CAgent* group = clanseam::NewGroupAgent();
  if (owner) owner->AddGroupAgent(group);
  return group;
}

std::unique_ptr<CMsgType34> CGroupTask::NewRequest() {
  return std::make_unique<CMsgType34>(this, priority * weight, owner ? owner->Mailbox() : nullptr);
}

// The request is destroyed when this returns, so a receiver that needs it later must keep its own
// copy. Null, the answer of the base MakeRequest, sends nothing.
void CGroupTask::SendRequest(std::unique_ptr<CMsgType34> request) {
  if (!request) return;
  if (CAgent* parent = owner ? owner->Parent() : nullptr) parent->HandleMessage(*request);
}

CAgentNode* CGroupTask::ClanMailbox() const {
  CAgent* root = owner ? owner->GetRoot() : nullptr;
  return root ? root->Mailbox() : nullptr;
}

void CGroupTask::WalkState(IStateVisitor& v) const {
  v.I32("assigned", assigned);
  v.I32("reserved", reserved);
  v.F32("priority", priority);
  v.F32("weight", weight);
  v.U8("pending", pendingRequest ? 1 : 0);
  v.I32("groups", static_cast<int32_t>(groups.size()));
}

int CGroupTask::ListedTotal() const {
  int n = 0;
  for (CAgent* g : groups) n += g->MemberCount();
  return n;
}

// more() is asked before each unit. A unit refused by take() stays in `from` and the walk goes on
// to the next one.
void CGroupTask::MoveFromBack(CAgent* from, CAgent* into, const std::function<bool()>& more,
                              const std::function<bool(CAgent*)>& take) {
  // A snapshot: `from` may delete itself when its last unit leaves.
  const std::vector<CAgent*> units(from->Members().rbegin(), from->Members().rend());
  for (CAgent* unit : units) {
    if (!more()) break;
    if (take(unit)) into->AddUnitAgent(unit);
  }
}

// With the target at (0,0), an origin at (6,8) has 100 and a unit at (3,4) has 25, so the origin
// moves to the unit; on a tie it stays. The squares are taken in 64 bits.
void CGroupTask::PullOrigin(CAgent* merge, CAgent* unit) {
  int32_t tx = 0, ty = 0, ux = 0, uy = 0;
  if (!TargetPosition(tx, ty) || !UnitPosition(unit, ux, uy)) return;
  int16_t ox = 0, oy = 0;
  clanseam::GroupOrigin(merge, ox, oy);
  const int64_t du = int64_t(ux - tx) * (ux - tx) + int64_t(uy - ty) * (uy - ty);
  const int64_t dm = int64_t(ox - tx) * (ox - tx) + int64_t(oy - ty) * (oy - ty);
  if (du < dm) clanseam::SetGroupOrigin(merge, static_cast<int16_t>(ux), static_cast<int16_t>(uy));
}

// The group may be deleted here, so callers go on with the returned pointer only.
CAgent* CGroupTask::KeepIfFilled(CAgent* group) {
  if (group->MemberCount() > 0) return group;
  delete group;
  return nullptr;
}

CAgent* CGroupTask::WrapUnit(CAgent* unit) {
  // An emptied group (about to go) is no unit: nothing to list.
  if (!dynamic_cast<CUnitAgent*>(unit)) return nullptr;
  CAgent* wrapper = NewOwnedGroup();
  wrapper->AddUnitAgent(unit);
  return KeepIfFilled(wrapper);
}

// With 6 wanted, 4 listed and a group of 5 offered, a clan of nonzero mode moves 2 units into a
// new group and the other 3 stay behind. If nothing more is wanted, the new group stays empty and
// null comes back.
CAgent* CGroupTask::TakeToSize(CAgent* group) {
  if (group->MemberCount() == 0) return WrapUnit(group);
  const int listed = ListedTotal(), wanted = Wanted(), units = group->MemberCount();
  if (wanted < listed + units && ClanMode() != 0) {
    CAgent* part = NewOwnedGroup();
    int moved = 0;
    MoveFromBack(
        group, part, [&] { return moved < wanted - listed; },
        [&](CAgent*) {
          ++moved;
          LowerForUnit();
          return true;
        });
    // AddGroup had already counted the whole offered group, so the count is set back to the wanted
    // number.
    assigned = wanted;
    return KeepIfFilled(part);
  }
  if (owner) owner->AddGroupAgent(group);
  LowerForGroup(units);
  return group;
}
