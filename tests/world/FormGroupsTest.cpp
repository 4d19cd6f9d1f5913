// Forming groups from the selection: one formation per creature type, its
// first joiner (or the given leader) leading; who cannot join is deselected.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/world/PermitsSupport.h"

using permits::F;

namespace {
struct Sends : IWorldSession {
  struct Sent {
    int code;
    CGameObject *object, *target;
    int x, y;
  };
  std::vector<Sent> sent;
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject*, int x, int y, int, int, int, int, int,
                int) override {
    sent.push_back({code, object, target, x, y});
    return 1;
  }
};

std::vector<int> SelectedIds(CGameMap& world) {
  std::vector<int> ids;
  for (const ObjectListNode* n = world.Selection().head; n; n = n->next) ids.push_back(n->object->id);
  std::sort(ids.begin(), ids.end());
  return ids;
}
}  // namespace

class FormGroupsTest : public permits::PermitsTest {};

TEST_F(FormGroupsTest, EachTypeFollowsItsFirstJoinerAndTheOthersLeaveTheSelection) {
  Sends session;
  auto world = f.LoadMap(&session);
  auto o = [&](int id) { return world->GetObjectById(id); };
  // Selected in this order, the list runs from the last: archer 7 and
  // fighter 5 lead their types; the workers cannot join.
  for (int id : {F::kWorker, 0, 1, 2, 3, 4, 5, 6, 7}) world->SelectObject(o(id));
  o(3)->selection |= kSelGroup;  // one joiner stands for a marked group
  ASSERT_EQ(world->OrderSelection(21, &world->Selection(), nullptr, nullptr, -1, -1, 0), 1);
  std::vector<std::pair<int, int>> joins;  // member, leader
  for (const auto& s : session.sent) {
    EXPECT_EQ(s.code, 67);
    EXPECT_EQ(s.x, 1);  // some joiner had a marked group
    EXPECT_EQ(s.y, -1);
    joins.push_back({s.object->id, s.target ? s.target->id : -1});
  }
  // Types in id order, members in selection order.
  const std::vector<std::pair<int, int>> expected = {{4, 5}, {3, 5}, {2, 5}, {1, 5}, {0, 5}, {6, 7}};
  EXPECT_EQ(joins, expected);
  EXPECT_EQ(SelectedIds(*world), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  // The sender makes no agent of its own: every machine does, with the batch.
  for (int id = 0; id <= 7; ++id) EXPECT_EQ(o(id)->mailbox->Agent(), nullptr);

  // A given leader leads its type and leaves the selection; a lone joiner
  // forms a group of its own.
  session.sent.clear();
  world->ClearSelection();
  for (int id : {0, 1, 6}) world->SelectObject(o(id));
  world->FormGroups(&world->Selection(), o(1));
  joins.clear();
  for (const auto& s : session.sent) joins.push_back({s.object->id, s.target ? s.target->id : -1});
  EXPECT_EQ(joins, (std::vector<std::pair<int, int>>{{0, 1}, {6, -1}}));
  EXPECT_EQ(SelectedIds(*world), (std::vector<int>{0, 6}));
}
