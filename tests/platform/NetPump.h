#pragma once
// Several transports in one test: poll them all until a condition holds,
// within a bounded wall-clock time, keeping every event each one reported.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Log.h"
#include "platform/net/Transport.h"
#include "tests/net/NetTestApp.h"

namespace nettest {

using platform::net::Transport;
using platform::net::TransportEvent;
using platform::net::TransportEventCode;

struct Peer {
  Transport* link;
  std::vector<TransportEvent> events;
};

// Polls every peer until `done` holds; false after `waitMs`.
inline bool PumpUntil(std::vector<Peer*> peers, const std::function<bool()>& done, unsigned waitMs = 5000) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    for (Peer* p : peers) p->link->Poll(&p->events);
    if (done()) return true;
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

inline int Count(const Peer& p, TransportEventCode code, int player = -1) {
  int n = 0;
  for (const TransportEvent& e : p.events) n += e.code == code && (player < 0 || e.player == player);
  return n;
}

inline std::string Text(const TransportEvent& e) { return std::string(e.payload.begin(), e.payload.end()); }

// Collects the warnings logged while it lives.
struct LogCapture {
  std::vector<std::string> lines;
  platform::LogSink old;
  LogCapture() {
    old = platform::SetLogSink([this](platform::LogLevel, std::string_view t) { lines.emplace_back(t); });
  }
  ~LogCapture() { platform::SetLogSink(old); }
  bool Has(std::string_view part) const {
    for (const std::string& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

}  // namespace nettest
