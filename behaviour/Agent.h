#pragma once
// The base of every behaviour agent. Agents form trees (clan agent at the
// root, order agents, group agents, unit agents at the leaves); each is bound
// to a mailbox, drains it once per tick and ticks its members.

#include <cstdint>
#include <list>
#include <vector>

#include "behaviour/DeathWatch.h"
#include "behaviour/ListenList.h"

class CAgentMsg;
class CAgentNode;
class CWorldAccess;
class IStateVisitor;

class CAgent {
 public:
  // An agent with a mailbox of its own.
  CAgent();
  // Deletes the members, leaves the parent, unbinds the mailbox (freeing an
  // own one) and stops listening.
  virtual ~CAgent();
  CAgent(const CAgent&) = delete;
  CAgent& operator=(const CAgent&) = delete;

  virtual float GetPriority() { return priority_; }
  // The mailboxes acting together with this agent.
  virtual std::vector<CAgentNode*> GetGroupMailboxes() { return {}; }
  // The rectangle the members occupy.
  virtual void GetExtent(int32_t& x0, int32_t& y0, int32_t& x1, int32_t& y1);
  // True when the other agent has no parent or shares this agent's root.
  virtual bool CanTakeUnit(CAgent* unit);
  virtual bool CanTakeGroup(CAgent* group);
  virtual bool AddUnitAgent(CAgent* agent);
  virtual bool AddGroupAgent(CAgent* agent);
  virtual bool AddMemberAgent(CAgent* agent);
  virtual bool AddOtherAgent(CAgent* agent);
  // Drops the first entry of `agent` and clears its parent.
  virtual bool RemoveMember(CAgent* agent);
  virtual int CountUnits() { return 0; }
  virtual void Update() {}
  // After a saved game was read.
  virtual void Revalidate() {}
  virtual uint8_t HandleMessage(CAgentMsg& message);
  virtual void SetState(int32_t value) { state_ = value; }
  // Adds this agent's own fields to the state walk (members are walked by
  // the tree walk); derived agents add theirs after the base's.
  virtual void WalkState(IStateVisitor& v) const;

  // Binds to `node` (an object's mailbox); null gives an own mailbox.
  void InitWithNode(CAgentNode* node);
  // One behaviour step: an empty group deletes itself; else drain the
  // mailbox (urgent first), Update, then tick the members in order. The
  // agent may be gone when this returns.
  void Tick();
  CAgent* GetRoot();
  // The world access kept by the root; null outside a clan tree.
  CWorldAccess* GetWorld();
  // Exchanges two members' places; nothing unless both are members.
  void SwapMembers(CAgent* a, CAgent* b);
  // b takes a's place; a loses its parent (b's parent is the caller's).
  void ReplaceMember(CAgent* a, CAgent* b);

  CAgentNode* Mailbox() const { return mailbox_; }
  CAgent* Parent() const { return parent_; }
  void SetParent(CAgent* parent) { parent_ = parent; }
  const std::list<CAgent*>& Members() const { return members_; }
  int MemberCount() const { return static_cast<int>(members_.size()); }
  bool HasMember(const CAgent* agent) const;
  int32_t State() const { return state_; }
  void SetPriority(float value) { priority_ = value; }
  CListenList& Listens() { return listens_; }
  // The mailbox this agent is attached to (units), or null.
  CAgentNode* AttachedTo() const { return attachedTo_; }
  void SetAttachedTo(CAgentNode* node) { attachedTo_ = node; }

 protected:
  // The root's world access: the clan agent answers with its own.
  virtual CWorldAccess* OwnWorld() { return nullptr; }
  // Appends `agent`, taking it from its old parent first.
  void Adopt(CAgent* agent);

 private:
  friend class CAgentNode;
  bool IsAncestor(const CAgent* agent) const;

  int32_t state_ = 0;
  CAgentNode* mailbox_ = nullptr;
  CListenList listens_{this};
  float priority_ = 0.0f;
  CAgent* parent_ = nullptr;
  std::list<CAgent*> members_;  // owned; insertion order
  CAgentNode* attachedTo_ = nullptr;
  // The member to tick next while ticking members (a removed one moves it on).
  std::list<CAgent*>::iterator nextMember_;
  bool tickingMembers_ = false;
  bool dying_ = false;  // in its destructor: nothing deletes it again
  CDeathWatch* watches_ = nullptr;
};
