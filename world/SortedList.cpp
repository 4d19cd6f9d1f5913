/*
 * Keeps a doubly linked list that owns its nodes and items, and orders it by exchanging
 * neighbouring nodes. Sorting relinks nodes without copying items, so node pointers held by
 * callers stay valid.
 */
#include "world/SortedList.h"

#include "data/PathNodePool.h"

int CSortedList::Key(const CSortedItem* item) const {
  return static_cast<int>(Tri_PairIndex(item->fineX, item->fineY));
}

void CSortedList::Init() {
  head_ = tail_ = nullptr;
  count_ = 0;
}

void CSortedList::Free() {
  Node* n = head_;
  while (n) {
    Node* next = n->next;
    delete n->item;
    delete n;
    n = next;
  }
  Init();
}

CSortedList::Node* CSortedList::Append(CSortedItem* item) {
  Node* n = new Node{item, nullptr, tail_};
  if (tail_)
    tail_->next = n;
  else
    head_ = n;
  tail_ = n;
  ++count_;
  return n;
}

// Needs p and q to be direct neighbours, p first; the two end links also move head_ or tail_.
CSortedList::Node* CSortedList::Swap(Node* p, Node* q) {
  Node* before = p->previous;
  Node* after = q->next;
  q->previous = before;
  if (before)
    before->next = q;
  else
    head_ = q;
  q->next = p;
  p->previous = q;
  p->next = after;
  if (after)
    after->previous = p;
  else
    tail_ = p;
  return q;
}

// Keys 3, 1, 2 become 1, 3, 2, then 1, 2, 3. A run of equal keys comes out reversed.
void CSortedList::Sort() {
  Node* p = head_;
  while (p && p->next) {
    Node* q = p->next;
    if (Key(p->item) < Key(q->item)) {
      p = q;
      continue;
    }
    Swap(p, q);
    // q keeps moving toward the head while its predecessor is not smaller.
    while (q->previous && Key(q->previous->item) >= Key(q->item)) Swap(q->previous, q);
    // p moved one place back; the walk goes on from it.
  }
}
