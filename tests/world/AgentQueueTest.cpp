// Mailbox queues: the order a tick hands messages to the agent, and where
// messages go without an agent.
#include <gtest/gtest.h>

#include "tests/world/AgentProbe.h"

using agenttest::CProbeAgent;
using agenttest::Journal;
using agenttest::Report;

namespace {

// Posts messages into mailboxes and checks what comes out, either through the journal of a probe
// agent or through counts read from the mailbox itself. A journal entry such as "a:2/1" starts
// with the agent's name and ends with the code given to Report, whose second argument is the
// urgent byte. The parameterized test posts a list of such reports and drains them with one Tick.
// The later tests give the mailbox no agent, so that a fallback handler takes the message, or let
// its object die with messages still queued. Each journal is declared before the agents and
// objects that write to it, so it outlives them.
struct PostCase {
  const char* name;
  std::vector<std::pair<int, int>> posts;  // code, urgent byte
  std::vector<std::string> handled;
};

class QueueOrderTest : public ::testing::TestWithParam<PostCase> {};

TEST_P(QueueOrderTest, OneTickHandlesInQueueOrder) {
  Journal journal;
  CProbeAgent agent("a", &journal);
  for (auto [code, urgent] : GetParam().posts) agent.Mailbox()->PostMessage(Report(code, urgent));
  agent.Tick();
  EXPECT_EQ(journal, GetParam().handled);
  // Both queues must be empty after one tick, which shows that nothing was left over for the next
  // one.
  EXPECT_EQ(agent.Mailbox()->UrgentQueue().Count() + agent.Mailbox()->NormalQueue().Count(), 0);
}

// Byte 1 joins the front of the urgent queue and byte 0 the back of the normal one. In
// UrgentBeforeNormal the posts 1, 2, 3, 4 leave the urgent queue as 4, 2 and the normal queue as
// 1, 3, so the tick handles 4, 2, 1, 3.
INSTANTIATE_TEST_SUITE_P(
    Orders, QueueOrderTest,
    ::testing::Values(PostCase{"UrgentLastInFirstOut", {{1, 1}, {2, 1}}, {"a:2/2", "a:2/1"}},
                      PostCase{"NormalFirstInFirstOut", {{1, 0}, {2, 0}, {3, 0}}, {"a:2/1", "a:2/2", "a:2/3"}},
                      PostCase{
                          "UrgentBeforeNormal", {{1, 0}, {2, 1}, {3, 0}, {4, 1}}, {"a:2/4", "a:2/2", "a:2/1", "a:2/3"}},
                      // Any other non-zero byte picks the urgent queue but joins at its back.
                      PostCase{"UrgentByteTwoJoinsTheBack", {{1, 2}, {2, 2}, {3, 1}}, {"a:2/3", "a:2/1", "a:2/2"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AgentQueue, PostReturnsTheNewLengthOfTheQueueJoined) {
  CProbeAgent agent("a", nullptr);
  CAgentNode* box = agent.Mailbox();
  EXPECT_EQ(box->PostMessage(Report(1)), 1);
  EXPECT_EQ(box->PostMessage(Report(2)), 2);
  // The urgent queue counts by itself: the result is 1 although two normal messages already wait.
  EXPECT_EQ(box->PostMessage(Report(3, 1)), 1);
}

TEST(AgentQueue, MessagesPostedWhileDrainingAreHandledInTheSameDrain) {
  Journal journal;
  CProbeAgent agent("a", &journal);
  agent.onMessage = [&](CAgentMsg& m) {
    auto& r = static_cast<CUnitReportMsg&>(m);
    // Only code 1 posts again. Without the test, report 9 would post another 9 and the drain would
    // never run dry.
    if (r.code == 1) agent.Mailbox()->PostMessage(Report(9));
  };
  agent.Mailbox()->PostMessage(Report(1));
  agent.Mailbox()->PostMessage(Report(2));
  agent.Tick();
  EXPECT_EQ(journal, (Journal{"a:2/1", "a:2/2", "a:2/9"}));
}

class CountingFallback : public CAgentFallback {
 public:
  // The counters live in the test and not in the handler, because the test reads them after the
  // mailbox has deleted the handler.
  CountingFallback(int* handled, int* deleted) : handled_(handled), deleted_(deleted) {}
  ~CountingFallback() override { ++*deleted_; }
  void HandleFallbackMessage(CAgentMsg& message) override {
    ++*handled_;
    lastType = message.type;
  }
  int lastType = 0;

 private:
  int* handled_;
  int* deleted_;
};

TEST(AgentQueue, WithoutAgentTheFallbackSeesEachMessageOnceAndNothingIsKept) {
  auto object = agenttest::MakeObject();
  CAgentNode* box = object->mailbox.get();
  int handled = 0, deleted = 0;
  box->SetFallback(new CountingFallback(&handled, &deleted));
  box->PostMessage(std::make_unique<CReportMsg>());
  // No tick is needed: without an agent the fallback is called from within PostMessage, and the
  // message never enters a queue.
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(box->NormalQueue().Count(), 0);
  EXPECT_EQ(box->DroppedCount(), 0);
  // The mailbox owns the handler: shutting down deletes it.
  box->Shutdown();
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(box->Fallback(), nullptr);
  // With neither agent nor fallback left, the message is dropped, and only the drop counter tells
  // of it.
  box->PostMessage(std::make_unique<CReportMsg>());
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(box->DroppedCount(), 1);
}

// A message that notes its own deletion.
class CNoisyMsg : public CAgentMsg {
 public:
  CNoisyMsg(Journal* journal, int urgentByte) : CAgentMsg(urgentByte, kMsgType39, nullptr), journal_(journal) {}
  ~CNoisyMsg() override { journal_->push_back("msg~"); }

 private:
  Journal* journal_;
};

TEST(AgentQueue, AnObjectsDeathDeletesItsQueuedMessagesUnhandledAfterItsAgent) {
  Journal journal;
  auto object = agenttest::MakeObject();
  auto* agent = new CProbeAgent("unit", &journal);
  agent->InitWithNode(object->mailbox.get());
  // One message goes to each queue, so both queues are seen to be emptied. The two entries read
  // alike, so the order between them is not checked.
  object->mailbox->PostMessage(std::make_unique<CNoisyMsg>(&journal, 0));
  object->mailbox->PostMessage(std::make_unique<CNoisyMsg>(&journal, 1));
  object.reset();
  EXPECT_EQ(journal, (Journal{"unit~", "msg~", "msg~"}));
}

}  // namespace
