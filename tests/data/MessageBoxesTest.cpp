/*
 * Sends messages through the Msg_ functions and compares what BoxRecorder caught with the text,
 * caption, buttons and icon expected. The answers queued in the recorder come back as the kId
 * values the callers see. Texts come either from the caller's format string or from a string
 * source looked up by id, and in both cases end at kMsgTextLimit. The application name and the
 * string source outlast a single test, so a test that changes one puts it back.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/MessageBoxes.h"
#include "tests/data/BoxRecorder.h"

using platform::MbButtons;
using platform::MbIcon;
using platform::MbResult;

TEST(MessageBoxes, FamilyShowsFormattedTextsWithTheirButtonsAndIcons) {
  BoxRecorder rec;
  // Answers are used in the order of the calls, one per box, so a call added in between shifts the
  // results of those after it.
  rec.answers = {MbResult::Ok, MbResult::Ok, MbResult::No, MbResult::Cancel, MbResult::Retry};
  EXPECT_EQ(Msg_Error("Can't open %s", "System\\Creature.cfg"), kIdOk);
  EXPECT_EQ(Msg_Warning("%d files", 3), kIdOk);
  EXPECT_EQ(Msg_AskYesNo("Quit %s?", "now"), kIdNo);
  EXPECT_EQ(Msg_WarnOkCancel("Overwrite %s?", "x.map"), kIdCancel);
  EXPECT_EQ(Msg_Box(kMbRetryCancel | kMbIconInformation, "retry"), kIdRetry);
  struct Expect {
    const char* text;
    MbButtons buttons;
    MbIcon icon;
  } expect[] = {
      {"Can't open System\\Creature.cfg", MbButtons::Ok, MbIcon::Error},
      {"3 files", MbButtons::Ok, MbIcon::Warning},
      {"Quit now?", MbButtons::YesNo, MbIcon::Question},
      {"Overwrite x.map?", MbButtons::OkCancel, MbIcon::Warning},
      {"retry", MbButtons::RetryCancel, MbIcon::Information},
  };
  // A wrong count ends the test here, since the loop indexes the recorded boxes by the expected
  // rows.
  ASSERT_EQ(rec.boxes.size(), std::size(expect));
  for (size_t i = 0; i < std::size(expect); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(rec.boxes[i].text, expect[i].text);
    EXPECT_EQ(rec.boxes[i].caption, "Orlo");
    EXPECT_EQ(rec.boxes[i].buttons, expect[i].buttons);
    EXPECT_EQ(rec.boxes[i].icon, expect[i].icon);
  }
}

TEST(MessageBoxes, NoIconGetsTheWarningIconForTheCommonButtonSets) {
  BoxRecorder rec;
  for (unsigned flags : {kMbOk, kMbOkCancel, kMbYesNoCancel, kMbYesNo, kMbRetryCancel, kMbAbortRetryIgnore})
    Msg_Box(flags, "x");
  ASSERT_EQ(rec.boxes.size(), 6u);
  EXPECT_EQ(rec.boxes[0].icon, MbIcon::Warning);
  EXPECT_EQ(rec.boxes[1].icon, MbIcon::Warning);
  EXPECT_EQ(rec.boxes[2].icon, MbIcon::Warning);
  EXPECT_EQ(rec.boxes[3].icon, MbIcon::Warning);
  // The first four button sets get the warning icon when the flags name none; Retry/Cancel and
  // Abort/Retry/Ignore stay without one.
  EXPECT_EQ(rec.boxes[4].icon, MbIcon::None);
  EXPECT_EQ(rec.boxes[5].icon, MbIcon::None);
}

TEST(MessageBoxes, LongTextsAreCutNeverOverflow) {
  BoxRecorder rec;
  std::string name(5000, 'N');
  Msg_Error("Can't open %s", name.c_str());
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text.size(), kMsgTextLimit);
  // The cut takes the end of the text and keeps its beginning.
  EXPECT_EQ(rec.boxes[0].text.substr(0, 11), "Can't open ");
}

TEST(MessageBoxes, StringTableTwins) {
  BoxRecorder rec;
  EXPECT_EQ(Msg_ErrorId(58692u, "NAME"), 0);  // an id without a text shows nothing
  EXPECT_TRUE(rec.boxes.empty());
  EXPECT_EQ(Msg_ErrorId(58782u), kIdOk);
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].text, "Invalid File: Animaux.Cfg");
  EXPECT_EQ(rec.boxes[0].icon, MbIcon::Error);

  auto previous = Msg_SetStringSource([](unsigned id) -> std::optional<std::string> {
    // With "TROLL" and 12 the first %s and the %d are filled. The second %s has no argument left
    // and %n is not carried out, so both stay in the text as typed.
    if (id == 7) return std::string("Type %s unknown (%d) %s%n");
    if (id == 8) return std::string(3000, 'L');
    return std::nullopt;
  });
  rec.answers = {MbResult::No};
  EXPECT_EQ(Msg_AskYesNoId(7, "TROLL", 12), kIdNo);  // one argument short, and a %n
  EXPECT_EQ(Msg_WarningId(8), kIdOk);
  EXPECT_EQ(Msg_ErrorId(58782u), 0);  // the installed source replaces the built-in one
  // The source is shared by the whole program, so leaving this one in place would change the id
  // lookups of later tests.
  Msg_SetStringSource(previous);
  // Three boxes: the built-in text, then ids 7 and 8. The two calls that returned 0 added none.
  ASSERT_EQ(rec.boxes.size(), 3u);
  EXPECT_EQ(rec.boxes[1].text, "Type TROLL unknown (12) %s%n");
  EXPECT_EQ(rec.boxes[1].buttons, MbButtons::YesNo);
  EXPECT_EQ(rec.boxes[2].text.size(), kMsgTextLimit);
}

TEST(MessageFormat, IdTextsTakeCheckedArgumentsAndAreCut) {
  // The string-table twins format through the checked formatter: a
  // conversion without a fitting argument is shown as written.
  struct Case {
    const char* format;
    std::vector<data::TextArg> args;
    const char* expect;
  } cases[] = {
      {"%s=%d", {"a", 5}, "a=5"},
      {"%5d|%-4s|%03u", {42, "ab", 7u}, "   42|ab  |007"},
      {"%.2f %g", {1.5, 0.25}, "1.50 0.25"},
      {"%d", {"text"}, "%d"},
      {"%s %s", {}, "%s %s"},
      {"%p %n %*d", {1}, "%p %n %*d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    // The size passed in has room for an ending zero, so kMsgTextLimit + 1 lets through
    // kMsgTextLimit characters, as the last check shows.
    EXPECT_EQ(data::FormatTextCut(kMsgTextLimit + 1, c.format, c.args), c.expect);
  }
  EXPECT_EQ(data::FormatTextCut(kMsgTextLimit + 1, std::string(5000, 'x'), {}).size(), kMsgTextLimit);
}

TEST(MessageBoxes, ExitRequestAndAppName) {
  // The exit request is global: clearing it first makes the check mean something, and clearing it
  // afterwards keeps it from reaching other tests.
  platform::ClearExitRequest();
  EXPECT_EQ(App_RequestExit(), 0);
  EXPECT_TRUE(platform::IsExitRequested());
  platform::ClearExitRequest();

  BoxRecorder rec;
  App_SetName("Orlo Editor");
  Msg_Warning("w");
  // The first test expects "Orlo" as the caption, so the name has to be set back.
  App_SetName("Orlo");
  ASSERT_EQ(rec.boxes.size(), 1u);
  EXPECT_EQ(rec.boxes[0].caption, "Orlo Editor");
}
