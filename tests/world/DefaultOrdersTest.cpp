// The right click on the orders fixture: what the hover names, what the
// click gives, who speaks, and the drag that selects the fighters.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/TypeTable.h"
#include "tests/support/TempDir.h"
#include "tests/world/PermitsSupport.h"
#include "tests/world/SpellSupport.h"

using permits::F;

namespace {

// Records the voice the world hands over; picks the last entry offered.
struct Voices : IWorldSound {
  struct Play {
    int x, y, number;
    uint8_t* guard;
  };
  std::vector<int16_t> offered;
  std::vector<Play> played;
  bool SoundOn() const override { return true; }
  void PlayAt(int x, int y, int number, uint8_t* guard, int) override {
    played.push_back({x, y, number, guard});
    *guard = 1;
  }
  int PickRandom(const int16_t* list, int count) override {
    offered.assign(list, list + count);
    return list[count - 1];
  }
};

std::vector<int> Codes(const COrderNode* n) {
  std::vector<int> codes;
  for (; n; n = n->next) codes.push_back(n->code);
  return codes;
}

}  // namespace

class DefaultOrdersTest : public permits::PermitsTest {};

TEST_F(DefaultOrdersTest, TheHoverNamesTheOrderOfTheClick) {
  const CTypeTable* types = TypeTable_Instance();
  ASSERT_NE(types, nullptr);
  CGameObject* house = O(F::kDamagedHouse);
  const int repair = types->GetGlobalOrder(house->type) ? types->GetGlobalOrder(house->type)
                                                        : types->GetStepOrder(house->type, house->pose);
  ASSERT_NE(repair, 0);
  struct Case {
    int object, target, action;
    const char* what;
  } cases[] = {
      {F::kFighters[0], F::kEnemy, 5, "enemy"},
      {F::kArchers[0], F::kPrey, 29, "prey with an archer"},
      {F::kFighters[0], F::kPrey, 5, "prey with one who cannot hunt: the attack test"},
      {F::kWorker, F::kLogs, 9, "resource with the worker"},
      {F::kWorker, F::kLongship, 28, "own boat"},
      {F::kLongship, F::kWorker, 28, "own creature with the boat selected"},
      {F::kWorker, F::kEnemy, 0, "enemy with an unarmed worker"},
      {F::kWoodCarrier, F::kWorkshop, 12, "goods to a stocking building"},
      {F::kWorker, F::kDamagedHouse, repair, "damaged building"},
      {F::kWorker, F::kWorkshop, 19, "producing building with a free slot"},
      {F::kFighters[0], F::kFighters[1], 0, "a fellow fighter"},
  };
  for (const Case& c : cases) EXPECT_EQ(W().GetDefaultAction(O(c.object), O(c.target)), c.action) << c.what;
  house->secondBar = 255;  // repaired: intact and idle
  EXPECT_EQ(W().GetDefaultAction(O(F::kWorker), house), 0);
  // Nothing without a target, or for an object a spell holds.
  EXPECT_EQ(W().GetDefaultAction(O(F::kWorker), nullptr), 0);
  O(F::kWorker)->stateFlags |= kObjNoIdle;
  EXPECT_EQ(W().GetDefaultAction(O(F::kWorker), O(F::kWorkshop)), 0);
  // The selection: the first object that can act names the action (the
  // held worker, selected last, comes first).
  Select({F::kFighters[0], F::kWorker});
  EXPECT_EQ(W().CanSelectionActOn(&W().Selection(), O(F::kEnemy)), 5);
}

TEST_F(DefaultOrdersTest, TheClickGivesTheOrdersAndTheWidestSightSpeaks) {
  Voices voices;
  W().SetSound(&voices);
  const uint32_t random = W().Random().State();
  Select({F::kWorker, F::kWoodCarrier});
  ASSERT_EQ(W().OrderSelectionOnObject(&W().Selection(), O(F::kWorkshop), 0), 1);
  EXPECT_EQ(Codes(O(F::kWorker)->orders), (std::vector<int>{19}));
  const COrderNode* bring = O(F::kWoodCarrier)->orders;
  ASSERT_NE(bring, nullptr);
  ASSERT_NE(bring->group, nullptr);
  EXPECT_EQ(bring->code, 12);
  EXPECT_EQ(bring->group->source, nullptr);
  EXPECT_EQ(bring->group->destination, O(F::kWorkshop));
  EXPECT_EQ(bring->group->item, F::kWood);
  // Archers attack: their queues are parked for the formation, and the
  // archer of the widest sight still names its attack.
  voices.played.clear();
  Select({F::kArchers[0], F::kArchers[1]});
  O(F::kArchers[1])->sightShape = 200;
  ASSERT_EQ(W().OrderSelectionOnObject(&W().Selection(), O(F::kEnemy), 0), 1);
  for (int id : F::kArchers) {
    EXPECT_EQ(O(id)->orders, nullptr);
    EXPECT_EQ(Codes(O(id)->pendingOrders), (std::vector<int>{5}));
  }
  const auto* sounds = TypeTable_Instance()->GetOrderSounds(F::kArcherType, 5);
  ASSERT_TRUE(sounds && !sounds->empty());
  ASSERT_EQ(voices.played.size(), 1u);
  EXPECT_EQ(voices.offered,
            std::vector<int16_t>(sounds->begin(), sounds->begin() + std::min<size_t>(8, sounds->size())));
  EXPECT_EQ(voices.played[0].number, voices.offered.back());
  EXPECT_EQ(voices.played[0].x, O(F::kArchers[1])->x);
  EXPECT_EQ(voices.played[0].guard, &O(F::kArchers[1])->soundGuard);
  // A voice already playing is not cut.
  ASSERT_EQ(W().OrderSelectionOnObject(&W().Selection(), O(F::kEnemy), 0), 1);
  EXPECT_EQ(voices.played.size(), 1u);
  // The voice player picks: the world's generator is not drawn.
  EXPECT_EQ(W().Random().State(), random);
  W().SetSound(nullptr);
}

TEST_F(DefaultOrdersTest, ADragTakesTheFightersNotTheEnemy) {
  // The screen points the drag tests (where a click would hit them), the
  // fighters' rectangle around them.
  auto screen = [&](int id, int* x, int* y) {
    const CGameObject* o = O(id);
    W().MapToScreen(o->fineX, o->fineY, x, y, 0);
    *x += W().gridOriginX;
    *y += W().gridOriginY;
  };
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -(1 << 30), y1 = -(1 << 30);
  for (int id : F::kFighters) {
    int x = 0, y = 0;
    screen(id, &x, &y);
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  // Corners given the wrong way round, with the enemy inside a wider drag.
  int ex = 0, ey = 0;
  screen(F::kEnemy, &ex, &ey);
  struct Case {
    int ax, ay, bx, by;
    size_t count;
  } cases[] = {{x1, y1, x0, y0, 6}, {-100000, -100000, 100000, 100000, 11}};
  for (const Case& c : cases) {
    W().SelectInRectangle(c.ax, c.ay, c.bx, c.by, 0);
    std::vector<int> ids;
    for (const ObjectListNode* n = W().Selection().head; n; n = n->next) ids.push_back(n->object->id);
    EXPECT_EQ(ids.size(), c.count);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), F::kEnemy), 0);
    for (int id : F::kFighters) EXPECT_EQ(std::count(ids.begin(), ids.end(), id), 1) << id;
  }
  EXPECT_TRUE(ex < x0 || ex > x1 || ey < y0 || ey > y1);  // the first drag missed the enemy
}

namespace {
struct Sends : IWorldSession {
  struct Sent {
    int code;
    CGameObject *object, *target, *second;
  };
  std::vector<Sent> sent;
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int, int, int, int, int, int,
                int, int) override {
    sent.push_back({code, object, target, second});
    return 1;
  }
};
}  // namespace

TEST_F(DefaultOrdersTest, ANetworkClickSendsOneCodeAndChangesNothingHere) {
  Sends session;
  auto world = f.LoadMap(&session);
  for (int id = 0; id <= F::kLogs; ++id) world->GetObjectById(id)->seenBy = 0xFF;  // every clan has seen all
  auto o = [&](int id) { return world->GetObjectById(id); };
  const CTypeTable* types = TypeTable_Instance();
  const int repair = types->GetGlobalOrder(o(F::kDamagedHouse)->type);
  struct Case {
    int object, target, code, receiver;
  } cases[] = {
      {F::kFighters[0], F::kEnemy, 57, F::kFighters[0]},
      {F::kArchers[0], F::kPrey, 49, F::kArchers[0]},
      {F::kWorker, F::kLogs, 58, F::kWorker},
      {F::kWorker, F::kLongship, 59, F::kWorker},
      {F::kLongship, F::kWorker, 59, F::kWorker},
      {F::kWoodCarrier, F::kWorkshop, 50, F::kWoodCarrier},
      {F::kWorker, F::kWorkshop, 60, F::kWorker},
  };
  CGameObject* worker = o(F::kWorker);
  worker->linked = o(F::kLogs);
  for (const Case& c : cases) {
    session.sent.clear();
    EXPECT_EQ(world->GiveDefaultOrder(o(c.object), o(c.target), 0), 1) << c.code;
    ASSERT_EQ(session.sent.size(), 1u) << c.code;
    EXPECT_EQ(session.sent[0].code, c.code);
    EXPECT_EQ(session.sent[0].object, o(c.receiver)) << c.code;
    EXPECT_EQ(worker->linked, o(F::kLogs)) << c.code;  // let go only when the batch says so
    EXPECT_EQ(worker->orders, nullptr) << c.code;
  }
  if (repair == 3 || repair == 9) {
    session.sent.clear();
    world->GiveDefaultOrder(worker, o(F::kDamagedHouse), 0);
    ASSERT_EQ(session.sent.size(), 1u);
    EXPECT_EQ(session.sent[0].code, repair == 3 ? 64 : 51);
  }
  // A move at a point: the mover is its own target, and no marker here.
  session.sent.clear();
  world->ClearSelection();
  world->SelectObject(worker);
  EXPECT_EQ(world->OrderSelectionAtPoint(&world->Selection(), 30, 30, 2), 1);
  ASSERT_EQ(session.sent.size(), 1u);
  EXPECT_EQ(session.sent[0].code, 62);
  EXPECT_EQ(session.sent[0].target, worker);
  EXPECT_TRUE(spelltest::SpellObjects(*world).empty());
}

TEST_F(DefaultOrdersTest, ABoatsMoveReplacesItsQueueWhateverTheKeys) {
  for (int id : {F::kLongship, F::kWorker}) {
    CGameObject* o = O(id);
    W().GiveOrder(2, o, nullptr, -1, -1, 0, 0x8000);
    ASSERT_EQ(W().MoveToPoint(o, 60, 70, 2), 1);
    const std::vector<int> expected = id == F::kLongship ? std::vector<int>{1} : std::vector<int>{2, 1};
    EXPECT_EQ(Codes(o->orders), expected) << id;
    COrderNode* last = o->orders;
    while (last->next) last = last->next;
    EXPECT_EQ(last->target, o);
  }
  testsupport::TempDir dir;
  auto marker = spelltest::MakeSpellTable(dir.path(), spelltest::MarkerSpell());
  W().SetSpellTable(marker.get());
  EXPECT_TRUE(spelltest::SpellObjects(W()).empty());
  Select({F::kWorker});
  ASSERT_EQ(W().OrderSelectionAtPoint(&W().Selection(), 60, 70, 0), 1);
  // The marker, in a single-player game.
  ASSERT_EQ(spelltest::SpellObjects(W()).size(), 1u);
  EXPECT_EQ(spelltest::SpellObjects(W())[0]->type, 750);
  W().SetSpellTable(nullptr);
}
