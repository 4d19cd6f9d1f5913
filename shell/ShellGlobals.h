#pragma once
// Process-wide state of the game program that several shell files read:
// one context object, installed by the program and swapped whole by tests.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CAmbientSound;
class CCdAudio;
class CDisplayDevice;
class CSpellTable;
class CGameWnd;
class CSoundManager;
class CVoicePlayer;

struct ShellContext {
  // Screen size and display-mode index (0 640 x 480, 1 800 x 600, 2 1024 x 768).
  int screenWidth = 640;
  int screenHeight = 480;
  int modeIndex = 0;
  int pixelDepth = -1;  // -1 until the first mode change
  int installType = 0;  // from the registry's SetupType
  int startupDisplayZoom = 0;
  bool frameOverlay = false;
  bool frontEndMusic = true;
  // --map: the map or saved game started instead of the start screens
  // (empty: the start screens run); a failed start ends the program (exit 1).
  std::string startMap;
  bool headless = false;
  CDisplayDevice* display = nullptr;
  CSoundManager* sound = nullptr;
  CAmbientSound* ambient = nullptr;
  CVoicePlayer* voices = nullptr;
  CCdAudio* cd = nullptr;  // the in-game music (closed when no track exists)
  CGameWnd* mainWindow = nullptr;
  // GUI-script references copied at loading: path references 0-11 (empty
  // when missing) and value references 8-12 (9 and 10 upper-cased).
  std::array<std::string, 12> pathRefs{};
  std::array<std::string, 13> valueRefs{};
  // Set when start-up or a map start failed for good (the program's exit code 1).
  bool failed = false;
  // --install: the install folder to use instead of the registered one.
  std::string installArg;
  // --window: start with the exclusive-mode flag off.
  bool windowed = false;
  // The spell table the window loaded (owned by the window).
  CSpellTable* spells = nullptr;
  // --no-video: every video returns at once, sound and display untouched.
  bool noVideo = false;
  // One pass of a video's loop for the program's driver (the headless clock
  // and script); false ends the video. Unset: nothing drives it.
  std::function<bool()> videoPass;
};

ShellContext& Shell();
// Installs a context (tests); returns the previous one.
ShellContext* SetShellContext(ShellContext* context);
