#pragma once
// Keeps a fuzzer run quiet and headless: warnings go nowhere and every
// message box is answered at once.
#include "platform/Log.h"
#include "platform/MessageBox.h"

namespace fuzzquiet {

inline void Install() {
  static const bool done = [] {
    platform::SetLogSink([](platform::LogLevel, std::string_view) {});
    platform::SetMessageBoxBackend([](const platform::MessageBoxRequest&) { return platform::MbResult::Ok; });
    return true;
  }();
  (void)done;
}

}  // namespace fuzzquiet
