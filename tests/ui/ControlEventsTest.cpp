// Control events: the words of a message are read in one place and handed
// to typed handlers; what the controls send carries ids, never pointers, so
// a posted command is as safe as a sent one; the wait pointer shows while
// the toolkit reads folders, scripts and map headers.

#include <gtest/gtest.h>

#include <fstream>

#include "data/GuiScriptWriter.h"
#include "tests/support/TempDir.h"
#include "tests/ui/TestDialog.h"
#include "ui/GuiScript.h"
#include "ui/SkinFileList.h"
#include "ui/SkinListBox.h"
#include "ui/SkinScrollBar.h"

namespace {

using namespace skintest;
using platform::Point;
using platform::PointerShape;
namespace msg = platform::msg;

// Every typed event a window hears, as text.
struct EventLog : ui::CSkinWindow {
  // Handlers append in the order they run, so a test can check both which handler was called and
  // how often.
  std::vector<std::string> events;
  // Flags are printed as their raw bits: left button with shift is 1 + 4, hence "f5" in the cases
  // below.
  std::string Text(const char* what, Point p, ui::KeyFlags f) {
    return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y) + " f" + std::to_string(f.bits);
  }
  void OnMouseDown(Point p, ui::KeyFlags f) override { events.push_back(Text("down", p, f)); }
  void OnMouseUp(Point p, ui::KeyFlags f) override { events.push_back(Text("up", p, f)); }
  void OnMouseMove(Point p, ui::KeyFlags f) override { events.push_back(Text("move", p, f)); }
  void OnMouseDoubleClick(Point p, ui::KeyFlags f) override { events.push_back(Text("double", p, f)); }
  void OnTimer(uint32_t id) override { events.push_back("timer " + std::to_string(id)); }
  // The action appears as its number, which the cases pin to 0 for key down, 1 for key up and 2
  // for a character. The key flags are left out of the text, and true reports the key as handled.
  bool OnKey(ui::KeyAction a, uint32_t key, ui::KeyFlags) override {
    events.push_back("key " + std::to_string(static_cast<int>(a)) + " " + std::to_string(key));
    return true;
  }
  void OnCommand(int id, int code) override {
    events.push_back("command " + std::to_string(id) + " " + std::to_string(code));
  }
  void OnScroll(int id, bool vertical, int code, int position) override {
    events.push_back("scroll " + std::to_string(id) + (vertical ? " v " : " h ") + std::to_string(code) + " " +
                     std::to_string(position));
  }
};

// Sends raw messages straight to one window and compares the text its typed handlers log.
TEST(ControlEvents, MessagesAreUnpackedIntoTypedHandlers) {
  testsupport::HeadlessScreen screen(platform::Mode565(64, 64));
  EventLog w;
  ASSERT_TRUE(w.Create(nullptr, {0, 0, 64, 64}, platform::ws::kPopup | platform::ws::kVisible));
  struct Case {
    uint32_t message;
    platform::WParam wParam;
    platform::LParam lParam;
    const char* want;
  };
  // The values sit at the edges of the packing. Points of -3 and -1 must come back negative from
  // their packed halves, while scroll position 65535 must stay positive. A command holds the id in
  // the low word and the code in the high one; a scroll report holds the code low and the position
  // high, with the sender's id in the other parameter.
  const Case cases[] = {
      {msg::kLButtonDown, platform::mk::kLButton | platform::mk::kShift, platform::PackPoint({-3, 7}), "down -3,7 f5"},
      {msg::kLButtonUp, 0, platform::PackPoint({40, -1}), "up 40,-1 f0"},
      {msg::kMouseMove, platform::mk::kControl, platform::PackPoint({1, 2}), "move 1,2 f8"},
      {msg::kLButtonDblClk, 1, platform::PackPoint({5, 6}), "double 5,6 f1"},
      {msg::kTimer, 258, 0, "timer 258"},
      {msg::kKeyDown, platform::vk::kEscape, 1, "key 0 27"},
      {msg::kKeyUp, 'A', 1, "key 1 65"},
      {msg::kChar, 'a', 1, "key 2 97"},
      {msg::kCommand, platform::MakeWParam(1137, ui::en::kUpdate), 0, "command 1137 1024"},
      {msg::kHScroll, platform::MakeWParam(ui::sb::kThumbTrack, 65535), 201, "scroll 201 h 5 65535"},
      {msg::kVScroll, platform::MakeWParam(ui::sb::kLineUp, 0), 7, "scroll 7 v 0 0"},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so the comparison with a one-element list also fails if a message
    // reaches two handlers or none.
    w.events.clear();
    w.Send(c.message, c.wParam, c.lParam);
    EXPECT_EQ(w.events, std::vector<std::string>{c.want}) << c.want;
  }
}

// A window that keeps the words of every command and scroll report, as a
// window outside the toolkit reads them.
struct WordRecorder : platform::Window {
  struct Words {
    uint32_t message;
    platform::WParam wParam;
    platform::LParam lParam;
  };
  std::vector<Words> heard;
  // Keeps the raw words before default processing; other messages pass through unrecorded, so the
  // click and paint traffic does not disturb the count.
  platform::LResult OnMessage(uint32_t m, platform::WParam w, platform::LParam l) override {
    if (m == msg::kCommand || m == msg::kHScroll || m == msg::kVScroll) heard.push_back({m, w, l});
    return DefaultProc(m, w, l);
  }
};

// Clicks a button, a scroll bar and a list under one plain window, then checks the exact words
// each of them sent to it.
TEST(ControlEvents, ReportsNameTheirSenderByIdNeverByPointer) {
  testsupport::HeadlessScreen screen(platform::Mode565(200, 120));
  MemoryArchive archive;
  const Colour grey{120, 120, 130}, light{200, 200, 220};
  for (const char* name : {"BtU", "BtD", "ArU", "ArD", "Track", "Thumb"})
    archive.Add(name, BoxImage(12, 12, grey, light));
  WordRecorder parent;
  ASSERT_TRUE(parent.Create(nullptr, {0, 0, 200, 120}, platform::ws::kPopup | platform::ws::kVisible));
  ui::SkinBackBuffer buffer;
  buffer.CreateSurfaces(200, 120);
  ui::CSkinButton button;
  ASSERT_EQ(button.Create("", {4, 4, 16, 16}, &parent, 310, &buffer, "BtU", "BtD"), 1);
  ui::CSkinScrollBar bar;
  ASSERT_EQ(bar.Create({30, 4, 60, 16}, &parent, 311, &buffer, "Track", "ArU", "ArU", "ArD", "ArD"), 1);
  bar.SetStyle(0);
  // The arrows start at x 0 and x 18 and their images are 12 wide, so the click at x 22 below
  // lands in the second one.
  bar.SetArrowPositions({0, 0}, {18, 0});
  bar.SetRange(0, 10, 0, 0);
  ui::CSkinListBox list;
  ASSERT_EQ(list.Create({4, 30, 104, 110}, &parent, 312, &buffer, "", "", "", "", "", "", ""), 1);
  list.CreateFont("Arial", 8, false, false);
  list.SetRowsRect({0, 0, 100, 80});
  list.UpdateLayout(0);
  list.AddItem("one", {}, ui::kListColour, ui::kListColour, 0);

  screen.video().Click(button.ClientToScreen(Point{6, 6}));
  screen.video().Click(bar.ClientToScreen(Point{22, 6}));  // the second arrow
  screen.clock().Advance(1000);
  screen.video().Click(list.ClientToScreen(Point{10, 3}));
  screen.Pump();
  // One report for each click, in click order. This must be an ASSERT because the lines below
  // index the vector.
  ASSERT_EQ(parent.heard.size(), 3u);
  EXPECT_EQ(parent.heard[0].message, msg::kCommand);
  EXPECT_EQ(parent.heard[0].wParam, platform::MakeWParam(310, ui::bn::kClicked));
  // In Win32 this parameter would carry the control's window handle; here it stays zero, and the
  // id in the low word of the other parameter is all the parent gets.
  EXPECT_EQ(parent.heard[0].lParam, 0);
  EXPECT_EQ(parent.heard[1].message, msg::kHScroll);
  // The code is in the low word and the new position, 1, in the high word. The bar's id travels in
  // the second parameter, as both words of the first are taken.
  EXPECT_EQ(parent.heard[1].wParam, platform::MakeWParam(ui::sb::kLineDown, 1));
  EXPECT_EQ(parent.heard[1].lParam, 311);
  // The id is enough to get back to the control, by asking the parent for its child.
  EXPECT_EQ(parent.FindChild(static_cast<int>(parent.heard[1].lParam)), &bar);
  EXPECT_EQ(parent.heard[2].message, msg::kCommand);
  EXPECT_EQ(parent.heard[2].wParam, platform::MakeWParam(312, ui::lbn::kSelChange));
  EXPECT_EQ(parent.heard[2].lParam, 0);
}

// Members are built in declaration order, so the screen exists before the dialog's images and
// strings are prepared. It is also destroyed last, after the dialogs that the tests keep as
// locals.
class EventsDialogFixture : public ::testing::Test {
 protected:
  EventsDialogFixture() : screen_(platform::Mode565(320, 200)), strings_(TestStrings()) { PrepareTestDialog(archive_); }
  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
};

// Covers a command waiting in the queue, first with its control still alive and then with the
// control destroyed before the pump runs.
TEST_F(EventsDialogFixture, APostedCommandOutlivesItsSender) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  screen_.Pump();
  // Gives the group a checked button that the posted click on the second radio has to clear.
  dialog.radios[0].SetCheck(1, 0, 0);
  // Posted, then handled once the pump runs: the group follows as if sent.
  ASSERT_TRUE(dialog.Post(msg::kCommand, platform::MakeWParam(kRadio2, ui::bn::kClicked)));
  screen_.Pump();
  EXPECT_EQ(dialog.radios[0].GetCheck(), 0);
  // A command whose control is gone by the time it is handled reaches the
  // screen's handler and touches no control.
  dialog.radios[1].SetCheck(1, 0, 0);
  // The order matters: the command is queued first and its control destroyed next, so the id no
  // longer finds a control when the pump delivers it.
  ASSERT_TRUE(dialog.Post(msg::kCommand, platform::MakeWParam(kRadio3, ui::bn::kClicked)));
  dialog.radios[2].Destroy();
  screen_.Pump();
  // With the third radio gone, the group is not rearranged and the earlier choice stands.
  EXPECT_EQ(dialog.radios[1].GetCheck(), 1);
  // The dialog still hears both commands, in the order they were posted.
  EXPECT_EQ(dialog.commands, (std::vector<int>{kRadio2, kRadio3}));
}

// A control of the edit kind with an edit window inside it.
struct FakeEdit : ui::CSkinCtrl {
  // The type code marks this control as an edit field, the kind whose update code should cause a
  // redraw.
  FakeEdit() { SetTypeCode(ui::skintype::kEdit); }
  // Counts each call whatever its argument, then lets the base class draw as usual.
  void Draw(int present) override {
    ++draws;
    CSkinCtrl::Draw(present);
  }
  int draws = 0;
  platform::Window inner;
};

// Checks which pairs of sender and code make the dialog redraw an edit field.
TEST_F(EventsDialogFixture, EditFieldsRedrawOnTheirUpdateCode) {
  CTestDialog dialog(nullptr);
  ASSERT_EQ(dialog.Create(nullptr), 1);
  FakeEdit edit;
  ASSERT_EQ(edit.Create("", {2, 2, 40, 14}, &dialog, 600, dialog.BackBufferPtr()), 1);
  // The inner window has its own id, 601, and is a child of the field, not of the dialog. An
  // update sent under 601 must therefore be traced to the field with id 600.
  ASSERT_TRUE(edit.inner.Create(&edit, {0, 0, 38, 12}, platform::ws::kChild, "", 601));
  dialog.AddControl(&edit);
  struct Case {
    int id, code, draws;
  };
  // The inner window, the field itself, another code, an unknown sender.
  const Case cases[] = {{601, ui::en::kUpdate, 1}, {600, ui::en::kUpdate, 2}, {601, 0, 2}, {999, ui::en::kUpdate, 2}};
  // The expected draws are a running total, since the counter is not reset: 601 raises it to 1 and
  // 600 to 2, then the other code and the unknown id leave it at 2. The order of the cases matters
  // for that reason.
  for (const Case& c : cases) {
    ui::SendCommand(&dialog, c.id, c.code);
    EXPECT_EQ(edit.draws, c.draws) << c.id << " " << c.code;
  }
}

// Runs three kinds of reading and checks the pointer shapes each one sets, then a read nested
// inside a wait.
TEST_F(EventsDialogFixture, TheWaitPointerShowsWhileReading) {
  testsupport::TempDir dir;
  // The whole history must match: one change to the wait pointer and one back to the arrow, with
  // no flicker between.
  const std::vector<PointerShape> waited{PointerShape::Wait, PointerShape::Arrow};
  auto& video = screen_.video();

  ui::CSkinFileList list;
  list.SetRoots({{dir.path().string(), "temp"}});
  // Forgets shapes set earlier, so the history holds this read alone; the same is done before each
  // later read.
  video.ClearPointerShapes();
  list.SetFolder(dir.path().string(), 1);
  EXPECT_EQ(video.PointerShapes(), waited) << "file listing";

  CTestDialog dialog(nullptr);
  video.ClearPointerShapes();
  // The file does not exist, which shows that the arrow also comes back when reading fails.
  EXPECT_FALSE(dialog.ReadScenarioPlayers(dir / "none.ter"));
  EXPECT_EQ(video.PointerShapes(), waited) << "map header";

  std::filesystem::create_directories(dir / "System");
  data::CGuiScriptWriter writer;
  // A real script is written first, so that this case covers a load that succeeds.
  ASSERT_TRUE(writer.Write(dir / "System" / "INTERF.CFG"));
  ui::CGuiScript script("INTERF.CFG");
  video.ClearPointerShapes();
  EXPECT_EQ(script.Load(dir.path()), 1);
  EXPECT_EQ(video.PointerShapes(), waited) << "GUI script";

  // A wait inside a longer one gives back the wait, not the arrow.
  screen_.system().SetPointerShape(PointerShape::Wait);
  list.ReadFolder();
  EXPECT_EQ(screen_.system().CurrentPointerShape(), PointerShape::Wait);
  // The outer wait was set by the test, so the test also has to end it.
  screen_.system().SetPointerShape(PointerShape::Arrow);
}

}  // namespace
