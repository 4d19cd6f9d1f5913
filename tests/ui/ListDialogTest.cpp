// The scrolling controls as a player meets them: composed with a message
// box over them against a golden picture, then dragged, clicked and held,
// with the notifications the parent hears, in order.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/video/Tga.h"
#include "tests/support/Golden.h"
#include "tests/ui/ListDialog.h"
#include "ui/SkinMessageBox.h"

namespace {

using namespace skintest;
using platform::Point;
namespace msg = platform::msg;
namespace sb = ui::sb;

class ListDialogFixture : public ::testing::Test {
 protected:
  ListDialogFixture() : screen_(platform::Mode565(256, 256)), strings_(ListStrings()) { PrepareListDialog(archive_); }

  void Open() {
    ASSERT_EQ(dialog_.Create(nullptr), 1);
    screen_.Pump();
  }
  Point At(const ui::CSkinCtrl& c, Point client) const { return c.ClientToScreen(client); }
  void Press(const ui::CSkinCtrl& c, Point client) {
    screen_.video().Button(platform::MouseButton::Left, true, At(c, client));
    screen_.Pump();
  }
  void Release(const ui::CSkinCtrl& c, Point client) {
    screen_.video().Button(platform::MouseButton::Left, false, At(c, client));
    screen_.Pump();
  }
  void Move(const ui::CSkinCtrl& c, Point client) {
    screen_.video().MoveMouse(At(c, client));
    screen_.Pump();
  }
  void Click(const ui::CSkinCtrl& c, Point client) {
    Press(c, client);
    Release(c, client);
    screen_.clock().Advance(1000);  // the next click is not a double click
  }
  void Tick() {
    screen_.clock().Advance(100);
    screen_.Pump();
  }
  // The centre of a list row.
  Point Row(const ui::CSkinListBox& l, int row) const { return {20, 4 + row * l.GetRowPitch() + l.GetRowHeight() / 2}; }

  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
  CListDialog dialog_{nullptr};
};

Note H(int id, int code, int pos) { return {msg::kHScroll, id, code, pos}; }
Note C(int id, int code) { return {msg::kCommand, id, code, 0}; }

using testsupport::CropRgb;

void ExpectGolden(const char* name, const platform::RgbImage& shot) {
  testsupport::ExpectGoldenPicture(testsupport::SourcePath("tests/ui/golden") / name, shot);
}

TEST_F(ListDialogFixture, ComposesLikeItsGoldenPictures) {
  Open();
  dialog_.list.SetTopIndex(1);
  dialog_.rich.LineDown(1, 1);
  screen_.system().Present();
  ExpectGolden("ListDialog.tga", CropRgb(screen_.system().Screenshot(), dialog_.ScreenRect()));

  ui::CSkinMessageBox box(nullptr, "Partie perdue.", ui::CSkinMessageBox::kOk, "TstTil");
  platform::RgbImage shot;
  platform::Rect where;
  int idles = 0;
  screen_.system().SetIdleHandler([&] {
    if (++idles == 2) {
      shot = screen_.system().Screenshot();
      where = box.ScreenRect();
      screen_.video().PressKey(platform::vk::kEscape);  // style 0 ignores Escape
    }
    if (idles == 4) screen_.video().PressKey(platform::vk::kReturn);
  });
  EXPECT_EQ(box.DoModal(), ui::kIdOk);
  EXPECT_GE(idles, 4);
  screen_.system().SetIdleHandler(nullptr);
  // The text and 32 pixels need five tiles across; centred on the screen.
  EXPECT_EQ(where, (platform::Rect{48, 64, 208, 192}));
  ExpectGolden("MessageBox.tga", CropRgb(shot, where));
}

TEST_F(ListDialogFixture, SliderArrowTrackAndThumbReportInOrder) {
  Open();
  auto& s = dialog_.slider;
  ASSERT_EQ(s.Travel(), 80);
  ASSERT_EQ(s.GetThumbOffset().x, 32);  // 40 of 100
  Click(s, {110, 8});                   // second arrow
  EXPECT_EQ(s.GetPos(), 45);
  Click(s, {20, 8});  // the track before the thumb pages back
  EXPECT_EQ(s.GetPos(), 20);
  ASSERT_EQ(s.GetThumbOffset().x, 16);
  Press(s, {36, 8});  // on the thumb
  EXPECT_TRUE(s.IsDragging());
  Move(s, {56, 8});
  EXPECT_EQ(s.GetPos(), 45);  // 100 * 36 / 80
  Move(s, {56, 60});          // far across the track: frozen
  EXPECT_EQ(s.GetPos(), 45);
  Move(s, {104, 8});  // beyond the end of the travel: clamped
  EXPECT_EQ(s.GetPos(), 100);
  Release(s, {104, 8});
  EXPECT_EQ(s.GetThumbOffset().x, 80);
  EXPECT_EQ(dialog_.notes,
            (std::vector<Note>{H(kSliderId, sb::kLineDown, 45), H(kSliderId, sb::kPageUp, 20),
                               H(kSliderId, sb::kEndScroll, 20), H(kSliderId, sb::kThumbTrack, 45),
                               H(kSliderId, sb::kThumbTrack, 100), H(kSliderId, sb::kThumbPosition, 100)}));
}

TEST_F(ListDialogFixture, HeldArrowRepeatsFromTheThirdTickUntilTheBound) {
  Open();
  auto& s = dialog_.slider;
  s.SetPos(20, 1, 1);
  Press(s, {4, 8});  // first arrow: one step at once
  std::vector<int> positions{s.GetPos()};
  for (int i = 0; i < 6; ++i) {
    Tick();
    positions.push_back(s.GetPos());
  }
  EXPECT_EQ(positions, (std::vector<int>{15, 15, 15, 10, 5, 0, 0}));
  Release(s, {4, 8});
  // At the bound: the press sends nothing and captures nothing.
  dialog_.notes.clear();
  Press(s, {4, 8});
  EXPECT_TRUE(dialog_.notes.empty());
  EXPECT_FALSE(s.IsFirstHeld());
  Release(s, {4, 8});
}

TEST_F(ListDialogFixture, TrackPagingRepeatsUntilTheThumbReachesThePointer) {
  Open();
  auto& s = dialog_.slider;
  s.SetPos(0, 1, 1);
  Press(s, {100, 8});  // after the thumb
  for (int i = 0; i < 7; ++i) Tick();
  EXPECT_FALSE(s.IsPaging());  // the thumb came under the pointer
  Release(s, {100, 8});
  EXPECT_EQ(dialog_.notes, (std::vector<Note>{H(kSliderId, sb::kPageDown, 25), H(kSliderId, sb::kPageDown, 50),
                                              H(kSliderId, sb::kPageDown, 75), H(kSliderId, sb::kPageDown, 100)}));
}

TEST_F(ListDialogFixture, ScrollBarStepsAndStopsAtItsBounds) {
  Open();
  auto& b = dialog_.scroll;
  Click(b, {8, 8});
  Click(b, {8, 8});  // at the minimum: nothing
  Click(b, {88, 8});
  Press(b, {88, 8});
  Move(b, {60, 8});  // leaving the arrow releases it
  EXPECT_FALSE(b.IsSecondHeld());
  Release(b, {60, 8});
  EXPECT_EQ(dialog_.notes, (std::vector<Note>{H(kScrollId, sb::kLineUp, 0), H(kScrollId, sb::kLineDown, 1),
                                              H(kScrollId, sb::kLineDown, 2)}));
}

TEST_F(ListDialogFixture, ListSelectionAndDoubleClickNotify) {
  Open();
  auto& l = dialog_.list;
  ASSERT_GT(l.GetVisibleRows(), 3);
  Click(l, Row(l, 4));
  Click(l, Row(l, 4));  // already selected: nothing
  Press(l, Row(l, 1));
  Move(l, Row(l, 3));  // dragging over rows selects them
  Release(l, Row(l, 3));
  screen_.clock().Advance(1000);
  screen_.video().Click(At(l, Row(l, 0)));
  screen_.video().Click(At(l, Row(l, 0)));  // a double click
  screen_.Pump();
  EXPECT_EQ(l.GetCurSel(), 0);
  EXPECT_EQ(dialog_.notes,
            (std::vector<Note>{C(kListId, 1), C(kListId, 1), C(kListId, 1), C(kListId, 1), C(kListId, 2)}));
}

TEST_F(ListDialogFixture, ListArrowAndTrackScrollWithoutNotifying) {
  Open();
  auto& l = dialog_.list;
  const int rows = l.GetVisibleRows();
  Press(l, {104, 78});  // lower arrow
  EXPECT_EQ(l.GetTopIndex(), 1);
  Tick();
  Tick();
  EXPECT_EQ(l.GetTopIndex(), 1);
  Tick();
  EXPECT_EQ(l.GetTopIndex(), 2);
  Release(l, {104, 78});
  Click(l, {104, 70});  // the track below the thumb: a page
  EXPECT_EQ(l.GetTopIndex(), std::min(2 + rows - 1, 12 - rows));
  EXPECT_TRUE(dialog_.notes.empty());
}

TEST_F(ListDialogFixture, RichListScrollsInPixels) {
  Open();
  auto& r = dialog_.rich;
  ASSERT_EQ(r.GetViewHeight(), 82);
  ASSERT_GT(r.GetDocumentHeight(), r.GetViewHeight());
  Click(r, {96, 78});  // lower arrow: one line step
  EXPECT_EQ(r.GetOffset(), 8);
  r.PageDown(1, 1);
  EXPECT_EQ(r.GetOffset(), std::min(8 + 82, r.GetDocumentHeight() - 82));
  r.PageDown(1, 1);
  EXPECT_EQ(r.GetOffset(), r.GetDocumentHeight() - 82);
  EXPECT_EQ(r.GetThumbOffset().y, 46);
  r.PageUp(1, 1);
  r.PageUp(1, 1);
  EXPECT_EQ(r.GetOffset(), 0);
  EXPECT_TRUE(dialog_.notes.empty());
}

TEST_F(ListDialogFixture, HiddenControlsPresentNothing) {
  // Whatever the back buffer holds under a hidden control must not reach
  // the screen when the control is asked to draw and present.
  Open();
  struct Case {
    const char* name;
    ui::CSkinCtrl* control;
  };
  const Case cases[] = {{"list", &dialog_.list},
                        {"rich list", &dialog_.rich},
                        {"slider", &dialog_.slider},
                        {"scroll bar", &dialog_.scroll}};
  for (const Case& c : cases) {
    c.control->Show(0, 1, 1);
    const platform::Rect r = c.control->GetRectInParent();
    const platform::Point spot{r.left + 3, r.top + 3};
    const uint16_t shown = dialog_.Surface()->At(spot.x, spot.y);
    dialog_.BackBufferPtr()->DisplayView().Row(spot.y)[spot.x] = static_cast<uint16_t>(shown ^ 0x5A5A);
    c.control->Draw(1);
    EXPECT_EQ(dialog_.Surface()->At(spot.x, spot.y), shown) << c.name;
  }
}

}  // namespace
