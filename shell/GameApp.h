#pragma once
// The game program's application object: one instance, the data loading
// window, the start-up tables and the pump pass (shell/app/GameApp.cpp).

#include <memory>

#include "platform/SingleInstance.h"

class CDisplayDevice;
class CGameWnd;

class CGameApp {
 public:
  CGameApp();
  ~CGameApp();
  // false: end the program at once (ExitCode tells how).
  bool InitInstance();
  // Pump passes until the quit message; the program's exit code.
  int Run();
  // One pass: messages (each after a network poll), the idle list once when
  // the queue is empty, the exit request. false after the quit message.
  bool PumpMessage();
  int ExitCode() const { return exitCode_; }
  CGameWnd* MainWindow() { return window_.get(); }
  // Messages taken by the last pass (0: the queue was empty).
  int LastPassMessages() const { return lastPassMessages_; }

 private:
  std::unique_ptr<platform::SingleInstance> instance_;
  std::unique_ptr<CDisplayDevice> display_;
  // Lives until the application ends, destroyed window or not.
  std::unique_ptr<CGameWnd> window_;
  int exitCode_ = 0;
  int lastPassMessages_ = 0;
  bool quit_ = false;
};
