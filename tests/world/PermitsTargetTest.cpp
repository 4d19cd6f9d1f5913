// Whether an object may act on a target or stand at a point, carry goods
// between two places, and the cursor that tells the player so.
#include "tests/world/PermitsSupport.h"
#include "world/WorldBuilder.h"

namespace permits {
namespace {

// These index the second dimension of store.counts. The first index picks one of the store's two
// tables, so counts[1][kStoneSlot] is the stone in table 1.
constexpr int kWoodSlot = 0, kStoneSlot = 1;
// A free place on the island, and one at sea.
constexpr int kLandX = 50, kLandY = 30, kSeaX = 112, kSeaY = 20;

// The answer depends on the code, the actor and the state of both objects, so the test goes from
// the untouched fixture to a stocked store, a held slot, groups and last an unexplored map. Each
// part builds on the state left by the one before, so keep the order.
TEST_F(PermitsTest, OrdersOnTargetsByCodeRelationAndState) {
  struct Row {
    int code, actor, target, can;
    const char* why;
  };
  // Most codes have an accepted pair beside refusals that differ in one thing. Code 10 with the
  // same worker gives 1 for the damaged house and 0 for the intact workshop, so the refusal comes
  // from the target's condition and not from the actor.
  const Row rows[] = {
      {5, F::kFighters[0], F::kEnemy, 1, "attack anything"},
      {5, F::kFighters[0], F::kWorkshop, 1, "a building too"},
      {5, F::kFighters[0], F::kLogs, 0, "not a resource"},
      {5, F::kFighters[0], F::kFighters[0], 0, "not oneself"},
      {10, F::kWorker, F::kDamagedHouse, 1, "repair the damaged"},
      {3, F::kWorker, F::kDamagedHouse, 1, "build up the damaged"},
      {10, F::kWorker, F::kWorkshop, 0, "the intact need nothing"},
      {10, F::kWorker, F::kFighters[1], 0, "creatures are no work"},
      {9, F::kWorker, F::kLogs, 1, "goods lying ready"},
      {9, F::kWorker, F::kOak, 1, "a tree asks no tool"},
      {9, F::kFighters[0], F::kLogs, 0, "a warrior carries no wood"},
      {9, F::kWorker, F::kWorkshop, 0, "not a resource"},
      {12, F::kWorker, F::kLogs, 1, "its goods lie in its current step"},
      {12, F::kWorker, F::kWorkshop, 0, "an empty store"},
      {19, F::kWorker, F::kWorkshop, 1, "a free slot for peasants"},
      {19, F::kFighters[0], F::kWorkshop, 0, "the slot takes no warriors"},
      {19, F::kWorker, F::kDamagedHouse, 0, "nothing is produced there"},
      {21, F::kFighters[0], F::kFighters[1], 1, "two may form up"},
      {21, F::kFighters[0], F::kWorker, 0, "a peasant may not"},
      {21, F::kFighters[0], F::kEnemy, 0, "not with an enemy"},
      {22, F::kFighters[0], F::kFighters[1], 0, "no group to split"},
      {34, F::kFighters[0], F::kFighters[1], 0, "no group to leave"},
      {29, F::kArchers[0], F::kPrey, 1, "game"},
      {29, F::kArchers[0], F::kFighters[0], 0, "no game"},
      {30, F::kWorker, F::kOak, 0, "only the one kind of place"},
      {32, F::kWorker, F::kWorkshop, 0, "its type lists no peasants"},
      {2, F::kWorker, F::kWorkshop, 0, "no target test"},
  };
  // This loop must run before the changes below. The row for code 12 on the workshop expects 0,
  // for example, and would get 1 once table 1 holds wood.
  for (const Row& r : rows)
    EXPECT_EQ(W().CanOrderOnTarget(r.code, O(r.actor), O(r.target)), r.can) << r.code << ": " << r.why;

  // A store's goods: the own clan's table for friends, the other for others.
  CGameObject* workshop = O(F::kWorkshop);
  // Wood in table 0 alone must leave the answer at 0. The same amount in table 1 then turns it to
  // 1, which shows that this worker is served from table 1 and that the tables are not added up.
  workshop->store.counts[0][kWoodSlot] = 2;
  EXPECT_EQ(W().CanOrderOnTarget(12, O(F::kWorker), workshop), 0);
  workshop->store.counts[1][kWoodSlot] = 2;
  EXPECT_EQ(W().CanOrderOnTarget(12, O(F::kWorker), workshop), 1);
  // A worker holding the slot may come back; no one else may.
  W().SetSlotWorker(workshop, 0, O(F::kWorker));
  // The table above let a peasant into the free slot. Now that it is held, the answer depends on
  // who asks: 1 for the holder and 0 for another peasant.
  EXPECT_EQ(W().CanOrderOnTarget(19, O(F::kWorker), workshop), 1);
  EXPECT_EQ(W().CanOrderOnTarget(19, O(F::kWoodCarrier), workshop), 0);
  // Groups.
  MakeGroup({F::kFighters[0], F::kFighters[1]});
  // Codes 21 and 22 are opposites once a group exists. Fighters 0 and 1 share one, so 21 gives 0
  // and 22 gives 1; fighter 2 stands outside, so both answers swap. Code 34 gives 1 even with the
  // outsider as target, because the actor's own group is what counts.
  EXPECT_EQ(W().CanOrderOnTarget(21, O(F::kFighters[0]), O(F::kFighters[1])), 0);
  EXPECT_EQ(W().CanOrderOnTarget(21, O(F::kFighters[0]), O(F::kFighters[2])), 1);
  EXPECT_EQ(W().CanOrderOnTarget(22, O(F::kFighters[0]), O(F::kFighters[1])), 1);
  EXPECT_EQ(W().CanOrderOnTarget(22, O(F::kFighters[0]), O(F::kFighters[2])), 0);
  EXPECT_EQ(W().CanOrderOnTarget(34, O(F::kFighters[0]), O(F::kFighters[2])), 1);
  // Being a member of a group is not enough for code 22; a second member must be there to split
  // from.
  MakeGroup({F::kFighters[3]});
  EXPECT_EQ(W().CanOrderOnTarget(22, O(F::kFighters[3]), O(F::kFighters[3])), 0);  // a group of one
  // What the clan has not explored cannot be ordered on.
  for (int ty = 0; ty < W().GetTileRows(); ++ty)
    for (int tx = 0; tx < W().GetTileColumns(); ++tx) W().SetTileWord(tx, ty, W().GetTileWord(tx, ty) & ~0x8000u);
  // The same pair gave 1 in the table, so only the cleared 0x8000 bits can explain the 0. This
  // comes last because the loop clears them on every tile of the map.
  EXPECT_EQ(W().CanOrderOnTarget(10, O(F::kWorker), O(F::kDamagedHouse)), 0);
}

TEST_F(PermitsTest, StandingAtAPointByKindOfMover) {
  struct Row {
    int id, x, y, can;
    const char* why;
  };
  // Fighter and longship are tried at the same two points and must get opposite answers: (50, 30)
  // gives 1 and 0, (112, 20) gives 0 and 1. The workshop at sea gets 1, so the terrain rules bind
  // only some kinds of object, and callers must not read a 1 for a building as proof of free
  // ground.
  const Row rows[] = {
      {F::kFighters[0], kLandX, kLandY, 1, "open heath"},   {F::kFighters[0], kSeaX, kSeaY, 0, "the sea"},
      {F::kFighters[0], 61, 41, 0, "inside the workshop"},  {F::kFighters[0], 200, 200, 0, "off the map"},
      {F::kLongship, kSeaX, kSeaY, 1, "open sea"},          {F::kLongship, kLandX, kLandY, 0, "inland"},
      {F::kWorkshop, kSeaX, kSeaY, 1, "anything else may"},
  };
  for (const Row& r : rows) EXPECT_EQ(W().CanGoToPoint(1, O(r.id), r.x, r.y), r.can) << r.why;
  // The flag outranks the terrain: the same fighter and point gave 1 in the first row.
  O(F::kFighters[0])->stateFlags |= 0x4000;  // held by a spell
  EXPECT_EQ(W().CanGoToPoint(1, O(F::kFighters[0]), kLandX, kLandY), 0);
}

TEST_F(PermitsTest, CarryingGoodsBetweenASourceAndAStore) {
  // A second building of clan 0 serves as a destination that takes stone. Placing can fail, hence
  // the check before it is used.
  CGameObject* store = CWorldBuilder(W()).Place(107, 76, 60, 153, 0);
  ASSERT_NE(store, nullptr);
  CGameObject* worker = O(F::kWorker);
  CGameObject* workshop = O(F::kWorkshop);
  // From a resource: its goods must be taken by the destination.
  EXPECT_EQ(W().CanTransportBetween(worker, O(F::kLogs), workshop), 1);
  // Against the accepted call above, this one changes only the destination and the next one only
  // the carrier, so each refusal has a single cause.
  EXPECT_EQ(W().CanTransportBetween(worker, O(F::kLogs), O(F::kDamagedHouse)), 0);
  EXPECT_EQ(W().CanTransportBetween(O(F::kFighters[0]), O(F::kLogs), workshop), 0);
  // From a store: the first good it holds for the carrier that the
  // destination takes.
  EXPECT_EQ(W().CanTransportBetween(worker, workshop, store), 0);
  // Slot 0 holds no wood, so the search has to go on to slot 1, where it finds four stone that the
  // destination takes. The same call gave 0 before the stone was there.
  workshop->store.counts[1][kStoneSlot] = 4;
  EXPECT_EQ(W().CanTransportBetween(worker, workshop, store), 1);
  EXPECT_EQ(W().CanTransportBetween(worker, workshop, O(F::kDamagedHouse)), 0);
  // A store cannot be its own destination, even with goods to carry, and a missing destination is
  // answered with 0.
  EXPECT_EQ(W().CanTransportBetween(worker, workshop, workshop), 0);
  EXPECT_EQ(W().CanTransportBetween(worker, workshop, nullptr), 0);
  // Source, good and destination still fit, as the 1 above shows, so the 0 comes from the carrier
  // being held.
  worker->stateFlags |= 0x4000;
  EXPECT_EQ(W().CanTransportBetween(worker, workshop, store), 0);
}

// The expected cursor is 2 when the order itself can be carried out, 1 when only a walk to the
// point is left, and 0 when neither is possible. The point therefore matters even in rows that
// have a target: a refused order gives 1 on land and 0 at sea.
TEST_F(PermitsTest, TheCursorTellsWhetherTheSelectionCanAct) {
  CGameObject* enemy = O(F::kEnemy);
  struct Row {
    int code;
    std::initializer_list<int> selection;
    int target, second, x, y, phase, cursor;
    const char* why;
  };
  // Stands for no object in a row; the loop turns it into a null pointer and never looks it up as
  // an id.
  const int none = -1;
  // In phase 1 the target alone is judged; in phase 2 it is the source and the second object the
  // destination. Logs to the workshop give 2, while logs to the damaged house drop to 1, because
  // the house refuses wood but the land point can be walked to. With several selected, one able
  // member is enough for a 2.
  const Row rows[] = {
      {5, {F::kFighters[0], F::kFighters[1]}, F::kEnemy, none, kLandX, kLandY, 1, 2, "fighters attack"},
      // The buttons offer attacks to the armed; the cursor tests the target.
      {5, {F::kWorker}, F::kEnemy, none, kLandX, kLandY, 1, 2, "any creature may be the target"},
      {19, {F::kFighters[0]}, F::kWorkshop, none, kLandX, kLandY, 1, 1, "no work for a warrior: only a walk"},
      {5, {F::kWorker}, F::kLogs, none, kSeaX, kSeaY, 1, 0, "nor stand at sea"},
      {1, {F::kWorker}, none, none, kLandX, kLandY, 1, 2, "a walk"},
      {1, {F::kWorker}, none, none, kSeaX, kSeaY, 1, 0, "no walk into the sea"},
      {1, {F::kWorker}, F::kLongship, none, kLandX, kLandY, 1, 2, "onto a boat"},
      {1, {F::kWorker}, F::kEnemy, none, kLandX, kLandY, 1, 0, "a move onto a creature"},
      {2, {F::kWorker}, none, none, kSeaX, kSeaY, 1, 2, "always possible"},
      {6, {F::kFighters[0]}, none, none, kLandX, kLandY, 1, 2, "march and attack"},
      {6, {F::kWorker}, none, none, kLandX, kLandY, 1, 1, "march only"},
      {12, {F::kWorker}, F::kLogs, none, kLandX, kLandY, 1, 2, "the source"},
      {12, {F::kWorker}, F::kLogs, F::kWorkshop, kLandX, kLandY, 2, 2, "to a store that takes wood"},
      {12, {F::kWorker}, F::kLogs, F::kDamagedHouse, kLandX, kLandY, 2, 1, "to a house: only a walk"},
      {12, {F::kFighters[0], F::kWorker}, F::kLogs, F::kWorkshop, kLandX, kLandY, 2, 2, "one of them carries"},
      {29, {F::kArchers[0]}, F::kPrey, none, kLandX, kLandY, 1, 2, "the hunt"},
      {29, {F::kArchers[0]}, F::kPrey, F::kDamagedHouse, kSeaX, kSeaY, 2, 0, "no store for the game"},
      {19, {F::kFighters[0], F::kWorker}, F::kWorkshop, none, kLandX, kLandY, 1, 2, "the peasant works"},
      {35, {F::kFighters[0]}, F::kEnemy, none, kLandX, kLandY, 1, 1, "no caster: no spell"},
  };
  for (const Row& r : rows) {
    // SelectObject adds to what is selected, so each row has to start empty. A peasant left over
    // from the row before would turn the lone warrior's 1 at the workshop into a 2.
    W().ClearSelection();
    for (int id : r.selection) W().SelectObject(O(id));
    CGameObject* target = r.target == none ? nullptr : O(r.target);
    CGameObject* second = r.second == none ? nullptr : O(r.second);
    EXPECT_EQ(W().GetCursorAction(r.code, &W().Selection(), target, second, r.x, r.y, r.phase), r.cursor) << r.why;
  }
  // A clan of other kind with less renown: its hall may be taken over.
  CGameObject* fighter = O(F::kFighters[0]);
  Select({F::kFighters[0]});
  // An ordinary enemy warrior plays the part of the hall here, since the clan's home pointer is
  // what marks it. The point lies at sea so that a refusal shows as 0 and is not hidden behind the
  // walk cursor.
  W().GetClan(F::kEnemyClan)->home = enemy;
  EXPECT_EQ(W().GetCursorAction(33, &W().Selection(), enemy, nullptr, kSeaX, kSeaY, 1), 0);
  // Only the renown changes between the two calls, so it alone lifts the cursor from 0 to 2.
  W().GetClan(fighter->clan)->renown = 5.0f;
  EXPECT_EQ(W().GetCursorAction(33, &W().Selection(), enemy, nullptr, kSeaX, kSeaY, 1), 2);
  // The borrowed home is taken back before the fixture is torn down.
  W().GetClan(F::kEnemyClan)->home = nullptr;
}

}  // namespace
}  // namespace permits
