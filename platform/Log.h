#pragma once
// One log for the whole program: stderr by default, a sink that tests install.

#include <functional>
#include <string>
#include <string_view>

namespace platform {

enum class LogLevel { Info, Warning, Error };

void Log(LogLevel level, std::string_view text);
inline void LogInfo(std::string_view text) { Log(LogLevel::Info, text); }
inline void LogWarning(std::string_view text) { Log(LogLevel::Warning, text); }
inline void LogError(std::string_view text) { Log(LogLevel::Error, text); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink (empty: back to stderr); returns the previous one.
LogSink SetLogSink(LogSink sink);
LogSink CurrentLogSink();

}  // namespace platform
