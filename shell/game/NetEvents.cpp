// The session's events while a map runs, the chat lines the frame shows,
// and the lockstep step of the tick.
#include <algorithm>

#include "net/NetMessages.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/window/Canvas.h"
#include "screens/WaitWnd.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/game/NetPlay.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace {

constexpr uint32_t kChatColour = 0x00FFFF;
// A line goes once its age reaches 8000 ms. DrawChatLines does the check, so an old line keeps its
// slot until the next draw.
constexpr uint32_t kChatLifeMs = 8000;
constexpr int kResumeRequest = 4;
constexpr int kLeftText = 8, kAllianceAskText = 7, kAllianceCancelText = 11, kAllianceText = 12, kAllianceEndText = 13,
              kSessionLostText = 15;

// The text ends at the first zero byte. With no zero byte, find gives npos and substr keeps the
// whole payload; an empty payload gives an empty string.
std::string PayloadText(const CSessionEvent& e) {
  std::string text(e.data.begin(), e.data.end());
  return text.substr(0, text.find('\0'));
}

}  // namespace

void CGameWnd::SetNet(std::shared_ptr<CNetPlay> net) { net_ = std::move(net); }

// The low 16 bits of wParam pick the case and lParam carries the event's address. A case that
// breaks goes on to the shared ProcessEvent at the end, with result as its answer; a case that
// returns 1 has already handed the event to ProcessEvent itself, so no event is processed twice.
platform::LResult CGameWnd::OnNetEvent(platform::WParam wParam, platform::LParam lParam) {
  auto* e = reinterpret_cast<CSessionEvent*>(lParam);
  if (!e) return 0;
  // Without a game session the event has no one to go back to.
  if (!net_) return DefaultProc(gamemsg::kNetEvent, wParam, lParam);
  CGameSession& session = net_->Session();
  intptr_t result = 0;
  std::string name;
  switch (static_cast<int>(wParam & 0xFFFF)) {
    case kNetEventChat:
      AddChatLine(PayloadText(*e), kChatColour);
      break;
    case kNetEventLeft:
    case kNetEventOtherLeft:
      // The session has made the row computer-played everywhere; only the
      // host's going ends a client's game (event 21).
      session.GetPlayerName(e->sender, &name);
      if (world_) world_->PostExternalMessageF(kLeftText, {name});
      break;
    case kNetEventLost:
      // The event must be processed before OnSessionLost, which lets go of net_ and with it the
      // object that session refers to. Returning here, not breaking, keeps the shared ProcessEvent
      // below from using that reference afterwards.
      session.ProcessEvent(e, 0);
      OnSessionLost(kSessionLostText);
      return 1;
    case kNetEventStart:
      // The start counts only while the wait window is up. Otherwise the event takes the common
      // path with result 0 and the world is not started again.
      if (net_->Wait()) {
        session.ProcessEvent(e, 1);
        net_->DestroyWait();
        // Every peer starts its world from the host's seed.
        if (world_) net_->World().StartWorld(*world_);
        Send(gamemsg::kRequest, kResumeRequest, 0);
        return 1;
      }
      break;
    case kNetEventRequest:
      // The world's answer travels back through the ProcessEvent call after the switch; with no
      // world the answer stays 0.
      if (world_) result = net_->World().AnswerRequest(*world_, *e);
      break;
    case WSKNETMSG_ALLYREQ:
      session.ProcessEvent(e, 0);
      if (world_) world_->PostExternalMessage(kAllianceAskText);
      return 1;
    case WSKNETMSG_ALLYVALUE:
      session.GetPlayerName(e->sender, &name);
      // The first four bytes are ORed together, so one nonzero byte is enough: 0,0,1,0 shows text
      // 12 (alliance), 0,0,0,0 shows text 13 (its end). A shorter payload shows nothing but is
      // still processed.
      if (world_ && e->data.size() >= 4)
        world_->PostExternalMessageF(
            e->data[0] | e->data[1] | e->data[2] | e->data[3] ? kAllianceText : kAllianceEndText, {name});
      break;
    case WSKNETMSG_ALLYCANCEL:
      session.GetPlayerName(e->sender, &name);
      if (world_) world_->PostExternalMessageF(kAllianceCancelText, {name});
      break;
    case kNetEventDesync:
      platform::LogError("net: a player's game differs from the host's");
      break;
    default:
      // A frame's orders, paths and answers never come this way: the tick
      // hands them to the world at their frame's start on every machine.
      break;
  }
  session.ProcessEvent(e, result);
  return 1;
}

void CGameWnd::OnSessionLost(int text) {
  ui::CSkinMessageBox box(this, text, ui::CSkinMessageBox::kOk, "MBTil1");
  box.DoModal();
  if (net_) net_->DestroyWait();
  // The map goes before net_ does, because StartMap gave the world a pointer into the CNetPlay
  // object.
  if (world_) LeaveMap();
  net_.reset();
  Post(platform::msg::kCommand, gamemsg::kFrontEnd, 0);
}

// Takes the first slot with empty text; when all are full, the line with the smallest time is
// overwritten. With times 100, 50 and 70 the second slot is reused.
void CGameWnd::AddChatLine(const std::string& text, uint32_t colour) {
  if (!state_) return;
  const uint32_t now = platform::TickCount();
  auto& chat = state_->chat;
  auto slot = std::find_if(chat.begin(), chat.end(), [](const CChatLine& l) { return l.text.empty(); });
  if (slot == chat.end())
    slot = std::min_element(chat.begin(), chat.end(),
                            [](const CChatLine& a, const CChatLine& b) { return a.time < b.time; });
  *slot = CChatLine{text, colour, now};
}

void CGameWnd::DrawChatLines() {
  if (!net_ || !interface_ || !world_ || !state_ || !world_->GetDisplayBitmap()) return;
  platform::Canvas canvas(world_->GetDisplayBitmap()->View());
  canvas.SelectFont(platform::Font::Create({"Arial", -12, platform::kFontWeightNormal, false}));
  canvas.SetBackMode(platform::BackMode::Transparent);
  const int lineHeight = state_->chatLineHeight > 0 ? state_->chatLineHeight : 14;
  const int x = interface_->MapAreaLeft() == 0 ? 8 : 168;
  int y = Shell().screenHeight - 16;
  const uint32_t now = platform::TickCount();
  for (CChatLine& line : state_->chat) {
    // The unsigned difference stays right when the tick counter wraps: a line from 0xFFFFFF00 seen
    // at 0x00000100 is 512 ms old.
    if (!line.text.empty() && now - line.time >= kChatLifeMs) line = CChatLine{};
    if (!line.text.empty()) {
      // A black copy one pixel right and down is drawn first, as a shadow that keeps the text
      // readable on bright ground.
      canvas.SetTextColor(0);
      canvas.TextOut({x + 1, y + 1}, line.text);
      canvas.SetTextColor(line.colour);
      canvas.TextOut({x, y}, line.text);
    }
    // Empty slots use up a row too, so a line does not jump when another expires. At height 600
    // with 14-pixel rows, slot 0 is drawn at 584 and slot 1 above it at 570.
    y -= lineHeight;
  }
}
