/*
 * Checks the basic bookkeeping of the game map: poses and turning, the sprite cache's use counts,
 * clans and their names, the selection, and random numbers in network play. Tests that need a
 * world create objects in the fixture's map and join them to a clan by setting the clan field
 * first and calling AddObjectToClan after it, or let CWorldBuilder place them. Network rules are
 * tested on a second map built with a session, since its presence is what changes the behaviour.
 * Several expectations depend on earlier calls in the same test, so the order of statements
 * matters.
 */
#include <gtest/gtest.h>

#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

TEST(Poses, DirectionsAndTurnPoses) {
  // Turn poses come in pairs per starting direction d: 17 + 2d steps down and 18 + 2d steps up.
  // Pose 23 starts from direction 3 and steps down, and the direction reported is 2, where the
  // turn ends.
  EXPECT_EQ(CGameMap::GetPoseDirection(23), 2);
  EXPECT_EQ(CGameMap::GetPoseDirection(160), 0);
  EXPECT_EQ(CGameMap::GetPoseDirection(200), 2);
  // The second argument picks the way: 8 steps down and 16 steps up, so direction 1 gives 17 + 2 =
  // 19 or 18 + 2 = 20. Another value, or a direction beyond 7, gives 0, which is no turn pose.
  EXPECT_EQ(CGameMap::GetTurnPose(1, 8), 19);
  EXPECT_EQ(CGameMap::GetTurnPose(1, 16), 20);
  EXPECT_EQ(CGameMap::GetTurnPose(1, 4), 0);
  EXPECT_EQ(CGameMap::GetTurnPose(8, 16), 0);
  // The two turns of a pair do not start on the same frame, so code that sets a pose must ask for
  // its first frame and not assume 0.
  EXPECT_EQ(CGameMap::GetPoseInitialFrame(17), 2);
  EXPECT_EQ(CGameMap::GetPoseInitialFrame(18), 0);
  EXPECT_EQ(CGameMap::GetPoseInitialFrame(5), 1);
  EXPECT_TRUE(CGameMap::IsPoseFinished(60, 18, 5, 1));  // boats turn at once
  EXPECT_TRUE(CGameMap::IsPoseFinished(1, 182, 0, 1));  // kind 20
}

TEST_F(WorldTest, TurnsTakeTheShorterWay) {
  struct Case {
    int from, to, pose;
  };
  // Directions wrap at 8. From 1 to 6 is five steps up but three down, so the pose is 17 + 2 * 1 =
  // 19. From 7 to 0 is a single step up across the wrap, which gives 18 + 2 * 7 = 32.
  for (const Case& c : {Case{1, 6, 19}, Case{1, 3, 20}, Case{0, 7, 17}, Case{7, 0, 32}}) {
    CGameObject* o = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1 + c.from, 1);
    // TurnTowards leaves an object alone until its current animation has finished, so without this
    // the pose would not change.
    o->animFrame = 100;  // the standing animation is over
    world->TurnTowards(o, c.to);
    EXPECT_EQ(o->pose, c.pose) << c.from << " -> " << c.to;
  }
}

TEST_F(WorldTest, HalfTurnInANetworkGameGoesCounterClockwise) {
  struct Session : IWorldSession {
    uint32_t PlayerFlags(int) const override { return 0; }
    int PlayerId(int) const override { return 0; }
    bool IsHost() const override { return true; }
    int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
      return 1;
    }
  } session;
  CGameMap net(64, 64, 0, nullptr, &session);
  // From 2 to 6 is four steps either way, so the distance cannot decide. Repeating the turn shows
  // that the choice is fixed: a coin toss would pass all eight rounds only once in 256 runs.
  for (int i = 0; i < 8; ++i) {
    CGameObject* o = net.CreateObject(8, 8, WorldInstall::kSmallCreature, 1 + 2, 1);
    o->animFrame = 100;
    net.TurnTowards(o, 6);
    EXPECT_EQ(o->pose, 17 + 2 * 2);
  }
}

TEST_F(WorldTest, UnfinishedAnimationDoesNotTurn) {
  // A walking pose (kind 2) in its first frame is not finished.
  CGameObject* o = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 10, 1);
  o->animFrame = 0;
  // The pose must stay exactly as it was, so a turn asked for in mid-animation has no visible
  // effect.
  world->TurnTowards(o, 5);
  EXPECT_EQ(o->pose, 10);
}

TEST_F(WorldTest, CacheSlotsOfPoses) {
  CGameObject* b = world->CreateObject(16, 16, WorldInstall::kBuilding, 160, 1);
  // CreateObject has already made this entry, which is why a lookup that adds nothing can be
  // dereferenced. Setting the count by hand makes the release visible as a drop from 3 to 2.
  world->SpriteCache().Find(WorldInstall::kBuilding, 7, 0, false)->uses = 3;
  world->ReleaseObjectSprite(b);  // slot 7 of its type
  EXPECT_EQ(world->SpriteCache().Find(WorldInstall::kBuilding, 7, 0, false)->uses, 2);
  CGameObject* c = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 210, 1);
  world->SpriteCache().Find(WorldInstall::kSmallCreature, 5, 0, false)->uses = 2;
  world->ReleaseObjectSprite(c);
  EXPECT_EQ(world->SpriteCache().Find(WorldInstall::kSmallCreature, 5, 0, false)->uses, 1);
  // A boat in any pose of direction 3 uses slot 4.
  CGameObject* boat = world->CreateObject(40, 40, 60, 4, 1);
  // The boat was created in pose 4 and is released in pose 12. Both face direction 3, so the
  // release must lower the count of the slot that was taken at creation.
  world->SpriteCache().Find(60, 4, 0, false)->uses = 2;
  boat->pose = 12;
  world->ReleaseObjectSprite(boat);
  EXPECT_EQ(world->SpriteCache().Find(60, 4, 0, false)->uses, 1);
  // Two gears of one creature pose get two chain entries.
  EXPECT_NE(world->SpriteCache().Find(1, 1, 3, true), world->SpriteCache().Find(1, 1, 0, true));
  // The last argument decides whether a missing entry is added. It is false here, so finding key 3
  // shows that the entry made above is still there beside the one for gear 0.
  EXPECT_EQ(world->SpriteCache().Find(1, 1, 3, false)->key, 3);
  EXPECT_EQ(world->SpriteCache().Find(1, 97, 0, false), nullptr);
  EXPECT_EQ(world->SpriteCache().Find(690, 0, 0, false), nullptr);
  // The checks below follow two flushes, so they do not promise that a single one empties the
  // cache.
  world->FlushSpriteCache();
  world->FlushSpriteCache();
  EXPECT_EQ(world->SpriteCache().Find(1, 1, 3, false), nullptr);
  EXPECT_EQ(world->CountCachedSprites(), 0);
}

TEST_F(WorldTest, ClanNamesFollowTheCountAndTheExistingNames) {
  // Joining the first object to an unknown clan index creates that clan, so each call below with a
  // new index adds one and returns it.
  auto creature = [&](int clan) {
    CGameObject* o = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
    o->clan = static_cast<uint8_t>(clan);
    world->AddObjectToClan(o, nullptr, -1);
    return world->GetClan(clan);
  };
  creature(0);
  creature(1);
  creature(2);
  // Existing names "clan 0", "clan 1", "clan 2" all start with a letter of
  // "clan 3" and none contains it.
  EXPECT_EQ(creature(5)->name, "clan 3");
  EXPECT_EQ(world->ClanCount(), 4);
  world->GetClan(0)->name = "Red";
  // The number is the count of clans before the call, here 4, and not the index 6. "Red" starts
  // with a letter that "clan 4" lacks, and the name gets the suffix "a"; once "Blue" is a second
  // such name, the suffix is "b".
  EXPECT_EQ(creature(6)->name, "clan 4a");
  world->GetClan(1)->name = "Blue";
  EXPECT_EQ(creature(7)->name, "clan 5b");
  creature(120);
  EXPECT_EQ(world->ClanCount(), 6);  // 100 and above never count
  // Clans from 100 up have no relations table, so check the pointer before use.
  EXPECT_EQ(world->GetClan(120)->relations, nullptr);
  ASSERT_NE(world->GetClan(7)->relations, nullptr);
  // The table has 64 entries from the start, whether or not those clans exist. Indexes just
  // outside it, 64 and -1, are answered as neutral.
  EXPECT_EQ(world->GetClan(7)->relations->Count(), 64);
  EXPECT_EQ(world->GetClan(7)->relations->RelationOf(64), CClanTable::kNeutral);
  EXPECT_EQ(world->GetClan(7)->relations->RelationOf(-1), CClanTable::kNeutral);
  EXPECT_EQ(world->GetClan(7)->relations->At(40)->flags, 0);
}

TEST_F(WorldTest, WorldClanTakesKindTwoAndOnlyTheGeneralList) {
  CGameObject* o = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  o->clan = 0;
  world->AddObjectToClan(o, nullptr, -1);
  CGameObject* tree = world->CreateObject(12, 12, WorldInstall::kTree, 153, 1);
  // The clan already exists through the creature, so the tree joins it and changes its kind, and
  // the count stays at 1. The tree goes into the general list but not among the buildings.
  CClan* clan = world->GetOrCreateClan(tree, 0);
  EXPECT_EQ(clan->kind, 2);
  EXPECT_TRUE(clan->allMembers.Contains(tree));
  EXPECT_FALSE(clan->buildings.Contains(tree));
  EXPECT_EQ(world->ClanCount(), 1);
}

TEST_F(WorldTest, LastMemberRemovedWithKeepLeavesAnEmptyNode) {
  CGameObject* o = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  o->clan = 2;
  world->AddObjectToClan(o, nullptr, -1);
  // The last argument keeps the clan when its last member leaves. What remains is a head node
  // without an object, so code that walks the list must test the object for null, and a non-null
  // head does not mean that there are members.
  world->RemoveObjectFromClan(o, -1, 1);
  CClan* clan = world->GetClan(2);
  ASSERT_NE(clan, nullptr);
  ASSERT_NE(clan->allMembers.Head(), nullptr);
  EXPECT_EQ(clan->allMembers.Head()->object, nullptr);
  EXPECT_EQ(clan->allMembers.Count(), 0);
  world->AddObjectToClan(o, nullptr, -1);
  // After the object joins again, the head carries it, with no empty node left in front.
  EXPECT_EQ(clan->allMembers.Head()->object, o);
}

TEST_F(WorldTest, SelectionOfTwoUnitsMarksBothAsSeveral) {
  CGameObject* a = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  CGameObject* b = world->CreateObject(12, 8, WorldInstall::kSmallCreature, 1, 1);
  CGameObject* enemy = world->CreateObject(16, 8, WorldInstall::kSmallCreature, 1, 1);
  for (CGameObject* o : {a, b}) {
    o->clan = 0;
    world->AddObjectToClan(o, nullptr, -1);
  }
  enemy->clan = 1;
  world->AddObjectToClan(enemy, nullptr, -1);
  // A clan created by its first creature starts with kind 0, so the enemy has to join first and
  // the kind be changed afterwards.
  world->GetClan(1)->kind = 3;
  EXPECT_EQ(world->SelectObject(a), 1);
  // Selecting an object twice adds nothing and returns 0.
  EXPECT_EQ(world->SelectObject(a), 0);
  EXPECT_EQ(a->selection & 3, 1);
  EXPECT_EQ(world->SelectObject(b), 1);
  // The low two bits are 1 for a unit selected alone and 3 for one among several. Adding b must
  // also rewrite the mark of a, which was 1 until now.
  EXPECT_EQ(a->selection & 3, 3);
  EXPECT_EQ(b->selection & 3, 3);
  world->DeselectObject(b);
  EXPECT_EQ(a->selection & 3, 3);  // kept until the next change
  EXPECT_EQ(world->SelectObject(enemy), 0);
  // Clicking a unit selected alone empties the selection.
  world->ClearSelection();
  world->SelectGroupOf(a);
  EXPECT_EQ(world->Selection().count, 1);
  world->SelectGroupOf(a);
  EXPECT_EQ(world->Selection().head, nullptr);
  // Clicking another clan's unit selects nothing.
  world->SelectGroupOf(enemy);
  EXPECT_EQ(world->Selection().head, nullptr);
}

TEST_F(WorldTest, DraggingSelectsOnlyTheLocalPlayersUnits) {
  CWorldBuilder builder(*world);
  CGameObject* a = builder.Place(WorldInstall::kSmallCreature, 8, 8, 1, 0);
  CGameObject* b = builder.Place(WorldInstall::kSmallCreature, 20, 8, 1, 0);
  builder.Place(WorldInstall::kBuilding, 32, 32, 153, 0);
  builder.Place(WorldInstall::kTree, 44, 44, 153, 0);
  builder.Place(WorldInstall::kGoods, 48, 40, 0, 0);
  CGameObject* other = builder.Place(WorldInstall::kSmallCreature, 12, 8, 1, 1);
  world->GetClan(1)->kind = 3;
  // The corners are given in reverse, so the rectangle has to be put in order first. It covers
  // every object on the map, yet only the two creatures of clan 0 are selected, not its building,
  // tree or goods.
  world->SelectInRectangle(100000, 100000, -100000, -100000, 0);
  EXPECT_EQ(world->Selection().count, 2);
  EXPECT_EQ(a->selection & 3, 3);
  EXPECT_EQ(b->selection & 3, 3);
  EXPECT_EQ(other->selection & 3, 0);
  // Additive over units already among several selected removes them.
  world->SelectInRectangle(-100000, -100000, 100000, 100000, 1);
  EXPECT_EQ(world->Selection().head, nullptr);
}

TEST_F(WorldTest, WidestSightIsTheFirstOfEquals) {
  CObjectList list;
  EXPECT_EQ(ObjectList_FindWidestSight(&list), nullptr);
  CGameObject* a = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  CGameObject* b = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  CGameObject* c = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  a->sightShape = 30;
  b->sightShape = 30;
  c->sightShape = 10;
  // PushFront reverses the order, so the list reads a, b, c. Since a and b are equal at 30, a
  // later equal must not replace the first one found.
  list.PushFront(c);
  list.PushFront(b);
  list.PushFront(a);
  EXPECT_EQ(ObjectList_FindWidestSight(&list)->object, a);
}

namespace {
// Only its presence matters: a map that is given a session plays by the network rules.
struct NullSession : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};
}  // namespace

TEST_F(WorldTest, NetworkPlayPeeksWhereTheRulesSayPeek) {
  NullSession session;
  CGameMap net(64, 64, 0, nullptr, &session, 12345);
  const uint32_t before = net.Random().State();
  CGameObject* c = net.CreateObject(8, 8, WorldInstall::kSmallCreature, 0, 1);
  // Pose 0 asks the map to choose one from 1 to 16. A random word of 35 would give 35 % 16 + 1 =
  // 4. The expected value can be worked out afterwards only because a peek leaves the state
  // unmoved, so both sides see the same word.
  EXPECT_EQ(c->pose, net.Random().Peek() % 16 + 1);
  c->clan = 4;
  net.AddObjectToClan(c, nullptr, -1);
  EXPECT_EQ(net.GetClan(4)->randomWord, net.Random().Peek() % 300);
  EXPECT_EQ(net.Random().State(), before);  // peeks never advance
  // In network play the argument decides: 0 peeks and 1 draws, which moves the state. The check
  // against the earlier state has to come before the draw.
  EXPECT_EQ(net.SyncRandom(0), net.Random().Peek());
  net.SyncRandom(1);
  EXPECT_NE(net.Random().State(), before);
  // Single player: every call draws.
  const uint32_t s = world->Random().State();
  // The same argument 0 that only peeked in the network map moves the state here.
  world->SyncRandom(0);
  EXPECT_NE(world->Random().State(), s);
}

TEST_F(WorldTest, GetOrCreateClanTurnsAPlayerClanIntoAWorldClan) {
  CGameObject* o = world->CreateObject(8, 8, WorldInstall::kSmallCreature, 1, 1);
  o->clan = 1;
  world->AddObjectToClan(o, nullptr, -1);
  EXPECT_EQ(world->GetClan(1)->kind, 0);
  CGameObject* g = world->CreateObject(12, 8, WorldInstall::kGoods, 0, 1);
  // This is no plain lookup: asking on behalf of goods changes the kind of an existing clan from 0
  // to 2, and no second clan is made.
  world->GetOrCreateClan(g, 1);
  EXPECT_EQ(world->GetClan(1)->kind, 2);
  EXPECT_EQ(world->ClanCount(), 1);
}
