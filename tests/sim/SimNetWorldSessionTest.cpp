// The world's network session between two worlds in one process, over real
// sockets: a player's order travels as a packet and runs on both machines
// at the same frame; orders for a clan this machine does not play are not
// sent, and the host drops a forged one; clans without a row are the host's.
#include <gtest/gtest.h>

#include <memory>

#include "net/NetMessages.h"
#include "net/NetWorldSession.h"
#include "tests/net/SessionFixture.h"
#include "tests/sim/SimFixture.h"
#include "tools/sim/SimInstall.h"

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

}  // namespace
