#pragma once
// The process context of a sound test: the installed one with a manual clock
// and the null audio backend, swapped in whole by a ContextScope.
#include "platform/ProcessContext.h"

inline platform::ProcessContext NullAudioContext(platform::Clock* clock) {
  platform::ProcessContext c = platform::CurrentContext();
  c.clock = clock;
  c.audio = platform::AudioBackend::Null;
  return c;
}
