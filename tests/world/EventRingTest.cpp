// The event message ring: five entries, shown one at a time for a little over
// three seconds of the platform clock, places on screen dropped unseen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/InterfaceMsgTable.h"
#include "data/MsgTableWriter.h"
#include "gfx/TimedTextLine.h"
#include "platform/Clock.h"
#include "tests/world/WorldFixture.h"
#include "world/EventRing.h"

namespace {

// Posts messages through CGameMap's static calls and checks which entry the ring shows, for how
// long, and what reaches the voice and the event line. The fixture swaps in a manual clock and a
// recording voice, so time moves only inside Run, which expires messages and then advances the
// clock. Tests read the ring through EventRing_ReadIndex and EventRing_Entry, where kind -1 means
// there is nothing to show. Ring, voice, clock and message table outlive a test, so SetUp and
// TearDown reset or restore them.
struct Voices : IMessageVoice {
  void Play(int voice, int volume, int priority) override { played.push_back({voice, volume, priority}); }
  struct Call {
    int voice, volume, priority;
  };
  // Calls in the order they came. An entry that spoke again on each frame would show up here as
  // extra calls.
  std::vector<Call> played;
};

class EventRingTest : public WorldTest {
 protected:
  // The base SetUp comes first because the view calls need its world. The view is centred on (32,
  // 32), which makes kOnScreen a visible place and kOffScreen a hidden one.
  void SetUp() override {
    WorldTest::SetUp();
    previousClock = platform::InstallClock(&clock);
    previousVoice = EventRing_SetVoice(&voices);
    CGameMap::ResetMessages();
    world->SetClipRect(0, 0, 320, 240);
    world->CentreViewOn(kOnScreen, kOnScreen);
  }
  // The clock and the voice are members of the fixture, so the globals must be handed back their
  // previous values before the fixture is destroyed.
  void TearDown() override {
    CGameMap::ResetMessages();
    EventRing_SetVoice(previousVoice);
    platform::InstallClock(previousClock);
    data::InterfaceMsgTable().Clear();
    WorldTest::TearDown();
  }
  // Expires once per frame for `ms` of the clock, 40 ms a frame.
  void Run(int ms) {
    // Expiry runs before the clock moves, so the last 40 ms are seen only by the next call.
    // Run(3100) makes 78 steps, and its last expiry sees 3080 ms.
    for (int t = 0; t < ms; t += 40) {
      world->ExpireMessages();
      clock.Advance(40);
    }
  }

  static constexpr int kOnScreen = 32, kOffScreen = 2;
  platform::ManualClock clock{1000};
  platform::Clock* previousClock = nullptr;
  Voices voices;
  IMessageVoice* previousVoice = nullptr;
};

// No frame runs before the sixth post, so "m1" is not yet being shown and may be overwritten.
TEST_F(EventRingTest, SixPostsKeepTheFiveNewest) {
  for (int i = 1; i <= 6; ++i) CGameMap::PostMessage(("m" + std::to_string(i)).c_str(), 0, 1, -1, -1, 0);
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    const EventRingEntry e = EventRing_Entry(EventRing_ReadIndex());
    ASSERT_NE(e.text, nullptr);
    shown.push_back(e.text);
    Run(3100);
  }
  // The sixth took the first's place; they show oldest first.
  EXPECT_EQ(EventRing_Entry(EventRing_ReadIndex()).kind, -1);
  EXPECT_EQ(shown, (std::vector<std::string>{"m2", "m3", "m4", "m5", "m6"}));
}

// The single frame puts "m1" on show and so protects it. "m6" takes the slot of "m2" instead and
// is therefore shown second.
TEST_F(EventRingTest, AFullRingKeepsTheMessageBeingShown) {
  for (int i = 1; i <= 5; ++i) CGameMap::PostMessage(("m" + std::to_string(i)).c_str(), 0, 1, -1, -1, 0);
  Run(40);
  CGameMap::PostMessage("m6", 0, 1, -1, -1, 0);
  EXPECT_STREQ(EventRing_Entry(EventRing_ReadIndex()).text, "m1");
  std::vector<std::string> shown;
  for (int i = 0; i < 5; ++i) {
    shown.push_back(EventRing_Entry(EventRing_ReadIndex()).text);
    Run(3100);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"m1", "m6", "m3", "m4", "m5"}));
}

TEST_F(EventRingTest, AMessageShowsForJustOverThreeSecondsWithOneVoice) {
  CGameMap::PostMessage("first", 9, 0, kOffScreen, kOffScreen, 0);
  CGameMap::PostMessage("second", 0, 1, -1, -1, 0);
  Run(3000);
  EXPECT_EQ(Gfx_EventLine().Text(), "first");
  ASSERT_NE(EventRing_Entry(EventRing_ReadIndex()).text, nullptr);
  EXPECT_STREQ(EventRing_Entry(EventRing_ReadIndex()).text, "first");
  // These two steps expire at 3000 and 3040 ms, by which time the first entry has gone.
  Run(80);
  EXPECT_STREQ(EventRing_Entry(EventRing_ReadIndex()).text, "second");
  ASSERT_EQ(voices.played.size(), 1u);
  EXPECT_EQ(voices.played[0].voice, 9);
  EXPECT_EQ(voices.played[0].volume, 100);
  EXPECT_EQ(voices.played[0].priority, 7);
  Run(40);
  EXPECT_EQ(Gfx_EventLine().Text(), "second");
}

TEST_F(EventRingTest, APlaceAlreadyOnScreenIsNeverShown) {
  // The line keeps text between messages, so it is emptied first; otherwise the last check could
  // see an older message.
  Gfx_EventLine().SetText("", 0);
  CGameMap::PostMessage("here", 5, 0, kOnScreen, kOnScreen, 0);
  world->ExpireMessages();
  EXPECT_EQ(EventRing_Entry(EventRing_ReadIndex()).kind, -1);
  EXPECT_TRUE(voices.played.empty());
  EXPECT_EQ(Gfx_EventLine().Text(), "");
}

// 2000 ms before and 2000 ms after the replacement exceed one entry's time. The entry survives
// only if replacing it restarts its time, and it speaks again with the new voice.
TEST_F(EventRingTest, ReplaceRestartsTheShownEntry) {
  CGameMap::PostMessage("old", 3, 1, -1, -1, 0);
  Run(2000);
  CGameMap::PostMessage("new", 4, 0, kOffScreen, kOffScreen + 1, 1);
  const int read = EventRing_ReadIndex();
  Run(2000);
  EXPECT_EQ(EventRing_ReadIndex(), read);
  EXPECT_STREQ(EventRing_Entry(read).text, "new");
  EXPECT_EQ(EventRing_Entry(read).y, kOffScreen + 1);
  ASSERT_EQ(voices.played.size(), 2u);
  EXPECT_EQ(voices.played[1].voice, 4);
}

// A message without a place, at (-1, -1), leaves the view alone. The second jump comes straight
// after its post, so a message need not have been shown first.
TEST_F(EventRingTest, GoToLastMessageCentresOnItsPlace) {
  CGameMap::PostMessage("general", 0, 1, -1, -1, 0);
  world->GoToLastMessage();
  int cx = 0, cy = 0;
  world->GetViewCentre(&cx, &cy);
  EXPECT_EQ(cx, kOnScreen);
  Run(3100);
  CGameMap::PostMessage("there", 0, 0, 20, 12, 0);
  world->GoToLastMessage();
  world->GetViewCentre(&cx, &cy);
  EXPECT_EQ(cx, 20);
  EXPECT_EQ(cy, 12);
}

TEST_F(EventRingTest, ExternalMessagesComeFromTheGeneralTable) {
  data::CMsgTableWriter w;
  w.Section("GENERAL");
  ASSERT_TRUE(w.Entry("2", "6", "A new home"));
  ASSERT_TRUE(w.Entry("8", "0", "%s left %n %d%%"));
  data::InterfaceMsgTable().LoadText(w.Text(), data::MsgTableNames{});
  CGameMap::PostExternalMessage(2);
  EventRingEntry e = EventRing_Entry(EventRing_ReadIndex());
  EXPECT_STREQ(e.text, "A new home");
  EXPECT_EQ(e.voice, 6);
  EXPECT_EQ(e.kind, 1);
  Run(3100);
  // The data text's conversions take only the arguments given.
  CGameMap::PostExternalMessageF(8, {"Olaf", 50});
  EXPECT_STREQ(EventRing_Entry(EventRing_ReadIndex()).text, "Olaf left %n 50%");
  Run(3100);
  // A long result is cut as the fixed buffer cuts it.
  CGameMap::PostExternalMessageF(8, {std::string(2000, 'x'), 1});
  // 1023 characters and the terminator fill 1024 bytes.
  EXPECT_EQ(std::string(EventRing_Entry(EventRing_ReadIndex()).text).size(), 1023u);
  Run(3100);
  // No text for the index: nothing is posted.
  CGameMap::PostExternalMessageF(5, {1});
  EXPECT_EQ(EventRing_Entry(EventRing_ReadIndex()).kind, -1);
}

}  // namespace
