/*
 * Runs the tasks of one kind of order and shares out groups among them. A task starts in the
 * waiting list, is matched with the agent's own groups at the next update, becomes active and asks
 * the parent for what it still lacks; groups offered in answer are matched with active tasks one
 * step later. Handlers may delete tasks and groups at almost any step, so loops run over copies
 * and look pointers up again before use. RemoveTask is the usual way for a task to end, as it
 * frees the groups before deleting it.
 */
#include "behaviour/OrderAgent.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTask.h"
#include "behaviour/GroupTaskSeams.h"
#include "behaviour/Kind37Agent.h"
#include "behaviour/OrderMsg.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
bool IsBuilding(const CGameObject* o) { return o && o->type >= 106 && o->type <= 314; }
// Tasks of a list, as they stand before handlers may add or delete some.
std::vector<CGroupTask*> Snapshot(const std::list<CGroupTask*>& tasks) { return {tasks.begin(), tasks.end()}; }
}  // namespace

COrderAgent::COrderAgent(int32_t kind) : kind_(kind) {}

COrderAgent::~COrderAgent() {
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_}) {
    while (!tasks->empty()) {
      CGroupTask* task = tasks->front();
      tasks->pop_front();
      task->ReleaseGroups();
      // Members and offered groups may both still refer to the task, and such a pointer would
      // outlive it.
      for (CAgent* g : Members()) clanseam::ForgetTask(g, task);
      for (CAgent* g : offered_) clanseam::ForgetTask(g, task);
      if (task->GetTarget()) Listens().Remove(task->GetTarget());
      // Unlinked: the task tells nobody as it goes.
      task->target = nullptr;
      task->owner = nullptr;
      delete task;
    }
  }
  Listens().Clear();
  for (CAgent* g : offered_) clanseam::SetOfferingAgent(g, nullptr);
  offered_.clear();
}

void COrderAgent::GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) { x0 = y0 = x1 = y1 = 0; }

bool COrderAgent::AddGroupAgent(CAgent* group) {
  if (!group) return false;
  // Even a group that is already a member loses its task here, so it must be given to a task after
  // this call, not before.
  if (CGroupTask* task = clanseam::GroupTask(group)) clanseam::TaskRemoveGroup(task, group);
  // A group without parent joins as well: the clan agent hands over groups
  // it has just taken from their old parent.
  if (group->Parent() != this) Adopt(group);
  // The priority is passed on only if the group really ended up under this agent.
  if (group->Parent() == this) group->SetPriority(GetPriority());
  return true;
}

bool COrderAgent::AddUnitAgent(CAgent* unit) {
  if (!unit) return false;
  // The unit leaves its old parent first, so it never stands in two groups. The agent's groups are
  // then tried in order, and a new one is made only if none takes it.
  if (unit->Parent()) unit->Parent()->RemoveMember(unit);
  const std::vector<CAgent*> groups(Members().begin(), Members().end());
  for (CAgent* g : groups)
    if (HasMember(g) && g->AddUnitAgent(unit)) return true;
  CAgent* group = clanseam::NewGroupAgent();
  AddGroupAgent(group);
  group->AddUnitAgent(unit);
  return true;
}

bool COrderAgent::RemoveMember(CAgent* agent) {
  // A group that leaves must go from the offers too, or the next matching would still hand it to a
  // task.
  auto it = std::find(offered_.begin(), offered_.end(), agent);
  if (it != offered_.end()) offered_.erase(it);
  return CAgent::RemoveMember(agent);
}

int COrderAgent::CountUnits() {
  int n = 0;
  for (CAgent* m : Members()) n += m->CountUnits();
  return n;
}

// The order matters. Dead tasks go before groups are matched, groups without a task are released
// only after matching had its chance, and the tick comes last, so tasks that have just become
// active are updated in the same round.
void COrderAgent::Update() {
  RefreshTasks();
  MatchGroups();
  ReleaseIdleGroups();
  TickTasks();
}

void COrderAgent::RefreshTasks() {
  shortage_ = 0;
  CWorldAccess* world = GetWorld();
  for (CGroupTask* task : Snapshot(active_)) {
    if (!IsTask(task)) continue;
    CAgentNode* target = task->GetTarget();
    // Tasks of kOrderKind45 may have only a point, so they pass without a target. For other kinds
    // the target needs an object or an agent behind its mailbox.
    const bool alive = kind_ == kOrderKind45 || (target && (target->Owner() || target->Agent()));
    if (!alive) {
      RemoveTask(task);
      continue;
    }
    if (kind_ == kOrderKind27) {
      bool empty = true;
      // One slot with stock is enough to keep the task, and the search stops there.
      for (int slot = 0; slot <= 10 && empty; ++slot)
        if (clanseam::ResourceStock(world, target->Owner(), slot) > 0) empty = false;
      if (empty) {
        // The target is cleared first because RemoveTask releases groups by force only for a task
        // without one.
        task->SetTarget(nullptr);
        RemoveTask(task);
        continue;
      }
    }
    task->Recount();
    if (kind_ != kOrderAttack) continue;
    const CGameObject* building = target && !target->Agent() ? target->Owner() : nullptr;
    if (IsBuilding(building)) {
      // A damaged building is worth less.
      const auto weight = static_cast<float>(std::min(1.0, building->life * 1.3 / 256.0));
      if (weight != task->weight) {
        task->weight = weight;
        task->priority *= weight;
      }
    }
    task->Check();
    if (target && target->Agent() && !task->IsSatisfied()) shortage_ = 1;
  }
}

void COrderAgent::MatchGroups() {
  // Waiting tasks go first because matching makes them active, and offered groups are matched with
  // active tasks only.
  if (!waiting_.empty()) MatchWaitingTasks();
  if (!offered_.empty()) MatchOfferedGroups();
}

void COrderAgent::MatchWaitingTasks() {
  // All waiting tasks make their reservations before any group is handed over, so a later task can
  // still win a group from an earlier one of lesser worth.
  for (CGroupTask* task : Snapshot(waiting_)) {
    task->ClearReserve();
    CGroupTask::Candidates candidates;
    for (CAgent* g : Members()) task->Offer(g, candidates);
    while (!candidates.empty() && !task->IsFull()) {
      task->Reserve(candidates.front().group);
      candidates.pop_front();
    }
    for (const CGroupTask::Candidate& c : candidates) clanseam::SetOfferedTask(c.group, nullptr);
  }
  // Taking a group may make or end groups: the members as they stood.
  const std::vector<CAgent*> groups(Members().begin(), Members().end());
  for (CAgent* g : groups) {
    // A group taken earlier in this loop may have ended or moved others, so membership is tested
    // before the pointer is used.
    if (!HasMember(g)) continue;
    CGroupTask* offered = clanseam::OfferedTask(g);
    if (offered && offered != clanseam::GroupTask(g) && IsTask(offered))
      offered->AddGroup(g);
    else
      clanseam::SetOfferedTask(g, nullptr);
  }
  while (!waiting_.empty()) {
    // The task is made active before its request goes out. The parent handles the request within
    // this call, and whatever it sends back must find the task in its new place.
    CGroupTask* task = waiting_.front();
    waiting_.pop_front();
    active_.push_back(task);
    std::unique_ptr<CMsgType34> request = task->MakeRequest();
    if (request && Parent()) Parent()->HandleMessage(*request);
  }
}

void COrderAgent::MatchOfferedGroups() {
  for (CGroupTask* task : Snapshot(active_)) {
    task->ClearReserve();
    CGroupTask::Candidates candidates;
    for (CAgent* g : offered_) task->Offer(g, candidates);
    while (!candidates.empty() && !task->IsFull()) {
      task->Reserve(candidates.front().group);
      candidates.pop_front();
    }
  }
  // Groups no task took stay with their parent: they were only offered.
  while (!offered_.empty()) {
    // The group is off the offer list before a task takes it, so a call that comes back through
    // RemoveMember or DropOffered finds nothing more to take out.
    CAgent* g = offered_.front();
    offered_.pop_front();
    clanseam::SetOfferingAgent(g, nullptr);
    CGroupTask* task = clanseam::OfferedTask(g);
    if (task && task != clanseam::GroupTask(g) && IsTask(task))
      task->AddGroup(g);
    else
      clanseam::SetOfferedTask(g, nullptr);
  }
}

void COrderAgent::TickTasks() {
  for (CGroupTask* task : Snapshot(active_)) {
    if (!IsTask(task)) continue;
    if (kind_ == kOrderAttack) task->Check();
    // Check can end the task, so it is looked up a second time.
    if (IsTask(task)) task->Update();
  }
}

void COrderAgent::ReleaseIdleGroups() {
  for (CAgent* g : Members()) clanseam::SetOfferedTask(g, nullptr);
  CAgent* root = GetRoot();
  // An agent at the top of the tree would be handing the groups to itself.
  if (root == this) return;
  const std::vector<CAgent*> groups(Members().begin(), Members().end());
  // Groups without a task go up to the root, which decides where they belong next.
  for (CAgent* g : groups)
    if (HasMember(g) && !clanseam::GroupTask(g)) root->AddGroupAgent(g);
}

void COrderAgent::Revalidate() {
  const std::vector<CAgent*> members(Members().begin(), Members().end());
  for (CAgent* m : members) m->Revalidate();
}

uint8_t COrderAgent::HandleMessage(CAgentMsg& message) {
  switch (message.type) {
    case kMsgGone:
      // Answered with 0 although it was dealt with, so a derived handler that calls this one first
      // still gets to see the message. The sender stands in when no mailbox is named.
      if (auto* gone = dynamic_cast<CGoneMsg*>(&message)) OnMemberGone(gone->node ? gone->node : gone->sender);
      return 0;
    case kMsgMove:
      if (auto* move = dynamic_cast<CMoveMsg*>(&message)) OnMove(*move);
      return 1;
    case 33:
      OnResendRequests();
      return 1;
    case kMsgType35:
      if (auto* m = dynamic_cast<CMsgType35*>(&message)) OnHandOver(*m);
      return 1;
    case kMsgType38:
      if (auto* m = dynamic_cast<CMsgType38*>(&message)) OnGroupOffered(*m);
      return 1;
    default:
      return 0;
  }
}

// Answers a request with groups that together cover what the task needs, nearest first, or with
// null if there are none. Nothing is reserved and no group changes hands: the answer only lists
// candidates with their ratings.
std::unique_ptr<CMsgType36> COrderAgent::SelectGroupsFor(CMsgType34& request) {
  CGroupTask* task = request.Task();
  if (Members().empty() || !task) return nullptr;
  int amount = task->Needed();
  int32_t x = request.x, y = request.y;
  // A point of (0, 0) counts as not given, so the position of the task's target is used if there
  // is one.
  if (x == 0 && y == 0 && !task->TargetPosition(x, y)) x = y = 0;
  struct Rated {
    CAgent* group;
    float rating;
  };
  // Nearest (by priority-weighted distance) first.
  std::list<Rated> rated;
  for (CAgent* g : Members()) {
    int16_t ox = 0, oy = 0;
    clanseam::GroupOrigin(g, ox, oy);
    // A lower priority makes a group count as nearer: 0.5 at distance 40 rates 20 and comes before
    // 1.0 at distance 30.
    const float rating = g->GetPriority() * static_cast<float>(std::abs(x - ox) + std::abs(y - oy));
    // The place is found with the whole part only: a new 12.7 is compared as 12 and goes in front
    // of a listed 12.3. Groups with nearly equal ratings therefore end up with the later one
    // first.
    const float floor = std::trunc(rating);
    auto at = std::find_if(rated.begin(), rated.end(), [&](const Rated& r) { return r.rating >= floor; });
    rated.insert(at, Rated{g, rating});
  }
  CWorldAccess* world = GetWorld();
  auto answer = std::make_unique<CMsgType36>();
  for (const Rated& r : rated) {
    // Tested before a group is added, so the last one may bring more than was asked for.
    if (amount <= 0) break;
    answer->candidates.push_back({r.group, r.rating});
    if (r.group->MemberCount() > 0) {
      const CAgent* first = r.group->Members().front();
      CGameObject* object = first->Mailbox() ? first->Mailbox()->Owner() : nullptr;
      // The first member is the measure for the whole group: three members at a value of 2 lower
      // the amount by 6. A group without members is listed but lowers nothing.
      amount -= r.group->MemberCount() * taskseam::CombatValue(world, object);
    }
  }
  if (answer->candidates.empty()) return nullptr;
  answer->sender = Mailbox();
  return answer;
}

void COrderAgent::OnMemberGone(CAgentNode* node) {
  if (!node) return;
  taskseam::RemoveAgentUnits(Clan(), node);
  Listens().Remove(node);
  // A group target that keeps members is followed through its first one.
  auto follow = [&](CGroupTask* task) {
    CAgent* agent = node->Agent();
    if (agent && !agent->Members().empty()) {
      task->SetTarget(agent->Members().front()->Mailbox());
      return true;
    }
    task->SetTarget(nullptr);
    RemoveTask(task);
    return false;
  };
  for (CGroupTask* task : Snapshot(active_))
    if (IsTask(task) && task->GetTarget() == node && follow(task)) return;
  // Every waiting task of the target, not the first alone: another would
  // keep naming a mailbox that is gone.
  for (CGroupTask* task : Snapshot(waiting_))
    if (IsTask(task) && task->GetTarget() == node && follow(task)) return;
}

// A move that names an agent takes it away from this order agent. The holding agent under the same
// parent is looked up, or made if there is none, the agent is handed over to it, and a copy of the
// move follows by post.
void COrderAgent::OnMove(CMoveMsg& message) {
  CAgentNode* named = message.AgentNode();
  CAgent* parent = Parent();
  if (!named || !named->Agent() || !parent) return;
  COrderAgent* hold = nullptr;
  for (CAgent* m : parent->Members()) {
    auto* o = dynamic_cast<COrderAgent*>(m);
    if (o && o->IsKind(kOrderHold)) {
      hold = o;
      break;
    }
  }
  if (!hold) {
    hold = new CKind37Agent;
    parent->AddMemberAgent(hold);
    // The parent did not take the new agent, so nobody else owns it: it is deleted here and the
    // move is dropped.
    if (hold->Parent() != parent) {
      delete hold;
      return;
    }
  }
  CAgent* group = named->Agent();
  CMsgType35 handOver(hold, group);
  // Handled directly, so the hand-over is done before the posted copy is read. It may also end the
  // agent, which is why the mailbox is asked for it again afterwards.
  OnHandOver(handOver);
  // The copy keeps naming the group, so the holding agent passes it on
  // rather than reading the point as an offset for all its groups.
  if (!named->Agent()) return;
  auto copy =
      std::make_unique<CMoveMsg>(message.subCommand, message.x, message.y, message.extra, named->Agent(), Mailbox());
  if (hold->Mailbox()) hold->Mailbox()->PostMessage(std::move(copy));
}

void COrderAgent::OnGroupOffered(CMsgType38& message) {
  if (!message.group) return;
  // The group is only noted here and keeps its parent until an update matches it with a task.
  offered_.push_back(message.group);
  clanseam::SetOfferingAgent(message.group, this);
}

void COrderAgent::OnResendRequests() {
  CAgent* parent = Parent();
  // The parent handles each request at once and may change the list meanwhile, hence the copy.
  // Waiting tasks are left out because they send their request when they become active.
  const std::vector<CGroupTask*> tasks(active_.begin(), active_.end());
  for (CGroupTask* task : tasks) {
    std::unique_ptr<CMsgType34> request = clanseam::TaskMakeRequest(task);
    if (request && parent) parent->HandleMessage(*request);
  }
}

void COrderAgent::OnHandOver(CMsgType35& message) {
  if (!message.group || !message.agent) return;
  // An earlier offer is withdrawn first, so two agents do not both count on the same group.
  if (COrderAgent* offering = clanseam::OfferingAgent(message.group)) offering->DropOffered(message.group);
  CMsgType38 offer(message.group);
  // The receiver decides what an offer means: the holding agent adopts the group at once, while
  // the common handler only puts it on its offer list.
  message.agent->HandleMessage(offer);
}

void COrderAgent::DropOffered(CAgent* group) {
  auto it = std::find(offered_.begin(), offered_.end(), group);
  if (it != offered_.end()) offered_.erase(it);
  // The mark is cleared even if the group was not on the list.
  clanseam::SetOfferingAgent(group, nullptr);
}

CGroupTask* COrderAgent::FindTaskByTarget(CAgentNode* node) {
  // Active tasks come before waiting ones, so with one in each list the active task is returned.
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_})
    for (CGroupTask* t : *tasks)
      if (t->GetTarget() == node) return t;
  return nullptr;
}

void COrderAgent::AddWaitingTask(CGroupTask* task) {
  if (!task) return;
  task->priority = GetPriority();
  waiting_.push_back(task);
}

void COrderAgent::MoveToWaiting(CGroupTask* task) {
  auto it = std::find(active_.begin(), active_.end(), task);
  if (it == active_.end()) return;
  active_.erase(it);
  // Waiting again, the task is matched with the members at the next update and may send a new
  // request.
  waiting_.push_back(task);
}

// Ends a task and deletes it, if the task allows it. It may also stay listed, so callers cannot
// take its end for granted and ask IsTask when they go on using the pointer.
void COrderAgent::RemoveTask(CGroupTask* task) {
  // These positions stay valid while other tasks are added or erased below, as std::list
  // guarantees.
  auto inActive = std::find(active_.begin(), active_.end(), task);
  auto inWaiting = std::find(waiting_.begin(), waiting_.end(), task);
  if (inActive == active_.end() && inWaiting == waiting_.end()) return;
  // The task can put off its removal; it then keeps its groups and its place in the list.
  if (task->DeferRemoval()) return;
  const std::vector<CAgent*> groups(task->Groups().begin(), task->Groups().end());
  for (CAgent* g : groups) task->RemoveGroup(g);
  // A task without target keeps nothing: groups it would not give up (a
  // work task without source) would stay bound to it for ever.
  if (!task->GetTarget()) task->ReleaseGroups();
  if (inActive != active_.end()) {
    // An active task that would not give up all its groups stays listed, since deleting it would
    // leave them bound to nothing. A waiting task is deleted either way.
    if (!task->Groups().empty()) return;
    active_.erase(inActive);
  } else {
    waiting_.erase(inWaiting);
  }
  delete task;
}

// Only takes the task off the lists: nothing is released or deleted, so the caller still has the
// task to deal with.
void COrderAgent::UnlinkTask(CGroupTask* task) {
  active_.remove(task);
  waiting_.remove(task);
}

// Compares addresses and never looks into the task, so it can be asked about one that has been
// deleted.
bool COrderAgent::IsTask(const CGroupTask* task) const {
  return std::find(active_.begin(), active_.end(), task) != active_.end() ||
         std::find(waiting_.begin(), waiting_.end(), task) != waiting_.end();
}

CGroupTask* COrderAgent::FindTaskByPoint(int32_t x, int32_t y) {
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_})
    for (CGroupTask* t : *tasks) {
      int32_t px = 0, py = 0;
      // A task with a target is skipped even if its point fits, and both coordinates must match
      // exactly.
      if (!t->GetTarget() && t->PointOf(px, py) && px == x && py == y) return t;
    }
  return nullptr;
}

CAgent* COrderAgent::ActingGroup(CAgentNode* actor) {
  // Only a group acts: an emptied group's address (its order agent) or an
  // agent of the tree's upper levels never joins a task.
  auto isGroup = [](const CAgent* a) {
    return a && !dynamic_cast<const COrderAgent*>(a) && !dynamic_cast<const CClanAgent*>(a);
  };
  CAgent* agent = actor ? actor->Agent() : nullptr;
  if (!isGroup(agent)) return nullptr;
  // An agent without members is taken for a unit, and the group above it acts in its place.
  if (agent->MemberCount() > 0) return agent;
  return isGroup(agent->Parent()) ? agent->Parent() : nullptr;
}

void COrderAgent::PostAttackToParent(CAgentNode* node, bool urgent) {
  CAgent* parent = Parent();
  if (!node || !parent || !parent->Mailbox()) return;
  parent->Mailbox()->PostMessage(std::make_unique<CAttackMsg>(node, nullptr, urgent ? 1 : 0, 0.0f, Mailbox()));
}

// Splits a group until each unit stands alone on the same task: a group of four becomes three new
// groups and the old one with its last unit.
void COrderAgent::SplitForTask(CAgent* group) {
  if (!group || !HasMember(group)) return;
  CGroupTask* task = clanseam::GroupTask(group);
  if (!task) return;
  while (group->MemberCount() > 1) {
    CAgent* single = clanseam::NewGroupAgent();
    // The new group joins this agent before it gets the unit and the task, as AddGroupAgent would
    // take it off a task again.
    AddGroupAgent(single);
    single->AddUnitAgent(group->Members().front());
    // The unit did not move over. Going on would repeat the same step for ever, so the empty group
    // is deleted and the rest stays together.
    if (single->MemberCount() == 0) {
      delete single;
      return;
    }
    // Moving units may have ended the task, and then the groups made so far stay without one.
    if (!IsTask(task)) return;
    task->AddGroup(single);
  }
}

void COrderAgent::RemoveTaskOfTarget(CAgentNode* node) {
  if (CGroupTask* task = FindTaskByTarget(node)) RemoveTask(task);
}

int COrderAgent::FillGroupRecords(std::vector<std::array<int32_t, 5>>& records) {
  for (CAgent* g : Members()) {
    int16_t x = 0, y = 0;
    clanseam::GroupOrigin(g, x, y);
    const CAgent* first = g->Members().empty() ? nullptr : g->Members().front();
    const CGameObject* object = first && first->Mailbox() ? first->Mailbox()->Owner() : nullptr;
    const int32_t sight = object ? object->sightRadius : 0;
    // The division comes first and drops the remainder: a sight of 11 gives 6, not 7. A group
    // without an object to look at gets sight 0 and clan 255.
    records.push_back({x, y, sight / 3 * 2, 1, object ? object->clan : 255});
  }
  return MemberCount();
}

int COrderAgent::SumNeeded() {
  CClanAgent* clan = Clan();
  // Only clan mode 2 has a shortage to report; in other modes the sum is 0 whatever the tasks
  // lack.
  if (!clan || clan->Mode() != 2) return 0;
  int n = 0;
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_})
    for (CGroupTask* t : *tasks)
      if (t->GetTarget()) n += clanseam::TaskMissing(t);
  // Tasks that have only a point are not counted.
  return n;
}

// Looked up through the root on each call; null while the top of the tree is no clan agent, so
// callers test it.
CClanAgent* COrderAgent::Clan() { return dynamic_cast<CClanAgent*>(GetRoot()); }

void COrderAgent::WalkState(IStateVisitor& v) const {
  CAgent::WalkState(v);
  v.I32("kind", kind_);
  v.I32("spare", spare_);
  v.U8("shortage", shortage_);
  // Offered groups appear by number only, while tasks are walked in full below.
  v.I32("offered", static_cast<int32_t>(offered_.size()));
  v.I32("activeTasks", static_cast<int32_t>(active_.size()));
  v.I32("waitingTasks", static_cast<int32_t>(waiting_.size()));
  // Without tasks no list is begun at all; the two counts above already say so.
  if (active_.empty() && waiting_.empty()) return;
  // Tasks in list order, active first: peers walk alike.
  v.BeginList("tasks");
  for (const std::list<CGroupTask*>* tasks : {&active_, &waiting_})
    for (const CGroupTask* t : *tasks) {
      v.BeginGroup("");
      t->WalkState(v);
      v.EndGroup();
    }
  v.EndList();
}
