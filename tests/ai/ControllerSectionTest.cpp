/*
 * Writes the sections of two clan controllers to bytes, then checks their layout, the state kept
 * when a controller is made again, and the refusal of damaged bytes, alone and inside a map file.
 * Clan 0 yields the plain section and clan 1 the computer one. The offsets used throughout rest on
 * one layout: version, length, parameter block, agent count, agent records, for a computer clan
 * its own record, and -1 twice at the end. The last test covers a single clan agent's record by
 * itself.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai/AiStream.h"
#include "ai/ControllerSection.h"
#include "ai/PlayerCtrl.h"
#include "behaviour/AgentState.h"
#include "behaviour/ClanAgent.h"
#include "platform/ByteSpan.h"
#include "tests/support/WorldInstall.h"
#include "world/Clan.h"
#include "world/GameMap.h"
#include "world/GameMapFile.h"
#include "world/MapFile.h"
#include "world/WorldBuilder.h"

using testsupport::WorldInstall;

namespace {
class ControllerSectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<CGameMap>(64, 64, 0, nullptr, nullptr, 5);
    // Placing a creature makes its clan, so both placements come before GetClan is used, and the
    // kinds are set before the controllers are made.
    ASSERT_NE(CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 8, 8, 1, 0), nullptr);
    ASSERT_NE(CWorldBuilder(*world).Place(WorldInstall::kSmallCreature, 30, 30, 1, 1), nullptr);
    world->GetClan(0)->kind = 0;
    world->GetClan(1)->kind = 3;
    world->CreateAllControllers(0);
  }
  // Looks the controller up at each call, so it still finds the right one after
  // RecreateClanController.
  CPlayerCtrl& Ctrl(int clan) { return *world->GetClan(clan)->controller; }
  std::vector<uint8_t> Section(int clan) {
    std::vector<uint8_t> bytes;
    platform::ByteWriter out(bytes);
    Ctrl(clan).WriteToFile(out);
    return bytes;
  }

  // Declared before the world, so it is set up first and torn down last.
  WorldInstall install;
  std::unique_ptr<CGameMap> world;
};

// Ints are stored little-endian; the cast lets 0xFFFFFFFF read as -1.
int32_t IntAt(const std::vector<uint8_t>& b, size_t at) { return int32_t(platform::LoadLe32(b.data() + at)); }
void PutInt(std::vector<uint8_t>& b, size_t at, int32_t v) { platform::StoreLe32(b.data() + at, uint32_t(v)); }
}  // namespace

TEST_F(ControllerSectionTest, APlainSectionEndsWithMinusOneTwiceAfterTheAgentStates) {
  const std::vector<uint8_t> s = Section(0);
  EXPECT_EQ(IntAt(s, 0), kPlainSectionVersion);
  const size_t length = size_t(IntAt(s, 4));
  // The length counts only what follows the two header ints, hence the 8.
  ASSERT_EQ(s.size(), 8 + length);
  const size_t agents = 8 + size_t(kAiParamsImageSize);
  // The count is one less than the number of records: a count of 2 means three records of 9 bytes,
  // so 4 + 27 + 8 bytes follow the block.
  const int32_t count = IntAt(s, agents);
  ASSERT_GE(count, 0);
  // Records of empty clan agents: a zero count byte and the target point.
  EXPECT_EQ(length, size_t(kAiParamsImageSize) + 4 + 9 * size_t(count + 1) + 8);
  EXPECT_EQ(s[agents + 4], 0);
  EXPECT_EQ(IntAt(s, s.size() - 8), -1);
  EXPECT_EQ(IntAt(s, s.size() - 4), -1);
  std::string why;
  EXPECT_TRUE(ControllerSection_Check(s.data(), s.size(), &why)) << why;
  EXPECT_EQ(AiStream_Buffer(0), nullptr) << "writing a section frees its stream";
}

TEST_F(ControllerSectionTest, AComputerSectionCarriesItsOwnRecord) {
  const std::vector<uint8_t> s = Section(1);
  EXPECT_EQ(IntAt(s, 0), kComputerSectionVersion);
  std::string why;
  EXPECT_TRUE(ControllerSection_Check(s.data(), s.size(), &why)) << why;
  // The own record: its length, then the same length in its first int, and
  // the 64 ints 1 at its end, before the closing -1 -1.
  const size_t end = s.size() - 8;
  // 64 ints take 256 bytes, so these two offsets are the last and the first of them.
  EXPECT_EQ(IntAt(s, end - 4), 1);
  EXPECT_EQ(IntAt(s, end - 256), 1);
}

TEST_F(ControllerSectionTest, AControllerMadeAgainKeepsItsBlockWithDeadlinesAsFarAway) {
  CAiParams& p = Ctrl(1).Params();
  p.tick = 40;
  p.SetBuildingQuota(100, 3, 5, 6);  // deadline 1640
  p.SetRatio(6, 80);
  const float aggression = p.aggression;
  world->RecreateClanController(1, 0);
  // Fetched anew, because p refers to the block of the controller that was replaced.
  const CAiParams& q = Ctrl(1).Params();
  EXPECT_EQ(q.tick, 0) << "a new clan clock";
  // 1640 - 40 = 1600: the distance from the clock is kept. The absolute 1640 would fall 40 ticks
  // late on a clock that restarts at 0.
  EXPECT_EQ(q.buildingDeadline[3], 1600);
  EXPECT_EQ(q.buildingTarget[3], 5);
  // Ratio 6 was set in percent: 80 becomes 0.8.
  EXPECT_FLOAT_EQ(q.raidWeight, 0.8f);
  EXPECT_EQ(q.aggression, aggression);
  EXPECT_EQ(AiStream_Buffer(1), nullptr) << "the stream was read and freed";
}

TEST_F(ControllerSectionTest, DamagedSectionsAreRefusedAndOtherVersionsSkipped) {
  const std::vector<uint8_t> good = Section(1);
  const size_t agents = 8 + size_t(kAiParamsImageSize);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    bool ok;
  };
  // Patches one int in a copy, so each case differs from the good section in a single place.
  auto with = [&](size_t at, int32_t v) {
    std::vector<uint8_t> b = good;
    PutInt(b, at, v);
    return b;
  };
  // A length of good.size() is 8 too large, as the length leaves out the header. The huge agent
  // count would overflow 32 bits when multiplied by the record size. Version 7 passes because a
  // section of another version is skipped by its length.
  const std::vector<Case> cases = {
      {"whole", good, true},
      {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 6), false},
      {"cut in the block", std::vector<uint8_t>(good.begin(), good.begin() + 100), false},
      {"cut before the end", std::vector<uint8_t>(good.begin(), good.end() - 1), false},
      {"length past the end", with(4, int32_t(good.size())), false},
      {"negative length", with(4, -8), false},
      {"negative agent count", with(agents, -1), false},
      {"huge agent count", with(agents, 0x7FFFFFFF), false},
      {"another version", with(0, 7), true},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(ControllerSection_Check(c.bytes.data(), c.bytes.size(), &why), c.ok) << c.what;
    if (!c.ok) EXPECT_FALSE(why.empty()) << c.what;
  }
  // A clan record whose group count cannot fit, in the stream's reader too.
  std::vector<uint8_t> groups = good;
  // The byte after the agent count is the group count of the first agent record.
  groups[agents + 4] = 200;
  std::string why;
  EXPECT_FALSE(ControllerSection_Check(groups.data(), groups.size(), &why));

  // A computer player given a plain section starts fresh, and says so.
  std::vector<uint8_t> plain = Section(0);
  Ctrl(1).Params().SetRatio(0, 10);
  world->RecreateClanController(1, 0);
  platform::ByteReader in(plain.data(), plain.size());
  // Reading succeeds even though the section is of the other kind; savedVersion is what tells the
  // two outcomes apart.
  EXPECT_TRUE(Ctrl(1).ReadFromFile(in, &why));
  EXPECT_EQ(Ctrl(1).savedVersion, kPlainSectionVersion);
}

TEST_F(ControllerSectionTest, AFileWithADamagedSectionNamesTheFileAndClanAndLoadsNothing) {
  MapFileData d;
  ASSERT_EQ(FillMapFileData(*world, std::vector<uint8_t>(768, 1), {16, 6}, &d), kMapFileOk);
  ASSERT_TRUE(d.controllers[1].has_value());
  // Damages only the agent count inside the section. The file around it stays well formed, so
  // BuildMapFileBytes still succeeds and the error appears in ParseMapFile.
  PutInt(*d.controllers[1], 8 + size_t(kAiParamsImageSize), -3);
  std::vector<uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(BuildMapFileBytes(d, &bytes, &error)) << error;
  MapFileData read;
  EXPECT_NE(ParseMapFile(bytes, "Damaged.ter", &read, &error), kMapFileOk);
  EXPECT_NE(error.find("Damaged.ter"), std::string::npos) << error;
  EXPECT_NE(error.find("clan 1"), std::string::npos) << error;
}

TEST(AgentState, AClanWithoutGroupsWritesNineBytesAndReadsBack) {
  CClanAgent clan(nullptr, 1);
  clan.SetTarget(120, -7);
  std::vector<uint8_t> bytes;
  platform::ByteWriter out(bytes);
  AgentState_WriteClan(clan, out);
  ASSERT_EQ(bytes.size(), 9u);
  EXPECT_EQ(bytes[0], 0);
  // The nine bytes are the group count and the two target ints. The clan number is not among them,
  // so an agent made for clan 2 can read them.
  CClanAgent back(nullptr, 2);
  platform::ByteReader in(bytes.data(), bytes.size());
  std::string why;
  ASSERT_TRUE(AgentState_ReadClan(back, in, &why)) << why;
  EXPECT_EQ(back.GetTargetX(), 120);
  EXPECT_EQ(back.GetTargetY(), -7);
  // Cut short, and a group count no bytes can hold.
  platform::ByteReader cut(bytes.data(), 5);
  // Five bytes hold the count and just one of the two target ints.
  EXPECT_FALSE(AgentState_SkipClan(cut, &why));
  // The record now claims 3 groups, but only the 8 bytes of the target follow.
  bytes[0] = 3;
  platform::ByteReader many(bytes.data(), bytes.size());
  EXPECT_FALSE(AgentState_SkipClan(many, &why));
}
