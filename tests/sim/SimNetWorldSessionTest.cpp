// The world's network session between two worlds in one process, over real
// sockets: a player's order travels as a packet and runs on both machines
// at the same frame; orders for a clan this machine does not play are not
// sent, and the host drops a forged one; clans without a row are the host's.
// Alliance values and gear flags travel as frame commands too.
#include <gtest/gtest.h>

#include <memory>

#include "ai/Scenario.h"
#include "ai/ScenarioPool.h"
#include "net/NetMessages.h"
#include "net/NetWorldSession.h"
#include "platform/File.h"
#include "tests/net/SessionFixture.h"
#include "tests/sim/SimFixture.h"
#include "tools/sim/SimInstall.h"
#include "world/NetOrderSave.h"

namespace {

constexpr int kPlayerRouting = 0x8000;
constexpr int kMove = 1;

class SimNetWorldSession : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(install_.Load(fixture_.Root(), &error)) << error;
    ASSERT_TRUE(game_.Start(1));
    for (auto& node : game_.nodes) {
      sessions_.push_back(std::make_unique<CNetWorldSession>(node->session));
      worlds_.push_back(
          std::make_unique<CGameMap>(fixture_.Map().string().c_str(), 0, nullptr, sessions_.back().get()));
      ASSERT_TRUE(worlds_.back()->CanStart());
      sessions_.back()->SetWorld(worlds_.back().get());
      sessions_.back()->StartWorld(*worlds_.back());
    }
  }
  // Runs `count` frames on both machines in lockstep.
  bool Run(int count) {
    const uint32_t last = frame_ + static_cast<uint32_t>(count);
    std::vector<uint32_t> next(worlds_.size(), frame_);
    const bool done = game_.PumpUntil(
        [&] {
          bool all = true;
          for (size_t i = 0; i < worlds_.size(); ++i) {
            if (next[i] < last && sessions_[i]->Sync(next[i], hashes_[i]) == 0) {
              worlds_[i]->RunFrame();
              hashes_[i] = worlds_[i]->ComputeStateHash();
              if (i == 0) game_.Host().session.RecordFrameHash(next[i], hashes_[i]);
              ++next[i];
            }
            all = all && next[i] == last;
          }
          game_.clock.Advance(1);
          return all;
        },
        60000);
    frame_ = last;
    return done;
  }
  CGameObject* Peasant(size_t machine) { return worlds_[machine]->GetObjectById(simtest::kPeasant); }
  // Both worlds after the frames: equal, and the host saw no difference.
  void ExpectSame() {
    EXPECT_EQ(worlds_[1]->ComputeStateHash(), worlds_[0]->ComputeStateHash());
    EXPECT_EQ(game_.Host().window.Count(kNetEventDesync), 0);
  }
  void ExpectAlliance(int32_t zeroToOne, int32_t oneToZero, bool allied) {
    for (size_t m = 0; m < 2; ++m) {
      SCOPED_TRACE(testing::Message() << "machine " << m);
      EXPECT_EQ(worlds_[m]->GetAllianceValue(0, 1), zeroToOne);
      EXPECT_EQ(worlds_[m]->GetAllianceValue(1, 0), oneToZero);
      EXPECT_EQ(worlds_[m]->AreClansAllied(0, 1), allied);
      EXPECT_EQ(worlds_[m]->AreClansAllied(1, 0), allied);
    }
  }
  CGameSession& Session(size_t machine) { return game_.nodes[machine]->session; }

  simtest::SimFixture fixture_;
  sim::SimInstall install_;
  nettest::Game game_;
  std::vector<std::unique_ptr<CNetWorldSession>> sessions_;
  std::vector<std::unique_ptr<CGameMap>> worlds_;
  uint32_t frame_ = 0;
  uint32_t hashes_[2] = {0, 0};
};

TEST_F(SimNetWorldSession, AnOrderTravelsAsAPacketAndRunsOnBothMachines) {
  ASSERT_NE(Peasant(0), nullptr);
  const int x = Peasant(0)->x, y = Peasant(0)->y;
  ASSERT_TRUE(Run(2));
  // The host plays clan 0: its order goes into the next batch, not to the world.
  EXPECT_EQ(worlds_[0]->GiveOrder(kMove, Peasant(0), nullptr, x + 16, y + 8, 0, kPlayerRouting), 1);
  EXPECT_EQ(game_.Host().session.PendingOrders(), 1u);
  ASSERT_TRUE(Run(60));
  EXPECT_EQ(game_.Host().session.PendingOrders(), 0u);
  EXPECT_EQ(sessions_[0]->Refused(), 0);
  for (size_t m = 0; m < 2; ++m) EXPECT_TRUE(Peasant(m)->x != x || Peasant(m)->y != y) << "machine " << m;
  EXPECT_EQ(Peasant(1)->x, Peasant(0)->x);
  EXPECT_EQ(Peasant(1)->y, Peasant(0)->y);
  EXPECT_EQ(worlds_[1]->ComputeStateHash(), worlds_[0]->ComputeStateHash());
  EXPECT_EQ(game_.Host().window.Count(kNetEventDesync), 0);
}

TEST_F(SimNetWorldSession, OnlyTheClansPlayedHereAreSentAndTheHostDropsAForgedOrder) {
  // The client's own row is 1: clan 0 is the host's.
  EXPECT_FALSE(IsPlayedHere(*sessions_[1], 0));
  EXPECT_TRUE(IsPlayedHere(*sessions_[1], 1));
  EXPECT_EQ(worlds_[1]->GiveOrder(kMove, Peasant(1), nullptr, 10, 10, 0, kPlayerRouting), 0);
  // A clan past the rows (and the world's own) is sent by the host alone.
  for (int clan : {2, 7, 40}) {
    EXPECT_TRUE(IsPlayedHere(*sessions_[0], clan)) << clan;
    EXPECT_FALSE(IsPlayedHere(*sessions_[1], clan)) << clan;
  }
  EXPECT_EQ(sessions_[1]->PlayerId(2), -1);
  // A client that sends clan 0's order anyway is not heard.
  uint8_t bytes[COrderPacket::kSize];
  PackOrder(OrderArgs{.type = kMove, .obj1 = simtest::kPeasant, .x = 10, .y = 10}).Write(bytes);
  game_.nodes[1]->session.SendNetMessage(game_.nodes[1]->session.HostIndex(), WSKNETMSG_SRVORDER, bytes, sizeof bytes);
  ASSERT_TRUE(Run(30));
  EXPECT_EQ(game_.Host().session.PendingOrders(), 0u);
  EXPECT_EQ(worlds_[1]->ComputeStateHash(), worlds_[0]->ComputeStateHash());
  const CGameObject* still = Peasant(0);
  EXPECT_TRUE(still->x != 10 * 4 || still->y != 10 * 4);
}

TEST_F(SimNetWorldSession, AllianceValuesAreRecordedEverywhereAtTheSameFrame) {
  ASSERT_TRUE(Run(2));
  // The host's own value alone: recorded on both machines, no pair yet.
  EXPECT_EQ(Session(0).SendOrder(MakeAllianceOrder(0, 1, 5)), 1);
  ASSERT_TRUE(Run(20));
  ExpectAlliance(5, 0, false);
  ExpectSame();
  // A client's value for a clan it does not play is not heard.
  uint8_t bytes[COrderPacket::kSize];
  MakeAllianceOrder(0, 1, 0).Write(bytes);
  Session(1).SendNetMessage(Session(1).HostIndex(), WSKNETMSG_SRVORDER, bytes, sizeof bytes);
  ASSERT_TRUE(Run(20));
  ExpectAlliance(5, 0, false);
  // The interface's answer: the client's value toward row 0 goes as a frame
  // command; the host, told by the message, records its own in return.
  EXPECT_EQ(Session(1).SetAllianceValue(0, 7), 1);
  ASSERT_TRUE(Run(30));
  ExpectAlliance(7, 7, true);
  // A non-zero value makes the other clan player-controlled everywhere.
  for (size_t m = 0; m < 2; ++m) EXPECT_EQ(worlds_[m]->GetClan(0)->kind, 1) << m;
  ExpectSame();
  // Cancelled by the host: both values back to 0, the pair no longer allied.
  EXPECT_EQ(Session(0).CancelAlliance(1), 1);
  ASSERT_TRUE(Run(30));
  ExpectAlliance(0, 0, false);
  ExpectSame();
}

TEST_F(SimNetWorldSession, AllianceValuesAreKeptByASavedGame) {
  ASSERT_TRUE(Run(2));
  EXPECT_EQ(Session(1).SetAllianceValue(0, 3), 1);
  ASSERT_TRUE(Run(30));
  ASSERT_TRUE(worlds_[0]->AreClansAllied(0, 1));
  const auto path = fixture_.File("allied.sav");
  ASSERT_EQ(worlds_[0]->SaveMap(path.string().c_str()), 0);
  CGameMap loaded(path.string().c_str(), 0, nullptr, nullptr);
  ASSERT_TRUE(loaded.CanStart()) << loaded.LoadError();
  EXPECT_EQ(loaded.GetAllianceValue(0, 1), 3);
  EXPECT_EQ(loaded.GetAllianceValue(1, 0), 3);
  EXPECT_TRUE(loaded.AreClansAllied(0, 1));
  // A value toward its own clan is a damaged record: a clear error.
  std::vector<uint8_t> file;
  ASSERT_TRUE(platform::ReadWholeFile(path, file));
  platform::ByteReader r(file.data(), file.size());
  const size_t offset = r.U32At(352), size = r.U32At(356);
  size_t record = 0;
  for (size_t at = offset + 4; at + 8 <= offset + size; at += 8 + r.U32At(at + 4))
    if (r.U32At(at) == mapfile::kAllianceSectionTag) record = at + 8;
  ASSERT_NE(record, 0u);
  // Clan 0's row: clan, set, allied, count, then (toward, value) pairs.
  ASSERT_EQ(file[record], 0);
  file[record + 10] = 0;
  const auto damaged = fixture_.File("damaged.sav");
  ASSERT_TRUE(platform::WriteWholeFile(damaged, file));
  CGameMap bad(damaged.string().c_str(), 0, nullptr, nullptr);
  EXPECT_FALSE(bad.CanStart());
  EXPECT_NE(bad.LoadError().find("60"), std::string::npos) << bad.LoadError();
}

TEST_F(SimNetWorldSession, AGearSlotsFlagTravelsInTagAndIsReadBackAsSent) {
  struct Case {
    int slot, flag;
  };
  for (const Case c : {Case{0, 1}, Case{1, 0}, Case{2, 1}, Case{0, 0}}) {
    SCOPED_TRACE(testing::Message() << "slot " << c.slot << " flag " << c.flag);
    worlds_[0]->SelectGearSlot(Peasant(0), c.slot, c.flag, kPlayerRouting);
    ASSERT_EQ(Session(0).PendingOrders(), 1u);
    // The frame that carries it, as every machine decodes it.
    CNetCommand command;
    bool found = false;
    for (int frame = 0; frame < 40 && !found; ++frame) {
      ASSERT_TRUE(Run(1));
      for (const COrderPacket& p : Session(0).Batch().orders)
        if (p.Type() == 41) found = worlds_[0]->DecodeNetOrder(p, &command) == 41;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(command.obj1, Peasant(0));
    EXPECT_EQ(command.x, c.slot);
    EXPECT_EQ(command.tag, c.flag);
    EXPECT_EQ(command.prod, 0xFFFF) << "no item travels with a gear slot";
  }
  ASSERT_TRUE(Run(2));
  ExpectSame();
}

TEST_F(SimNetWorldSession, TheLocalClanVariablesNameEveryHumanRowOnEveryMachine) {
  for (size_t m = 0; m < 2; ++m) {
    // A scenario that names variable 250, so that 240-250 exist.
    scenario::CScenarioPool pool;
    ASSERT_EQ(pool.LoadText("T,0,1,0,17,250\nT,0,1,1,11\n"), "");
    ASSERT_EQ(worlds_[m]->Scenario().Bind(pool.BuildBlock()), "");
    Scenario_SetVariable(*worlds_[m], 2, 1);  // no row 2: cleared
    sessions_[m]->StartWorld(*worlds_[m]);
    for (int v = 240; v <= 250; ++v)
      EXPECT_EQ(worlds_[m]->Scenario().Variable(v), v <= 241 ? 1 : 0) << "machine " << m << ", variable " << v;
  }
  ASSERT_TRUE(Run(4));
  ExpectSame();
}

}  // namespace
