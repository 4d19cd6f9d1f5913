/*
 * Keeps session events in a deque and handles one for each wake-up message, so a handler runs from
 * OnMessage and not inside PostNetEvent. The handler's answer goes back through the session's
 * ProcessEvent.
 */
#include "screens/NetScreenEvents.h"

#include "data/ExternalStrings.h"

namespace screens {

std::string NetText(int number) {
  std::string text;
  if (auto* strings = data::ExternalStrings()) strings->GetString(number, text);
  return text;
}

CNetStartScreenDlg::CNetStartScreenDlg(int templateId, platform::Window* parent, int present, CGameSession* session)
    : CStartScreenDlg(templateId, parent, present), session_(session) {}

CNetStartScreenDlg::~CNetStartScreenDlg() {
  // Once OnDestroy has run, Attach returns early because attached_ is false, and an empty deque
  // ends the second step at once.
  Attach(false);
  ReturnWaitingEvents();
}

void CNetStartScreenDlg::Attach(bool on) {
  if (!session_ || attached_ == on) return;
  attached_ = on;
  session_->AttachWindow(on ? this : nullptr);
}

void CNetStartScreenDlg::PostNetEvent(CSessionEvent* event) {
  waiting_.push_back(event);
  // The message only wakes the screen: the event itself waits here, so no
  // pointer travels in the queue.
  if (IsCreated()) Post(kNetEventMessage, event->WParam(), 0);
}

platform::LResult CNetStartScreenDlg::OnMessage(uint32_t message, platform::WParam wParam, platform::LParam lParam) {
  if (message != kNetEventMessage) return CStartScreenDlg::OnMessage(message, wParam, lParam);
  // A wake-up can arrive after ReturnWaitingEvents has already emptied the deque.
  if (waiting_.empty()) return 0;
  CSessionEvent* event = waiting_.front();
  // The event leaves the deque before its handler runs, so a handler that destroys the screen does
  // not get it returned twice.
  waiting_.pop_front();
  const intptr_t answer = OnNetEvent(*event);
  if (session_) session_->ProcessEvent(event, answer);
  return 0;
}

void CNetStartScreenDlg::ReturnWaitingEvents() {
  while (!waiting_.empty()) {
    CSessionEvent* event = waiting_.front();
    waiting_.pop_front();
    if (session_) session_->ProcessEvent(event, 0);
  }
}

void CNetStartScreenDlg::OnDestroy() {
  Attach(false);
  ReturnWaitingEvents();
  CStartScreenDlg::OnDestroy();
}

}  // namespace screens
