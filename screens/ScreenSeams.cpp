/*
 * Holds one shell pointer, null at first; the setter returns the old one for restoring.
 */
#include "screens/ScreenSeams.h"

namespace screens {

namespace {
IScreenShell* g_shell = nullptr;
}  // namespace

IScreenShell* ScreenShell() { return g_shell; }

IScreenShell* SetScreenShell(IScreenShell* shell) {
  IScreenShell* previous = g_shell;
  g_shell = shell;
  return previous;
}

}  // namespace screens
