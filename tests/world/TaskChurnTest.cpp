// Long fixed sequences of orders of every kind, groups and targets that come
// and go, reports and ticks in clan trees of each mode: under the sanitizers
// a dangling task, group or target shows, and every group a task lists must
// work for that task and stand in the tree.
#include <gtest/gtest.h>

#include <algorithm>

#include "behaviour/AgentMessages.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/TaskSupport.h"

using namespace tasktest;

namespace {

// Drives a clan agent's tree with pseudo-random operations and checks the task lists after each
// one. The test seeds the generator and picks a mode, then alternates Step, which creates, kills,
// orders, reports or ticks, with CheckTasks, which compares the order agents' tasks with the
// groups now in the tree. Choices draw on the one generator state, so adding or removing a Next
// call changes the rest of a sequence. The pool only points at objects that the fixture's list
// owns, and the tree must go before those objects do.
class TaskChurnTest : public TaskTree {
 protected:
  static constexpr int kObjects = 24;

  void Seed(uint32_t seed) {
    // Zero would stay zero through the shifts and xors of Next, so 1 takes its place.
    state_ = seed ? seed : 1;
    pool_.clear();
    pool_.resize(kObjects, nullptr);
  }
  // Xorshift reduced to 0..n-1; n must not be zero, so the pickers test for an empty list first.
  // From state 1 the three steps give 8193, 8193 and 270369, so Next(16) returns 1 and seed 1
  // opens with NewGroup.
  uint32_t Next(uint32_t n) {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_ % n;
  }
  // Objects come back as new records in the fixture's list.
  CGameObject* Slot(int k) {
    // x is fixed by the slot, from 10 for k = 0 to 79 for k = 23; y falls in 10..49 and life in
    // 5..24.
    if (!pool_[k]) pool_[k] = Object(Next(2) ? kFighter : kWorker, 10 + k * 3, 10 + Next(40), 5 + Next(20));
    return pool_[k];
  }
  void Kill(int k) {
    if (!pool_[k]) return;
    CGameObject* o = pool_[k];
    // The erase below destroys the object, so a slot left set would hand out a dead pointer. The
    // search cannot miss, since Slot stores only objects it has just added to the list.
    pool_[k] = nullptr;
    objects.erase(std::find_if(objects.begin(), objects.end(), [&](const auto& p) { return p.get() == o; }));
  }
  std::vector<CAgent*> Groups() {
    std::vector<CAgent*> groups;
    for (CAgent* order : clan->Members())
      for (CAgent* g : order->Members()) groups.push_back(g);
    return groups;
  }
  CAgent* AnyGroup() {
    std::vector<CAgent*> groups = Groups();
    return groups.empty() ? nullptr : groups[Next(static_cast<uint32_t>(groups.size()))];
  }
  COrderAgent* AnyOrderAgent() {
    std::vector<COrderAgent*> agents;
    for (CAgent* m : clan->Members())
      if (auto* o = dynamic_cast<COrderAgent*>(m)) agents.push_back(o);
    return agents.empty() ? nullptr : agents[Next(static_cast<uint32_t>(agents.size()))];
  }
  // A target: an object's mailbox or a group's.
  CAgentNode* AnyTarget() {
    // With no group in the tree this falls through to an object, and Slot fills an empty slot, so
    // a target is found either way.
    if (Next(3) == 0)
      if (CAgent* g = AnyGroup()) return g->Mailbox();
    return Slot(static_cast<int>(Next(kObjects)))->mailbox.get();
  }
  CAgentNode* AnyActor() {
    CAgent* g = Next(2) ? AnyGroup() : nullptr;
    return g ? g->Mailbox() : nullptr;
  }
  void NewGroup() {
    auto* group = new CGroupAgent();
    if (COrderAgent* parent = Next(2) ? AnyOrderAgent() : nullptr)
      parent->AddGroupAgent(group);
    else
      clan->AddGroupAgent(group);
    const int units = 1 + static_cast<int>(Next(3));
    for (int u = 0; u < units; ++u) {
      CGameObject* o = Slot(static_cast<int>(Next(kObjects)));
      // An object whose mailbox already has an agent is passed over, so a group can end up with
      // fewer units than drawn, or none.
      if (!o->mailbox->Agent()) group->AddUnitAgent(new CUnitAgent(o));
    }
  }

  void Step() {
    lastOp_ = static_cast<int>(Next(16));
    switch (lastOp_) {
      case 0:
        if (Next(2))
          Kill(static_cast<int>(Next(kObjects)));
        else
          Slot(static_cast<int>(Next(kObjects)));
        break;
      case 1:
        NewGroup();
        break;
      case 2: {
        CAttackMsg m(AnyTarget(), AnyActor(), Next(4) != 0, static_cast<float>(Next(3)));
        clan->HandleMessage(m);
        break;
      }
      case 3: {
        if (Next(2)) {
          CGroupTaskMsg m(AnyTarget(), AnyActor(), static_cast<int32_t>(Next(8)), static_cast<float>(Next(5)));
          clan->HandleMessage(m);
        } else {
          auto m = CGroupTaskMsg::InitAt(static_cast<int32_t>(Next(60)), static_cast<int32_t>(Next(60)), AnyActor(),
                                         static_cast<int32_t>(Next(8)), static_cast<float>(Next(5)));
          clan->HandleMessage(*m);
        }
        break;
      }
      case 4: {
        CMsgType27 m(AnyTarget(), static_cast<float>(Next(3)), AnyActor(), Next(2) ? AnyTarget() : nullptr);
        m.urgent = static_cast<uint8_t>(Next(2));
        clan->HandleMessage(m);
        break;
      }
      case 5: {
        CSubdueMsg m(Next(5) ? AnyTarget() : nullptr, AnyActor());
        clan->HandleMessage(m);
        break;
      }
      case 6:
      case 7:
        clan->Tick();
        break;
      case 8:
        // The group may be the actor or target of a task at this moment; CheckTasks then fails if
        // a task still lists it.
        if (CAgent* g = AnyGroup()) delete g;
        break;
      case 9:
        if (CAgent* g = AnyGroup(); g && g->Parent()) {
          CUnitReportMsg report(0, g->Mailbox());
          g->Parent()->HandleMessage(report);
        }
        break;
      case 10:
        // Sent whether or not the group has a task, so the parent must also cope with a report it
        // did not expect.
        if (CAgent* g = AnyGroup(); g && g->Parent()) {
          if (Next(2)) {
            CMsgType31 done(g->Mailbox());
            g->Parent()->HandleMessage(done);
          } else {
            CMsgType32 exhausted(g->Mailbox());
            g->Parent()->HandleMessage(exhausted);
          }
        }
        break;
      case 11:
        if (COrderAgent* o = AnyOrderAgent()) {
          CMsgType40 seen(AnyTarget(), clan->Mailbox());
          o->HandleMessage(seen);
        }
        break;
      case 12: {
        CMsgType48 drop(static_cast<int32_t>(Next(2) ? kOrderAttack : kOrderKind45), AnyTarget());
        clan->HandleMessage(drop);
        break;
      }
      case 13:
        if (CAgent* g = AnyGroup()) {
          CMoveMsg move(1, static_cast<int>(Next(60)), static_cast<int>(Next(60)), 0, g);
          if (COrderAgent* o = Next(2) ? AnyOrderAgent() : nullptr)
            o->HandleMessage(move);
          else
            clan->HandleMessage(move);
        }
        break;
      case 14:
        // The mode changes under live tasks, so the mode chosen at the start of a seed need not
        // last.
        clan->SetMode(static_cast<int32_t>(Next(3)));
        break;
      default:
        if (COrderAgent* o = AnyOrderAgent()) o->Update();
        break;
    }
  }

  // Every listed group works for the task and stands in the tree.
  void CheckTasks() {
    const std::vector<CAgent*> groups = Groups();
    for (CAgent* m : clan->Members()) {
      auto* order = dynamic_cast<COrderAgent*>(m);
      if (!order) continue;
      for (const std::list<CGroupTask*>* tasks : {&order->ActiveTasks(), &order->WaitingTasks()})
        for (CGroupTask* t : *tasks) {
          // A target not listened to would not be heard dying.
          if (t->GetTarget())
            ASSERT_TRUE(order->Listens().Contains(t->GetTarget())) << "kind " << order->Kind() << " op " << lastOp_;
          for (CAgent* g : t->Groups()) {
            // Compares addresses only, so a deleted group still listed fails here, before the
            // casts below would read it.
            ASSERT_NE(std::find(groups.begin(), groups.end(), g), groups.end());
            ASSERT_NE(dynamic_cast<CGroupAgent*>(g), nullptr) << "step kind " << lastOp_;
            ASSERT_EQ(static_cast<CGroupAgent*>(g)->currentTask, t);
          }
        }
    }
  }

 private:
  uint32_t state_ = 1;
  int lastOp_ = -1;
  std::vector<CGameObject*> pool_;
};

TEST_F(TaskChurnTest, TreesOfEveryModeSurviveLongSequences) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Seed(seed);
    UseMode(static_cast<int>(seed % 3));
    for (int step = 0; step < 1000; ++step) {
      // A fatal assertion leaves only CheckTasks itself, hence the HasFatalFailure test that ends
      // the whole run.
      Step();
      CheckTasks();
      if (HasFatalFailure()) return;
    }
    // Takes the old tree down before a new one is built, while its objects still exist; UseMode
    // replaces this mode 0 agent on the next seed.
    clan.reset();
    clan = std::make_unique<CClanAgent>(&access, 0);
  }
}

}  // namespace
