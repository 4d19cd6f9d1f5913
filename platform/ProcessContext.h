#pragma once
// Every process-wide hook in one object: the backends and the clock of this
// layer, and the readers, sinks and instances that higher layers reach lower
// ones through. A program installs a whole context at start-up; a test swaps
// it with a ContextScope, which puts the previous one back when it ends.
// Hooks of higher layers are held as plain function pointers and opaque
// pointers, so this layer includes none of their headers. The old one-hook
// setters (InstallClock, CWskImage::SetMemberReader...) still work: each edits
// its field of the installed context.
//
// An empty hook means its layer's own default (the system clock, standard
// error, the headless message box, the mounted archives...).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/MessageBox.h"
#include "platform/audio/AudioDevice.h"

class CImage;
class CTypeTable;
struct SpriteLibDisplayConfig;
namespace typedb {
class IAmbientSoundSink;
}

namespace platform {

// The hooks of the layers above this one; read where they are used.
struct LayerHooks {
  // data: the one type database, and the ambience set that its reader feeds.
  CTypeTable* typeTable = nullptr;
  typedb::IAmbientSoundSink* ambientSound = nullptr;
  // data: the sprite-library binding and the object-sprite table (gfx).
  int (*spriteLibOpen)(const SpriteLibDisplayConfig& config) = nullptr;
  void (*spriteTableReset)() = nullptr;
  // data: frame counts of spell sprites (gfx).
  int (*spellFrameCounter)(int archive, const std::string& name) = nullptr;
  // gfx: whole archive members for engine images (empty: the mounted archives).
  bool (*memberReader)(int archive, std::string_view name, std::vector<uint8_t>& out) = nullptr;
  // gfx: pictures to the sprite library's form.
  bool (*spriteConverter)(const CImage& picture, std::vector<uint8_t>& block) = nullptr;
  // gfx: the processor probe that picks the sprite library (empty: cpuid).
  int (*processorProbe)(bool* mmx) = nullptr;
  // ui: the messages of a map's scenario, one per line (empty: a blank).
  std::function<std::string(const std::filesystem::path&)> scenarioText;
};

struct ProcessContext {
  Clock* clock = nullptr;  // the caller keeps it alive while installed
  LogSink logSink;
  MessageBoxBackend messageBox;
  AudioBackend audio = AudioBackend::Auto;
  LayerHooks hooks;
};

// A copy of the installed context.
ProcessContext CurrentContext();
// Installs `context` as a whole; returns the one it replaces.
ProcessContext InstallContext(ProcessContext context);

// The installed hooks of the higher layers. Installed at start-up or by a test
// before the code that reads them runs, like any start-up setting.
const LayerHooks& Hooks();
// For the one-hook setters: the installed hooks, to edit one field.
LayerHooks& EditHooks();

// Installs a context for the length of a scope (a test fixture, a tool's run)
// and restores the previous one at its end.
class ContextScope {
 public:
  explicit ContextScope(ProcessContext context) : previous_(InstallContext(std::move(context))) {}
  ~ContextScope() { InstallContext(std::move(previous_)); }
  ContextScope(const ContextScope&) = delete;
  ContextScope& operator=(const ContextScope&) = delete;

 private:
  ProcessContext previous_;
};

}  // namespace platform
