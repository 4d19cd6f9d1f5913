// The main window's handling of session events while a map runs: chat
// lines, the start event, and what never reaches the world this way.
#include <gtest/gtest.h>

#include <memory>

#include "net/SessionEvent.h"
#include "shell/GameWnd.h"
#include "shell/game/NetPlay.h"
#include "tests/shell/GameShellSupport.h"
#include "world/GameMap.h"

namespace {

using shelltest::ShellHarness;

CSessionEvent Event(int type, std::vector<uint8_t> data = {}) {
  CSessionEvent e;
  e.type = type;
  e.sender = 2;
  e.data = std::move(data);
  return e;
}

std::vector<uint8_t> Text(const std::string& s) {
  std::vector<uint8_t> d(s.begin(), s.end());
  d.push_back(0);
  return d;
}

platform::LResult Deliver(CGameWnd& w, CSessionEvent& e) {
  return w.OnNetEvent(e.WParam(), reinterpret_cast<platform::LParam>(&e));
}

TEST(NetEventsOnSample, ChatLinesFillSevenSlotsTheEighthReplacesTheOldestAndTheyExpire) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameWnd& w = *h.Window();
  w.SetNet(std::make_shared<CNetPlay>(w));
  for (int i = 0; i < 8; ++i) {
    CSessionEvent e = Event(kNetEventChat, Text("Bert: line " + std::to_string(i)));
    EXPECT_EQ(Deliver(w, e), 1);
    h.Clock().Advance(100);
  }
  const auto& chat = h.State()->chat;
  EXPECT_EQ(chat[0].text, "Bert: line 7") << "the oldest slot took the eighth line";
  for (int i = 1; i < 7; ++i) EXPECT_EQ(chat[i].text, "Bert: line " + std::to_string(i));
  EXPECT_EQ(chat[0].colour, 0x00FFFFu);
  // Eight seconds after its arrival a line is gone at the next picture:
  // lines 1 to 6 came 100 to 600 ms after the start, line 7 at 700 ms.
  h.Clock().Advance(8650 - 800);
  w.Blit();
  for (int i = 1; i < 7; ++i) EXPECT_TRUE(chat[i].text.empty()) << i;
  EXPECT_EQ(chat[0].text, "Bert: line 7");
  w.SetNet(nullptr);
}

TEST(NetEventsOnSample, TheStartWithoutAWaitWindowAndAFramesOrderChangeNothing) {
  ShellHarness h;
  ASSERT_TRUE(shelltest::StartOnMap(h));
  CGameWnd& w = *h.Window();
  w.SetNet(std::make_shared<CNetPlay>(w));
  h.Request(3);  // pause
  h.Pump(1);
  ASSERT_EQ(h.State()->paused, 1);
  const uint32_t hash = h.World()->ComputeStateHash();
  CSessionEvent start = Event(kNetEventStart, {1, 0, 0, 0});
  EXPECT_EQ(Deliver(w, start), 1);
  EXPECT_EQ(h.State()->paused, 1) << "no wait window: the game does not resume";
  // A frame's order runs from the batch at its frame, never from the queue.
  for (size_t size : {12u, 16u}) {
    CSessionEvent order = Event(kNetEventOrder, std::vector<uint8_t>(size, 0));
    order.data[0] = 1;
    order.data[2] = 0x02;
    EXPECT_EQ(Deliver(w, order), 1);
  }
  EXPECT_EQ(h.World()->ComputeStateHash(), hash);
  w.SetNet(nullptr);
  // Without a session the message is the framework's.
  CSessionEvent chat = Event(kNetEventChat, Text("Bert: hello"));
  Deliver(w, chat);
  EXPECT_TRUE(h.State()->chat[0].text.empty());
}

}  // namespace
