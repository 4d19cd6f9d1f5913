/*
 * Binds one network session to the main window and to the world's lockstep. Building a CNetPlay
 * reads the address and ports from the settings and makes it the current one; destroying it closes
 * the wait window, detaches from the session and leaves it. Once AttachToWindow is called, session
 * events are posted to the window's queue. Sync is given the tick's counter and passes the frame
 * and latest state hash to the world's side of the session.
 */
#include "shell/game/NetPlay.h"

#include <charconv>

#include "net/AppGuid.h"
#include "platform/Settings.h"
#include "screens/WaitWnd.h"
#include "shell/GameWnd.h"
#include "world/GameMap.h"

namespace {

CNetPlay* current = nullptr;

// The whole text must be a number up to 65535; "2300x" and "70000" both give the fallback.
uint16_t PortSetting(std::string_view name, uint16_t fallback) {
  const auto text = platform::Registry::GetString(platform::kGameKey, name);
  unsigned value = 0;
  if (!text || text->empty()) return fallback;
  const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  return ec == std::errc() && end == text->data() + text->size() && value <= 65535 ? static_cast<uint16_t>(value)
                                                                                   : fallback;
}

}  // namespace

GameSessionSettings NetPlay_ReadSettings() {
  GameSessionSettings s;
  if (const auto address = platform::Registry::GetString(platform::kGameKey, "NetDiscoveryAddress");
      address && !address->empty())
    s.link.discoveryAddress = *address;
  s.link.discoveryPort = PortSetting("NetDiscoveryPort", s.link.discoveryPort);
  s.link.gamePort = PortSetting("NetGamePort", s.link.gamePort);
  return s;
}

CNetPlay* NetPlay_Current() { return current; }

CNetPlay::CNetPlay(CGameWnd& window)
    : window_(window), session_(Net_ApplicationId(), NetPlay_ReadSettings()), world_(session_) {
  current = this;
}

CNetPlay::~CNetPlay() {
  DestroyWait();
  session_.AttachWindow(nullptr);
  session_.LeaveSession();
  // When one CNetPlay replaces another, the new one is built first, so the old one must not clear
  // a pointer that already names its successor.
  if (current == this) current = nullptr;
}

void CNetPlay::AttachToWindow() { session_.AttachWindow(this); }

void CNetPlay::PostNetEvent(CSessionEvent* event) {
  window_.Post(gamemsg::kNetEvent, event->WParam(), reinterpret_cast<platform::LParam>(event));
}

void CNetPlay::MakeWait(int externalString) {
  wait_ = std::make_unique<screens::CWaitWnd>(externalString, screens::wait::kWhite);
  wait_->SetFont("Arial", 18, false, false);
  if (!wait_->Show(&window_)) wait_.reset();
}

void CNetPlay::DestroyWait() {
  if (!wait_) return;
  wait_->Destroy();
  wait_.reset();
}

int CNetPlay::Sync(CGameMap& world, uint32_t counter) {
  if (counter == 0 || !session_.IsStarted()) return 0;
  const uint32_t frame = counter - 1;
  // The world after the frame that just ran, hashed on every machine after
  // the same frames; the host keeps its own to compare with the clients'.
  if (frame > 0 && hashedAfter_ != frame - 1 && frame % kHashCheckEvery == 0) {
    lastHash_ = world.ComputeStateHash();
    if (session_.IsHost()) session_.RecordFrameHash(frame - 1, lastHash_);
  }
  hashedAfter_ = frame - 1;
  const int result = world_.Sync(frame, lastHash_);
  return result;
}
