/*
 * Runs the agent tree: Tick drains an agent's mailbox, updates it and then ticks its members in
 * order. Adopt and RemoveMember keep the member list and the parent pointers in step. Handlers may
 * delete an agent or remove members during a tick, so Tick tests a death watch after such calls
 * and shares nextMember_ with RemoveMember. Destruction takes an agent out of its parent first,
 * then ends its members and last lets go of its mailbox.
 */
#include "behaviour/Agent.h"

#include <algorithm>

#include "behaviour/AgentMsg.h"
#include "behaviour/AgentNode.h"
#include "world/StateWalk.h"

CAgent::CAgent() : nextMember_(members_.end()) { CAgentNode::InitForAgent(this); }

CAgent::~CAgent() {
  // Marked before anything is torn down, so a Tick of this agent still on the call stack returns
  // without touching its fields.
  CDeathWatch::MarkAll(watches_);
  dying_ = true;
  // Out of the parent first: a parent that ends while the members go (told
  // by their mailboxes) must not find this agent among its own.
  if (parent_) parent_->RemoveMember(this);
  parent_ = nullptr;
  while (!members_.empty()) {
    CAgent* first = members_.front();
    delete first;  // leaves this list through RemoveMember
    // A member whose parent pointer does not name this agent stays in the list when deleted;
    // popping it keeps the loop from deleting it twice.
    if (!members_.empty() && members_.front() == first) members_.pop_front();
  }
  if (attachedTo_) attachedTo_->DetachNode(mailbox_);
  attachedTo_ = nullptr;
  // Stops listening while its mailbox, the address it listens under, lives.
  listens_.Clear();
  CAgentNode* node = mailbox_;
  mailbox_ = nullptr;
  // A mailbox already bound to another agent is left alone.
  if (node && node->Agent() == this) node->BindAgent(nullptr);
}

void CAgent::GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) { x0 = y0 = x1 = y1 = 0; }

bool CAgent::CanTakeUnit(CAgent* unit) { return unit && (!unit->parent_ || unit->GetRoot() == GetRoot()); }

bool CAgent::CanTakeGroup(CAgent* group) { return CanTakeUnit(group); }

bool CAgent::AddUnitAgent(CAgent* agent) {
  Adopt(agent);
  return true;
}
bool CAgent::AddGroupAgent(CAgent* agent) {
  Adopt(agent);
  return true;
}
bool CAgent::AddMemberAgent(CAgent* agent) {
  Adopt(agent);
  return true;
}
bool CAgent::AddOtherAgent(CAgent* agent) {
  Adopt(agent);
  return true;
}

bool CAgent::RemoveMember(CAgent* agent) {
  auto it = std::find(members_.begin(), members_.end(), agent);
  if (it == members_.end()) return true;
  // Erasing invalidates the iterator, so it moves on first: with members A, B, C, when A's tick
  // removes B, C is ticked next.
  if (tickingMembers_ && nextMember_ == it) ++nextMember_;
  members_.erase(it);
  agent->parent_ = nullptr;
  return true;
}

uint8_t CAgent::HandleMessage(CAgentMsg&) { return 1; }

void CAgent::InitWithNode(CAgentNode* node) {
  if (node)
    node->BindAgent(this);
  else
    CAgentNode::InitForAgent(this);
}

void CAgent::Adopt(CAgent* agent) {
  // An ancestor cannot become a member: the tree would loop.
  if (!agent || agent == this || agent->IsAncestor(this)) return;
  // Also runs when this agent is already the parent, so adopting an own member again moves it to
  // the end instead of listing it twice.
  if (agent->parent_) agent->parent_->RemoveMember(agent);
  if (agent->parent_) return;  // its parent kept it
  members_.push_back(agent);
  agent->parent_ = this;
}

bool CAgent::IsAncestor(const CAgent* agent) const {
  for (const CAgent* a = agent ? agent->parent_ : nullptr; a; a = a->parent_)
    if (a == this) return true;
  return false;
}

void CAgent::Tick() {
  CDeathWatch watch(watches_);
  // A group agent (two levels below the root) without units ends here.
  if (parent_ && parent_->parent_ && !parent_->parent_->parent_ && members_.empty()) {
    delete this;
    return;
  }
  if (mailbox_) mailbox_->UrgentQueue().Dispatch();
  if (watch.Dead()) return;
  if (mailbox_) mailbox_->NormalQueue().Dispatch();
  if (watch.Dead()) return;
  Update();
  if (watch.Dead()) return;
  const bool wasTicking = tickingMembers_;
  const auto wasNext = nextMember_;
  tickingMembers_ = true;
  nextMember_ = members_.begin();
  // Bounds the number of ticks, so members that keep adding others cannot prolong the pass. With
  // A, B, C, if A removes B and adds D, the three ticks go to A, C and D.
  const size_t count = members_.size();
  for (size_t k = 0; k < count && nextMember_ != members_.end(); ++k) {
    CAgent* member = *nextMember_;
    // Moves on before the call, because the member may delete itself and take its list entry
    // along.
    ++nextMember_;
    member->Tick();
    if (watch.Dead()) return;
  }
  tickingMembers_ = wasTicking;
  nextMember_ = wasNext;
}

CAgent* CAgent::GetRoot() {
  CAgent* a = this;
  while (a->parent_) a = a->parent_;
  return a;
}

CWorldAccess* CAgent::GetWorld() { return GetRoot()->OwnWorld(); }

void CAgent::SwapMembers(CAgent* a, CAgent* b) {
  auto ia = std::find(members_.begin(), members_.end(), a);
  auto ib = std::find(members_.begin(), members_.end(), b);
  if (ia == members_.end() || ib == members_.end()) return;
  std::iter_swap(ia, ib);
}

// Overwrites the entry in place, so the order holds and nextMember_ stays valid; if a was next to
// tick, b is ticked instead.
void CAgent::ReplaceMember(CAgent* a, CAgent* b) {
  auto it = std::find(members_.begin(), members_.end(), a);
  if (it == members_.end()) return;
  *it = b;
  if (a) a->parent_ = nullptr;
}

bool CAgent::HasMember(const CAgent* agent) const {
  return std::find(members_.begin(), members_.end(), agent) != members_.end();
}

void CAgent::WalkState(IStateVisitor& v) const {
  v.I32("state", state_);
  v.F32("priority", priority_);
  WalkMailbox(v, "attachedTo", attachedTo_);
  v.BeginList("listens");
  for (const CListenList::Entry& e : listens_.entries_) WalkMailbox(v, "", e.node);
  v.EndList();
}
