#pragma once
// Lets a loop notice that the object it runs on was deleted by a callback:
// the object marks every watch on its chain when it dies.

class CDeathWatch {
 public:
  explicit CDeathWatch(CDeathWatch*& head) : head_(&head), prev_(head) { head = this; }
  ~CDeathWatch() {
    if (!dead_) *head_ = prev_;
  }
  CDeathWatch(const CDeathWatch&) = delete;
  CDeathWatch& operator=(const CDeathWatch&) = delete;

  bool Dead() const { return dead_; }
  // Called by the dying object on its chain's head.
  static void MarkAll(CDeathWatch* head) {
    for (; head; head = head->prev_) head->dead_ = true;
  }

 private:
  CDeathWatch** head_;
  CDeathWatch* prev_;
  bool dead_ = false;
};
