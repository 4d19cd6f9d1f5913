#include "behaviour/OrderAgent.h"

#include <algorithm>

#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTask.h"
#include "behaviour/Kind37Agent.h"
#include "behaviour/OrderMsg.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {
// Whether any member group still works for the task.
bool TaskHoldsGroups(const CAgent& agent, CGroupTask* task) {
  for (CAgent* g : agent.Members())
    if (clanseam::GroupTask(g) == task) return true;
  return false;
}
}  // namespace

COrderAgent::COrderAgent(int32_t kind) : kind_(kind) {}

COrderAgent::~COrderAgent() {
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_}) {
    while (!tasks->empty()) {
      CGroupTask* task = tasks->front();
      tasks->pop_front();
      for (CAgent* g : Members())
        if (clanseam::GroupTask(g) == task) clanseam::SetGroupTask(g, nullptr);
      if (task->GetTarget()) Listens().Remove(task->GetTarget());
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
  if (CGroupTask* task = clanseam::GroupTask(group)) clanseam::TaskRemoveGroup(task, group);
  // A group without parent joins as well: the clan agent hands over groups
  // it has just taken from their old parent.
  if (group->Parent() != this) Adopt(group);
  if (group->Parent() == this) group->SetPriority(GetPriority());
  return true;
}

bool COrderAgent::AddUnitAgent(CAgent* unit) {
  if (!unit) return false;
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
  auto it = std::find(offered_.begin(), offered_.end(), agent);
  if (it != offered_.end()) offered_.erase(it);
  return CAgent::RemoveMember(agent);
}

int COrderAgent::CountUnits() {
  int n = 0;
  for (CAgent* m : Members()) n += m->CountUnits();
  return n;
}

void COrderAgent::Update() {
  shortage_ = 0;
  // Tasks whose target is gone end.
  const std::vector<CGroupTask*> tasks(active_.begin(), active_.end());
  for (CGroupTask* task : tasks) {
    CAgentNode* target = task->GetTarget();
    const bool alive = kind_ == kOrderKind45 || (target && (target->Owner() || target->Agent()));
    if (!alive) RemoveTask(task);
  }
  // Offered groups no task took stay where they are.
  while (!offered_.empty()) {
    CAgent* g = offered_.front();
    offered_.pop_front();
    clanseam::SetOfferingAgent(g, nullptr);
    CGroupTask* task = clanseam::OfferedTask(g);
    if (task && task != clanseam::GroupTask(g))
      clanseam::TaskAddGroup(task, g);
    else
      clanseam::SetOfferedTask(g, nullptr);
  }
  ReleaseIdleGroups();
}

void COrderAgent::ReleaseIdleGroups() {
  for (CAgent* g : Members()) clanseam::SetOfferedTask(g, nullptr);
  CAgent* root = GetRoot();
  if (root == this) return;
  const std::vector<CAgent*> groups(Members().begin(), Members().end());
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

std::unique_ptr<CMsgType36> COrderAgent::SelectGroupsFor(CMsgType34&) { return nullptr; }

void COrderAgent::OnMemberGone(CAgentNode* node) {
  if (!node) return;
  Listens().Remove(node);
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_}) {
    auto it = std::find_if(tasks->begin(), tasks->end(), [&](CGroupTask* t) { return t->GetTarget() == node; });
    if (it == tasks->end()) continue;
    CGroupTask* task = *it;
    CAgent* agent = node->Agent();
    if (agent && !agent->Members().empty()) {
      task->target = agent->Members().front()->Mailbox();
      return;
    }
    task->target = nullptr;
    RemoveTask(task);
  }
}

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
    if (hold->Parent() != parent) {
      delete hold;
      return;
    }
  }
  CAgent* group = named->Agent();
  CMsgType35 handOver(hold, group);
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
  offered_.push_back(message.group);
  clanseam::SetOfferingAgent(message.group, this);
}

void COrderAgent::OnResendRequests() {
  CAgent* parent = Parent();
  const std::vector<CGroupTask*> tasks(active_.begin(), active_.end());
  for (CGroupTask* task : tasks) {
    std::unique_ptr<CMsgType34> request = clanseam::TaskMakeRequest(task);
    if (request && parent) parent->HandleMessage(*request);
  }
}

void COrderAgent::OnHandOver(CMsgType35& message) {
  if (!message.group || !message.agent) return;
  if (COrderAgent* offering = clanseam::OfferingAgent(message.group)) offering->DropOffered(message.group);
  CMsgType38 offer(message.group);
  message.agent->HandleMessage(offer);
}

void COrderAgent::DropOffered(CAgent* group) {
  auto it = std::find(offered_.begin(), offered_.end(), group);
  if (it != offered_.end()) offered_.erase(it);
  clanseam::SetOfferingAgent(group, nullptr);
}

CGroupTask* COrderAgent::FindTaskByTarget(CAgentNode* node) {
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
  waiting_.push_back(task);
}

void COrderAgent::RemoveTask(CGroupTask* task) {
  auto inActive = std::find(active_.begin(), active_.end(), task);
  auto inWaiting = std::find(waiting_.begin(), waiting_.end(), task);
  if (inActive == active_.end() && inWaiting == waiting_.end()) return;
  const std::vector<CAgent*> groups(Members().begin(), Members().end());
  for (CAgent* g : groups)
    if (clanseam::GroupTask(g) == task) clanseam::TaskRemoveGroup(task, g);
  if (inActive != active_.end()) {
    if (TaskHoldsGroups(*this, task)) return;
    active_.erase(inActive);
  } else {
    waiting_.erase(inWaiting);
  }
  delete task;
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
    records.push_back({x, y, sight / 3 * 2, 1, object ? object->clan : 255});
  }
  return MemberCount();
}

int COrderAgent::SumNeeded() {
  CClanAgent* clan = Clan();
  if (!clan || clan->Mode() != 2) return 0;
  int n = 0;
  for (std::list<CGroupTask*>* tasks : {&active_, &waiting_})
    for (CGroupTask* t : *tasks)
      if (t->GetTarget()) n += clanseam::TaskMissing(t);
  return n;
}

CClanAgent* COrderAgent::Clan() { return dynamic_cast<CClanAgent*>(GetRoot()); }

void COrderAgent::WalkState(IStateVisitor& v) const {
  CAgent::WalkState(v);
  v.I32("kind", kind_);
  v.I32("spare", spare_);
  v.U8("shortage", shortage_);
  v.I32("offered", static_cast<int32_t>(offered_.size()));
  v.I32("activeTasks", static_cast<int32_t>(active_.size()));
  v.I32("waitingTasks", static_cast<int32_t>(waiting_.size()));
}
