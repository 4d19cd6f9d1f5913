#pragma once
// The mailboxes an agent (or a group task, for its order agent) listens to.
// For every entry, the listening mailbox stands once in the listened
// mailbox's broadcast list; a listened mailbox that dies takes its entries
// out of this list itself before telling the listener.

#include <list>

#include "behaviour/DeathWatch.h"

class CAgent;
class CAgentNode;

class CListenList {
 public:
  explicit CListenList(CAgent* owner = nullptr) : owner_(owner) {}
  // Unregisters from every listened mailbox, in list order.
  ~CListenList();
  CListenList(const CListenList&) = delete;
  CListenList& operator=(const CListenList&) = delete;

  CAgent* Owner() const { return owner_; }
  void SetOwner(CAgent* owner) { owner_ = owner; }

  // Appends and registers (no duplicate check); nothing without an owner or
  // an owner's mailbox.
  void Add(CAgentNode* node);
  // Listens to exactly `node` (none when null); nothing without an owner.
  void Set(CAgentNode* node);
  // Drops the first entry of `node` and unregisters it; false when not found
  // or without an owner.
  bool Remove(CAgentNode* node);
  // Drops every entry.
  void Clear();

  int Count() const { return static_cast<int>(entries_.size()); }
  bool Contains(const CAgentNode* node) const;
  // The first listened mailbox (a unit's target), or null.
  CAgentNode* Front() const { return entries_.empty() ? nullptr : entries_.front().node; }

 private:
  friend class CAgentNode;
  friend class CAgent;
  struct Entry {
    CAgentNode* node;      // listened to
    CAgentNode* listener;  // the owner's mailbox it was registered as
    bool told = false;     // already off the broadcast list, being told
  };
  // The listened mailbox dropped its side of one entry: drop this side.
  void Forget(CAgentNode* node);
  // Around the type-1 message for one entry: the entry is marked told, so
  // the owner's own Remove takes that one; what is left is dropped after.
  bool MarkTold(CAgentNode* node);
  void DropTold(CAgentNode* node);
  // The owner moved to another mailbox: register the entries under it.
  void Rebind(CAgentNode* listener);

  CAgent* owner_;
  std::list<Entry> entries_;
  CDeathWatch* watches_ = nullptr;
};
