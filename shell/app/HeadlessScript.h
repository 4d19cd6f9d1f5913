#pragma once
// The headless run's script: one command per line, "MS COMMAND ARGS", run
// when the virtual clock reaches MS (rising; '#' starts a comment).
//   move X Y | down left|right X Y | up left|right X Y | click X Y [right]
//   dblclick X Y | key NAME | answer ok|yes|no|cancel | shot OUT.tga | hash | close
// Any command may end with the modifiers shift, ctrl, alt, held around it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/MessageBox.h"

struct ScriptCommand {
  enum class Kind { Move, Down, Up, Click, DoubleClick, Key, Answer, Shot, Hash, Close };
  uint32_t ms = 0;
  int line = 0;
  Kind kind = Kind::Move;
  int x = 0, y = 0;
  bool right = false;
  uint32_t key = 0;   // virtual key
  std::string typed;  // the characters the key types
  bool shift = false, ctrl = false, alt = false;
  platform::MbResult answer = platform::MbResult::Ok;
  std::string path;
};

// What the script acts on: the game's screen, boxes and main window.
class IScriptHost {
 public:
  virtual ~IScriptHost() = default;
  virtual void Modifier(uint32_t vk, bool down) = 0;
  virtual void MoveMouse(int x, int y) = 0;
  virtual void Button(bool right, bool down, int x, int y) = 0;
  virtual void Key(uint32_t vk, const std::string& typed) = 0;
  virtual void Answer(platform::MbResult answer) = 0;
  // False when the picture cannot be written.
  virtual bool Shot(const std::string& path) = 0;
  virtual void Hash() = 0;
  virtual void Close() = 0;
};

class CHeadlessScript {
 public:
  // Parses `text`; false with "FILE:LINE: what" in `error` at the first bad line.
  bool Parse(std::string_view text, const std::string& fileName, std::string* error);
  bool Load(const std::string& path, std::string* error);

  // Runs every command due at `now`, in order; false with `error` when one failed.
  bool RunDue(uint32_t now, IScriptHost& host, std::string* error);
  bool Done() const { return next_ >= commands_.size(); }
  const std::vector<ScriptCommand>& Commands() const { return commands_; }

  // The virtual key and typed characters of a key name ("A", "F5", "Num3",
  // "Plus"...); false for an unknown name.
  static bool KeyByName(std::string_view name, uint32_t& vk, std::string& typed);

 private:
  void Run(const ScriptCommand& c, IScriptHost& host, bool& ok, std::string* error);
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  std::string fileName_;
};
