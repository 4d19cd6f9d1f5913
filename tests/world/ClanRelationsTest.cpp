#include <gtest/gtest.h>

#include "data/TypeTable.h"
#include "data/TypeTableRecords.h"
#include "tests/world/WorldFixture.h"

using testsupport::WorldInstall;

namespace {
// The install's creatures are of kinds 1 and 2; these tests need a wild one.
void SetCreatureKind(CTypeTable& types, int type, int kind) {
  auto* def = const_cast<typedb::CreatureTypeDef*>(types.Creature(type));
  ASSERT_NE(def, nullptr);
  def->kindFlags = static_cast<uint8_t>(kind << 2);
}

struct NoSession : IWorldSession {
  uint32_t PlayerFlags(int) const override { return 0; }
  int PlayerId(int) const override { return 0; }
  bool IsHost() const override { return true; }
  int SendOrder(int, CGameObject*, CGameObject*, CGameObject*, int, int, int, int, int, int, int, int) override {
    return 1;
  }
};
}  // namespace

class RelationTest : public WorldTest {
 protected:
  CGameObject* Member(int clan, int kind, int type = WorldInstall::kSmallCreature) {
    CWorldBuilder b(*world);
    CGameObject* o = b.Place(type, 4 + 2 * placed_, 4 + 2 * (placed_ % 5), 1, clan);
    ++placed_;
    if (o && world->GetClan(clan)) world->GetClan(clan)->kind = static_cast<uint8_t>(kind);
    return o;
  }
  int placed_ = 0;
};

TEST_F(RelationTest, ClanRelationRules) {
  Member(0, 0);
  Member(1, 1);
  Member(2, 3);
  Member(3, 3);
  Member(40, 3);
  // Clan 2 holds clan 3 hostile in its table; clan 3 holds nothing.
  world->GetClan(2)->relations->At(3)->hostility = 1.0f;
  struct Case {
    int a, b, relation;
  };
  const Case cases[] = {
      {0, 0, 1},  {255, 3, 1}, {3, 255, 1}, {0, 7, 1},  // same clan, no clan, clan without record
      {40, 0, 3}, {0, 40, 3},  {40, 2, 3},              // above 32: hostile whatever the tables say
      {0, 1, 1},  {1, 0, 1},                            // kinds 0 and 1 are allies
      {2, 3, 3},  {3, 2, 2},   {0, 2, 2},   {2, 0, 2},  // the table's float, one way
      {0, 64, 1}, {-1, 0, 1},                           // out-of-range indices have no record
  };
  for (const Case& c : cases) EXPECT_EQ(world->GetClanRelation(c.a, c.b), c.relation) << c.a << " vs " << c.b;
  EXPECT_EQ(CGameMap::StubCalls("GetClanRelation"), 0);
}

TEST_F(RelationTest, WildCreatureAboveClan16IsHostileEvenToItsOwnClan) {
  SetCreatureKind(install.Types(), WorldInstall::kLargeCreature, typedb::kSauvage);
  CGameObject* wolf = Member(20, 3, WorldInstall::kLargeCreature);
  CGameObject* wolf2 = Member(20, 3, WorldInstall::kLargeCreature);
  CGameObject* peasant20 = Member(20, 3);
  CGameObject* peasant0 = Member(0, 0);
  CGameObject* tame = Member(5, 3, WorldInstall::kLargeCreature);  // clan 16 or below: tables rule
  ASSERT_TRUE(wolf && wolf2 && peasant20 && peasant0 && tame);
  EXPECT_EQ(world->GetObjectRelation(wolf, wolf), 1);
  EXPECT_EQ(world->GetObjectRelation(wolf, wolf2), 3);
  EXPECT_EQ(world->GetObjectRelation(wolf, peasant20), 3);
  EXPECT_EQ(world->GetObjectRelation(peasant20, wolf), 3);
  EXPECT_EQ(world->GetObjectRelation(peasant20, peasant0), 2);
  EXPECT_EQ(world->GetObjectRelation(tame, peasant0), 2);
  EXPECT_EQ(world->GetObjectRelation(peasant0, peasant0), 1);
}

TEST_F(RelationTest, EnemyBiasOnlyBetweenHostileClansAndSignedByTheTable) {
  Member(0, 3);
  Member(1, 3);
  Member(2, 3);
  world->GetClan(0)->relations->At(1)->hostility = 1.0f;
  world->GetClan(1)->relations->At(0)->hostility = 1.0f;
  const int bias = world->GetEnemyBias(0, 1);
  EXPECT_GE(bias, 2000);
  EXPECT_LT(bias, 4000);
  EXPECT_EQ(world->GetEnemyBias(0, 2), 0);
  EXPECT_EQ(world->GetEnemyBias(0, 0), 0);
}

// In network play the peers' agreed flag replaces the kinds, which differ
// per machine.
TEST_F(WorldTest, NetworkAlliesFollowTheAgreedFlag) {
  NoSession session;
  auto net = std::make_unique<CGameMap>(64, 64, 0, nullptr, &session);
  CWorldBuilder b(*net);
  b.Place(WorldInstall::kSmallCreature, 4, 4, 1, 0);
  b.Place(WorldInstall::kSmallCreature, 8, 4, 1, 1);
  b.Place(WorldInstall::kSmallCreature, 12, 4, 1, 2);
  net->GetClan(0)->kind = 0;
  net->GetClan(1)->kind = 1;
  net->GetClan(2)->kind = 1;
  EXPECT_EQ(net->GetClanRelation(0, 1), 1);  // default from the kinds
  EXPECT_EQ(net->GetClanRelation(0, 2), 1);
  const uint32_t before = net->ComputeStateHash();
  net->SetClansAllied(0, 1, false);
  EXPECT_NE(net->ComputeStateHash(), before);  // peers must agree on it
  EXPECT_EQ(net->GetClanRelation(0, 1), 2);
  EXPECT_EQ(net->GetClanRelation(1, 0), 2);
  net->SetClansAllied(1, 2, true);
  EXPECT_EQ(net->GetClanRelation(2, 1), 1);
  net->SetClansAllied(0, 99, true);  // out of range: ignored
  EXPECT_EQ(net->GetClanRelation(0, 2), 1);
}
