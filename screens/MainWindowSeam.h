#pragma once
// What the minimap asks of the main window: a command (178, the click) and
// a request (19, orders to the clicked point). The shell installs the real
// one; tests install a fake; without one the messages go to the window the
// minimap was given.

#include <cstdint>

class IMainWindowSeam {
 public:
  virtual ~IMainWindowSeam() = default;
  virtual void PostCommand(int id) = 0;
  virtual void PostRequest(int code, intptr_t param) = 0;
};

// The installed seam, null when none.
IMainWindowSeam* MainWindowSeam();
// Installs `seam` (null: none); returns the previous one. The caller keeps it alive.
IMainWindowSeam* SetMainWindowSeam(IMainWindowSeam* seam);
