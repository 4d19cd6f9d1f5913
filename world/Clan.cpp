/*
 * Keeps clan members in doubly linked lists, whose nodes are allocated and freed here but whose
 * objects are not, and reads a clan's relation values. Remove may leave a sole node with a null
 * object, which the next Push fills again. Reorder swaps objects between the existing nodes.
 */
#include "world/Clan.h"

#include <algorithm>

#include "ai/PlayerCtrl.h"

void CClanList::Push(CGameObject* object) {
  if (!head_) {
    head_ = new ClanListNode{object, nullptr, nullptr};
  } else if (!head_->object) {
    head_->object = object;
  } else {
    auto* n = new ClanListNode{object, nullptr, head_};
    head_->previous = n;
    head_ = n;
  }
}

bool CClanList::Remove(CGameObject* object, bool keep) {
  ClanListNode* n = head_;
  while (n && n->object != object) n = n->next;
  if (!n) return false;
  if (n == head_ && !n->next) {
    // The last node: kept (object cleared) or freed.
    if (keep) {
      n->object = nullptr;
    } else {
      delete n;
      head_ = nullptr;
    }
    return true;
  }
  if (n->previous)
    n->previous->next = n->next;
  else
    head_ = n->next;
  if (n->next) n->next->previous = n->previous;
  delete n;
  return false;
}

bool CClanList::Contains(const CGameObject* object) const {
  for (ClanListNode* n = head_; n; n = n->next)
    if (n->object == object) return true;
  return false;
}

bool CClanList::Reorder(const std::vector<CGameObject*>& order) {
  if (static_cast<int>(order.size()) != Count()) return false;
  // A match before position i is a duplicate. With the counts equal, passing this makes the order
  // a permutation, so no member is lost below.
  for (size_t i = 0; i < order.size(); ++i)
    if (!order[i] || !Contains(order[i]) || std::find(order.begin(), order.begin() + i, order[i]) != order.begin() + i)
      return false;
  auto next = order.begin();
  for (ClanListNode* n = head_; n; n = n->next)
    if (n->object) n->object = *next++;
  return true;
}

int CClanList::Count() const {
  int c = 0;
  for (ClanListNode* n = head_; n; n = n->next)
    if (n->object) ++c;
  return c;
}

void CClanList::FreeNodes() {
  while (head_) {
    ClanListNode* next = head_->next;
    delete head_;
    head_ = next;
  }
}

int CClanTable::RelationOf(int index) const {
  const ClanRelation* e = At(index);
  // Flags 0x82 give relation 2: bit 7 is masked off.
  return e ? (e->flags & 0x7F) : kNeutral;
}

// Defined where CPlayerCtrl is complete, as the unique_ptr must delete it.
CClan::CClan() = default;
CClan::~CClan() = default;
