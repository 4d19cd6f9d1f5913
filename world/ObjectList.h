#pragma once
// The world's short object lists (selection, marker redraw, panel refresh and
// the other per-frame lists): new nodes go in at the head.

#include <cstdint>

class CGameObject;

struct ObjectListNode {
  uint8_t byte = 0;
  CGameObject* object = nullptr;
  ObjectListNode* previous = nullptr;
  ObjectListNode* next = nullptr;
};

struct CObjectList {
  CObjectList() = default;
  ~CObjectList() { FreeNodes(); }
  CObjectList(const CObjectList&) = delete;
  CObjectList& operator=(const CObjectList&) = delete;

  ObjectListNode* PushFront(CGameObject* object);
  ObjectListNode* Find(const CGameObject* object) const;
  // Unlinks and frees the node; the count is the caller's.
  void Unlink(ObjectListNode* node);
  void FreeNodes();

  uint8_t mode = 0;
  uint8_t second = 0;
  int32_t count = 0;
  ObjectListNode* head = nullptr;
};

// Of a list of selected objects, the node whose object has the greatest
// sight shape; the first of equals wins. Null for an empty list.
ObjectListNode* ObjectList_FindWidestSight(const CObjectList* list);
