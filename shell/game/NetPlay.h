#pragma once
// The main window's network game: the session, the world's view of it and
// the wait window, from the connection screen until the game ends. The
// session posts its events to the main window as message 0x500.

#include <cstdint>
#include <memory>

#include "net/GameSession.h"
#include "net/NetWorldSession.h"

class CGameWnd;
namespace screens {
class CWaitWnd;
}  // namespace screens

class CNetPlay final : public INetEventTarget {
 public:
  explicit CNetPlay(CGameWnd& window);
  ~CNetPlay() override;
  CNetPlay(const CNetPlay&) = delete;
  CNetPlay& operator=(const CNetPlay&) = delete;

  CGameSession& Session() { return session_; }
  CNetWorldSession& World() { return world_; }

  // The game's events go to the main window from now on.
  void AttachToWindow();
  void PostNetEvent(CSessionEvent* event) override;

  // The wait window over the main window while the game loads and starts.
  screens::CWaitWnd* Wait() { return wait_.get(); }
  void MakeWait(int externalString);
  void DestroyWait();

  // The tick's lockstep step after frame `counter` of the window (its frame
  // 0 runs no simulation: the session's frames count the simulated ones).
  int Sync(CGameMap& world, uint32_t counter);

 private:
  CGameWnd& window_;
  CGameSession session_;
  CNetWorldSession world_;
  std::unique_ptr<screens::CWaitWnd> wait_;
  uint32_t lastHash_ = 0;
  uint32_t hashedAfter_ = UINT32_MAX;
};

// Where sessions are found and played: the game key's settings
// "NetDiscoveryAddress", "NetDiscoveryPort" and "NetGamePort" over the
// defaults (LAN broadcast, the usual discovery port, any game port).
GameSessionSettings NetPlay_ReadSettings();

// The running game's network play (null in single player).
CNetPlay* NetPlay_Current();
