#pragma once
// The world's queue of path requests: one per waiting object, served from
// the front. The object points back to its request.

#include <cstdint>
#include <memory>

class CGameObject;

struct CPathRequestNode {
  static constexpr uint16_t kSearching = 0x01;  // the finder is working on it
  CGameObject* object = nullptr;
  int32_t mode = 0;
  uint32_t distance = 0;  // squared, object to destination, when filed
  uint16_t flags = 0;
  CPathRequestNode* previous = nullptr;
  std::unique_ptr<CPathRequestNode> next;
};

class CPathRequestList {
 public:
  CPathRequestList() = default;
  ~CPathRequestList();
  CPathRequestList(const CPathRequestList&) = delete;
  CPathRequestList& operator=(const CPathRequestList&) = delete;

  // Files a request, or adds `bits` to the object's pending one; true when
  // a request was filed.
  bool Add(CGameObject* object, int mode, bool toBack, int bits);
  void Remove(CPathRequestNode* request);
  void Clear();

  CPathRequestNode* Head() const { return head_.get(); }
  int Count() const { return count_; }

 private:
  void LinkAfter(CPathRequestNode* after, std::unique_ptr<CPathRequestNode> node);

  std::unique_ptr<CPathRequestNode> head_;
  CPathRequestNode* tail_ = nullptr;
  int count_ = 0;
};
