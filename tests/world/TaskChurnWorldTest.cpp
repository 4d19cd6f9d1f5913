// Long fixed sequences in a world: clan 0's tree (of every mode) under its
// controller takes orders of every kind against units of clan 1 and its own
// groups while units come and go and the clan step ticks it; under the
// sanitizers a dangling task, group or target shows.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/PlayerCtrl.h"
#include "ai/WorldAccess.h"
#include "behaviour/AgentMessages.h"
#include "behaviour/ClanAgent.h"
#include "behaviour/GroupAgent.h"
#include "behaviour/OrderMsg.h"
#include "behaviour/UnitAgent.h"
#include "tests/world/MoveSupport.h"

using testsupport::WorldInstall;

namespace {

// Runs the same kind of random churn against a real world, where units are placed and deleted
// through the world and the clan agent hangs under a player controller. Start builds a fresh world
// per seed and fills the pointers that Step then works on. Step either changes the population,
// sends a message into the tree or runs the clan update. The test asserts nothing itself, so a
// failure shows as a crash or a sanitizer report.
class TaskChurnWorldTest : public walk::WalkTest {
 protected:
  void Start(uint32_t seed) {
    // Taken as it is, so a seed must not be zero: Next would then return 0 for good.
    state_ = seed;
    Build(walk::OpenMap());
    // Both pools still hold the previous seed's units and must be empty before new ones go in.
    own_.clear();
    enemies_.clear();
    own_.push_back(walk::PlaceWalker(*world, WorldInstall::kWalker[0][0], 10, 10, 1));
    world->CreateClanController(0, 0);
    CPlayerCtrl& ctrl = *world->GetClan(0)->controller;
    clan_ = new CClanAgent(ctrl.WorldAccess(), static_cast<int32_t>(seed % 3));
    ctrl.SetClanAgent(clan_);
  }
  uint32_t Next(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % n;
  }
  CGameObject* Pick(std::vector<CGameObject*>& pool) {
    // The empty test also keeps Next from dividing by zero.
    return pool.empty() ? nullptr : pool[Next(static_cast<uint32_t>(pool.size()))];
  }
  std::vector<CAgent*> Groups() {
    std::vector<CAgent*> groups;
    for (CAgent* order : clan_->Members())
      for (CAgent* g : order->Members()) groups.push_back(g);
    return groups;
  }
  CAgent* AnyGroup() {
    std::vector<CAgent*> groups = Groups();
    return groups.empty() ? nullptr : groups[Next(static_cast<uint32_t>(groups.size()))];
  }
  CAgentNode* AnyTarget() {
    // When groups exist, a quarter of the draws give a group, 9/16 an enemy and 3/16 an own unit.
    // An empty pool gives null, as the enemies' does until the first one is placed.
    if (Next(4) == 0)
      if (CAgent* g = AnyGroup()) return g->Mailbox();
    CGameObject* o = Pick(Next(4) ? enemies_ : own_);
    return o ? o->mailbox.get() : nullptr;
  }
  CAgentNode* AnyActor() {
    CAgent* g = Next(2) ? AnyGroup() : nullptr;
    return g ? g->Mailbox() : nullptr;
  }
  void Kill(std::vector<CGameObject*>& pool) {
    CGameObject* o = Pick(pool);
    if (!o) return;
    // Taken out of the pool before the world deletes it, so that no later Pick returns it.
    pool.erase(std::find(pool.begin(), pool.end(), o));
    world->DeleteObject(o, 1);
  }
  void Step() {
    // Drawn on each step, even for operations that ignore them; both lie in 4..53.
    const int x = 4 + static_cast<int>(Next(50)), y = 4 + static_cast<int>(Next(50));
    switch (Next(13)) {
      case 0:
        // A null result means nothing was placed, and the step then adds no group. Otherwise the
        // unit gets a group of its own directly under the clan agent.
        if (CGameObject* o = walk::PlaceWalker(*world, WorldInstall::kWalker[0][0], x, y, 1)) {
          own_.push_back(o);
          auto* group = new CGroupAgent();
          clan_->AddGroupAgent(group);
          group->AddUnitAgent(new CUnitAgent(o));
        }
        break;
      case 1:
        if (CGameObject* o = CWorldBuilder(*world).Place(WorldInstall::kWalker[1][0], x, y, 1, 1))
          enemies_.push_back(o);
        break;
      case 2:
        Kill(Next(2) ? enemies_ : own_);
        break;
      case 3:
        if (CAgentNode* t = AnyTarget()) {
          CAttackMsg m(t, AnyActor(), 1, 0.0f);
          clan_->HandleMessage(m);
        }
        break;
      case 4: {
        auto m = Next(2) ? std::make_unique<CGroupTaskMsg>(AnyTarget(), AnyActor(), 3, 0.0f)
                         : CGroupTaskMsg::InitAt(x, y, AnyActor(), static_cast<int32_t>(Next(4)), 0.0f);
        clan_->HandleMessage(*m);
        break;
      }
      case 5:
        if (CAgentNode* t = AnyTarget()) {
          CMsgType27 m(t, 0.0f, AnyActor(), Next(2) ? AnyTarget() : nullptr);
          clan_->HandleMessage(m);
        }
        break;
      case 6:
        if (CAgentNode* t = AnyTarget()) {
          CSubdueMsg m(t, AnyActor());
          clan_->HandleMessage(m);
        }
        break;
      case 7:
        if (CAgent* g = AnyGroup()) delete g;
        break;
      case 8:
        if (CAgent* g = AnyGroup(); g && g->Parent()) {
          CMsgType31 done(g->Mailbox());
          g->Parent()->HandleMessage(done);
        }
        break;
      case 9:
        if (CAgent* g = AnyGroup()) {
          CMoveMsg move(1, x, y, 0, g);
          clan_->HandleMessage(move);
        }
        break;
      // Covers 10, 11 and 12, so about three steps in 13 run the clan update; the hash is computed
      // and its value dropped.
      default:
        world->UpdateClanMembers();
        (void)world->ComputeStateHash();
        break;
    }
  }

 private:
  uint32_t state_ = 1;
  std::vector<CGameObject*> own_, enemies_;
  CClanAgent* clan_ = nullptr;  // the controller's
};

TEST_F(TaskChurnWorldTest, AClanTreeOfEveryModeSurvivesOrdersDeathsAndTicks) {
  // Modulo 3 these seeds give modes 0, 2 and 1, so each mode gets one run, and Step never changes
  // it.
  for (uint32_t seed : {3u, 11u, 58u}) {
    SCOPED_TRACE(seed);
    Start(seed);
    for (int step = 0; step < 400; ++step) Step();
  }
}

}  // namespace
