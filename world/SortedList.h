#pragma once
// A small owning list ordered by a key each derived list computes; the base
// of the cloud ring.

#include <cstdint>

// Items of a sorted list: the base key reads the fine position.
struct CSortedItem {
  virtual ~CSortedItem() = default;
  int32_t fineX = 0, fineY = 0;
};

class CSortedList {
 public:
  struct Node {
    CSortedItem* item = nullptr;
    Node* next = nullptr;
    Node* previous = nullptr;
  };

  CSortedList() { Init(); }
  virtual ~CSortedList() { Free(); }
  CSortedList(const CSortedList&) = delete;
  CSortedList& operator=(const CSortedList&) = delete;

  // Slot 0: the drawing-order key of the item's fine position.
  virtual int Key(const CSortedItem* item) const;

  void Init();
  // Deletes every item and node.
  void Free();
  // Takes ownership of the item and appends it.
  Node* Append(CSortedItem* item);
  // Ascending by key; neighbours with equal keys change places.
  void Sort();
  // Moves q (which follows p) in front of p; returns q.
  Node* Swap(Node* p, Node* q);

  Node* Head() const { return head_; }
  Node* Tail() const { return tail_; }
  int Count() const { return count_; }

 private:
  Node* head_ = nullptr;
  Node* tail_ = nullptr;
  int count_ = 0;
};
