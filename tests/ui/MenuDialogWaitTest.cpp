// A menu dialog shows the wait pointer while it and its controls are made,
// the derived screen's set-up included, then gives back the shape it found.

#include <gtest/gtest.h>

#include "tests/ui/TestDialog.h"

namespace {

using namespace skintest;
using platform::PointerShape;

// Notes the shape at the end of its own set-up, after the base's.
class ProbeDialog : public CTestDialog {
 public:
  ProbeDialog() : CTestDialog(nullptr) {}
  int OnInitDialog() override {
    const int r = CTestDialog::OnInitDialog();
    seen = platform::WindowSystem::Current()->CurrentPointerShape();
    return r;
  }
  PointerShape seen = PointerShape::Arrow;
};

class MenuDialogWait : public ::testing::Test {
 protected:
  MenuDialogWait() : screen_(platform::Mode565(320, 200)), strings_(TestStrings()) { PrepareTestDialog(archive_); }
  PointerShape Shape() { return screen_.system().CurrentPointerShape(); }

  testsupport::HeadlessScreen screen_;
  MemoryArchive archive_;
  ScopedStrings strings_;
};

TEST_F(MenuDialogWait, WaitShowsWhileTheDialogIsMadeThenThePreviousShapeReturns) {
  auto& video = screen_.video();
  for (PointerShape before : {PointerShape::Arrow, PointerShape::No}) {
    screen_.system().SetPointerShape(before);
    video.ClearPointerShapes();
    ProbeDialog dialog;
    EXPECT_TRUE(video.PointerShapes().empty()) << "constructing alone changes nothing";
    ASSERT_EQ(dialog.Create(nullptr), 1);
    EXPECT_EQ(dialog.seen, PointerShape::Wait) << "during the derived set-up";
    ASSERT_FALSE(video.PointerShapes().empty());
    EXPECT_EQ(video.PointerShapes().front(), PointerShape::Wait);
    EXPECT_EQ(Shape(), before) << "after the set-up";
  }
}

}  // namespace
