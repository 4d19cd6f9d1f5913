#pragma once
// What every network start screen shares: the session's events arrive as
// message 0x500 and are handled one by one in their order; each goes back
// to the session once (answer 0 unless the screen says otherwise), also the
// ones still waiting when the screen is destroyed. Provider events come at
// once, not posted.

#include <deque>
#include <string>

#include "net/GameSession.h"
#include "screens/StartScreenDlg.h"

namespace screens {

class CNetStartScreenDlg : public CStartScreenDlg, public INetEventTarget {
 public:
  CNetStartScreenDlg(int templateId, platform::Window* parent, int present, CGameSession* session);
  ~CNetStartScreenDlg() override;

  void PostNetEvent(CSessionEvent* event) override;
  platform::LResult OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) override;

  CGameSession* Session() const { return session_; }
  // Attaches to the session or detaches (null).
  void Attach(bool on);

 protected:
  // Handles one event; the answer goes back with it.
  virtual intptr_t OnNetEvent(const CSessionEvent& event) = 0;
  void OnDestroy() override;
  // Hands back every waiting event unanswered.
  void ReturnWaitingEvents();

 private:
  CGameSession* session_;
  std::deque<CSessionEvent*> waiting_;
  bool attached_ = false;
};

// External string `number`, empty when absent.
std::string NetText(int number);

}  // namespace screens
