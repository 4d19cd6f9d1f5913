/*
 * Queues path requests in a doubly linked list where ownership runs forwards: head_ owns the first
 * node and each next owns the one after it, while previous and tail_ only point. New nodes enter
 * through LinkAfter and leave through Remove, which Clear and the destructor use too. Filing and
 * removal both update the object's pathRequest, so an object has at most one request pending.
 */
#include "world/PathRequestList.h"

#include "data/Geometry.h"
#include "world/GameObject.h"

CPathRequestList::~CPathRequestList() { Clear(); }

bool CPathRequestList::Add(CGameObject* object, int mode, bool toBack, int bits) {
  if (!object) return false;
  if (CPathRequestNode* pending = object->pathRequest) {
    // A pending request keeps its place, mode and distance; only the new bits are merged in.
    pending->flags = static_cast<uint16_t>(pending->flags | bits);
    object->selection &= static_cast<uint8_t>(~kSelPathDone);
    return false;
  }
  auto node = std::make_unique<CPathRequestNode>();
  node->object = object;
  node->mode = mode;
  node->flags = static_cast<uint16_t>(bits);
  node->distance = static_cast<uint32_t>(Math_DistanceSquared(object->x, object->y, object->destX, object->destY));
  object->selection &= static_cast<uint8_t>(~kSelPathDone);
  object->pathRequest = node.get();
  if (toBack)
    LinkAfter(tail_, std::move(node));
  else if (head_ && (head_->flags & CPathRequestNode::kSearching))
    LinkAfter(head_.get(), std::move(node));  // the search under way keeps its place
  else
    LinkAfter(nullptr, std::move(node));
  return true;
}

void CPathRequestList::LinkAfter(CPathRequestNode* after, std::unique_ptr<CPathRequestNode> node) {
  CPathRequestNode* raw = node.get();
  std::unique_ptr<CPathRequestNode>& slot = after ? after->next : head_;
  node->next = std::move(slot);
  node->previous = after;
  if (node->next)
    node->next->previous = raw;
  else
    tail_ = raw;
  slot = std::move(node);
  ++count_;
}

void CPathRequestList::Remove(CPathRequestNode* request) {
  if (!request) return;
  std::unique_ptr<CPathRequestNode>& slot = request->previous ? request->previous->next : head_;
  if (slot.get() != request) return;  // not one of ours
  if (request->object && request->object->pathRequest == request) request->object->pathRequest = nullptr;
  // Holds the node until the function ends: overwriting slot directly would delete it before its
  // previous is read.
  std::unique_ptr<CPathRequestNode> owned = std::move(slot);
  slot = std::move(owned->next);
  if (slot)
    slot->previous = owned->previous;
  else
    tail_ = owned->previous;
  --count_;
}

void CPathRequestList::Clear() {
  // Front to back, one at a time: a long chain never recurses.
  while (head_) Remove(head_.get());
}
