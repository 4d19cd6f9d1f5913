#include "behaviour/AgentNode.h"

#include <algorithm>

#include "behaviour/Agent.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/ListenList.h"

CAgentNode::~CAgentNode() {
  CDeathWatch::MarkAll(watches_);
  Shutdown();
}

CAgentNode* CAgentNode::InitForAgent(CAgent* agent) {
  if (!agent) return nullptr;
  auto* node = new CAgentNode();
  node->BindAgent(agent);
  return node;
}

CAgent* CAgentNode::Group() const { return agent_ ? agent_->Parent() : nullptr; }

void CAgentNode::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  CDeathWatch watch(watches_);
  if (CAgentFallback* handler = fallback_) {
    fallback_ = nullptr;
    delete handler;
  }
  DetachAll();
  // Leaves the lists it is attached to, with or without an agent.
  while (!attachedIn_.empty()) {
    CAgentNode* hub = attachedIn_.front();
    if (!hub->Unlist(this)) {
      attachedIn_.pop_front();
      continue;
    }
    if (agent_ && agent_->attachedTo_ == hub) agent_->attachedTo_ = nullptr;
  }
  DeleteAgent();
  if (watch.Dead()) return;
  AnnounceGone();
  if (watch.Dead()) return;
  while (!watchers_.empty()) {
    CAgentMsg* message = watchers_.front();
    watchers_.pop_front();
    message->OnTargetGone(this);
  }
  DetachAll();
  while (!broadcast_.empty()) {
    Listener l = broadcast_.front();
    broadcast_.pop_front();
    if (l.list) l.list->Forget(this);
  }
  normal_.Free();
  urgent_.Free();
  shuttingDown_ = false;
}

void CAgentNode::BindAgent(CAgent* agent) {
  if (agent == agent_) return;
  // An agent is bound to one mailbox at a time: it leaves its old one first
  // (which frees that one when it was its own).
  if (agent && agent->mailbox_ && agent->mailbox_ != this) {
    CAgentNode* previous = agent->mailbox_;
    agent->mailbox_ = nullptr;
    // Leaving tells the old mailbox's listeners, whose handlers may delete
    // the agent (a parent that ends) or this mailbox.
    CDeathWatch agentWatch(agent->watches_);
    CDeathWatch selfWatch(watches_);
    if (previous->agent_ == agent) previous->BindAgent(nullptr);
    if (agentWatch.Dead() || selfWatch.Dead() || agent == agent_) return;
  }
  CAgent* old = agent_;
  if (old && old->mailbox_ == this) old->mailbox_ = nullptr;
  // The attachment was of this mailbox: the agent leaving it ends it.
  if (old && old->attachedTo_) {
    CAgentNode* hub = old->attachedTo_;
    old->attachedTo_ = nullptr;
    hub->Unlist(this);
  }
  agent_ = agent;
  if (agent) {
    agent->mailbox_ = this;
    agent->listens_.Rebind(this);
    if (own_) AnnounceGone();
    return;
  }
  // An agent's own mailbox lives only while an agent is bound to it.
  if (own_ && !shuttingDown_) {
    Shutdown();
    delete this;
  }
}

void CAgentNode::AnnounceGone() {
  if (broadcast_.empty()) return;
  CDeathWatch watch(watches_);
  CGoneMsg gone(this, this);
  // Bounded by the entries present now: a listener that signs up again when
  // told cannot keep the loop running either.
  for (size_t left = broadcast_.size(); left > 0 && !broadcast_.empty(); --left) {
    Listener l = broadcast_.front();
    broadcast_.pop_front();
    if (!l.list) {
      if (l.node) l.node->Deliver(gone);
      if (watch.Dead()) return;
      continue;
    }
    // The listener may die while told, and its list with it.
    CDeathWatch listWatch(l.list->watches_);
    l.list->MarkTold(this);
    if (l.node) l.node->Deliver(gone);
    if (watch.Dead()) return;
    if (!listWatch.Dead()) l.list->DropTold(this);
  }
}

int CAgentNode::PostMessage(std::unique_ptr<CAgentMsg> message) {
  if (!message) return 0;
  if (agent_) return (message->urgent ? urgent_ : normal_).Push(std::move(message));
  if (fallback_)
    fallback_->HandleFallbackMessage(*message);
  else
    ++dropped_;
  return 0;
}

void CAgentNode::Deliver(CAgentMsg& message) {
  if (agent_) agent_->HandleMessage(message);
}

void CAgentNode::Broadcast(std::unique_ptr<CAgentMsg> message) {
  if (!message) return;
  message->sender = this;
  // Posting only queues; the list is read up front all the same.
  std::vector<CAgentNode*> targets;
  targets.reserve(broadcast_.size());
  for (const Listener& l : broadcast_) targets.push_back(l.node);
  for (CAgentNode* target : targets)
    if (std::unique_ptr<CAgentMsg> copy = message->Clone(); copy && target) target->PostMessage(std::move(copy));
}

void CAgentNode::DeleteAgent() {
  CAgent* agent = agent_;
  if (!agent || agent->dying_) return;
  CDeathWatch watch(watches_);
  delete agent;
  if (!watch.Dead() && agent_ == agent) agent_ = nullptr;
}

std::vector<CAgentNode*> CAgentNode::GetGroupMailboxes() const {
  return agent_ ? agent_->GetGroupMailboxes() : std::vector<CAgentNode*>{};
}

std::vector<CGameObject*> CAgentNode::GetAgentGroup() const {
  std::vector<CGameObject*> objects;
  for (CAgentNode* node : GetGroupMailboxes())
    if (node && node->owner_) objects.push_back(node->owner_);
  return objects;
}

void CAgentNode::GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const {
  x0 = y0 = x1 = y1 = 0;
  if (agent_) agent_->GetExtent(x0, y0, x1, y1);
}

void CAgentNode::AddWatcher(CAgentMsg* message) {
  if (message) watchers_.push_back(message);
}

void CAgentNode::RemoveWatcher(CAgentMsg* message) {
  auto it = std::find(watchers_.begin(), watchers_.end(), message);
  if (it != watchers_.end()) watchers_.erase(it);
}

void CAgentNode::AddMember(CAgentNode* listener) { AddListener(listener, nullptr); }

void CAgentNode::RemoveMember(CAgentNode* listener) {
  if (!listener) return;
  auto it =
      std::find_if(broadcast_.begin(), broadcast_.end(), [listener](const Listener& l) { return l.node == listener; });
  if (it == broadcast_.end()) return;
  CListenList* list = it->list;
  broadcast_.erase(it);
  // Its listen list must not keep an entry that this mailbox no longer backs.
  if (list) list->Forget(this);
}

void CAgentNode::AddListener(CAgentNode* listener, CListenList* list) {
  if (listener) broadcast_.push_back(Listener{listener, list});
}

void CAgentNode::RemoveListener(CAgentNode* listener, CListenList* list) {
  auto it = std::find_if(broadcast_.begin(), broadcast_.end(),
                         [&](const Listener& l) { return l.node == listener && l.list == list; });
  if (it != broadcast_.end()) broadcast_.erase(it);
}

void CAgentNode::AttachNode(CAgentNode* other) {
  if (!other) return;
  attached_.push_back(other);
  other->attachedIn_.push_back(this);
  CAgent* agent = other->agent_;
  if (!agent) return;
  if (agent->attachedTo_) agent->attachedTo_->DetachNode(other);
  agent->attachedTo_ = this;
}

bool CAgentNode::Unlist(CAgentNode* other) {
  auto it = std::find(attached_.begin(), attached_.end(), other);
  if (it == attached_.end()) return false;
  attached_.erase(it);
  auto back = std::find(other->attachedIn_.begin(), other->attachedIn_.end(), this);
  if (back != other->attachedIn_.end()) other->attachedIn_.erase(back);
  return true;
}

void CAgentNode::DetachNode(CAgentNode* other) {
  if (!other || !Unlist(other)) return;
  if (other->agent_) other->agent_->attachedTo_ = nullptr;
}

void CAgentNode::DetachAll() {
  while (!attached_.empty()) {
    CAgentNode* other = attached_.front();
    Unlist(other);
    if (other->agent_ && other->agent_->attachedTo_ == this) other->agent_->attachedTo_ = nullptr;
  }
}

bool CAgentNode::IsAttached(const CAgentNode* other) const {
  return std::find(attached_.begin(), attached_.end(), other) != attached_.end();
}
