/*
 * Holds one global seam pointer, not owned; installing another hands back the old one.
 */
#include "screens/MainWindowSeam.h"

namespace {
IMainWindowSeam* g_seam = nullptr;
}

IMainWindowSeam* MainWindowSeam() { return g_seam; }

IMainWindowSeam* SetMainWindowSeam(IMainWindowSeam* seam) {
  IMainWindowSeam* previous = g_seam;
  g_seam = seam;
  return previous;
}
