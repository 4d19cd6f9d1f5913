// orlo-net-peer host NAME | join ADDRESS PORT NAME
// Hosts or joins a session on 127.0.0.1 and prints one line per happening:
// "ports GAME DISCOVERY", "joined INDEX", "event CODE PLAYER", "data PLAYER TEXT".
// It ends when its session is lost (status 4) or after a minute (status 0).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "net/PlayLink.h"
#include "tests/net/NetTestApp.h"

namespace {

CPlayLink* g_link = nullptr;

void OnEvent(void*, int code, int player, int hasData) {
  CPlayLink* link = g_link;
  if ((code == kLinkData || code == kLinkText) && hasData) {
    std::vector<char> text(static_cast<size_t>(link->GetMessageSize()) + 1, 0);
    uint8_t header[kLinkHeaderSize];
    link->GetMessage(text.data(), header);
    std::printf("data %d %s\n", player, text.data());
  } else {
    std::printf("event %d %d\n", code, player);
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  PlayLinkSettings settings;
  settings.discoveryAddress = "127.0.0.1";
  settings.discoveryPort = 0;
  CPlayLink link(nettest::TestApp(), OnEvent, nullptr, settings);
  g_link = &link;
  link.InitConnection(kProviderTcpIp);
  if (args.size() == 2 && args[0] == "host") {
    if (link.CreateSession("Peer", args[1], 8, false) != kLinkOk) return 1;
    std::printf("ports %u %u\n", link.GamePort(), link.DiscoveryPort());
  } else if (args.size() == 4 && args[0] == "join") {
    if (link.JoinAddress(args[1], static_cast<uint16_t>(std::atoi(args[2].c_str())), args[3]) != kLinkOk) return 5;
    std::printf("joined %d\n", link.OwnIndex());
  } else {
    std::fprintf(stderr, "usage: orlo-net-peer host NAME | join ADDRESS PORT NAME\n");
    return 2;
  }
  std::fflush(stdout);
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < until) {
    link.ReceiveAll();
    if (!link.IsOpen()) return 4;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return 0;
}
