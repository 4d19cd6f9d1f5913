// Worker slots, the clans' unit limits and which types may work a target.
#include "data/InterfaceMsgTable.h"
#include "data/MsgTableWriter.h"
#include "tests/world/PermitsSupport.h"
#include "world/EventRing.h"
#include "world/WorldBuilder.h"

namespace permits {
namespace {

// CanTakeWorker judges the worker's type and the free places together, and a worker who already
// holds a slot passes even when the workshop is full. The checks follow one slot from free to held
// to free again.
TEST_F(PermitsTest, AWorkshopTakesWorkersOfItsTypesIntoFreeSlots) {
  CGameObject* workshop = O(F::kWorkshop);
  EXPECT_EQ(W().CanTakeWorker(workshop, O(F::kWorker)), 1);
  EXPECT_EQ(W().CanTakeWorker(workshop, O(F::kFighters[0])), 0);
  EXPECT_EQ(W().CanTakeWorker(O(F::kDamagedHouse), O(F::kWorker)), 0);  // no production
  EXPECT_EQ(W().CanTakeWorker(workshop, nullptr), 0);
  // -1 means that the worker holds no slot. Slot 0 is a valid answer, as the check after
  // SetSlotWorker shows, so compare with -1 and do not test for zero.
  EXPECT_EQ(W().FindWorkerSlot(workshop, O(F::kWorker)), -1);
  W().SetSlotWorker(workshop, 0, O(F::kWorker));
  EXPECT_EQ(W().FindWorkerSlot(workshop, O(F::kWorker)), 0);
  EXPECT_EQ(W().GetSlotWorker(workshop, 0), O(F::kWorker));
  EXPECT_EQ(W().CanTakeWorker(workshop, O(F::kWorker)), 1);  // already there
  // Slot 1 reads as empty just below, yet this peasant is refused. A null from GetSlotWorker
  // therefore does not prove that there is room.
  EXPECT_EQ(W().CanTakeWorker(workshop, O(F::kWoodCarrier)), 0);
  EXPECT_EQ(W().GetSlotWorker(workshop, 1), nullptr);
  // Storing null frees the slot, and the peasant refused a moment ago is accepted.
  W().SetSlotWorker(workshop, 0, nullptr);
  EXPECT_EQ(W().CanTakeWorker(workshop, O(F::kWoodCarrier)), 1);
}

TEST_F(PermitsTest, APersonBuildingAtTheClansLimit) {
  CGameObject* hall = CWorldBuilder(W()).Place(112, 40, 76, 153, 0);
  ASSERT_NE(hall, nullptr);
  CClan* clan = W().GetClan(0);
  const int people = clan->People();
  // With nobody in the clan, the rows for a limit of people and a limit of 0 would be the same
  // case.
  ASSERT_GT(people, 0);
  struct Row {
    int limit, atLimit;
  };
  // The limit is reached when the count equals it or exceeds it. With 6 people, a limit of 7 gives
  // 0, while 6 and 0 both give 1, so a limit of 0 does not mean unlimited.
  const Row rows[] = {{people + 1, 0}, {people, 1}, {0, 1}};
  for (const Row& r : rows) {
    // The last row leaves the limit at 0, and the call below that posts the message relies on it.
    clan->PeopleLimit() = static_cast<int16_t>(r.limit);
    EXPECT_EQ(W().IsPlayerAtUnitLimit(hall, 0), r.atLimit) << r.limit;
  }
  data::CMsgTableWriter messages;
  messages.Section("GENERAL");
  ASSERT_TRUE(messages.Entry("9", "0", "Too many people"));
  data::InterfaceMsgTable().LoadText(messages.Text(), data::MsgTableNames{});
  CGameMap::ResetMessages();
  // Reads the ring anew at each call, so the same helper serves before and after a message is
  // posted.
  auto posted = [] { return EventRing_Entry(EventRing_WriteIndex() + 4).text; };
  EXPECT_EQ(posted(), nullptr);
  // Told when asked.
  EXPECT_EQ(W().IsPlayerAtUnitLimit(hall, 1), 1);
  ASSERT_NE(posted(), nullptr);
  EXPECT_STREQ(posted(), "Too many people");
  // Emptied again so that the null check further down can only pass if the enemy's call posted
  // nothing.
  CGameMap::ResetMessages();
  // In a network game only the machine that plays the clan is told.
  RecordingSession session;
  // The session is declared before the map that receives its address and so outlives it. It
  // reports the enemy clan as played elsewhere: the answer is still 1, but no text is posted.
  auto net = f.LoadMap(&session);
  CGameObject* enemyHall = CWorldBuilder(*net).Place(112, 40, 76, 153, F::kEnemyClan);
  ASSERT_NE(enemyHall, nullptr);
  net->GetClan(F::kEnemyClan)->PeopleLimit() = 0;
  EXPECT_EQ(net->IsPlayerAtUnitLimit(enemyHall, 1), 1);
  EXPECT_EQ(posted(), nullptr);
  // The table is reached through a global accessor, so the entry would otherwise remain for later
  // tests.
  data::InterfaceMsgTable().Clear();
  // A building that houses no one has no limit.
  EXPECT_EQ(W().IsPlayerAtUnitLimit(O(F::kWorkshop), 1), 0);
  EXPECT_EQ(W().IsPlayerAtUnitLimit(nullptr, 1), 0);
}

TEST_F(PermitsTest, WhoMayWorkATarget) {
  CGameObject* carcass = CWorldBuilder(W()).Place(F::kCarcassType, 60, 100, 153, 0);
  ASSERT_NE(carcass, nullptr);
  struct Row {
    int type;
    CGameObject* target;
    int can;
    const char* why;
  };
  // The question is put for a type, not for a living worker. Each target is tried with a type that
  // fits and one that does not, which ties the refusal to what the type carries or which tool it
  // has.
  const Row rows[] = {
      {F::kPeasantType, O(F::kLogs), 1, "the wood lies ready and peasants carry wood"},
      {F::kWarriorType, O(F::kLogs), 0, "warriors carry none"},
      {F::kWarriorType, O(F::kOak), 0, "a tree asks for the axe"},
      {F::kPeasantType, O(F::kOak), 1, "peasants carry the axe"},
      {F::kPeasantType, carcass, 1, "peasants carry food"},
      {F::kArcherType, carcass, 0, "archers do not"},
      {F::kPeasantType, nullptr, 0, "nothing"},
  };
  for (const Row& r : rows) EXPECT_EQ(W().CanInteractByType(r.type, r.target), r.can) << r.why;
  // Without the tool only goods lying ready count: the felled oak's wood
  // lies ready, but a warrior carries none.
  O(F::kOak)->pose = 154;
  EXPECT_EQ(W().CanInteractByType(F::kWarriorType, O(F::kOak)), 0);
}

}  // namespace
}  // namespace permits
