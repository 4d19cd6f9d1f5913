#pragma once
// The application identifier the network tests and their peer program share.

#include <cstdint>

#include "platform/net/TransportWire.h"

namespace nettest {

inline platform::net::AppId TestApp(uint8_t last = 7) {
  platform::net::AppId app{};
  for (size_t i = 0; i < app.size(); i++) app[i] = static_cast<uint8_t>(0x40 + i);
  app[15] = last;
  return app;
}

}  // namespace nettest
