/*
 * Keeps a doubly linked list that owns its nodes but not the objects in them, so freeing a node
 * leaves its object alone.
 */
#include "world/ObjectList.h"

#include "world/GameObject.h"

// Does not raise count, which only FreeNodes changes here.
ObjectListNode* CObjectList::PushFront(CGameObject* object) {
  auto* n = new ObjectListNode{0, object, nullptr, head};
  if (head) head->previous = n;
  head = n;
  return n;
}

ObjectListNode* CObjectList::Find(const CGameObject* object) const {
  for (ObjectListNode* n = head; n; n = n->next)
    if (n->object == object) return n;
  return nullptr;
}

void CObjectList::Unlink(ObjectListNode* node) {
  if (node->previous)
    node->previous->next = node->next;
  else
    head = node->next;
  if (node->next) node->next->previous = node->previous;
  delete node;
}

void CObjectList::FreeNodes() {
  while (head) {
    ObjectListNode* next = head->next;
    delete head;
    head = next;
  }
  count = 0;
}

// Nodes without an object are skipped, so a list of only such nodes gives null too.
ObjectListNode* ObjectList_FindWidestSight(const CObjectList* list) {
  ObjectListNode* best = nullptr;
  for (ObjectListNode* n = list ? list->head : nullptr; n; n = n->next)
    if (n->object && (!best || n->object->sightShape > best->object->sightShape)) best = n;
  return best;
}
