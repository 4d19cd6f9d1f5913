// Packets from peers: every flag combination read as the wire says, and
// whatever a peer could get wrong refused before anything runs.
#include <gtest/gtest.h>

#include <vector>

#include "tests/world/MarketSupport.h"

using namespace markettest;

namespace {

// Feeds hand-built packets, path blocks and random words to the world and checks what it makes of
// them. Decoding turns a packet's words into a command or a fault; executing gives back the
// command's code, or 0 for a refusal, and the state hash shows whether a refused packet changed
// anything. The fixture picks two creatures out of the market world, one of clan 0 and one of clan
// 3, whose ids the tests put into their packets.
class NetOrderTest : public MarketTest {
 protected:
  void SetUp() override {
    MarketTest::SetUp();
    // The loop overwrites unit on each pass, so it ends on the last creature in the clan's list.
    // An empty list leaves it null, and the assertion below then fails before a test body runs.
    for (ClanListNode* n = world->GetClan(0)->creatures.Head(); n; n = n->next) unit = n->object;
    for (ClanListNode* n = world->GetClan(3)->creatures.Head(); n; n = n->next) third = n->object;
    ASSERT_TRUE(unit && third);
  }
  CGameObject* unit = nullptr;
  CGameObject* third = nullptr;
};

// Packs y into the upper half and x into the lower, so Point(10, 12) is 0x000C000A. Both have to
// fit 16 bits, as a negative or larger x would spill into y.
uint32_t Point(int x, int y) { return uint32_t(y) << 16 | uint32_t(x); }

TEST_F(NetOrderTest, EveryFlagCombinationReadsItsFieldsFromTheirWords) {
  constexpr int kType = 5, kTag = 9, kSlot = kStoneSlot, kNbr = 6;
  // Seven flag bits give 128 combinations. They sit in bits 16 to 22 of word 0, between the
  // command code and the tag.
  for (uint32_t flags = 0; flags < 128; ++flags) {
    SCOPED_TRACE(testing::Message() << "flags " << std::hex << flags);
    const bool point = flags & 1, obj1 = flags & 2, obj2 = flags & 4, obj3 = flags & 8, point2 = flags & 0x10,
               raw = flags & 0x20, transac = flags & 0x40;
    COrderPacket p;
    p.words[0] = kTag << 24 | flags << 16 | kType;
    // The slot and count are filled in whatever the flags say, so the checks below can tell a
    // field that was left out from one that was merely zero on the wire.
    p.words[1] = kNbr << 24 | kSlot << 16 | (obj1 ? unit->id : 0);
    p.words[2] = obj2 ? store->id : Point(10, 12);
    p.words[3] = obj3 ? third->id : Point(20, 22);
    CNetCommand c;
    NetOrderFault fault = NetOrderFault::kNone;
    const int type = world->DecodeNetOrder(p, &c, &fault);
    if (!obj1) {
      EXPECT_EQ(type, 0) << "every command has an acting object";
      EXPECT_EQ(fault, NetOrderFault::kMissingObject);
      // Half of the combinations lack the acting object's flag and end here, before the fields of
      // the command are looked at.
      continue;
    }
    ASSERT_EQ(type, kType);
    EXPECT_EQ(c.tag, kTag);
    EXPECT_EQ(c.obj1, unit);
    EXPECT_EQ(c.obj2, obj2 ? store : nullptr);
    EXPECT_EQ(c.obj3, obj3 ? third : nullptr);
    // The point is in word 2, or in word 3 behind a target, or lost behind
    // a third object.
    const int x = !point ? -1 : !obj2 ? 10 : !obj3 ? 20 : -1;
    EXPECT_EQ(c.x, x);
    EXPECT_EQ(c.y, x == 10 ? 12 : x == 20 ? 22 : -1);
    // The second point only ever comes from word 3, so a third object or a first point pushed
    // there by a target takes its place. Flags 0x13 give (10, 12) and (20, 22); flags 0x17 give
    // (20, 22) alone.
    const bool second = point2 && !obj3 && !(point && obj2);
    EXPECT_EQ(c.x2, second ? 20 : -1);
    EXPECT_EQ(c.y2, second ? 22 : -1);
    // Word 1 holds the slot, but the command carries the item's code. Without the raw flag the
    // item reads 0xFFFF and the count 0, although the word still says 6.
    EXPECT_EQ(c.prod, raw ? kStoneCode : 0xFFFF);
    EXPECT_EQ(c.nbr, raw ? kNbr : 0);
    // The transaction value is the whole of word 2, so it is read only when neither a target nor a
    // point claims that word.
    EXPECT_EQ(c.transac, transac && !obj2 && !point ? int(Point(10, 12)) : 0xFFFF);
  }
}

TEST_F(NetOrderTest, WhatAPeerGetsWrongRunsNothing) {
  const int w = world->GetMapWidth(), h = world->GetMapHeight();
  CGameObject* dying = Put(WorldInstall::kSmallCreature, 30, 30, 1, 1);
  // The object still exists and its id still resolves to something, so this case separates dying
  // from the unused id 0x7777.
  dying->stateFlags |= kObjDying;
  struct Case {
    const char* what;
    OrderArgs args;
    NetOrderFault fault;
  };
  const int u = unit->id;
  const Case cases[] = {
      {"code 0", {.type = 0, .obj1 = u}, NetOrderFault::kUnknownCode},
      {"code 81", {.type = 81, .obj1 = u}, NetOrderFault::kUnknownCode},
      {"an alliance of one clan", {.type = 80, .x = 2, .y = 2, .x2 = 1, .y2 = 0}, NetOrderFault::kBadClan},
      {"an alliance past clan 31", {.type = 80, .x = 32, .y = 1, .x2 = 1, .y2 = 0}, NetOrderFault::kBadClan},
      {"an alliance with an object",
       {.type = 80, .obj1 = u, .x = 0, .y = 1, .x2 = 1, .y2 = 0},
       NetOrderFault::kBadClan},
      {"an alliance without its value", {.type = 80, .x = 0, .y = 1}, NetOrderFault::kBadClan},
      {"code 0x1234", {.type = 0x1234, .obj1 = u}, NetOrderFault::kUnknownCode},
      {"no acting object", {.type = 1, .x = 5, .y = 5}, NetOrderFault::kMissingObject},
      {"an id of nothing", {.type = 1, .obj1 = 0x7777, .x = 5, .y = 5}, NetOrderFault::kMissingObject},
      {"a target of nothing", {.type = 7, .obj1 = u, .obj2 = 0x7777}, NetOrderFault::kMissingObject},
      {"a third of nothing", {.type = 12, .obj1 = u, .obj2 = store->id, .obj3 = 0x7777}, NetOrderFault::kMissingObject},
      {"a dying object", {.type = 1, .obj1 = dying->id, .x = 5, .y = 5}, NetOrderFault::kMissingObject},
      {"x off the map", {.type = 1, .obj1 = u, .x = w, .y = 5}, NetOrderFault::kOffMap},
      {"y off the map", {.type = 1, .obj1 = u, .x = 5, .y = h}, NetOrderFault::kOffMap},
      {"half a point", {.type = 1, .obj1 = u, .x = 5}, NetOrderFault::kOffMap},
      {"a point behind a target",
       {.type = 7, .obj1 = u, .obj2 = store->id, .x = 5, .y = 0xFFF},
       NetOrderFault::kOffMap},
      {"a slot the table does not know", {.type = 12, .obj1 = u, .prod = 1, .prodSlot = 14}, NetOrderFault::kBadSlot},
      {"a slot past any table", {.type = 12, .obj1 = u, .prod = 1, .prodSlot = 200}, NetOrderFault::kBadSlot},
      {"spell 50", {.type = 71, .obj1 = u, .prod = 50}, NetOrderFault::kBadSpell},
      {"no spell", {.type = 71, .obj1 = u}, NetOrderFault::kBadSpell},
      {"player 16", {.type = 76, .obj1 = u, .x = 16, .y = 0}, NetOrderFault::kBadPlayer},
      {"no player", {.type = 76, .obj1 = u}, NetOrderFault::kBadPlayer},
      {"gear slot 6", {.type = 41, .obj1 = u, .x = 6, .y = 0}, NetOrderFault::kBadSlot},
  };
  // Taken after the dying creature is placed, so that the comparison at the end covers only the
  // packets.
  const uint32_t before = world->ComputeStateHash();
  for (const Case& c : cases) {
    const COrderPacket p = PackOrder(c.args);
    // Reset for each packet, so a fault left by the case before cannot satisfy this one.
    NetOrderFault fault = NetOrderFault::kNone;
    EXPECT_EQ(world->DecodeNetOrder(p, nullptr, &fault), 0) << c.what;
    EXPECT_EQ(fault, c.fault) << c.what;
    EXPECT_EQ(world->ExecuteNetOrder(p), 0) << c.what;
  }
  // A request that was never answered is no order either.
  EXPECT_EQ(world->ExecuteNetOrder(MakeTransactionRequest(store->id, kWoodCode, 1, 1)), 0);
  EXPECT_EQ(world->ComputeStateHash(), before);

  // The last good values of each range pass.
  const OrderArgs good[] = {
      {.type = 71, .obj1 = u, .prod = 49},
      {.type = 76, .obj1 = u, .x = 15, .y = 0},
      {.type = 41, .obj1 = u, .x = 1, .y = -1},  // a gear slot, no map point
      {.type = 1, .obj1 = u, .x = w - 1, .y = h - 1},
      {.type = 12, .obj1 = u, .prod = 1, .prodSlot = 15},  // slot 15: no item
      {.type = CGameMap::kSpawnCommand, .obj1 = u, .prod = 3},
      {.type = CGameMap::kAllianceCommand, .x = 0, .y = 31, .x2 = 0, .y2 = 0},
  };
  // These are only decoded, not run. Success gives the code itself, which is never 0 here and so
  // cannot be mistaken for a refusal.
  for (const OrderArgs& a : good) EXPECT_EQ(world->DecodeNetOrder(PackOrder(a), nullptr), a.type) << a.type;
}

TEST_F(NetOrderTest, AnAllianceIsAPairOfNonZeroValues) {
  // Steps in order: clan, toward, value, then whether 0 and 3 are allied.
  struct Step {
    int clan, toward;
    int32_t value;
    bool allied;
  };
  // Values persist from step to step. The 5 from clan 0 is not enough alone; the -1 coming back
  // completes the pair, 0 breaks it, and 0x12345678 restores it because the 5 still stands. The
  // last step clears that 5. Sign and size do not matter, but all 32 bits have to arrive.
  const Step steps[] = {
      {0, 3, 5, false}, {3, 0, -1, true}, {3, 0, 0, false}, {3, 0, 0x12345678, true}, {0, 3, 0, false},
  };
  // Clan 3 must start as another kind, or the check after the loop would prove nothing.
  ASSERT_NE(world->GetClan(3)->kind, 1);
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.clan << " toward " << s.toward << " = " << s.value);
    ASSERT_EQ(world->ExecuteNetOrder(MakeAllianceOrder(s.clan, s.toward, s.value)), CGameMap::kAllianceCommand);
    EXPECT_EQ(world->GetAllianceValue(s.clan, s.toward), s.value);
    EXPECT_EQ(world->AreClansAllied(0, 3), s.allied);
    EXPECT_EQ(world->AreClansAllied(3, 0), s.allied);
  }
  // The first non-zero value made clan 3 player-controlled.
  EXPECT_EQ(world->GetClan(3)->kind, 1);
}

TEST_F(NetOrderTest, SpellsAndUnitTypesTravelAsThemselves) {
  CNetCommand c;
  ASSERT_EQ(
      world->DecodeNetOrder(PackOrder({.type = 71, .obj1 = unit->id, .obj2 = third->id, .prod = 5, .nbr = 255}), &c),
      71);
  // Unlike a raw item's slot, a spell number is not translated by decoding: 5 stays 5. Only
  // running the order turns it into the 706 stored on the caster.
  EXPECT_EQ(c.prod, 5);
  EXPECT_EQ(c.nbr, 255);
  ASSERT_EQ(world->ExecuteNetOrder(PackOrder({.type = 71, .obj1 = unit->id, .obj2 = third->id, .prod = 5})), 71);
  EXPECT_EQ(unit->chosenSpell, 706);
  ASSERT_EQ(world->DecodeNetOrder(
                PackOrder({.type = CGameMap::kSpawnCommand, .obj1 = unit->id, .obj2 = store->id, .prod = 3}), &c),
            CGameMap::kSpawnCommand);
  EXPECT_EQ(c.prod, 3);
}

// A path block: kind, n, id, destination, position, n + 1 bytes, padding.
std::vector<uint8_t> PathBlock(int kind, int n, int id, std::vector<uint8_t> steps) {
  // The head is 16 bytes, its fields written lowest byte first. The step bytes follow as given, so
  // a caller wanting a whole block has to pass n + 1 of them.
  std::vector<uint8_t> b(16, 0);
  auto put = [&](size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  put(0, uint32_t(kind), 2);
  put(2, uint32_t(n), 2);
  put(4, uint32_t(id), 4);
  put(8, Point(30, 40), 4);
  put(12, Point(1, 2), 4);
  b.insert(b.end(), steps.begin(), steps.end());
  return b;
}

TEST_F(NetOrderTest, APathBlockIsTakenOnlyWhenWhole) {
  const int id = unit->id;
  // The low three bits of a step are its direction, the top two its ground class from 0 to 2, and
  // bits 3 to 5 stay zero. 0x42 is direction 2 in class 1, and 0x87 is direction 7 in class 2.
  const std::vector<uint8_t> steps = {0x01, 0x42, 0x87, 0x05};
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
    int result;
  };
  std::vector<uint8_t> cut = PathBlock(1, 3, id, steps);
  // The head still announces n = 3, which needs four step bytes, but only three are left.
  cut.pop_back();
  const Case cases[] = {
      {"a head alone", std::vector<uint8_t>(16, 0), 0},
      {"one byte short", cut, 0},
      {"kind 2", PathBlock(2, 3, id, steps), 0},
      {"more steps than a path may have",
       PathBlock(1, kNetPathMaxSteps + 1, id, std::vector<uint8_t>(size_t(kNetPathMaxSteps) + 2, 0)), 0},
      {"a step with bits 3-5", PathBlock(1, 3, id, {0x01, 0x08, 0x02, 0x03}), 0},
      {"ground class 3", PathBlock(1, 3, id, {0x01, 0xC1, 0x02, 0x03}), 0},
      {"a closing byte that is no step", PathBlock(1, 3, id, {0x01, 0x02, 0x03, 0xFF}), 0},
      {"nobody", PathBlock(1, 3, 0x7777, steps), 0},
      {"whole", PathBlock(1, 3, id, steps), 1},
  };
  for (const Case& c : cases) {
    // An old path is put back before each block, so the whole one has to replace it. That case
    // comes last because the checks after the loop read what it left behind.
    unit->path = {0x03, 0x03};
    unit->pathStep = 1;
    EXPECT_EQ(world->ApplyNetPath(c.block.data(), c.block.size()), c.result) << c.what;
  }
  EXPECT_EQ(unit->path, steps);
  // The path is walked from its last byte down, so four bytes start at index 3, which is n itself.
  EXPECT_EQ(unit->pathStep, 3);
  EXPECT_EQ(unit->destX, 30);
  EXPECT_EQ(unit->destY, 40);
  EXPECT_EQ(world->ApplyNetPath(nullptr, 40), 0);
  // The path message puts its frame and index before the block.
  std::vector<uint8_t> message = {7, 0, 0, 0, 1, 0, 0, 0};
  // With n = 0 the block is at its smallest, a head and one closing step, and the walk starts at
  // index 0.
  const std::vector<uint8_t> block = PathBlock(1, 0, id, {0x06});
  message.insert(message.end(), block.begin(), block.end());
  EXPECT_EQ(world->ApplyNetPathEvent(message.data(), message.size()), 1);
  EXPECT_EQ(unit->path, std::vector<uint8_t>{0x06});
  EXPECT_EQ(unit->pathStep, 0);
  // Seven bytes do not even hold the eight that come before the block.
  EXPECT_EQ(world->ApplyNetPathEvent(message.data(), 7), 0);
}

}  // namespace

namespace {

// Packets of any shape, with ids of the world's objects more often than not:
// whatever runs, nothing breaks (the sanitizers watch).
TEST_F(NetOrderTest, AnyPacketIsSafeToRun) {
  // A fixed seed repeats the same numbers on each run, so a failure can be reproduced. It must not
  // be 0, since shifts and exclusive ors would then give 0 forever.
  uint32_t s = 12345;
  auto next = [&] {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  };
  int ran = 0;
  for (int i = 0; i < 3000; ++i) {
    COrderPacket p;
    for (uint32_t& w : p.words) w = next();
    // The bits of r choose which words are bent toward valid input. For word 0 the mask 0xFFDF0000
    // drops the old code and the raw item flag, 0x00020000 sets the acting object's flag, and the
    // new code lies between 1 and 80.
    const uint32_t r = next();
    // Mostly known codes with an acting object and no raw item.
    if (r & 1) p.words[0] = (p.words[0] & 0xFFDF0000u) | 0x00020000u | (1 + next() % 80);
    if (r & 2) p.words[1] = (p.words[1] & 0xFFFF0000u) | (next() % 8);
    // Bit 2 replaces the word and bit 3 picks the form: a small id, or a point with both
    // coordinates below 64.
    if (r & 4) p.words[2] = (r & 8) ? next() % 8 : (next() % 64) << 16 | next() % 64;
    if (r & 16) p.words[3] = (r & 32) ? next() % 8 : (next() % 64) << 16 | next() % 64;
    if (world->ExecuteNetOrder(p)) ++ran;
    std::vector<uint8_t> block(16 + next() % 40);
    for (uint8_t& b : block) b = uint8_t(next());
    // Bytes 0 and 1 make the kind 1, and a zero byte 3 keeps n below 256. Otherwise nearly all
    // blocks would be refused for their head, and the step checks would hardly be reached.
    block[0] = 1;
    block[1] = 0;
    block[3] = 0;
    block[4] = uint8_t(next() % 8);
    block[5] = 0;
    world->ApplyNetPath(block.data(), block.size());
    // A frame every hundredth round, 30 in all, lets the world act on the orders and paths it has
    // taken so far.
    if (i % 100 == 0) world->RunFrame();
  }
  // Guards against an empty pass in which nearly all 3000 packets are refused.
  EXPECT_GT(ran, 100) << "enough packets got through to run something";
}

}  // namespace
