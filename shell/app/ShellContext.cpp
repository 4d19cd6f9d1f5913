// The program's one shell context; tests install their own for a while.
#include "shell/ShellGlobals.h"

namespace {
ShellContext g_defaultContext;
ShellContext* g_context = &g_defaultContext;
}  // namespace

ShellContext& Shell() { return *g_context; }

ShellContext* SetShellContext(ShellContext* context) {
  ShellContext* previous = g_context;
  g_context = context ? context : &g_defaultContext;
  return previous;
}
