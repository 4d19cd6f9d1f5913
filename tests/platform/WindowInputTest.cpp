// Mouse and keyboard input reach the right window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/window/Keys.h"
#include "tests/platform/HeadlessScreen.h"

namespace {

using namespace platform;

// Injects mouse and keyboard events through a headless screen and checks which window hears them,
// in which coordinates and as which message. The fixture builds a fixed tree whose windows append
// what they hear to one shared log, in order of delivery. A test injects input on screen.video(),
// pumps the queue and then reads the log, so an assertion on the log before the pump would see
// nothing new. State queries on screen.system(), such as focus, capture and pointer, are checked
// directly.
struct Hit {
  std::string who;
  uint32_t message;
  Point client;
  WParam wParam;
};

class Recorder : public Window {
 public:
  Recorder(std::string name, std::vector<Hit>& log) : name_(std::move(name)), log_(log) {}
  LResult OnMessage(uint32_t m, WParam w, LParam l) override {
    // Creation and paint traffic is left out of the log. UnpackPoint runs for keyboard messages
    // too, so client means something only for mouse messages.
    if (IsMouseMessage(m) || IsKeyboardMessage(m)) log_.push_back({name_, m, UnpackPoint(l), w});
    return DefaultProc(m, w, l);
  }

 private:
  std::string name_;
  // Refers to the fixture's vector, which must outlive the window.
  std::vector<Hit>& log_;
};

class WindowInputTest : public ::testing::Test {
 protected:
  // Members are destroyed in reverse order, so the four windows go first, then the log they write
  // to, then the screen. Keep this order.
  testsupport::HeadlessScreen screen{Mode565(200, 150)};
  std::vector<Hit> log;
  Recorder top{"top", log}, panel{"panel", log}, button{"button", log}, hidden{"hidden", log};

  void SetUp() override {
    // Rectangles are left, top, right, bottom, relative to the parent. The button's {10, 10, 50,
    // 30} inside a panel at (20, 20) covers (30, 30) to (70, 50) on the screen.
    ASSERT_TRUE(top.Create(nullptr, {0, 0, 200, 150}, ws::kPopup | ws::kVisible));
    ASSERT_TRUE(panel.Create(&top, {20, 20, 120, 120}, ws::kChild | ws::kVisible));
    ASSERT_TRUE(button.Create(&panel, {10, 10, 50, 30}, ws::kChild | ws::kVisible | ws::kTransparent));
    // Above the button in z-order but hidden: never hit.
    ASSERT_TRUE(hidden.Create(&panel, {0, 0, 100, 100}, ws::kChild));
    // Handles what creation queued, so that each test starts with an empty log.
    screen.Pump();
    log.clear();
  }

  // Copies out the presses of both kinds and leaves out moves and releases, so one click counts
  // once. The copy stays valid when the log is cleared.
  std::vector<Hit> Downs() {
    std::vector<Hit> out;
    for (const Hit& h : log)
      if (h.message == msg::kLButtonDown || h.message == msg::kLButtonDblClk) out.push_back(h);
    return out;
  }
};

TEST_F(WindowInputTest, ClickReachesDeepestVisibleWindowUnderThePoint) {
  struct Case {
    Point screen;
    const char* who;
    Point client;
  } cases[] = {
      {{35, 35}, "button", {5, 5}},     // inside the button (20+10, 20+10)
      {{100, 100}, "panel", {80, 80}},  // panel only
      {{5, 5}, "top", {5, 5}},          // outside the panel
  };
  for (const Case& c : cases) {
    // Downs() reads the whole log, so presses of the previous case would break the size check.
    log.clear();
    screen.video().Click(c.screen);
    screen.Pump();
    auto downs = Downs();
    ASSERT_EQ(downs.size(), 1u) << c.who;
    EXPECT_EQ(downs[0].who, c.who);
    EXPECT_EQ(downs[0].client, c.client) << c.who;
    EXPECT_EQ(downs[0].wParam & mk::kLButton, mk::kLButton);
  }
}

TEST_F(WindowInputTest, CaptureTakesEveryMouseMessageInItsOwnCoordinates) {
  button.SetCapture();
  screen.video().Click({5, 5});
  screen.Pump();
  auto downs = Downs();
  ASSERT_EQ(downs.size(), 1u);
  EXPECT_EQ(downs[0].who, "button");
  // The click lies outside the button, whose corner is at (30, 30): 5 - 30 = -25. Negative
  // coordinates must survive the packing into the LParam.
  EXPECT_EQ(downs[0].client, (Point{-25, -25}));
  button.ReleaseCapture();
  log.clear();
  // The same click without capture goes back to the window under the point.
  screen.video().Click({5, 5});
  screen.Pump();
  ASSERT_EQ(Downs().size(), 1u);
  EXPECT_EQ(Downs()[0].who, "top");
}

TEST_F(WindowInputTest, PointerPositionAndTheWindowUnderItAreKeptForOtherThreads) {
  screen.video().MoveMouse({35, 35});
  screen.Pump();
  EXPECT_EQ(screen.system().CursorPos(), (Point{35, 35}));
  EXPECT_EQ(screen.system().WindowUnderPointer(), &button);
  button.Show(false);  // the tree changed under a still pointer
  // No move and no pump came in between, so the answer has to follow the tree as it is now, not
  // the last mouse message.
  EXPECT_EQ(screen.system().WindowUnderPointer(), &panel);
  panel.Destroy();
  EXPECT_EQ(screen.system().WindowUnderPointer(), &top);
  top.SetCapture();
  EXPECT_TRUE(screen.video().PointerCaptured());
  top.ReleaseCapture();
  EXPECT_FALSE(screen.video().PointerCaptured());
}

TEST_F(WindowInputTest, DisabledWindowsAndTheirChildrenHearNothing) {
  panel.Enable(false);
  screen.video().Click({35, 35});
  screen.Pump();
  // The point lies in the button, which is itself enabled; its disabled parent is enough to
  // silence it. The press does not fall through to top either, since the log covers all four
  // windows.
  EXPECT_TRUE(Downs().empty());
  panel.Enable(true);
  screen.video().Click({35, 35});
  screen.Pump();
  EXPECT_EQ(Downs().size(), 1u);
}

TEST_F(WindowInputTest, DoubleClickNeedsTheStyleTimeAndPlace) {
  Recorder dbl{"dbl", log};
  // Lies to the right of the panel, which ends at x = 120, so no other child covers the clicks.
  ASSERT_TRUE(dbl.Create(&top, {150, 0, 200, 50}, ws::kChild | ws::kVisible | ws::kDoubleClicks));
  screen.video().Click({160, 10});
  screen.clock().Advance(200);
  // One pixel off and 200 ms later still counts as the same place and in time.
  screen.video().Click({161, 10});
  screen.clock().Advance(200);
  screen.video().Click({161, 10});  // a third press starts again
  // The third press was a plain one, so a fourth in time would have been a double click. Only the
  // 600 ms gap prevents it.
  screen.clock().Advance(600);
  screen.video().Click({161, 10});  // too late for a double click
  screen.Pump();
  std::vector<uint32_t> kinds;
  for (const Hit& h : Downs()) kinds.push_back(h.message);
  EXPECT_EQ(kinds,
            (std::vector<uint32_t>{msg::kLButtonDown, msg::kLButtonDblClk, msg::kLButtonDown, msg::kLButtonDown}));
  log.clear();
  // Without the style the second press stays a press.
  screen.video().Click({35, 35});
  // Time and place would fit here, as the clock has not moved; only kDoubleClicks is missing on
  // the button.
  screen.video().Click({35, 35});
  screen.Pump();
  EXPECT_EQ(Downs().size(), 2u);
  EXPECT_EQ(Downs()[1].message, msg::kLButtonDown);
}

TEST_F(WindowInputTest, KeysGoToTheFocusWithCharactersForTextAndControlKeys) {
  panel.SetFocus();
  // Pressed and not released, which is why the checks at the end still find Shift down.
  screen.video().Key(vk::kShift, true);
  screen.video().TypeKey('A', "A");
  screen.video().Type("\xE9");  // e acute in Windows-1252, from an input method
  screen.video().PressKey(vk::kReturn);
  screen.Pump();
  std::vector<std::pair<uint32_t, WParam>> got;
  for (const Hit& h : log) {
    EXPECT_EQ(h.who, "panel");
    got.push_back({h.message, h.wParam});
  }
  // Each kChar comes between the press and the release of its key. Shift gives no character, and
  // the typed 0xE9 has no key messages around it. It must arrive as 0xE9, not as a sign-extended
  // negative char.
  std::vector<std::pair<uint32_t, WParam>> want = {
      {msg::kKeyDown, vk::kShift}, {msg::kKeyDown, 'A'},         {msg::kChar, 'A'},         {msg::kKeyUp, 'A'},
      {msg::kChar, 0xE9},          {msg::kKeyDown, vk::kReturn}, {msg::kChar, vk::kReturn}, {msg::kKeyUp, vk::kReturn},
  };
  EXPECT_EQ(got, want);
  EXPECT_TRUE(screen.system().IsKeyDown(vk::kShift));
  EXPECT_EQ(screen.system().MouseFlags() & mk::kShift, mk::kShift);
}

TEST_F(WindowInputTest, AnUntranslatedPressTypesNothing) {
  panel.SetFocus();
  screen.video().TypeKey('Q', "q");
  screen.video().PressKey(vk::kEscape);
  screen.video().TypeKey('W', "w");
  // An accelerator takes Q and Escape: they are dispatched but not translated.
  Message m;
  // Takes the place of screen.Pump(), because the test has to choose for each message whether
  // Translate is called.
  while (screen.system().Peek(m)) {
    if (m.id == msg::kKeyDown && (m.wParam == 'Q' || m.wParam == vk::kEscape)) {
      screen.system().Dispatch(m);
      continue;
    }
    // Translate is what yields the kChar, and it must get ahead of the key-up already waiting in
    // the queue. The character is the 'w' given to TypeKey, not the key code 'W'.
    screen.system().Translate(m);
    screen.system().Dispatch(m);
  }
  std::vector<std::pair<uint32_t, WParam>> got;
  for (const Hit& h : log) got.push_back({h.message, h.wParam});
  std::vector<std::pair<uint32_t, WParam>> want = {
      {msg::kKeyDown, 'Q'}, {msg::kKeyUp, 'Q'}, {msg::kKeyDown, vk::kEscape}, {msg::kKeyUp, vk::kEscape},
      {msg::kKeyDown, 'W'}, {msg::kChar, 'w'},  {msg::kKeyUp, 'W'},
  };
  EXPECT_EQ(got, want);
}

TEST_F(WindowInputTest, WithoutFocusKeysGoToTheTopmostTopLevelWindow) {
  screen.video().PressKey(vk::kEscape);
  screen.Pump();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log[0].who, "top");
}

TEST_F(WindowInputTest, HidingTheFocusOrCaptureOwnerDropsIt) {
  button.SetFocus();
  button.SetCapture();
  // The button's own visible flag is untouched. Hiding its parent is enough to take focus and
  // capture away, and to let the point fall through to top.
  panel.Show(false);
  EXPECT_EQ(screen.system().Focus(), nullptr);
  EXPECT_EQ(screen.system().Capture(), nullptr);
  EXPECT_EQ(screen.system().WindowFromPoint({35, 35}), &top);
}

TEST_F(WindowInputTest, PointerDisplayCountFollowsShowAndHide) {
  EXPECT_TRUE(screen.video().PointerShown());
  // The calls return the new count, which starts at 0. The pointer is shown only while the count
  // is not negative, so two hides need two shows: -1, -2, -1, 0.
  EXPECT_EQ(screen.system().ShowPointer(false), -1);
  EXPECT_EQ(screen.system().ShowPointer(false), -2);
  EXPECT_FALSE(screen.video().PointerShown());
  EXPECT_EQ(screen.system().ShowPointer(true), -1);
  EXPECT_FALSE(screen.video().PointerShown());
  EXPECT_EQ(screen.system().ShowPointer(true), 0);
  EXPECT_TRUE(screen.video().PointerShown());
}

TEST_F(WindowInputTest, PointerShapeReachesTheBackendAndGivesBackThePrevious) {
  using platform::PointerShape;
  EXPECT_EQ(screen.system().CurrentPointerShape(), PointerShape::Arrow);
  EXPECT_EQ(screen.system().SetPointerShape(PointerShape::Wait), PointerShape::Arrow);
  EXPECT_EQ(screen.video().CurrentPointerShape(), PointerShape::Wait);
  EXPECT_EQ(screen.system().SetPointerShape(PointerShape::Wait), PointerShape::Wait);
  EXPECT_EQ(screen.system().SetPointerShape(PointerShape::Arrow), PointerShape::Wait);
  // Setting Wait twice reaches the backend twice; repeats are not filtered out.
  EXPECT_EQ(screen.video().PointerShapes(),
            (std::vector<PointerShape>{PointerShape::Wait, PointerShape::Wait, PointerShape::Arrow}));
}

TEST_F(WindowInputTest, ClosingTheOutputAsksTheMainWindowToClose) {
  Window later;
  // A window made later than `top` is not the main one, even when above it.
  ASSERT_TRUE(later.Create(nullptr, {0, 0, 10, 10}, ws::kPopup | ws::kVisible | ws::kTopMost));
  // Arrives as a request to the main window, not as an immediate end, so a window can answer it in
  // its own handler.
  screen.video().Quit();
  screen.Pump();
  EXPECT_FALSE(top.IsCreated());  // closed by the default handling
  EXPECT_TRUE(later.IsCreated());
}

}  // namespace
