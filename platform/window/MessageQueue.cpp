// The window system's queue: posted messages, input, paint, timers and the
// loops that pump them.

#include <algorithm>

#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/window/WindowSystem.h"

namespace platform {

Message WindowSystem::Make(Window* w, uint32_t id, WParam wParam, LParam lParam) const {
  Message m{w, id, wParam, lParam, TickCount(), CursorPos()};
  m.modifiers = static_cast<int16_t>((keys_[vk::kShift] ? kModShift : 0) | (keys_[vk::kControl] ? kModControl : 0) |
                                     (keys_[vk::kAlt] ? kModAlt : 0));
  return m;
}

bool WindowSystem::Post(Window* w, uint32_t message, WParam wParam, LParam lParam) {
  Message m{w, message, wParam, lParam, TickCount(), CursorPos()};
  std::lock_guard lock(queueMutex_);
  if (w && !alive_.count(w)) return false;
  posted_.push_back(m);
  return true;
}

void WindowSystem::PostQuit(int exitCode) { Post(nullptr, msg::kQuit, static_cast<WParam>(exitCode)); }

LResult WindowSystem::Send(Window* w, uint32_t message, WParam wParam, LParam lParam) {
  if (!w || !w->created_) return 0;
  if (!IsMainThread()) {
    // Windows belong to the main thread; another thread's send becomes a post.
    LogWarning("message sent from another thread; posted instead");
    Post(w, message, wParam, lParam);
    return 0;
  }
  return w->OnMessage(message, wParam, lParam);
}

LResult WindowSystem::Dispatch(const Message& m) {
  if (!m.window) return 0;
  if (!IsAlive(m.window)) return 0;
  if (m.id == msg::kTimer && !m.window->created_) return 0;
  LResult r = m.window->OnMessage(m.id, m.wParam, m.lParam);
  // A paint handler that took no notice of the update area must not be asked again forever.
  if (m.id == msg::kPaint && IsAlive(m.window)) m.window->Validate();
  return r;
}

bool WindowSystem::Peek(Message& out, bool remove) {
  {
    std::lock_guard lock(queueMutex_);
    if (!posted_.empty()) {
      out = posted_.front();
      if (remove) posted_.pop_front();
      return true;
    }
  }
  if (input_.empty()) ConvertInput();
  {
    std::lock_guard lock(queueMutex_);
    if (!input_.empty()) {
      out = input_.front();
      if (remove) input_.pop_front();
      return true;
    }
  }
  if (NextPaint(out)) return true;
  return NextTimer(out, remove);
}

Window* WindowSystem::FindPaintable(Window& w) {
  if (!w.IsShown()) return nullptr;
  if (!w.update_.IsEmpty()) return &w;
  for (Window* child : w.children_)
    if (Window* found = FindPaintable(*child)) return found;
  return nullptr;
}

bool WindowSystem::NextPaint(Message& out) {
  for (Window* top : topLevels_) {
    if (Window* w = FindPaintable(*top)) {
      out = Make(w, msg::kPaint, 0, 0);
      return true;
    }
  }
  return false;
}

// --- Timers

bool WindowSystem::SetTimer(Window& w, uint32_t id, uint32_t period) {
  // Shorter periods would fire on every pass; ten milliseconds is the floor.
  period = std::max<uint32_t>(period, kMinTimerPeriodMs);
  const uint32_t now = TickCount();
  for (Timer& t : timers_) {
    if (t.window == &w && t.id == id) {
      t.period = period;
      t.due = now + period;
      return true;
    }
  }
  timers_.push_back(Timer{&w, id, period, now + period, timerOrder_++});
  return true;
}

bool WindowSystem::KillTimer(Window& w, uint32_t id) {
  return std::erase_if(timers_, [&](const Timer& t) { return t.window == &w && t.id == id; }) != 0;
}

bool WindowSystem::NextTimer(Message& out, bool remove) {
  const uint32_t now = TickCount();
  Timer* next = nullptr;
  for (Timer& t : timers_) {
    if (static_cast<int32_t>(t.due - now) > 0) continue;
    // Earliest due first; ties go in the order the timers were set.
    if (!next || static_cast<int32_t>(t.due - next->due) < 0 || (t.due == next->due && t.order < next->order))
      next = &t;
  }
  if (!next) return false;
  out = Make(next->window, msg::kTimer, next->id, 0);
  if (remove) {
    // Periods missed while nobody pumped collapse into this one message.
    next->due += next->period;
    if (static_cast<int32_t>(next->due - now) <= 0) next->due = now + next->period;
  }
  return true;
}

// --- Loops

bool WindowSystem::DefaultPumpPass() {
  Message m;
  while (Peek(m)) {
    if (m.id == msg::kQuit && !m.window) {
      exitCode_ = static_cast<int>(m.wParam);
      return false;
    }
    Translate(m);
    Dispatch(m);
  }
  if (idle_) idle_();
  Present();
  return true;
}

int WindowSystem::RunModalLoop(Window& w, Window* disable) {
  ModalState state{&w};
  if (!w.IsCreated()) return -1;
  // Ended before its loop began (a dialog that gives up while it sets itself up).
  for (auto it = earlyEnds_.begin(); it != earlyEnds_.end(); ++it) {
    if (it->first == &w) {
      int result = it->second;
      earlyEnds_.erase(it);
      return result;
    }
  }
  const bool reenable = disable && disable->IsCreated() && disable->IsEnabled();
  if (reenable) disable->Enable(false);
  modal_.push_back(&state);
  bool quit = false;
  while (!state.ended) {
    if (!RunPumpPass()) {
      quit = true;
      break;
    }
  }
  std::erase(modal_, &state);
  if (reenable && IsAlive(disable)) disable->Enable(true);
  if (quit) {
    // The outer loop must see the quit message too.
    PostQuit(exitCode_);
    return -1;
  }
  return state.result;
}

void WindowSystem::EndModalLoop(Window& w, int result) {
  // The innermost loop of this window ends.
  for (auto it = modal_.rbegin(); it != modal_.rend(); ++it) {
    if ((*it)->window == &w && !(*it)->ended) {
      (*it)->ended = true;
      (*it)->result = result;
      return;
    }
  }
  if (w.IsCreated()) earlyEnds_.emplace_back(&w, result);
}

bool WindowSystem::IsInModalLoop(const Window& w) const {
  return std::any_of(modal_.begin(), modal_.end(), [&](const ModalState* m) { return m->window == &w && !m->ended; });
}

int WindowSystem::Run() {
  while (RunPumpPass()) {
  }
  return exitCode_;
}

}  // namespace platform
