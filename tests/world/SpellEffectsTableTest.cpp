// Spell effects frame by frame, as tables: the lob's flight and arc, the
// sight a spell carries, RONDE and MAGMA on their target, the ring that
// stands around its caster, and an aura at the edge of the map.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/world/SpellSupport.h"

namespace {

using spelltest::SpellObjects;

// Round and Blink differ only in DUREE_SORT, 3 against 1, which decides whether RONDE holds its
// target. Gale and Calm are rings for buildings and for people. Lob at 100 and Eye at 125 both
// cover 8 sixteenths a frame in these tests, so the speed figures of the two kinds of travel do
// not compare directly.
const char* const kSpells = R"(
TYPE: PROJECTILE_001 NOM: Lob RACINE: - TYPE_JET: CLOCHE TYPE_DEPL: CLOCHE VITESSE: 100 ANIM_DEPL: L4.wsk
  ANIM_FIN: F2.wsk DUREE_SORT: 1 CIBLES: TERRAIN MANA: 0
TYPE: PROJECTILE_002 NOM: Eye RACINE: - TYPE_JET: VERS_CIBLE TYPE_DEPL: LINEAIRE VITESSE: 125 ANIM_FIN: F2.wsk
  DUREE_SORT: 1 CIBLES: TERRAIN PROPRIETES: VISION 2 MANA: 0
TYPE: PROJECTILE_003 NOM: Round RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: RONDE DUREE_SORT: 3 MANA: 0
TYPE: PROJECTILE_004 NOM: Blink RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: RONDE DUREE_SORT: 1 MANA: 0
TYPE: PROJECTILE_005 NOM: Magma RACINE: - TYPE_JET: SUR_CIBLE TYPE_COL: MAGMA DUREE_SORT: 1 MANA: 0
TYPE: PROJECTILE_006 NOM: Gale RACINE: - TYPE_JET: ZONE TYPE_DEPL: ZONE VITESSE: 5 ANIM_FIN: F2.wsk
  TYPE_COL: SOIN DUREE_SORT: 1 CIBLES: BATISSES MANA: 0
TYPE: PROJECTILE_007 NOM: Calm RACINE: - TYPE_JET: ZONE TYPE_DEPL: ZONE VITESSE: 5 TYPE_COL: SOIN DUREE_SORT: 3
  CIBLES: PERSONNES MANA: 0
MAX_MANA: 255 MIN_ADD_MANA: 2
)";

// The count of viewers on a tile is in bits 16 to 30 of its word; the top bit is masked off.
uint32_t Viewers(const CGameMap& w, int tx, int ty) { return (w.GetTileWord(tx, ty) >> 16) & 0x7FFF; }

// Casts a spell, steps the world frame by frame and compares places, phases and viewer counts with
// tables worked out by hand.
class SpellEffectsTableTest : public spelltest::SpellWorld {
 protected:
  void SetUp() override {
    SpellWorld::SetUp();
    Spells(kSpells);
    mage = Put(kMage, 20, 20, kPlayer);
    enemy = Put(kStrong, 30, 20, kEnemy);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use both units
    // without asking again.
    ASSERT_TRUE(mage && enemy);
    MakeHostile();
  }
  // Null when there are no spell objects or more than one, so comparing the result with a known
  // object also checks that it is alone.
  CGameObject* Only() {
    const auto objects = SpellObjects(*world);
    return objects.size() == 1 ? objects[0] : nullptr;
  }
  // Row by row, so the tile at column x and row y has index y * columns + x, and the next index is
  // the next tile to the east.
  std::vector<uint32_t> Counts() const {
    std::vector<uint32_t> counts;
    for (int y = 0; y < world->GetTileRows(); ++y)
      for (int x = 0; x < world->GetTileColumns(); ++x) counts.push_back(Viewers(*world, x, y));
    return counts;
  }
  uint32_t ViewerSum() const {
    uint32_t n = 0;
    for (int y = 0; y < world->GetTileRows(); ++y)
      for (int x = 0; x < world->GetTileColumns(); ++x) n += Viewers(*world, x, y);
    return n;
  }
  CGameObject *mage = nullptr, *enemy = nullptr;
};

// The bow is added to x and taken from y. At frame 10 the straight line from the hand (350, 290)
// to the end (480, 320) is at (415, 305), and the bow of 50 makes it (465, 255). Divisions drop
// the fraction: at frame 1 the line is at (356, 291) and the bow is 9, which gives (365, 282).
TEST_F(SpellEffectsTableTest, ALobFliesOnItsArcAndComesDownAtTheEnd) {
  // From the mage (320, 320) ten units east: 160 sixteenths at speed 100
  // give 20 frames. The arc starts at the hand (launch offset 30, -30 of
  // the mage's type) and bows up by (20 - n) n / 2 on the way.
  ASSERT_EQ(world->CastSpell(701, mage, nullptr, 0, 0, 30, 20), 2);
  CGameObject* o = Only();
  ASSERT_NE(o, nullptr);
  // Before the first step the arc point is still the caster's own; the hand's offset comes in with
  // the first frame.
  EXPECT_EQ(spell::ArcX(*o), mage->fineX);
  struct Frame {
    int n, fineX, arcX, arcY, phase;
  };
  // Frame 20 reaches the end point. Frame 21 goes one step of 8 past it, to 488, and there the arc
  // is given up: ArcX becomes -1 and the end of travel begins.
  const Frame table[] = {
      {1, 328, 365, 282, spell::kTravel},  {2, 336, 381, 275, spell::kTravel},  {10, 400, 465, 255, spell::kTravel},
      {19, 472, 482, 309, spell::kTravel}, {20, 480, 480, 320, spell::kTravel}, {21, 488, -1, -1, spell::kTravelEnd},
  };
  int n = 0;
  for (const Frame& f : table) {
    // n carries over from row to row, so the row for frame 10 adds eight steps to the two already
    // made.
    for (; n < f.n; ++n) Step();
    ASSERT_EQ(Only(), o) << "frame " << f.n;
    EXPECT_EQ(o->fineX, f.fineX) << "frame " << f.n;
    EXPECT_EQ(o->fineY, 320) << "frame " << f.n;
    EXPECT_EQ(o->x, f.fineX >> 4) << "frame " << f.n;
    EXPECT_EQ(spell::ArcX(*o), f.arcX) << "frame " << f.n;
    if (f.arcX != -1) EXPECT_EQ(spell::ArcY(*o), f.arcY) << "frame " << f.n;
    EXPECT_EQ(spell::PhaseOf(*o), f.phase) << "frame " << f.n;
  }
  Step(2);  // its end of travel, two frames
  EXPECT_TRUE(SpellObjects(*world).empty());
}

TEST_F(SpellEffectsTableTest, ASpellWithSightShowsWhereItGoesForALocalClanOnly) {
  struct Case {
    const char* what;
    int clanKind;
    bool revealed, shows;
  };
  // The revealed row has to be last, because nothing in the loop hides the map again.
  const Case cases[] = {
      {"a player's clan", 0, false, true},
      {"a computer's clan", 3, false, false},
      {"the whole map shown", 0, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world->GetClan(kPlayer)->kind = uint8_t(c.clanKind);
    if (c.revealed) world->RevealWholeMap(0);
    // Taken after the clan and the map have been changed, so that later differences come from the
    // spell alone.
    const std::vector<uint32_t> before = Counts();
    // Sixteen units east at half a unit a frame.
    ASSERT_EQ(world->CastSpell(702, mage, nullptr, 0, 0, 36, 20), 2);
    CGameObject* o = Only();
    ASSERT_NE(o, nullptr);
    const std::vector<uint32_t> atStart = Counts();
    EXPECT_EQ(atStart != before, c.shows);
    // 24 frames of 8 sixteenths are 192, or 12 units: from 20 to 32.
    Step(24);  // twelve units on: three tiles east
    EXPECT_EQ(o->x, 32);
    if (c.shows) {
      // The same shape, three tiles east.
      const std::vector<uint32_t> moved = Counts();
      const int columns = world->GetTileColumns();
      for (size_t i = 0; i < before.size(); ++i) {
        const int tx = int(i) % columns;
        // Tiles the spell did not light at the start have nothing to compare, and near the east
        // edge i + 3 would run on into the next row.
        if (atStart[i] == before[i] || tx + 3 >= columns) continue;
        // Differences are compared and not counts, because other units add viewers of their own to
        // both tiles.
        EXPECT_EQ(moved[i + 3] - before[i + 3], atStart[i] - before[i]) << tx << "," << int(i) / columns;
      }
      EXPECT_EQ(o->visionX, 32);
    }
    // Four units are left, which takes 8 frames, and the end animation has two; 30 is well beyond
    // both.
    Step(30);
    EXPECT_TRUE(SpellObjects(*world).empty());
    EXPECT_EQ(Counts(), before) << "what it showed goes with it";
  }
}

TEST_F(SpellEffectsTableTest, RondeHoldsItsTargetForItsDuration) {
  // Directions count from 0. The usual pose is the direction plus 1, and the held one lies 32
  // above it.
  const int dir = CGameMap::GetPoseDirection(enemy->pose);
  struct Case {
    const char* what;
    int id;
    bool diesMeanwhile;
    int poseHeld, poseAfter;
    bool held;
  };
  // A unit that dies while held keeps the held pose, since only a living one is turned back. The
  // idle flag and the shown gear are cleared in both cases.
  const Case cases[] = {
      {"three frames, let go alive", 703, false, dir + 33, dir + 1, true},
      {"three frames, dies meanwhile", 703, true, dir + 33, dir + 33, true},
      {"one frame is too short to hold", 704, false, 1 + dir, 1 + dir, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Life and pose are set afresh because the row before may have left the unit dead and in the
    // held pose.
    enemy->life = 200;
    world->SetObjectPose(enemy, dir + 1);
    ASSERT_EQ(world->CastSpell(c.id, mage, enemy, 0, 0, 0, 0), 2);
    Step();
    EXPECT_EQ(enemy->pose, c.poseHeld);
    EXPECT_EQ((enemy->stateFlags & kObjNoIdle) != 0, c.held);
    if (c.held) {
      EXPECT_EQ(enemy->shownGear, world->CheckTypeAction(enemy, 47));
      EXPECT_EQ(enemy->animFrame, 1);
    }
    // Death falls between the first frame, which takes hold, and the frames that let go.
    if (c.diesMeanwhile) enemy->life = 0;
    Step(3);
    EXPECT_TRUE(SpellObjects(*world).empty());
    EXPECT_EQ(enemy->pose, c.poseAfter);
    EXPECT_FALSE(enemy->stateFlags & kObjNoIdle);
    EXPECT_EQ(enemy->shownGear, 0);
  }
}

// One frame is enough to drop the orders, set the dying flag and take back the sight, for a living
// and for a dead unit alike.
TEST_F(SpellEffectsTableTest, MagmaClearsTheOrdersAndTakesTheTarget) {
  world->GetClan(kEnemy)->kind = 0;  // a player's: its sight leaves with it
  struct Case {
    const char* what;
    int life;
  };
  const Case cases[] = {{"a living unit", 200}, {"a dead one", 0}};
  int x = 36;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGameObject* victim = Put(kWeak, x, 40, kEnemy);
    // The next victim gets a place of its own, six units further on.
    x += 6;
    ASSERT_NE(victim, nullptr);
    const uint32_t before = ViewerSum();
    world->RevealAroundObject(victim);
    // Whether the unit lit any tiles is noted here, because the flag is gone after the step and
    // the sum is worth comparing only if it did.
    const bool shown = (victim->stateFlags & kObjSightShown) != 0;
    world->GiveOrder(1, victim, nullptr, 50, 50, 0, 0x8000);
    ASSERT_NE(victim->orders, nullptr);
    // Set after the order was given, so the dead unit has orders to lose as well.
    victim->life = uint8_t(c.life);
    ASSERT_EQ(world->CastSpell(705, mage, victim, 0, 0, 0, 0), 2);
    Step();
    EXPECT_EQ(victim->orders, nullptr);
    EXPECT_TRUE(victim->stateFlags & kObjDying);
    EXPECT_FALSE(victim->stateFlags & kObjSightShown);
    if (shown) EXPECT_EQ(ViewerSum(), before);
    Step(2);
    EXPECT_TRUE(SpellObjects(*world).empty());
  }
}

TEST_F(SpellEffectsTableTest, ARingStandsStillUntilItsCasterSuitsIt) {
  struct Case {
    const char* what;
    int id;
    int phaseAfterOne;
    int framesToGo;  // frames until the last of the ring is gone
  };
  // The ring's target is its caster: a ring for people takes it at once
  // (and heals it for three frames); one for buildings blows past it for
  // 5 frames, then plays its end.
  const Case cases[] = {{"for buildings", 706, spell::kTravel, 8}, {"for people", 707, spell::kHitEnd, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Calm heals the mage to 255, so each row starts again from 90; Gale, which is for buildings,
    // must leave it there.
    mage->life = 90;
    ASSERT_EQ(world->CastSpell(c.id, mage, nullptr, 0, 0, 0, 0), 2);
    const auto ring = SpellObjects(*world);
    ASSERT_EQ(ring.size(), 18u);
    // Places are noted before the first step, so that any movement shows.
    std::vector<std::pair<int32_t, int32_t>> places;
    for (CGameObject* o : ring) places.emplace_back(o->fineX, o->fineY);
    Step();
    for (size_t i = 0; i < ring.size(); ++i) {
      EXPECT_EQ(spell::PhaseOf(*ring[i]), c.phaseAfterOne) << i;
      EXPECT_EQ(std::pair(ring[i]->fineX, ring[i]->fineY), places[i]) << "a ring does not move";
    }
    EXPECT_EQ(mage->life, c.id == 707 ? 255 : 90);
    // One frame has been stepped and one is kept for after the check, hence the 2. For 8 frames
    // this makes 1 + 6 + 1: the ring is still there after the seventh and gone after the eighth.
    Step(c.framesToGo - 2);
    EXPECT_FALSE(SpellObjects(*world).empty());
    Step();
    EXPECT_TRUE(SpellObjects(*world).empty());
  }
}

TEST_F(SpellEffectsTableTest, AnAuraAtTheEdgeOfTheMapStaysOnIt) {
  CGameObject* corner = Put(kMage, 1, 1, kPlayer);
  ASSERT_NE(corner, nullptr);
  corner->sightRadius = 2;
  world->GetClan(kPlayer)->special = corner;
  ASSERT_EQ(world->SpawnOrbitingSpellObjects(corner), 16);
  // The first pass checks the places given at creation, the second those after one orbit step. The
  // angle is read from each object, so the same formula holds for both.
  for (int frame = 0; frame < 2; ++frame) {
    for (CGameObject* o : SpellObjects(*world, 116)) {
      const int angle = spell::Direction(*o);
      EXPECT_EQ(o->fineX, corner->fineX + world->OrbitX(2, angle)) << angle;
      EXPECT_EQ(o->fineY, corner->fineY + world->OrbitY(2, angle)) << angle;
      EXPECT_GE(o->x, 0);
      EXPECT_LT(o->x, world->GetMapWidth());
      EXPECT_GE(o->y, 0);
      EXPECT_LT(o->y, world->GetMapHeight());
      // The fine position keeps the true point of the orbit, while the map cell is held inside the
      // map: a fineX of -5 shifts to -1 and is held at column 0. Unclamped, the cell could fall
      // outside the grid.
      EXPECT_EQ(o->x, std::clamp(o->fineX >> 4, 0, world->GetMapWidth() - 1));
    }
    world->StepOrbitingSpellObjects();
  }
}

}  // namespace
