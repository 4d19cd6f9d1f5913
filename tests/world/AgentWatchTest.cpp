// Watched references: a queued order whose participant died is dropped unseen
// at the next drain; nothing keeps a pointer to a dead mailbox.
#include <gtest/gtest.h>

#include <functional>

#include "behaviour/AgentMessages.h"
#include "behaviour/GroupTask.h"
#include "behaviour/OrderAgent.h"
#include "behaviour/OrderMsg.h"
#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;
using agenttest::Journal;

namespace {

// Checks that messages, tasks and agents let go of the mailboxes and agents they name when these
// go away. The parameterized test builds a message from up to three participants, queues it at a
// separate receiver, removes one participant and then ticks the receiver. The journal must then
// hold one entry or none, and the surviving mailboxes must have no watchers left. The raw pointers
// handed to each case stay usable only until the victim is removed, so the message has to be made
// and posted first. Later tests build attack and request messages directly and check IsValid and
// the watcher counts, and one looks at what an agent can still read while its object dies.
struct Parties {
  CAgentNode* a;
  CAgentNode* b;
  CAgentNode* c;
  CAgent* agentA;
};

// ObjectDies takes the mailbox away together with its agent, while AgentLeaves deletes only the
// agent and keeps the mailbox. The second separates messages that need an agent from those content
// with a mailbox: CMsgType25 is still handled when the agent leaves but not when the object dies.
enum class Loss { ObjectDies, AgentLeaves };

struct WatchCase {
  const char* name;
  std::function<std::unique_ptr<CAgentMsg>(const Parties&)> make;
  int victim;  // 0 a, 1 b, 2 c
  Loss loss;
  // True expects exactly one journal entry from the receiver, false expects none.
  bool handled;
};

class WatchedReferenceTest : public ::testing::TestWithParam<WatchCase> {};

TEST_P(WatchedReferenceTest, TheDrainDropsWhatLostItsParticipant) {
  const WatchCase& c = GetParam();
  std::unique_ptr<CGameObject> objects[3] = {agenttest::MakeObject(), agenttest::MakeObject(), agenttest::MakeObject()};
  CAgent* agents[3];
  for (int i = 0; i < 3; ++i) {
    // The agents are never deleted by the test: once bound, each one dies with its object or
    // through DeleteAgent.
    agents[i] = new CProbeAgent("o" + std::to_string(i), nullptr);
    agents[i]->InitWithNode(objects[i]->mailbox.get());
  }
  Journal journal;
  // The receiver sits on its own mailbox and is not among the participants, so no loss can take it
  // away.
  CProbeAgent receiver("r", &journal);
  Parties p{objects[0]->mailbox.get(), objects[1]->mailbox.get(), objects[2]->mailbox.get(), agents[0]};
  receiver.Mailbox()->PostMessage(c.make(p));
  // The loss comes after the post, because the cases are about messages that are already waiting
  // in a queue.
  if (c.loss == Loss::ObjectDies)
    objects[c.victim].reset();
  else
    objects[c.victim]->mailbox->DeleteAgent();
  receiver.Tick();
  EXPECT_EQ(journal.size(), c.handled ? 1u : 0u);
  // Nothing the dead message held is left in the living mailboxes' lists.
  for (auto& o : objects)
    if (o) EXPECT_EQ(o->mailbox->WatcherCount(), 0);
}

// A move names at most an agent. With a null agent it has nothing to lose, so it is handled even
// though object 0 dies.
std::unique_ptr<CAgentMsg> Move(CAgent* agent) { return std::make_unique<CMoveMsg>(1, 5, 6, 0, agent); }

// Several cases come in pairs that show where a rule ends. An optional participant passed as null
// does not count as lost, as in AttackWithoutActor. In T21OtherDies and T38OtherDies the victim is
// not named by the message, so its death must change nothing. CSubdueMsg is the uneven one: with
// both parties named it survives the loss of its target but not of its actor, while with only a
// target named the loss of that target drops it. CMsgType35 takes a group in either of two places,
// and losing it drops the message from both.
INSTANTIATE_TEST_SUITE_P(
    Types, WatchedReferenceTest,
    ::testing::Values(
        WatchCase{"MoveAgentDies", [](const Parties& p) { return Move(p.agentA); }, 0, Loss::ObjectDies, false},
        WatchCase{"MoveWithoutAgent", [](const Parties&) { return Move(nullptr); }, 0, Loss::ObjectDies, true},
        WatchCase{"T20NodeDies", [](const Parties& p) { return std::make_unique<CMsgType20>(p.a); }, 0,
                  Loss::ObjectDies, false},
        WatchCase{"T20AgentLeaves", [](const Parties& p) { return std::make_unique<CMsgType20>(p.a); }, 0,
                  Loss::AgentLeaves, false},
        WatchCase{"T21AgentLeaves", [](const Parties& p) { return std::make_unique<CMsgType21>(p.a); }, 0,
                  Loss::AgentLeaves, false},
        WatchCase{"T21OtherDies", [](const Parties& p) { return std::make_unique<CMsgType21>(p.a); }, 1,
                  Loss::ObjectDies, true},
        WatchCase{"AttackTargetDies", [](const Parties& p) { return std::make_unique<CAttackMsg>(p.a, p.b, 0, 1.0f); },
                  0, Loss::ObjectDies, false},
        WatchCase{"AttackActorDies", [](const Parties& p) { return std::make_unique<CAttackMsg>(p.a, p.b, 0, 1.0f); },
                  1, Loss::ObjectDies, false},
        WatchCase{"AttackWithoutActor",
                  [](const Parties& p) { return std::make_unique<CAttackMsg>(p.a, nullptr, 1, 1.0f); }, 1,
                  Loss::ObjectDies, true},
        WatchCase{"T25NodeDies", [](const Parties& p) { return std::make_unique<CMsgType25>(p.a); }, 0,
                  Loss::ObjectDies, false},
        WatchCase{"T25AgentLeaves", [](const Parties& p) { return std::make_unique<CMsgType25>(p.a); }, 0,
                  Loss::AgentLeaves, true},
        WatchCase{"T27ADies", [](const Parties& p) { return std::make_unique<CMsgType27>(p.a, 1.0f, p.b, p.c); }, 0,
                  Loss::ObjectDies, false},
        WatchCase{"T27CDies", [](const Parties& p) { return std::make_unique<CMsgType27>(p.a, 1.0f, p.b, p.c); }, 1,
                  Loss::ObjectDies, false},
        WatchCase{"T27DDies", [](const Parties& p) { return std::make_unique<CMsgType27>(p.a, 1.0f, p.b, p.c); }, 2,
                  Loss::ObjectDies, false},
        WatchCase{"T27WithoutCAndD",
                  [](const Parties& p) { return std::make_unique<CMsgType27>(p.a, 1.0f, nullptr, nullptr); }, 1,
                  Loss::ObjectDies, true},
        WatchCase{"T28NodeDies", [](const Parties& p) { return std::make_unique<CMsgType28>(p.a, p.b); }, 0,
                  Loss::ObjectDies, false},
        WatchCase{"T28SecondDies", [](const Parties& p) { return std::make_unique<CMsgType28>(p.a, p.b); }, 1,
                  Loss::ObjectDies, false},
        WatchCase{"T40EnemyDies", [](const Parties& p) { return std::make_unique<CMsgType40>(p.a); }, 0,
                  Loss::ObjectDies, false},
        WatchCase{"T44AgentLeaves", [](const Parties& p) { return std::make_unique<CMsgType44>(p.a, 1, 2); }, 0,
                  Loss::AgentLeaves, false},
        WatchCase{"T45TargetDies", [](const Parties& p) { return std::make_unique<CGroupTaskMsg>(p.a, p.b, 4, 4.0f); },
                  0, Loss::ObjectDies, false},
        WatchCase{"T45ActorDies", [](const Parties& p) { return std::make_unique<CGroupTaskMsg>(p.a, p.b, 4, 4.0f); },
                  1, Loss::ObjectDies, false},
        WatchCase{"T45WithoutActor",
                  [](const Parties& p) { return std::make_unique<CGroupTaskMsg>(p.a, nullptr, 4, 4.0f); }, 1,
                  Loss::ObjectDies, true},
        WatchCase{"T45PointActorDies", [](const Parties& p) { return CGroupTaskMsg::InitAt(3, 4, p.b, 20, 4.0f); }, 1,
                  Loss::ObjectDies, false},
        WatchCase{"SubdueBothTargetDies", [](const Parties& p) { return std::make_unique<CSubdueMsg>(p.a, p.b); }, 0,
                  Loss::ObjectDies, true},
        WatchCase{"SubdueBothActorDies", [](const Parties& p) { return std::make_unique<CSubdueMsg>(p.a, p.b); }, 1,
                  Loss::ObjectDies, false},
        WatchCase{"SubdueTargetOnlyDies", [](const Parties& p) { return std::make_unique<CSubdueMsg>(p.a, nullptr); },
                  0, Loss::ObjectDies, false},
        WatchCase{"T35GroupDies", [](const Parties& p) { return std::make_unique<CMsgType35>(nullptr, p.agentA); }, 0,
                  Loss::ObjectDies, false},
        WatchCase{"T35AgentLeaves", [](const Parties& p) { return std::make_unique<CMsgType35>(p.agentA, nullptr); }, 0,
                  Loss::AgentLeaves, false},
        WatchCase{"T38GroupLeaves", [](const Parties& p) { return std::make_unique<CMsgType38>(p.agentA); }, 0,
                  Loss::AgentLeaves, false},
        WatchCase{"T38OtherDies", [](const Parties& p) { return std::make_unique<CMsgType38>(p.agentA); }, 2,
                  Loss::ObjectDies, true},
        WatchCase{"T48TargetDies", [](const Parties& p) { return std::make_unique<CMsgType48>(22, p.a); }, 0,
                  Loss::ObjectDies, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Target and actor each enter the mailbox's watcher list, so one message counts twice there.
// Removing or telling only the first match would leave an entry that points at a destroyed
// message.
TEST(AgentWatch, AMessageNamingOneMailboxTwiceIsToldTwiceAndLeavesNoEntry) {
  auto object = agenttest::MakeObject();
  CAgentNode* box = object->mailbox.get();
  {
    CAttackMsg attack(box, box, 0, 1.0f);
    EXPECT_EQ(box->WatcherCount(), 2);
  }
  EXPECT_EQ(box->WatcherCount(), 0);
  CAttackMsg attack(box, box, 0, 1.0f);
  // This time the mailbox dies first. Both pointers must be cleared, because the message is
  // destroyed later and may not reach back into the freed mailbox.
  object.reset();
  EXPECT_EQ(attack.Target(), nullptr);
  EXPECT_EQ(attack.Actor(), nullptr);
  EXPECT_FALSE(attack.IsValid());
}

TEST(AgentWatch, AnObjectsAgentSeesTheWholeRecordWhenTheObjectDies) {
  auto object = agenttest::MakeObject();
  object->x = 12;
  auto* agent = new CProbeAgent("unit", nullptr);
  agent->InitWithNode(object->mailbox.get());
  // The start value of -1 tells a callback that never ran from one that read the wrong number.
  int seenX = -1;
  // The raw pointer is needed because unique_ptr::reset clears its stored pointer before it
  // deletes, so object.get() would be null inside the callback.
  CGameObject* owner = object.get();
  agent->onDestroy = [&] { seenX = owner->x; };
  object.reset();
  EXPECT_EQ(seenX, 12);
}

// A task whose owner has a mailbox, aimed at a target.
class CTargetTask : public CGroupTask {
 public:
  // The target is a member of the base class, which an initialiser list here cannot name, so it is
  // assigned in the body.
  CTargetTask(COrderAgent* owner, CAgentNode* aim) : CGroupTask(owner) { target = aim; }
};

// Making the request also enters it in the task's pendingRequest. When the target dies, the
// request turns invalid, clears that field and leaves the requester's watcher list at once,
// although the request object itself still exists.
TEST(AgentWatch, ARequestForUnitsDiesWithItsTargetAndFreesItsTask) {
  auto object = agenttest::MakeObject();
  COrderAgent owner(kOrderAttack);
  CTargetTask task(&owner, object->mailbox.get());
  CMsgType34 request(&task, 2.5f, owner.Mailbox());
  EXPECT_EQ(task.pendingRequest, &request);
  EXPECT_EQ(request.Requester(), owner.Mailbox());
  EXPECT_TRUE(request.IsValid());
  object.reset();
  EXPECT_FALSE(request.IsValid());
  EXPECT_EQ(task.pendingRequest, nullptr);
  EXPECT_EQ(owner.Mailbox()->WatcherCount(), 0);
}

TEST(AgentWatch, ARequestOutlivesItsTaskWithoutHoldingIt) {
  auto object = agenttest::MakeObject();
  COrderAgent owner(kOrderAttack);
  auto task = std::make_unique<CTargetTask>(&owner, object->mailbox.get());
  CMsgType34 request(task.get(), 1.0f);
  auto clone = request.Clone();
  // The clone takes over the task's single pendingRequest field from the request it was copied
  // from.
  EXPECT_EQ(task->pendingRequest, clone.get());
  task.reset();
  // The task's death reaches the clone, which then counts as invalid and no longer refers to the
  // task.
  EXPECT_FALSE(clone->IsValid());
  clone.reset();  // must not touch the freed task
  // The one watcher left is the first request, which is still alive; the clone removed its own
  // entry when it was destroyed.
  EXPECT_EQ(object->mailbox->WatcherCount(), 1);
}

}  // namespace
