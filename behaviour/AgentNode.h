#pragma once
// The mailbox: the stable address of a behaviour participant. Every game
// object owns one for its life; every agent not built on an object's mailbox
// owns one of its own. It queues messages for its bound agent, hands them to
// a fallback handler when no agent is bound, and tells its listeners and the
// messages that refer to it when it goes away.

#include <cstdint>
#include <list>
#include <memory>
#include <vector>

#include "behaviour/AgentMsg.h"
#include "behaviour/MsgQueue.h"

class CGameObject;
class CAgent;
class CListenList;

// Takes messages for a mailbox without agent (the computer player's record
// of a unit). Owned by the mailbox once set; it sets and clears itself.
class CAgentFallback {
 public:
  virtual ~CAgentFallback() = default;
  // The message is only lent.
  virtual void HandleFallbackMessage(CAgentMsg& message) = 0;
};

class CAgentNode {
 public:
  // A game object's mailbox.
  explicit CAgentNode(CGameObject* owner) : owner_(owner) {}
  // Shuts down when not done yet.
  ~CAgentNode();
  CAgentNode(const CAgentNode&) = delete;
  CAgentNode& operator=(const CAgentNode&) = delete;

  // A new mailbox of the agent's own, bound to it (the agent leaves its old
  // mailbox first, which frees that one when it was the agent's own).
  static CAgentNode* InitForAgent(CAgent* agent);

  CGameObject* Owner() const { return owner_; }
  CAgent* Agent() const { return agent_; }
  // The parent agent of the bound agent (the object's group), or null.
  CAgent* Group() const;

  // Tears down: fallback, attachments, agent, listeners told (type 1),
  // watching messages told, queues deleted unhandled. Safe to repeat.
  void Shutdown();
  // Binds or unbinds. The agent leaves any other mailbox first. Binding a
  // new agent to an agent's own mailbox tells each listener (type 1);
  // unbinding an agent's own mailbox frees it.
  void BindAgent(CAgent* agent);

  // Takes the message: queued for the bound agent (urgent byte picks the
  // queue), else lent to the fallback handler, then deleted. Returns the
  // queue's new length (meaningless when not queued).
  int PostMessage(std::unique_ptr<CAgentMsg> message);
  // Hands the message at once to the bound agent; the caller keeps it.
  void Deliver(CAgentMsg& message);
  // Posts a clone to every listener in list order, as sent by this mailbox.
  void Broadcast(std::unique_ptr<CAgentMsg> message);
  void DeleteAgent();
  // The mailboxes acting with the bound agent; empty without an agent.
  std::vector<CAgentNode*> GetGroupMailboxes() const;
  // The objects of those mailboxes, in their order.
  std::vector<CGameObject*> GetAgentGroup() const;
  // The rectangle the bound agent's members occupy; all 0 without an agent.
  void GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1) const;

  void AddWatcher(CAgentMsg* message);
  void RemoveWatcher(CAgentMsg* message);
  // A listener added here (not through a CListenList) must be removed
  // before it dies.
  void AddMember(CAgentNode* listener);
  void RemoveMember(CAgentNode* listener);
  void AttachNode(CAgentNode* other);
  void DetachNode(CAgentNode* other);
  void DetachAll();

  // Takes ownership; null clears without deleting (the handler's own call).
  void SetFallback(CAgentFallback* handler) { fallback_ = handler; }
  CAgentFallback* Fallback() const { return fallback_; }

  CMsgQueue& UrgentQueue() { return urgent_; }
  CMsgQueue& NormalQueue() { return normal_; }
  int WatcherCount() const { return static_cast<int>(watchers_.size()); }
  int ListenerCount() const { return static_cast<int>(broadcast_.size()); }
  int AttachedCount() const { return static_cast<int>(attached_.size()); }
  bool IsAttached(const CAgentNode* other) const;
  // Messages deleted unseen for want of agent and fallback.
  int DroppedCount() const { return dropped_; }

 private:
  friend class CListenList;
  CAgentNode() : own_(true) {}  // an agent's own mailbox
  struct Listener {
    CAgentNode* node;
    CListenList* list;  // the list that registered it, or null
  };
  void AddListener(CAgentNode* listener, CListenList* list);
  void RemoveListener(CAgentNode* listener, CListenList* list);
  // Tells every listener, one entry at a time, that this mailbox is gone or
  // changed agent: the entry goes first, so a listener that does not stop
  // listening cannot keep the loop running; entries added meanwhile stay.
  void AnnounceGone();
  // Takes one entry of `other` out of the attached list; true when found.
  bool Unlist(CAgentNode* other);

  CGameObject* owner_ = nullptr;
  // An agent's own mailbox frees itself when its agent leaves; one made for
  // an object (even without one, as tests do) never does.
  bool own_ = false;
  CAgentFallback* fallback_ = nullptr;
  CAgent* agent_ = nullptr;
  CMsgQueue urgent_{this};
  CMsgQueue normal_{this};
  std::list<CAgentNode*> attached_;
  // The mailboxes whose attached lists hold this one, once per entry, so a
  // dying mailbox leaves them whether or not an agent is bound.
  std::list<CAgentNode*> attachedIn_;
  std::list<CAgentMsg*> watchers_;
  std::list<Listener> broadcast_;  // insertion order: peers deliver alike
  bool shuttingDown_ = false;
  CDeathWatch* watches_ = nullptr;
  int dropped_ = 0;
};
