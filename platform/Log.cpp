/*
 * Sends each message to one process-wide sink, or to stderr when none is set, with a single mutex
 * guarding both.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex g_logLock;
LogSink g_sink;
}  // namespace

void Log(LogLevel level, std::string_view text) {
  std::lock_guard<std::mutex> lock(g_logLock);
  if (g_sink) {
    // Runs with g_logLock held, and std::mutex is not recursive, so a sink must not log or change
    // the sink.
    g_sink(level, text);
    return;
  }
  const char* tag = level == LogLevel::Error ? "error" : level == LogLevel::Warning ? "warning" : "info";
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard<std::mutex> lock(g_logLock);
  LogSink old = std::move(g_sink);
  g_sink = std::move(sink);
  return old;
}

LogSink CurrentLogSink() {
  std::lock_guard<std::mutex> lock(g_logLock);
  return g_sink;
}

}  // namespace platform
