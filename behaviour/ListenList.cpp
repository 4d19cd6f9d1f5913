/*
 * Keeps both sides of a listening link in step: adding an entry registers the owner's mailbox with
 * the listened one, and dropping it takes that registration back. An entry marked as told is the
 * exception, because the listened mailbox has already let go of it, so it is only erased here.
 */
#include "behaviour/ListenList.h"

#include <algorithm>

#include "behaviour/Agent.h"
#include "behaviour/AgentNode.h"

CListenList::~CListenList() {
  // Marked before anything is torn down, so code still holding a watch can tell that the list is
  // gone.
  CDeathWatch::MarkAll(watches_);
  Clear();
}

void CListenList::Add(CAgentNode* node) {
  CAgentNode* listener = owner_ ? owner_->Mailbox() : nullptr;
  if (!node || !listener) return;
  entries_.push_back(Entry{node, listener});
  node->AddListener(listener, this);
}

void CListenList::Set(CAgentNode* node) {
  if (!owner_) return;
  // Clearing first means that setting the same mailbox again leaves one entry, not two.
  Clear();
  if (node) Add(node);
}

bool CListenList::Remove(CAgentNode* node) {
  if (!owner_) return false;
  // The entry being told goes first; its mailbox has let go of it already.
  auto it = std::find_if(entries_.begin(), entries_.end(), [node](const Entry& e) { return e.node == node && e.told; });
  if (it == entries_.end())
    it = std::find_if(entries_.begin(), entries_.end(), [node](const Entry& e) { return e.node == node; });
  if (it == entries_.end()) return false;
  // The copy is needed because erasing destroys the entry, while its listener is still to be
  // unregistered.
  Entry e = *it;
  entries_.erase(it);
  if (!e.told) e.node->RemoveListener(e.listener, this);
  return true;
}

void CListenList::Clear() {
  while (!entries_.empty()) {
    Entry e = entries_.front();
    entries_.pop_front();
    if (!e.told) e.node->RemoveListener(e.listener, this);
  }
}

bool CListenList::MarkTold(CAgentNode* node) {
  // One entry is marked per call: for a mailbox listed twice, the second call marks the second
  // entry.
  for (Entry& e : entries_)
    if (e.node == node && !e.told) {
      e.told = true;
      return true;
    }
  return false;
}

void CListenList::DropTold(CAgentNode* node) {
  // Finds nothing if the owner already removed the entry while it was being told.
  auto it = std::find_if(entries_.begin(), entries_.end(), [node](const Entry& e) { return e.node == node && e.told; });
  if (it != entries_.end()) entries_.erase(it);
}

bool CListenList::Contains(const CAgentNode* node) const {
  return std::any_of(entries_.begin(), entries_.end(), [node](const Entry& e) { return e.node == node; });
}

void CListenList::Forget(CAgentNode* node) {
  auto it =
      std::find_if(entries_.begin(), entries_.end(), [node](const Entry& e) { return e.node == node && !e.told; });
  if (it != entries_.end()) entries_.erase(it);
}

void CListenList::Rebind(CAgentNode* listener) {
  // Told entries have no registration left to move, so they are dropped and not registered anew.
  std::erase_if(entries_, [](const Entry& e) { return e.told; });
  for (Entry& e : entries_) {
    if (e.listener == listener) continue;
    e.node->RemoveListener(e.listener, this);
    e.listener = listener;
    if (listener) e.node->AddListener(listener, this);
  }
  // The loop has unregistered the entries by now, so no mailbox keeps a listener for what is
  // cleared here.
  if (!listener) entries_.clear();
}
