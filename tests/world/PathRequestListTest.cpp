/*
 * Checks the queue of path requests, a doubly linked list in which a node owns the next one and
 * points back at the previous one. The object and its node also point at each other, so adding,
 * removing and clearing must keep three links in step. Order() reads the queue from the head, and
 * ExpectLinked() compares the back links, the objects' links and the count with it.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "world/GameObject.h"
#include "world/PathRequestList.h"

namespace {
std::vector<CGameObject*> Order(const CPathRequestList& list) {
  std::vector<CGameObject*> objects;
  for (CPathRequestNode* n = list.Head(); n; n = n->next.get()) objects.push_back(n->object);
  return objects;
}

// The back links agree with the forward ones.
void ExpectLinked(const CPathRequestList& list) {
  CPathRequestNode* previous = nullptr;
  int count = 0;
  for (CPathRequestNode* n = list.Head(); n; n = n->next.get()) {
    EXPECT_EQ(n->previous, previous);
    EXPECT_EQ(n->object->pathRequest, n);
    previous = n;
    ++count;
  }
  EXPECT_EQ(count, list.Count());
}
}  // namespace

TEST(PathRequestList, FrontBackAndBehindTheSearchUnderWay) {
  // The objects are declared before the list and so outlive it, as its nodes point at them.
  std::array<CGameObject, 5> o;
  CPathRequestList list;
  EXPECT_TRUE(list.Add(&o[0], 0, true, 0));   // [0]
  EXPECT_TRUE(list.Add(&o[1], 0, false, 0));  // [1 0]
  EXPECT_TRUE(list.Add(&o[2], 0, true, 0));   // [1 0 2]
  list.Head()->flags |= CPathRequestNode::kSearching;
  EXPECT_TRUE(list.Add(&o[3], 0, false, 0));  // behind the search: [1 3 0 2]
  EXPECT_TRUE(list.Add(&o[4], 0, false, 0));  // [1 4 3 0 2]
  EXPECT_EQ(Order(list), (std::vector<CGameObject*>{&o[1], &o[4], &o[3], &o[0], &o[2]}));
  ExpectLinked(list);

  list.Remove(o[3].pathRequest);
  list.Remove(o[2].pathRequest);  // the tail
  list.Remove(o[1].pathRequest);  // the head
  EXPECT_EQ(Order(list), (std::vector<CGameObject*>{&o[4], &o[0]}));
  EXPECT_EQ(o[1].pathRequest, nullptr);
  EXPECT_EQ(o[2].pathRequest, nullptr);
  EXPECT_EQ(o[3].pathRequest, nullptr);
  ExpectLinked(list);
  EXPECT_TRUE(list.Add(&o[2], 0, true, 0));  // the tail still links
  EXPECT_EQ(Order(list).back(), &o[2]);
  ExpectLinked(list);
}

TEST(PathRequestList, ASecondRequestOnlyAddsItsFlags) {
  CGameObject a;
  a.x = 3;
  a.y = 4;
  a.destX = 6;
  a.destY = 8;
  a.selection = kSelPathDone | kSelSelected;
  CPathRequestList list;
  EXPECT_TRUE(list.Add(&a, 7, true, 0x80));
  CPathRequestNode* request = a.pathRequest;
  ASSERT_NE(request, nullptr);
  EXPECT_EQ(request->mode, 7);
  // The squared distance to the destination: 3 across and 4 down give 9 + 16.
  EXPECT_EQ(request->distance, 25u);
  EXPECT_EQ(a.selection, kSelSelected);  // a new search may answer

  a.selection |= kSelPathDone;
  // False means that no node was added. The waiting request takes the new flags, 0x80 | 0x04 =
  // 0x84, but keeps mode 7 and its place; the done mark is cleared all the same.
  EXPECT_FALSE(list.Add(&a, 9, false, 0x04));
  EXPECT_EQ(a.pathRequest, request);
  EXPECT_EQ(request->flags, 0x84);
  EXPECT_EQ(request->mode, 7);
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(a.selection, kSelSelected);
}

TEST(PathRequestList, ClearingForgetsEveryObjectsRequest) {
  std::vector<CGameObject> objects(1000);
  CPathRequestList list;
  for (CGameObject& o : objects) list.Add(&o, 0, true, 0);
  EXPECT_EQ(list.Count(), 1000);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.Head(), nullptr);
  for (const CGameObject& o : objects) EXPECT_EQ(o.pathRequest, nullptr);
  list.Add(&objects[5], 0, true, 0);  // usable again
  EXPECT_EQ(list.Count(), 1);
}

TEST(PathRequestList, RemovingARequestOfAnotherListChangesNothing) {
  CGameObject a, b;
  CPathRequestList mine, other;
  mine.Add(&a, 0, true, 0);
  other.Add(&b, 0, true, 0);
  // The node is linked, but in the other list, so having a request is not enough: the list must
  // find out whether the node is its own.
  mine.Remove(b.pathRequest);
  mine.Remove(nullptr);
  EXPECT_EQ(mine.Count(), 1);
  EXPECT_EQ(other.Count(), 1);
  EXPECT_NE(b.pathRequest, nullptr);
}
