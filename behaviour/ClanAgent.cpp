/*
 * Orders enter through HandleMessage, which hands each to an order agent of a matching kind, made
 * on demand, and mostly keeps a copy of the last order for later decisions. Requests and offered
 * groups are held in two sorted lists; ServeRequests matches them and has the present holder of a
 * group hand it over. Update drops dead requests first, then depending on the mode scans, serves
 * and checks for idleness, so each step sees what the one before it left. Handlers may change the
 * member and request lists while they are walked, which is why many loops run over copies.
 */
#include "behaviour/ClanAgent.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

#include "ai/AiRecord.h"
#include "ai/AiSettlement.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/AgentNode.h"
#include "behaviour/ClanAgentSeams.h"
#include "behaviour/GroupTask.h"
#include "behaviour/Kind37Agent.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderAgentKinds.h"
#include "behaviour/OrderMsg.h"
#include "world/GameObject.h"
#include "world/StateWalk.h"

namespace {

// No call waits any more; the count stays for tests that ask.
std::map<std::string, int, std::less<>>& Calls() {
  // The transparent comparator lets StubCalls search with a string_view without building a string.
  static std::map<std::string, int, std::less<>> calls;
  return calls;
}

// Starting priorities for MakeOrderAgent; FindOrMake may overwrite them at once. A kind 45 agent
// starts at 1, but one made by RouteOrder ends at 3.
float FactoryPriority(int32_t kind) {
  switch (kind) {
    case kOrderKind45:
      return 1.0f;
    case kOrderSubdue:
      return 20.0f;
    default:
      return 0.0f;
  }
}

// A requester whose node or agent is gone counts as 0, so its request sorts among the lowest.
float RequesterPriority(const CMsgType34& request) {
  CAgentNode* node = request.Requester();
  return node && node->Agent() ? node->Agent()->GetPriority() : 0.0f;
}

}  // namespace

// Looks up without inserting, so asking for an unknown name leaves the map as it was.
int CClanAgent::StubCalls(std::string_view name) {
  auto it = Calls().find(name);
  return it == Calls().end() ? 0 : it->second;
}

void CClanAgent::ResetStubCalls() { Calls().clear(); }

// The holding agent is added first because OnMove and CheckIdle treat the front member as the
// holder.
CClanAgent::CClanAgent(CWorldAccess* world, int32_t mode) : mode_(mode), world_(world) {
  AddMemberAgent(new CKind37Agent);
}

CClanAgent::~CClanAgent() {
  // The tree goes whole: its units tell no planner they leave.
  planner_ = nullptr;
  // Stored messages go while the agents still stand, since the base destructor runs after this
  // body.
  lastOrder_.reset();
  requests_.clear();
  candidates_.clear();
  // The order agents go with the base.
}

// The unit records of the tree keep their own settlement (none for the
// army's units): a record that named a settlement not listing it would be
// left pointing at it when the settlement merges away.
void CClanAgent::SetPlayerAi(CAiSettlement* planner) { planner_ = planner; }

// A planner's centre takes precedence over the coordinates given to SetTarget, which count again
// once the planner is cleared.
int32_t CClanAgent::GetTargetX() { return planner_ ? planner_->CentreX() : targetX_; }

int32_t CClanAgent::GetTargetY() { return planner_ ? planner_->CentreY() : targetY_; }

int32_t CClanAgent::GetTargetRadius() { return planner_ ? planner_->Radius() : 0; }

// The test is a square, not a circle: with radius 10 the limit is 15, and an offset of 15 on both
// axes still passes. Without a planner every place counts as near.
bool CClanAgent::IsNearTarget(int32_t x, int32_t y) {
  if (!planner_) return true;
  const int32_t r = GetTargetRadius() + 5;
  return std::abs(GetTargetX() - x) <= r && std::abs(GetTargetY() - y) <= r;
}

int CClanAgent::GetLastOrderType() const { return lastOrder_ ? lastOrder_->type : 0; }

// Members that are not order agents fail the cast and are passed over.
COrderAgent* CClanAgent::FindOrderAgent(int32_t kind) {
  for (CAgent* m : Members()) {
    auto* o = dynamic_cast<COrderAgent*>(m);
    if (o && o->IsKind(kind)) return o;
  }
  return nullptr;
}

// The new agent belongs to no tree yet; MakeOrderAgent must add it or it leaks.
COrderAgent* CClanAgent::NewOrderAgent(int32_t kind) {
  switch (kind) {
    case kOrderAttack:
      return new CAttackOrderAgent;
    case kOrderKind27:
      return new CKind27Agent;
    case kOrderKind45:
      return new CKind45Agent;
    case kOrderSubdue:
      return new CSubdueOrderAgent;
    default:
      return nullptr;
  }
}

COrderAgent* CClanAgent::MakeOrderAgent(int32_t kind) {
  // The holding agent is made by HoldingAgent instead, which also puts it at the front.
  if (kind == kOrderHold) return nullptr;
  COrderAgent* agent = NewOrderAgent(kind);
  if (!agent) return nullptr;
  agent->SetPriority(FactoryPriority(kind));
  AddMemberAgent(agent);
  return agent;
}

// An agent that already exists keeps its priority: asking for attack at 15 when one stands at 10
// returns it still at 10. Callers that want a fixed priority set it themselves afterwards.
COrderAgent* CClanAgent::FindOrMake(int32_t kind, std::optional<float> priorityWhenNew) {
  if (COrderAgent* found = FindOrderAgent(kind)) return found;
  COrderAgent* made = MakeOrderAgent(kind);
  if (made && priorityWhenNew) made->SetPriority(*priorityWhenNew);
  return made;
}

COrderAgent* CClanAgent::HoldingAgent() {
  if (COrderAgent* hold = FindOrderAgent(kOrderHold)) return hold;
  auto* hold = new CKind37Agent;
  AddMemberAgent(hold);
  // To the front, the others keeping their order.
  while (Members().front() != hold) {
    auto it = std::find(Members().begin(), Members().end(), hold);
    SwapMembers(*std::prev(it), hold);
  }
  return hold;
}

void CClanAgent::ResetOrderAgents() {
  // The front is read afresh each time because every delete shortens the list; an iterator kept
  // across the delete would be invalid.
  while (!Members().empty()) {
    CAgent* first = Members().front();
    delete first;  // leaves the member list through RemoveMember
  }
  AddMemberAgent(new CKind37Agent);
}

// Removes at most one task, the first with a target among the groups of the kind 45 agent. It
// returns right after RemoveTask, so the member list is not walked on after a change.
void CClanAgent::DropKind45Task() {
  COrderAgent* agent = FindOrderAgent(kOrderKind45);
  if (!agent) return;
  for (CAgent* g : agent->Members()) {
    CGroupTask* task = clanseam::GroupTask(g);
    if (task && task->GetTarget()) {
      agent->RemoveTask(task);
      return;
    }
  }
}

int CClanAgent::SumMemberCounts() {
  int n = 0;
  for (CAgent* m : Members())
    if (auto* o = dynamic_cast<COrderAgent*>(m)) n += o->SumNeeded();
  return n;
}

// A missing object counts as empty, and so does a missing world, since ResourceStock then gives
// -1, which is not above 0.
bool CClanAgent::HoldsNoGoods(CAgentNode* object) {
  CGameObject* o = object ? object->Owner() : nullptr;
  if (!o) return true;
  for (int kind = 0; kind <= 10; ++kind)
    if (clanseam::ResourceStock(world_, o, kind) > 0) return false;
  return true;
}

// A unit already in a group brings its whole group along; a loose unit goes to the holding agent,
// which finds it a place. A group already under this root stays where it is.
bool CClanAgent::AddUnitAgent(CAgent* unit) {
  if (!unit) return false;
  if (CAgent* group = unit->Parent()) {
    // A group directly under the root would see its units end as empty
    // agents two levels down: the holding agent takes it, unless it already
    // works in this tree.
    if (group->GetRoot() != this) HoldingAgent()->AddGroupAgent(group);
  } else {
    HoldingAgent()->AddUnitAgent(unit);
  }
  // Served in mode 0 too, unlike in AddGroupAgent, so waiting requests can claim the new unit's
  // group at once.
  ServeRequests();
  return true;
}

bool CClanAgent::AddGroupAgent(CAgent* group) {
  if (!group) return false;
  // The old parent lets go first, so the group is not listed under two parents.
  if (group->Parent()) group->Parent()->RemoveMember(group);
  HoldingAgent()->AddGroupAgent(group);
  if (mode_ != 0) ServeRequests();
  return true;
}

bool CClanAgent::AddMemberAgent(CAgent* agent) {
  Adopt(agent);
  return true;
}

bool CClanAgent::AddOtherAgent(CAgent* agent) {
  Adopt(agent);
  return true;
}

int CClanAgent::CountUnits() {
  int n = 0;
  for (CAgent* m : Members()) n += m->CountUnits();
  return n;
}

void CClanAgent::Revalidate() {
  // A copy is walked, so a member list that changes during a call does not invalidate the loop.
  const std::vector<CAgent*> members(Members().begin(), Members().end());
  for (CAgent* m : members) m->Revalidate();
}

// Mode 0 stops after the clean-up. CheckIdle comes last because it gives up while a group of the
// front member is still on offer, which serving may have settled.
void CClanAgent::Update() {
  DropInvalidRequests();
  if (mode_ == 1) ScanForEnemies();
  if (mode_ != 0) {
    ServeRequests();
    if (mode_ == 1) CheckIdle();
  }
}

uint8_t CClanAgent::HandleMessage(CAgentMsg& message) {
  // The previous value is put back at the end, so a message handled inside another one leaves
  // Handling() correct for the outer handler.
  const CAgentMsg* outer = handling_;
  handling_ = &message;
  switch (message.type) {
    case kMsgMove:
      if (auto* m = dynamic_cast<CMoveMsg*>(&message)) OnMove(*m);
      break;
    case kMsgAttack:
      if (auto* m = dynamic_cast<CAttackMsg*>(&message)) RouteUrgentOrder(*m);
      break;
    case kMsgType27:
      OnKind27(message);
      break;
    case kMsgType28:
      OnKind28(message);
      break;
    case kMsgGroupTask:
      if (auto* m = dynamic_cast<CGroupTaskMsg*>(&message)) RouteOrder(*m);
      break;
    case kMsgSubdue:
      OnSubdue(message);
      break;
    case kMsgAiGoal:
      // A repeated goal order keeps the copy stored first, yet the attack agent is raised to 10
      // each time, whether found or new.
      if (GetLastOrderType() != kMsgAiGoal) ReplaceLastOrder(message);
      if (COrderAgent* attack = FindOrMake(kOrderAttack, std::nullopt)) attack->SetPriority(10.0f);
      break;
    case kMsgType48:
      if (auto* m = dynamic_cast<CMsgType48*>(&message)) {
        // Looked up without being made: an agent that does not exist has no task to remove.
        COrderAgent* agent = FindOrderAgent(m->kind);
        if (agent && m->Target()) agent->RemoveTaskOfTarget(m->Target());
      }
      break;
    case kMsgType34:
      if (auto* m = dynamic_cast<CMsgType34*>(&message)) OnRequest(*m);
      break;
    case kMsgType36:
      if (auto* m = dynamic_cast<CMsgType36*>(&message)) {
        // A sender without an agent gives a null order agent, and OnCandidates then weights its
        // offers at 0.
        CAgent* from = m->sender ? m->sender->Agent() : nullptr;
        OnCandidates(*m, dynamic_cast<COrderAgent*>(from));
      }
      break;
    case kMsgType41:
      if (auto* m = dynamic_cast<CMsgType41*>(&message)) DropRequestsOf(m->task);
      break;
    default:
      break;
  }
  handling_ = outer;
  return 1;
}

// If cloning fails the earlier order stays. A copy is stored because the caller keeps the message.
void CClanAgent::ReplaceLastOrder(const CAgentMsg& message) {
  std::unique_ptr<CAgentMsg> copy = message.Clone();
  if (copy) lastOrder_ = std::move(copy);
}

// A named agent is resolved to its group: an agent with members is taken as the group itself, one
// without stands for its parent. That group leaves its task and gets a copy of the order. If the
// named agent is gone the order is dropped, not turned over to the front member.
void CClanAgent::OnMove(CMoveMsg& message) {
  CAgent* target = nullptr;
  if (message.hasAgent) {
    CAgentNode* named = message.AgentNode();
    CAgent* agent = named ? named->Agent() : nullptr;
    if (!agent) return;
    CAgent* group = agent->Members().empty() ? agent->Parent() : agent;
    if (!group) return;
    if (CGroupTask* task = clanseam::GroupTask(group)) clanseam::TaskRemoveGroup(task, group);
    // Clears the offered task as well, which matters for a group that had no current task and so
    // skipped the line above.
    clanseam::SetGroupTask(group, nullptr);
    target = group;
  } else if (!Members().empty()) {
    target = Members().front();
  }
  if (!target || !target->Mailbox()) return;
  std::unique_ptr<CAgentMsg> copy = message.Clone();
  if (!copy) return;
  copy->sender = Mailbox();
  target->Mailbox()->PostMessage(std::move(copy));
}

// An order without a target is only remembered, with an attack agent made ready for it. One with a
// target is handled by that agent within this call, on the original message and not a posted copy.
void CClanAgent::RouteUrgentOrder(CAttackMsg& message) {
  if (!message.Target()) {
    ReplaceLastOrder(message);
    FindOrMake(kOrderAttack, 15.0f);
    return;
  }
  // An order aimed at the mailbox at the front of the clan's own listen list is ignored.
  if (Listens().Count() > 0 && Listens().Front() == message.Target()) return;
  if (message.urgent) {
    if (COrderAgent* attack = FindOrMake(kOrderAttack, 8.0f)) attack->HandleMessage(message);
    return;
  }
  // The attack agent acts only on urgent orders.
  FindOrMake(kOrderAttack, std::nullopt);
}

// The order is recorded even when it names no A, but then no work follows. Otherwise it is posted
// to the kind 27 agent, unless it is urgent and lacks C or D: urgent with C but no D becomes a
// type 28 message about A.
void CClanAgent::OnKind27(CAgentMsg& message) {
  auto* m = dynamic_cast<CMsgType27*>(&message);
  if (!m) return;
  if (GetLastOrderType() != kMsgType27) ReplaceLastOrder(message);
  if (!m->A()) return;
  COrderAgent* agent = FindOrMake(kOrderKind27, 15.0f);
  if (!m->urgent || (m->C() && m->D())) {
    if (!agent || !agent->Mailbox()) return;
    std::unique_ptr<CAgentMsg> copy = m->Clone();
    if (!copy) return;
    copy->sender = Mailbox();
    agent->Mailbox()->PostMessage(std::move(copy));
    return;
  }
  CMsgType28 regist(m->A(), nullptr, Mailbox());
  OnKind28(regist);
}

// Does two things with one node: the kind 27 agent gets a copy by mail, and a group task for the
// same node goes to the kind 45 agent directly. The second happens even if the first could not be
// posted.
void CClanAgent::OnKind28(CAgentMsg& message) {
  auto* m = dynamic_cast<CMsgType28*>(&message);
  if (!m) return;
  COrderAgent* agent = FindOrMake(kOrderKind27, 15.0f);
  if (agent && agent->Mailbox()) {
    if (std::unique_ptr<CAgentMsg> copy = m->Clone()) {
      copy->sender = Mailbox();
      agent->Mailbox()->PostMessage(std::move(copy));
    }
  }
  CGroupTaskMsg march(m->Node(), nullptr, 4, 4.0f);
  RouteOrder(march);
}

void CClanAgent::RouteOrder(CGroupTaskMsg& message) {
  if (COrderAgent* agent = FindOrMake(kOrderKind45, 3.0f)) agent->HandleMessage(message);
}

// With a target, a copy goes to the subdue agent, whose priority is reset to 20 each time. Without
// one, an agent found keeps its own priority and the target comes from the planner; if any link
// from planner to mailbox is missing, nothing is posted.
void CClanAgent::OnSubdue(CAgentMsg& message) {
  auto* m = dynamic_cast<CSubdueMsg*>(&message);
  if (!m) return;
  if (GetLastOrderType() != kMsgSubdue) ReplaceLastOrder(message);
  if (m->Target()) {
    COrderAgent* agent = FindOrMake(kOrderSubdue, std::nullopt);
    if (!agent) return;
    if (agent->Mailbox()) {
      if (std::unique_ptr<CAgentMsg> copy = m->Clone()) {
        copy->sender = Mailbox();
        agent->Mailbox()->PostMessage(std::move(copy));
      }
    }
    agent->SetPriority(20.0f);
    return;
  }
  // An order without a target replaces even a stored one of the same type, which the test above
  // would have kept.
  ReplaceLastOrder(message);
  COrderAgent* agent = FindOrMake(kOrderSubdue, 20.0f);
  // Without a target of its own the order goes at what the planner aims at.
  CAiUnit* aim = planner_ ? planner_->FindUnitOfMailbox() : nullptr;
  CGameObject* object = aim ? aim->GetObject() : nullptr;
  if (!agent || !agent->Mailbox() || !object || !object->mailbox) return;
  auto order = std::make_unique<CSubdueMsg>(object->mailbox.get(), nullptr);
  order->sender = Mailbox();
  agent->Mailbox()->PostMessage(std::move(order));
}

void CClanAgent::DropRequestsOf(const CGroupTask* task) {
  requests_.remove_if([&](const std::unique_ptr<CMsgType34>& r) { return r->Task() == task; });
}

void CClanAgent::DropInvalidRequests() {
  requests_.remove_if([](const std::unique_ptr<CMsgType34>& r) { return !r->IsValid(); });
}

// Dropping the task's earlier request first keeps one request per task. The new one goes before
// the first with a strictly higher priority: 3 put into 1, 3, 5 lands between 3 and 5. Invalid
// entries met on the way are erased.
void CClanAgent::OnRequest(CMsgType34& message) {
  if (!message.IsValid()) return;
  DropRequestsOf(message.Task());
  const float priority = RequesterPriority(message);
  auto it = requests_.begin();
  while (it != requests_.end()) {
    if (!(*it)->IsValid()) {
      it = requests_.erase(it);
      continue;
    }
    if (RequesterPriority(**it) > priority) break;
    ++it;
  }
  std::unique_ptr<CAgentMsg> copy = message.Clone();
  auto* request = dynamic_cast<CMsgType34*>(copy.get());
  if (!request) return;
  // Ownership is released only after the cast has succeeded; on the early return above the copy is
  // still freed.
  copy.release();
  requests_.insert(it, std::unique_ptr<CMsgType34>(request));
}

// Priority 8 and score 0.9 give 7.2, stored as 7; it is placed after other 7s and before the first
// higher value. Offers arriving by message wait in the list until the next request is served.
void CClanAgent::OnCandidates(CMsgType36& message, COrderAgent* from) {
  const float priority = from ? from->GetPriority() : 0.0f;
  for (const CMsgType36::Candidate& c : message.candidates) {
    const float weighted = std::trunc(priority * c.score);
    auto at = std::find_if(candidates_.begin(), candidates_.end(),
                           [&](const Candidate& other) { return other.weighted > weighted; });
    candidates_.insert(at, Candidate{c.group, c.score, weighted});
  }
  // Emptied so that the same message cannot offer its groups twice.
  message.candidates.clear();
}

// For each request, the order agents other than the requester are asked for groups, then the
// offers are tried from the lowest weight up while the task still needs units. A group changes
// hands when the request's value beats its bid.
void CClanAgent::ServeRequests() {
  // A group offered by an order agent bids what its offer recorded.
  auto bidOf = [](CAgent* group) {
    // Both sides are compared as whole numbers, so a value of 7.9 against a bid of 7.2 is 7
    // against 7 and does not win.
    return static_cast<int32_t>(clanseam::OfferingAgent(group) ? clanseam::OfferedBid(group) : group->GetPriority());
  };
  // Handlers may drop requests: each one is looked up again before use.
  std::vector<const CMsgType34*> order;
  for (const auto& r : requests_) order.push_back(r.get());
  for (const CMsgType34* entry : order) {
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == entry; });
    if (it == requests_.end() || !(*it)->IsValid()) continue;
    CMsgType34& request = **it;
    CAgent* requester = request.Requester() ? request.Requester()->Agent() : nullptr;
    const std::vector<CAgent*> members(Members().begin(), Members().end());
    for (CAgent* m : members) {
      auto* agent = dynamic_cast<COrderAgent*>(m);
      // HasMember is asked again because an earlier agent's selection may have removed this one
      // from the tree.
      if (!agent || agent == requester || !HasMember(agent)) continue;
      if (std::unique_ptr<CMsgType36> answer = agent->SelectGroupsFor(request)) OnCandidates(*answer, agent);
    }
    while (!candidates_.empty()) {
      const Candidate c = candidates_.front();
      candidates_.pop_front();
      CGroupTask* task = request.Task();
      const auto value = static_cast<int32_t>(request.value);
      // The need is read anew for every candidate, as each hand-over may have lowered it.
      if (!task || !requester || clanseam::TaskNeeded(task) <= 0 || value <= bidOf(c.group)) continue;
      if (CAgent* holder = c.group->Parent()) {
        CMsgType35 handOver(requester, c.group);
        holder->HandleMessage(handOver);
      }
      // The winning value becomes the group's recorded bid. While an order agent offers the group,
      // a later request at the same value fails and needs a higher whole number.
      clanseam::SetOfferedBid(c.group, request.value);
      // The hand-over may have ended the request.
      if (std::none_of(requests_.begin(), requests_.end(), [&](const auto& r) { return r.get() == entry; })) break;
    }
    // Offers left over were made for this request and must not reach the next one.
    candidates_.clear();
  }
}

std::vector<CGameObject*> CClanAgent::CollectSeen(const std::vector<std::array<int32_t, 5>>& records) {
  return clanseam::CollectObjects(world_, records);
}

void CClanAgent::ScanForEnemies() {
  std::vector<std::array<int32_t, 5>> records;
  for (CAgent* m : Members())
    if (auto* o = dynamic_cast<COrderAgent*>(m)) o->FillGroupRecords(records);
  // Without groups there is nothing to search around, so the world is not queried.
  if (records.empty()) return;
  for (CGameObject* object : CollectSeen(records))
    if (object) ReactToSighting(object);
}

bool CClanAgent::IsFighter(CGameObject* object) {
  const int tag = clanseam::CreatureTag(world_, object);
  // The range test guards the shift: a tag of -1 or of 32 and above would make it undefined. Tag 5
  // tests bit 5 of the mask.
  return tag >= 0 && tag < 32 && ((clanseam::CategoryMask(4) >> tag) & 1u);
}

void CClanAgent::ReportEnemy(CAgentNode* node) {
  const CMsgType40 report(node, Mailbox());
  const std::vector<CAgent*> members(Members().begin(), Members().end());
  for (CAgent* m : members) {
    if (!dynamic_cast<COrderAgent*>(m) || !m->Mailbox()) continue;
    // Each mailbox takes ownership of what it is given, so every agent needs its own clone.
    if (std::unique_ptr<CAgentMsg> copy = report.Clone()) m->Mailbox()->PostMessage(std::move(copy));
  }
}

// Creatures and boats are reported or attacked and then left; the code after the first block
// concerns buildings. What happens also depends on the type of the last order.
void CClanAgent::ReactToSighting(CGameObject* object) {
  if (controller_ && clanseam::HiddenFromScan(controller_, object)) return;
  const bool building = object->type >= 106 && object->type <= 314;
  const bool boat =
      (object->type >= 60 && object->type <= 71) || (building && clanseam::IsBoatBuilding(world_, object));
  // Boats count wherever they are seen; other objects must lie in the target's zone.
  if (!boat && !clanseam::InZoneOf(world_, object, GetTargetX(), GetTargetY())) return;
  CAgentNode* node = object->mailbox.get();
  auto attackOn = [&](CAgentNode* target) {
    if (target) Mailbox()->PostMessage(std::make_unique<CAttackMsg>(target, nullptr, 1, 0.0f, Mailbox()));
  };
  if (!building) {
    CAgent* agent = node ? node->Agent() : nullptr;
    CAgent* parent = agent ? agent->Parent() : nullptr;
    const CAgentNode* reported = lastReported_ ? lastReported_->Node() : nullptr;
    // Comparing with the last report keeps one parent from being reported twice in a row. Another
    // member of that parent falls to the tests below, where a fighter is reported by its own node.
    if (agent && parent && parent->Mailbox() && parent->Mailbox() != reported) {
      ReportEnemy(parent->Mailbox());
      lastReported_ = std::make_unique<CMsgType40>(parent->Mailbox());
    } else if (IsFighter(object)) {
      if (node) ReportEnemy(node);
    } else if (node && clanseam::CreatureTypeValue(world_, object) < 4 && GetLastOrderType() == kMsgAiGoal) {
      attackOn(node);
    }
    return;
  }
  if (GetLastOrderType() == kMsgType27 && node && !HoldsNoGoods(node)) {
    if (COrderAgent* kind27 = FindOrMake(kOrderKind27, 10.0f); kind27 && kind27->Mailbox()) {
      auto work = std::make_unique<CMsgType27>(node, 1.0f, nullptr, nullptr);
      work->sender = Mailbox();
      kind27->Mailbox()->PostMessage(std::move(work));
    }
  }
  if (GetLastOrderType() == kMsgAiGoal) {
    COrderAgent* attack = FindOrderAgent(kOrderAttack);
    // Overwriting the last report with the attack agent's mailbox, or null, lets a parent reported
    // earlier be reported again.
    lastReported_ = attack && attack->Mailbox() ? std::make_unique<CMsgType40>(attack->Mailbox()) : nullptr;
    bool busy = false;
    if (attack && !attack->ActiveTasks().empty()) {
      // The most recent active task decides: if it aims at an agent or a fighter, the building is
      // left alone; if it aims at a plain object, a new attack is posted.
      CAgentNode* aim = attack->ActiveTasks().back()->GetTarget();
      CGameObject* aimed = aim ? aim->Owner() : nullptr;
      busy = aim && (aim->Agent() || (aimed && IsFighter(aimed)));
    }
    if (!busy) attackOn(node);
  }
}

// Reports idleness once, through the fallback record of a group's first unit. Work in any order
// agent behind the front member prevents it, except groups of the kind 45 agent that are at rest.
void CClanAgent::CheckIdle() {
  if (Members().empty()) return;
  auto fallbackOf = [](CAgent* group) -> CAgentFallback* {
    if (!group || group->Members().empty()) return nullptr;
    CAgentNode* node = group->Members().front()->Mailbox();
    return node ? node->Fallback() : nullptr;
  };
  CAgent* first = Members().front();
  for (CAgent* g : first->Members())
    if (clanseam::OfferingAgent(g)) return;
  CAgentFallback* record = first->Members().empty() ? nullptr : fallbackOf(first->Members().front());
  bool idle = true;
  for (auto it = std::next(Members().begin()); it != Members().end(); ++it) {
    auto* agent = dynamic_cast<COrderAgent*>(*it);
    if (!agent) continue;
    if (idle && agent->IsKind(kOrderKind45)) {
      // Discards the front member's record: a kind 45 agent without groups leaves it null, and no
      // report follows from it.
      record = nullptr;
      // Gathered groups that rest with their order are idle; the first that
      // is not makes the tree busy.
      for (CAgent* g : agent->Members()) {
        record = fallbackOf(g);
        if (!clanseam::GroupIsIdle(g)) {
          idle = false;
          break;
        }
      }
      continue;
    }
    if (!agent->ActiveTasks().empty() || !agent->WaitingTasks().empty() || !agent->Members().empty()) idle = false;
    if (!agent->Members().empty()) record = fallbackOf(agent->Members().front());
  }
  if (!idle || !record) return;
  CMsgType39 report;
  record->HandleFallbackMessage(report);
}

// Writes plain values and no pointers. The target is the stored pair, not the planner's centre
// that GetTargetX would return.
void CClanAgent::WalkState(IStateVisitor& v) const {
  CAgent::WalkState(v);
  v.I32("mode", mode_);
  v.I32("targetX", targetX_);
  v.I32("targetY", targetY_);
  v.I32("lastOrder", lastOrder_ ? lastOrder_->type : 0);
  v.BeginList("requests");
  for (const auto& r : requests_) {
    v.BeginGroup("");
    v.F32("value", r->value);
    v.F32("requester", RequesterPriority(*r));
    v.EndGroup();
  }
  v.EndList();
  v.BeginList("candidates");
  for (const Candidate& c : candidates_) {
    v.BeginGroup("");
    v.F32("score", c.score);
    v.F32("weighted", c.weighted);
    v.EndGroup();
  }
  v.EndList();
}
