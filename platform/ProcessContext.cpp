#include "platform/ProcessContext.h"

#include <mutex>
#include <utility>

namespace platform {

namespace {

std::mutex& InstallLock() {
  static std::mutex lock;
  return lock;
}

LayerHooks& TheHooks() {
  static LayerHooks hooks;
  return hooks;
}

}  // namespace

// The hooks of this layer keep their own thread-safe stores (the cursor and
// mixer threads read the clock, any thread may log); the context reads and
// writes them through their setters.
ProcessContext CurrentContext() {
  std::lock_guard<std::mutex> lock(InstallLock());
  ProcessContext c;
  c.clock = InstalledClock();
  c.logSink = CurrentLogSink();
  c.messageBox = CurrentMessageBoxBackend();
  c.audio = GetAudioBackend();
  c.hooks = TheHooks();
  return c;
}

ProcessContext InstallContext(ProcessContext context) {
  std::lock_guard<std::mutex> lock(InstallLock());
  ProcessContext previous;
  previous.clock = InstallClock(context.clock);
  previous.logSink = SetLogSink(std::move(context.logSink));
  previous.messageBox = SetMessageBoxBackend(std::move(context.messageBox));
  previous.audio = GetAudioBackend();
  SetAudioBackend(context.audio);
  previous.hooks = std::exchange(TheHooks(), std::move(context.hooks));
  return previous;
}

const LayerHooks& Hooks() { return TheHooks(); }
LayerHooks& EditHooks() { return TheHooks(); }

}  // namespace platform
