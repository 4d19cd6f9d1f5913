// Parsing and running the headless script.
#include "shell/app/HeadlessScript.h"

#include <cctype>
#include <charconv>
#include <sstream>

#include "platform/File.h"
#include "platform/window/Keys.h"

namespace {

namespace vk = platform::vk;

// Reads timed input lines into a list of commands and replays them through an IScriptHost as the
// clock reaches them. Load hands the file's text to Parse, which replaces commands_ and sets next_
// back to 0. RunDue then takes the current time, moves next_ over the commands that are due and
// gives each to Run, which turns it into host calls. Parse refuses times that go back, and RunDue
// depends on this: it stops at the first command that is not yet due.
std::vector<std::string> Words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// A whole decimal number within [low, high].
bool Number(const std::string& word, int64_t low, int64_t high, int64_t& out) {
  // from_chars must use up the word, so "12ms" fails, and so does "+12", since it takes no plus
  // sign. After a range failure `out` already holds the rejected number.
  const char* end = word.data() + word.size();
  auto [p, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && p == end && out >= low && out <= high;
}

}  // namespace

// `typed` receives the text the key types and stays empty for keys that type none. An unknown name
// returns false with `key` unchanged.
bool CHeadlessScript::KeyByName(std::string_view name, uint32_t& key, std::string& typed) {
  typed.clear();
  const std::string n = Lower(std::string(name));
  if (n.size() == 1 && std::isalpha(static_cast<unsigned char>(n[0]))) {
    // Virtual-key codes of letters equal their upper-case ASCII codes, so "a" gives key 'A' and
    // types "a".
    key = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(n[0])));
    typed = n;
    return true;
  }
  if (n.size() == 1 && std::isdigit(static_cast<unsigned char>(n[0]))) {
    key = static_cast<uint32_t>(n[0]);
    typed = n;
    return true;
  }
  int64_t number = 0;
  // A lone "f" was taken as a letter above. "f10" gives kF1 + 9; "f13" is out of range and falls
  // through to the failure at the end.
  if (n.size() >= 2 && n[0] == 'f' && Number(n.substr(1), 1, 12, number)) {
    key = vk::kF1 + static_cast<uint32_t>(number - 1);
    return true;
  }
  // The length of 4 allows a single digit, so "num7" gives kNumpad0 + 7 while "num10" and "num0"
  // fail.
  if (n.size() == 4 && n.rfind("num", 0) == 0 && Number(n.substr(3), 1, 9, number)) {
    key = vk::kNumpad0 + static_cast<uint32_t>(number);
    return true;
  }
  struct Named {
    const char* name;
    uint32_t key;
    const char* typed;
  };
  // Plus and minus carry text because the accelerator table matches those two as characters, not
  // as keys.
  static constexpr Named kNamed[] = {
      {"left", vk::kLeft, ""},   {"right", vk::kRight, ""},  {"up", vk::kUp, ""},           {"down", vk::kDown, ""},
      {"esc", vk::kEscape, ""},  {"enter", vk::kReturn, ""}, {"space", vk::kSpace, " "},    {"tab", vk::kTab, ""},
      {"pause", vk::kPause, ""}, {"plus", vk::kAdd, "+"},    {"minus", vk::kSubtract, "-"},
  };
  for (const Named& k : kNamed)
    if (n == k.name) {
      key = k.key;
      typed = k.typed;
      return true;
    }
  return false;
}

bool CHeadlessScript::Parse(std::string_view text, const std::string& fileName, std::string* error) {
  commands_.clear();
  next_ = 0;
  fileName_ = fileName;
  int lineNo = 0;
  uint32_t lastMs = 0;
  size_t start = 0;
  // A last line without a newline is still read: for the 7 characters "5 close" end is 7, start
  // becomes 8 and the loop ends. An empty text succeeds with no commands.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNo;
    // The cut is made anywhere in the line, so a shot's file name cannot contain '#'; splitting at
    // white space rules out spaces as well.
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> w = Words(line);
    if (w.empty()) continue;
    // Clearing the list keeps a script with an error from running in part.
    const auto fail = [&](const std::string& what) {
      if (error) *error = fileName + ":" + std::to_string(lineNo) + ": " + what;
      commands_.clear();
      return false;
    };
    ScriptCommand c;
    c.line = lineNo;
    int64_t ms = 0;
    if (!Number(w[0], 0, UINT32_MAX, ms)) return fail("a line starts with its time in milliseconds");
    // Equal times are allowed; such commands run in file order.
    if (static_cast<uint32_t>(ms) < lastMs) return fail("times must not go back");
    c.ms = lastMs = static_cast<uint32_t>(ms);
    if (w.size() < 2) return fail("a command follows the time");
    // Trailing modifiers.
    while (w.size() > 2) {
      // Words are taken off the end in any order until one is not a modifier: "100 key a ctrl
      // shift" leaves just "a" as the argument. The loop's size test protects the command word
      // itself.
      const std::string m = Lower(w.back());
      if (m == "shift")
        c.shift = true;
      else if (m == "ctrl")
        c.ctrl = true;
      else if (m == "alt")
        c.alt = true;
      else
        break;
      w.pop_back();
    }
    const std::string cmd = Lower(w[1]);
    const std::vector<std::string> args(w.begin() + 2, w.end());
    const auto point = [&](size_t at) {
      int64_t x = 0, y = 0;
      // Coordinates are limited to the signed 16-bit range, and c is changed only when both are
      // good.
      if (args.size() < at + 2 || !Number(args[at], -32768, 32767, x) || !Number(args[at + 1], -32768, 32767, y))
        return false;
      c.x = static_cast<int>(x);
      c.y = static_cast<int>(y);
      return true;
    };
    using K = ScriptCommand::Kind;
    if (cmd == "move") {
      c.kind = K::Move;
      if (args.size() != 2 || !point(0)) return fail("move X Y");
    } else if (cmd == "down" || cmd == "up") {
      c.kind = cmd == "down" ? K::Down : K::Up;
      const std::string b = args.empty() ? "" : Lower(args[0]);
      if (args.size() != 3 || (b != "left" && b != "right") || !point(1)) return fail(cmd + " left|right X Y");
      c.right = b == "right";
    } else if (cmd == "click") {
      c.kind = K::Click;
      if (args.size() == 3 && Lower(args[2]) == "right")
        c.right = true;
      else if (args.size() != 2)
        return fail("click X Y [right]");
      if (!point(0)) return fail("click X Y [right]");
    } else if (cmd == "dblclick") {
      c.kind = K::DoubleClick;
      if (args.size() != 2 || !point(0)) return fail("dblclick X Y");
    } else if (cmd == "key") {
      c.kind = K::Key;
      if (args.size() != 1 || !KeyByName(args[0], c.key, c.typed))
        return fail(
            "key NAME (a letter, a digit, F1-F12, Left, Right, Up, Down, Num1-Num9, Esc, Enter, Space, Tab, "
            "Pause, Plus, Minus)");
      // Shift alters letters only, so "key a shift" types "A" but "key 1 shift" still types "1".
      if (c.shift && c.typed.size() == 1 && std::isalpha(static_cast<unsigned char>(c.typed[0])))
        c.typed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c.typed[0])));
      if (c.ctrl || c.alt) c.typed.clear();  // such presses type nothing
    } else if (cmd == "answer") {
      c.kind = K::Answer;
      const std::string a = args.size() == 1 ? Lower(args[0]) : "";
      using R = platform::MbResult;
      if (a == "ok")
        c.answer = R::Ok;
      else if (a == "yes")
        c.answer = R::Yes;
      else if (a == "no")
        c.answer = R::No;
      else if (a == "cancel")
        c.answer = R::Cancel;
      else
        return fail("answer ok|yes|no|cancel");
    } else if (cmd == "shot") {
      c.kind = K::Shot;
      if (args.size() != 1) return fail("shot OUT.tga");
      c.path = args[0];
    } else if (cmd == "hash" || cmd == "close") {
      c.kind = cmd == "hash" ? K::Hash : K::Close;
      if (!args.empty()) return fail(cmd + " takes no arguments");
    } else {
      return fail("unknown command \"" + w[1] + "\"");
    }
    commands_.push_back(std::move(c));
  }
  return true;
}

bool CHeadlessScript::Load(const std::string& path, std::string* error) {
  std::vector<uint8_t> bytes;
  if (!platform::ReadWholeFile(path, bytes)) {
    if (error) *error = path + ": cannot read the script";
    return false;
  }
  // The view points into the local buffer, which is enough because Parse copies the words it
  // keeps.
  return Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), path, error);
}

void CHeadlessScript::Run(const ScriptCommand& c, IScriptHost& host, bool& ok, std::string* error) {
  using K = ScriptCommand::Kind;
  // Modifiers are pressed before the command and released after it, so they do not carry over to
  // the next one.
  const auto mods = [&](bool down) {
    if (c.shift) host.Modifier(vk::kShift, down);
    if (c.ctrl) host.Modifier(vk::kControl, down);
    if (c.alt) host.Modifier(vk::kAlt, down);
  };
  mods(true);
  switch (c.kind) {
    case K::Move:
      host.MoveMouse(c.x, c.y);
      break;
    case K::Down:
    case K::Up:
      host.Button(c.right, c.kind == K::Down, c.x, c.y);
      break;
    case K::Click:
      host.Button(c.right, true, c.x, c.y);
      host.Button(c.right, false, c.x, c.y);
      break;
    case K::DoubleClick:
      // The host receives two full left clicks at one point, with no separate double-click call.
      for (int i = 0; i < 2; ++i) {
        host.Button(false, true, c.x, c.y);
        host.Button(false, false, c.x, c.y);
      }
      break;
    case K::Key:
      host.Key(c.key, c.typed);
      break;
    case K::Answer:
      host.Answer(c.answer);
      break;
    case K::Shot:
      if (!host.Shot(c.path)) {
        // The break still leads to the release of the modifiers, even after a failed shot.
        ok = false;
        if (error) *error = fileName_ + ":" + std::to_string(c.line) + ": cannot write " + c.path;
      }
      break;
    case K::Hash:
      host.Hash();
      break;
    case K::Close:
      host.Close();
      break;
  }
  mods(false);
}

bool CHeadlessScript::RunDue(uint32_t now, IScriptHost& host, std::string* error) {
  // next_ moves on before Run is entered, so a failed command is not tried again, and later ones
  // wait for another call. With times 0, 50, 50 and 200 and now at 60, three commands run and
  // next_ becomes 3.
  bool ok = true;
  while (next_ < commands_.size() && commands_[next_].ms <= now && ok) Run(commands_[next_++], host, ok, error);
  return ok;
}
