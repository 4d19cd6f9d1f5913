// The headless script: parsing with file and line, and running at its times.
#include <gtest/gtest.h>

#include "platform/window/Keys.h"
#include "shell/app/CommandLine.h"
#include "shell/app/HeadlessScript.h"

namespace {

namespace vk = platform::vk;

// Records what the script did, one line per call.
class RecordingHost : public IScriptHost {
 public:
  // The calls in the order they came; the tests compare the whole sequence, so order and repeats
  // count.
  std::vector<std::string> calls;
  // What Shot returns. False plays a picture that cannot be written; the call is recorded either
  // way.
  bool shotOk = true;
  void Modifier(uint32_t key, bool down) override { Add("mod " + std::to_string(key) + (down ? " down" : " up")); }
  void MoveMouse(int x, int y) override { Add("move " + std::to_string(x) + " " + std::to_string(y)); }
  void Button(bool right, bool down, int x, int y) override {
    Add(std::string(right ? "right " : "left ") + (down ? "down " : "up ") + std::to_string(x) + " " +
        std::to_string(y));
  }
  void Key(uint32_t key, const std::string& typed) override { Add("key " + std::to_string(key) + " '" + typed + "'"); }
  void Answer(platform::MbResult a) override { Add("answer " + std::to_string(static_cast<int>(a))); }
  bool Shot(const std::string& path) override {
    Add("shot " + path);
    return shotOk;
  }
  void Hash() override { Add("hash"); }
  void Close() override { Add("close"); }

 private:
  void Add(std::string s) { calls.push_back(std::move(s)); }
};

TEST(HeadlessScript, BadLinesAreNamedByFileAndLine) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"move 1 2", "s.txt:1: a line starts with its time in milliseconds"},
      {"10 move 1 2\n5 move 1 2", "s.txt:2: times must not go back"},
      {"# c\n\n0 fly", "s.txt:3: unknown command \"fly\""},
      {"0 move 1", "s.txt:1: move X Y"},
      {"0 down middle 1 2", "s.txt:1: down left|right X Y"},
      {"0 click 1 2 left", "s.txt:1: click X Y [right]"},
      {"0 key F13", "s.txt:1: key NAME"},
      {"0 key Num0", "s.txt:1: key NAME"},
      {"0 answer maybe", "s.txt:1: answer ok|yes|no|cancel"},
      {"0 hash now", "s.txt:1: hash takes no arguments"},
      {"0", "s.txt:1: a command follows the time"},
      {"-5 close", "s.txt:1: a line starts"},
  };
  for (const auto& c : cases) {
    CHeadlessScript script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "s.txt", &error)) << c.text;
    // rfind from position 0 can match only at the start, so the expected text is a prefix. That
    // lets the last case give just the beginning of its message.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
}

// RunDue runs the lines whose time has come and that have not run yet, in script order. The three
// calls at 0, 19 and 100 split the script into what is due at each, and the list is cleared
// between them so that a line run twice would show.
TEST(HeadlessScript, RunsEachLineWhenItsTimeComesWithItsModifiers) {
  CHeadlessScript script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("0 move 5 6 # start\n"
                   "10 click 7 8 right shift\n"
                   "10 key a ctrl\n"
                   "20 key Plus\n"
                   "20 key x shift\n"
                   "30 dblclick 1 1\n"
                   "40 answer no\n"
                   "40 shot out.tga\n"
                   "50 hash\n"
                   "60 close\n",
                   "s", &error))
      << error;
  RecordingHost host;
  ASSERT_TRUE(script.RunDue(0, host, &error));
  EXPECT_EQ(host.calls, std::vector<std::string>{"move 5 6"});
  host.calls.clear();
  // 19 lies past both lines of time 10 and short of those at 20, so just the click and the first
  // key run.
  ASSERT_TRUE(script.RunDue(19, host, &error));
  const std::string shift = std::to_string(vk::kShift), ctrl = std::to_string(vk::kControl);
  // Each line presses its modifier before its action and releases it after, so shift is up again
  // before ctrl goes down. A click is a press and a release at the same point. With ctrl held the
  // key A (65) types no text.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"mod " + shift + " down", "right down 7 8", "right up 7 8",
                                                  "mod " + shift + " up", "mod " + ctrl + " down", "key 65 ''",
                                                  "mod " + ctrl + " up"}));
  host.calls.clear();
  ASSERT_TRUE(script.RunDue(100, host, &error));
  // One late call catches up on all the lines left, still in order. Plus is the numpad key and
  // types its sign, shift turns the typed x into X, a double click is two full clicks, and the
  // answer no arrives as 7.
  EXPECT_EQ(host.calls,
            (std::vector<std::string>{"key " + std::to_string(vk::kAdd) + " '+'", "mod " + shift + " down",
                                      "key 88 'X'", "mod " + shift + " up", "left down 1 1", "left up 1 1",
                                      "left down 1 1", "left up 1 1", "answer 7", "shot out.tga", "hash", "close"}));
  EXPECT_TRUE(script.Done());
}

// The path is never opened here, since the host only records it; shotOk makes the failure. The
// close at 5 is also due at 10, but the run stops at the failed line, which leaves one call.
TEST(HeadlessScript, AFailedShotStopsTheRunWithItsLine) {
  CHeadlessScript script;
  std::string error;
  ASSERT_TRUE(script.Parse("0 shot /no/such/dir/x.tga\n5 close\n", "s", &error));
  RecordingHost host;
  host.shotOk = false;
  EXPECT_FALSE(script.RunDue(10, host, &error));
  EXPECT_EQ(error, "s:1: cannot write /no/such/dir/x.tga");
  EXPECT_EQ(host.calls.size(), 1u);
}

// A name gives both a key code and the text it types. Letters are found in either case and type
// the small letter: Z gives the code 'Z' and the text z. Keys that type nothing leave the text
// empty, and F12 is F1's code plus 11.
TEST(HeadlessScript, KeyNames) {
  const struct {
    const char* name;
    uint32_t key;
    const char* typed;
  } cases[] = {
      {"a", 'A', "a"},
      {"Z", 'Z', "z"},
      {"7", '7', "7"},
      {"F1", vk::kF1, ""},
      {"f12", vk::kF1 + 11, ""},
      {"Num3", vk::kNumpad0 + 3, ""},
      {"Left", vk::kLeft, ""},
      {"Esc", vk::kEscape, ""},
      {"Enter", vk::kReturn, ""},
      {"Space", vk::kSpace, " "},
      {"Tab", vk::kTab, ""},
      {"Pause", vk::kPause, ""},
      {"Minus", vk::kSubtract, "-"},
  };
  for (const auto& c : cases) {
    // Fresh for each name, so that no result of the name before can pass for this one.
    uint32_t key = 0;
    std::string typed;
    ASSERT_TRUE(CHeadlessScript::KeyByName(c.name, key, typed)) << c.name;
    EXPECT_EQ(key, c.key) << c.name;
    EXPECT_EQ(typed, c.typed) << c.name;
  }
}

TEST(CommandLineParse, OptionsAndTheirValues) {
  ProgramArgs a;
  std::string error;
  ASSERT_TRUE(ParseCommandLine({"--install", "/i", "--map", "m.map", "--window", "--no-video", "--headless", "--script",
                                "s", "--step", "20", "--max-ms", "900"},
                               a, &error))
      << error;
  EXPECT_EQ(a.install, "/i");
  EXPECT_EQ(a.map, "m.map");
  EXPECT_TRUE(a.window);
  EXPECT_TRUE(a.noVideo);
  EXPECT_TRUE(a.headless);
  EXPECT_EQ(a.script, "s");
  EXPECT_EQ(a.stepMs, 20u);
  EXPECT_EQ(a.maxMs, 900u);
  // Parsing into the same arguments starts from the defaults again: the step goes from 20 back to
  // 10, the limit from 900 to 600000, and the flags are cleared.
  ASSERT_TRUE(ParseCommandLine({}, a, &error));
  EXPECT_EQ(a.stepMs, 10u);
  EXPECT_EQ(a.maxMs, 600000u);
  EXPECT_FALSE(a.headless);
  EXPECT_FALSE(a.noVideo);
  // Refused are an option whose value is missing, a time limit of 5 without the headless option,
  // and a negative step.
  EXPECT_FALSE(ParseCommandLine({"--map"}, a, &error));
  EXPECT_FALSE(ParseCommandLine({"--max-ms", "5"}, a, &error));
  EXPECT_FALSE(ParseCommandLine({"--headless", "--step", "-1"}, a, &error));
}

}  // namespace
