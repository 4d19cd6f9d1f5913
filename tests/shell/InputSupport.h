#pragma once
// Helpers of the input tests: the sample map at 800 x 600 with its first
// frame run, objects of the player's clan and screen points on them.
#include <gtest/gtest.h>

#include <optional>

#include "platform/video/Geometry.h"
#include "platform/window/Keys.h"
#include "shell/IdleTasks.h"
#include "tests/shell/GameShellSupport.h"
#include "ui/SkinMessageBox.h"
#include "world/GameMap.h"

namespace shelltest {

inline HarnessOptions InputOptions() {
  HarnessOptions o;
  o.resolution = 1;
  return o;
}

// The map runs and the mouse handlers take input (the first frame ran).
inline ::testing::AssertionResult StartForInput(ShellHarness& h) {
  if (auto started = StartOnMap(h); !started) return started;
  if (!h.PumpUntil([&] { return h.State() && h.State()->dragReady; }, 50))
    return ::testing::AssertionFailure() << "the first frame never ran";
  return ::testing::AssertionSuccess();
}

// The nth object of a type in the player's clan (clan 0), in id order.
inline CGameObject* ClanObject(CGameMap& world, int type, int nth = 0) {
  for (int id = 0; id <= CGameMap::kLastOrdinaryId; ++id) {
    CGameObject* o = world.GetObjectById(id);
    if (o && o->type == type && o->clan == 0 && nth-- == 0) return o;
  }
  return nullptr;
}

// A screen point where the world's hit test finds the object (the view is
// first centred on it when none is found).
inline std::optional<platform::Point> PointOn(ShellHarness& h, CGameObject* object) {
  CGameMap& world = *h.World();
  for (int attempt = 0; attempt < 2; ++attempt) {
    int rect[4] = {};
    if (world.GetObjectSpriteRect(object, rect)) {
      for (int y = rect[1]; y < rect[3]; ++y)
        for (int x = rect[0]; x < rect[2]; ++x) {
          CGameObject* hit = nullptr;
          world.HitTest(x, y, &hit);
          if (hit == object) return platform::Point{x, y};
        }
    }
    world.CentreOnObject(object);
    h.Pump(2);
  }
  return std::nullopt;
}

// A screen point on the map where the hit test finds nothing.
inline std::optional<platform::Point> EmptyPoint(ShellHarness& h) {
  CGameMap& world = *h.World();
  for (int y = 100; y < 500; y += 7)
    for (int x = 260; x < 700; x += 11) {
      CGameObject* hit = nullptr;
      world.HitTest(x, y, &hit);
      if (!hit) return platform::Point{x, y};
    }
  return std::nullopt;
}

// Answers the quit question with its Yes button from the idle list of the
// question's modal loop (any screen backend); then removes itself.
struct QuitAnswer {
  explicit QuitAnswer(ShellHarness& harness) : h(&harness) { task = Idle_AddTask(&QuitAnswer::Run, this); }
  ~QuitAnswer() {
    if (task) Idle_RemoveTask(task);
  }
  QuitAnswer(const QuitAnswer&) = delete;
  QuitAnswer& operator=(const QuitAnswer&) = delete;

  static void Run(void* user) {
    auto* a = static_cast<QuitAnswer*>(user);
    if (a->asked) return;
    for (platform::Window* top : a->h->System().TopLevels()) {
      if (top == a->h->Window()) continue;
      if (platform::Window* yes = top->FindChild(ui::CSkinMessageBox::kYesId); yes && yes->IsVisible()) {
        a->asked = true;
        a->pausedWhileAsked = a->h->State() && a->h->State()->paused != 0;
        top->Post(platform::msg::kCommand, platform::MakeWParam(ui::CSkinMessageBox::kYesId, 0), 0);
        return;
      }
    }
  }

  ShellHarness* h;
  int32_t task = 0;
  bool asked = false;
  bool pausedWhileAsked = false;
};

// Where the quit question's Yes button shows: a box made alike (centred in
// the map view beside the panel), measured and destroyed, so a click can be
// queued before the question is asked.
inline platform::Point QuitYesPoint(ShellHarness& h) {
  ui::CSkinMessageBox box(h.Window(), 1, ui::CSkinMessageBox::kYesNo, "MBTil1");
  if (IInterfacePanel* panel = h.Window()->Interface())
    box.SetCenterRect({panel->MapAreaLeft(), 0, h.Context().screenWidth, h.Context().screenHeight});
  platform::Point p{-1, -1};
  if (box.Create(h.Window())) {
    const platform::Rect r = box.yes.ScreenRect();
    p = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    box.Destroy();
  }
  return p;
}

// A key pressed while modifiers are held down over pump passes of their
// own: the accelerators read the keys' state when they translate the press.
inline void KeyWithMods(ShellHarness& h, uint32_t key, Mods mods) {
  const auto hold = [&](bool down) {
    if (mods.shift) h.Video().Key(platform::vk::kShift, down);
    if (mods.ctrl) h.Video().Key(platform::vk::kControl, down);
    if (mods.alt) h.Video().Key(platform::vk::kAlt, down);
    h.Pump(1);
  };
  hold(true);
  h.Key(key);
  h.Pump(1);
  hold(false);
}

inline bool IsSelected(CGameMap& world, const CGameObject* object) { return world.Selection().Find(object) != nullptr; }

}  // namespace shelltest
