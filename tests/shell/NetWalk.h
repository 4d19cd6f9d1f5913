#pragma once
// Walking the network screens in the game's own modal loops, for the tests
// of network play through the menus.
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "shell/IdleTasks.h"
#include "tests/shell/ShellHarness.h"
#include "ui/MenuDialog.h"

namespace shelltest {

// One screen of the way: it waits for the screen and for `ready`, then acts.
struct NetStep {
  int screen;
  std::function<bool(ui::CMenuDialog&)> ready;
  std::function<void(ui::CMenuDialog&)> act;
};

// Walks the screens as a player would, inside their modal loops. While a
// step waits, real time passes, so the other process gets its turn.
class NetWalk {
 public:
  NetWalk(ShellHarness& h, std::vector<NetStep> steps) : h_(h), steps_(std::move(steps)) {
    task_ = Idle_AddTask(&NetWalk::Run, this);
  }
  ~NetWalk() { Idle_RemoveTask(task_); }
  bool Done() const { return next_ >= steps_.size(); }
  size_t Next() const { return next_; }

 private:
  static void Run(void* self) { static_cast<NetWalk*>(self)->Step(); }
  void Step() {
    if (Done()) return;
    if (settle_ > 0) {
      --settle_;
      return;
    }
    ui::CMenuDialog* open = nullptr;
    for (platform::Window* top : h_.System().TopLevels())
      if (auto* d = dynamic_cast<ui::CMenuDialog*>(top); d && d->IsCreated() && d->IsVisible()) open = d;
    const NetStep& step = steps_[next_];
    if (!open || open->TemplateId() != step.screen || (step.ready && !step.ready(*open))) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return;
    }
    ++next_;
    settle_ = 3;
    step.act(*open);
  }

  ShellHarness& h_;
  std::vector<NetStep> steps_;
  int32_t task_ = 0;
  size_t next_ = 0;
  int settle_ = 0;
};

}  // namespace shelltest
