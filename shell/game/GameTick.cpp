// The game's clock: an idle task that runs once per pump pass and, when a
// frame is due, steps the world and presents the picture.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx/Cursor.h"
#include "gfx/DisplayDevice.h"
#include "platform/Clock.h"
#include "platform/window/WindowSystem.h"
#include "shell/GameWnd.h"
#include "shell/InterfacePanel.h"
#include "shell/ShellGlobals.h"
#include "shell/game/InputSeams.h"
#include "shell/game/NetPlay.h"
#include "shell/game/SystemTime.h"
#include "shell/game/WorldSound.h"
#include "world/GameMap.h"
#include "world/Zones.h"

namespace {

constexpr uint32_t kScrollWaitMs = 250;
constexpr uint32_t kDragColour = 0xFFC8C8;
constexpr int kDragSlop = 5;
constexpr int kTileStepX = 48, kTileStepY = 24;

// Durations of the frame steps the timing overlay prints.
struct FrameTimes {
  uint32_t gere = 0, anime = 0, blit = 0, nuage = 0, animaux = 0, proj = 0, find = 0, self = 0, mus = 0;
};

// Measures a step only while the overlay is on.
template <typename Fn>
void Timed(uint32_t& out, Fn&& fn) {
  // The step runs either way; with the overlay off its duration simply keeps the 0 it started
  // with.
  if (!Shell().frameOverlay) {
    fn();
    return;
  }
  const uint32_t start = platform::TickCount();
  fn();
  out = platform::TickCount() - start;
}

std::string Format(const char* format, auto... args) {
  char text[160];
  // snprintf cuts the text at 159 characters, so an overlong line is shortened and still
  // terminated.
  std::snprintf(text, sizeof text, format, args...);
  return text;
}

void DrawOverlay(CGameMap& world, const CGameState& state, uint32_t elapsed, const FrameTimes& t) {
  // Whole frames per second: 40 ms gives 25. An elapsed time of 0 takes the fixed large number,
  // which avoids the division by zero.
  const int frs = elapsed ? static_cast<int>(1000 / elapsed) : 1000000000;
  world.DrawText(200, 80,
                 Format("time = %d Frs = %d, Blit = %d, Anime = %d, Gere = %d", int(elapsed), frs, int(t.blit),
                        int(t.anime), int(t.gere)));
  const bool inMap = state.cursorCellX >= 0 && state.cursorCellY >= 0 && state.cursorCellX < world.GetMapWidth() &&
                     state.cursorCellY < world.GetMapHeight();
  const int zone = inMap ? Zone_GetZoneOfCell(world.Zones(), state.cursorCellX, state.cursorCellY) : -1;
  world.DrawText(200, 100,
                 Format("Mus = %d, proj = %d,Nuage = %d, This = %d, Loc %d (%d,%d), find %d", int(t.mus), int(t.proj),
                        int(t.nuage), int(t.self), zone, state.cursorCellX, state.cursorCellY, int(t.find)));
  world.DrawText(200, 120, Format("TempsAnimaux = %d", int(t.animaux)));
  CGameObject* hit = nullptr;
  world.HitTest(state.cursorX, state.cursorY, &hit);
  world.DrawText(200, 180,
                 Format("Frm No = %d Ptr = 0x%8x rezo = %d ObjTopo = %d", int(world.FrameCounter()),
                        static_cast<unsigned>(reinterpret_cast<uintptr_t>(hit)), hit ? int(hit->id) : -1,
                        hit ? int(hit->zone) : -1));
}

}  // namespace

// One pass of the idle task, with the CGameState as `user`. The frame, the hover and the scroll
// each have their own condition, so a pass may run none of them. The order matters: the frame may
// set a level end, and the network sync comes last because it needs the counter of the finished
// frame.
void CGameWnd::GameTick(void* user) {
  auto* state = static_cast<CGameState*>(user);
  if (!state || !state->owner || !state->world) return;
  CGameWnd& w = *state->owner;
  CGameMap& world = *state->world;
  const ShellContext& shell = Shell();
  const uint32_t t0 = platform::TickCount();

  // Done before the pause test, so the cursor goes on animating in a paused game.
  if (w.interface_)
    if (CCursor* cursor = w.interface_->GetCursor()) cursor->Animate();
  if (state->paused) return;

  const bool network = world.IsNetworkGame();
  // Outside network play object timers run in every pass, due frame or not. In network play they
  // run inside the frame instead, which ties them to the frame count and not to each machine's
  // pump speed.
  if (!network && !state->playerPause) world.RunObjectTimers();
  const uint32_t now = platform::TickCount();
  const uint32_t elapsed = now - state->lastFrameTime;
  GameSound_UpdateListener(world);

  bool frameRan = false;
  // A held game steps no frame and handles no hover or scroll, but Sync at the end is still
  // called. Without that a lockstep wait could not clear itself, since no frame would run to reach
  // it.
  const bool held = state->lockstepWait != 0 || state->playerPause != 0;
  // The test is strict: with a period of 40, 40 ms is not yet due and 41 ms is. The clock then
  // restarts from `now`, so a long delay yields one frame and no burst of catch-up frames.
  if (!held && elapsed > state->framePeriod) {
    state->lastFrameTime = now;
    // The first due call after a map start only counts.
    if (state->frameCounter != 0) {
      FrameTimes times;
      if (network) Timed(times.find, [&] { world.RunObjectTimers(); });
      // Network play: the session's seed and the frame's orders.
      world.BeginSessionFrame();
      // Only local play reseeds from the system time; in a network game that would make the
      // machines' random numbers differ.
      if (!network) world.Random().Seed(SystemTimeSeed());
      w.SetViewRect(0, 0, shell.screenWidth, shell.screenHeight);
      world.StepFrame();
      world.StepSeasonClock(0);
      Timed(times.proj, [&] {
        world.FlushMarkerRedraw();
        // This reaches RefreshInterface, which empties the world's change table. A level-end entry
        // found there sets levelEndCode, which is tested further down in this same frame.
        Input_OnSelectionChanged(w);
      });
      world.StepCloudRing();
      world.ScrollAndRedraw(0, 0, 0);
      Timed(times.gere, [&] { world.UpdateObjects(); });
      Timed(times.animaux, [&] { world.UpdateAnimals(0); });
      world.StepSpells();
      world.StepOrbitingSpellObjects();
      world.UpdateTimedObjects();
      // What drawing once changed in the world, for every object.
      world.StepDrawnState();
      Timed(times.anime, [&] { world.UpdateView(31, 31); });
      if (shell.frameOverlay) Timed(times.self, [&] { DrawOverlay(world, *state, elapsed, times); });
      // The rectangle needs more than kDragSlop on one axis: a drag of 5 by 5 draws nothing, one
      // of 6 by 0 does. It is drawn before Blit so that it is part of the presented picture.
      if (state->dragX0 != kNoPoint && state->dragReady &&
          (std::abs(state->dragX0 - state->dragX1) > kDragSlop || std::abs(state->dragY0 - state->dragY1) > kDragSlop))
        world.DrawFrameRect(state->dragX0, state->dragY0, state->dragX1, state->dragY1, kDragColour);
      Input_UpdatePlacement(w);
      Timed(times.nuage, [&] { world.GestDeplNuages(); });
      world.ExpireMessages();
      Timed(times.blit, [&] { w.Blit(); });
      // The minimap follows on odd frames only, at half the frame rate.
      if (state->frameCounter & 1) {
        world.SyncMinimap();
        if (world.TakeMinimapRecentre()) w.CentrePanelMinimap();
      }
      world.DeleteExpiredObjects();
      if (world.TakeViewMoved()) w.CentrePanelMinimap();
      if (state->levelEndCode && !world.IsScenarioMessageShown()) {
        // The level ends once the tick is back in the pump, and after the
        // scenario's message has gone.
        w.Post(gamemsg::kRequest, 10, state->levelEndCode);
        // Cleared so that the request is posted once. The return also skips the counter, hover,
        // scroll and Sync for this pass.
        state->levelEndCode = 0;
        return;
      }
      if (!state->dragReady) state->dragX0 = kNoPoint;
      state->dragReady = 1;
    }
    // Counts the first due call too, so the second one finds 1 and runs the first real frame.
    ++state->frameCounter;
    frameRan = true;
  }

  if (!held) {
    // Hover goes before scroll: it reads and clears the scrolledThisPass that TickScroll set in an
    // earlier pass.
    w.TickHover(*state);
    w.TickScroll(*state, t0);
  }
  // The lockstep: the next frame waits until every player has its batch.
  if ((frameRan || held) && w.net_) state->lockstepWait = w.net_->Sync(world, state->frameCounter);
}

void CGameWnd::TickHover(CGameState& state) {
  if (interface_) {
    platform::WindowSystem* system = platform::WindowSystem::Current();
    CGameObject* counting = nullptr;
    if (system && world_) {
      const platform::Point screen = system->CursorPos();
      const platform::Point client = ScreenToClient(screen);
      // Both tests are needed: no other window may lie over this one at the cursor, and no child
      // window may cover the point. Otherwise nothing counts as hovered.
      if (system->WindowFromPoint(screen) == this && ChildFromPoint(client, true) == this) {
        CGameObject* hit = nullptr;
        world_->HitTest(client.x, client.y, &hit);
        // Types 472 to 600 are left out, both ends included; 471 and 601 still count.
        if (hit && (hit->type < 472 || hit->type > 600) && world_->IsSeenByLocalPlayer(hit)) counting = hit;
      }
    }
    if (!interface_->InfoPanelLocked()) {
      CGameObject* shown = interface_->InfoPanelObject();
      // Once the shown object has either state bit, whatever is under the cursor is dropped for
      // this pass too.
      if (shown && (shown->stateFlags & ((1u << 8) | (1u << 10)))) {
        counting = nullptr;
        interface_->InfoPanelSetIdle(platform::TickCount());
      }
      // An unchanged target, or an idle panel with nothing hovered, only needs a redraw. Otherwise
      // the panel switches, and gets null when the cursor has left the object.
      if ((interface_->InfoPanelIdle() && !counting) || counting == interface_->InfoPanelObject())
        interface_->InfoPanelRedraw(state.scrolledThisPass != 0);
      else
        interface_->InfoPanelShow(counting);
    }
  }
  state.scrolledThisPass = 0;
}

void CGameWnd::TickScroll(CGameState& state, uint32_t t0) {
  const uint32_t now = platform::TickCount();
  // Scrolling keeps its own clock, so its speed does not depend on the frame period.
  if (now - state.lastScrollTime <= state.scrollPeriod) return;
  state.lastScrollTime = now;
  if (state.scrollDx == 0 && state.scrollDy == 0) {
    state.scrolledThisPass = 0;
    return;
  }
  // 0 means no scroll has begun. The first request only notes the time: begun at 1000, the view
  // first moves in a pass that started at 1250 or later.
  if (state.scrollStartTime == 0) {
    state.scrollStartTime = t0;
    return;
  }
  if (t0 - state.scrollStartTime < kScrollWaitMs || !world_) return;
  int dx = state.scrollDx, dy = state.scrollDy;
  const auto edge = world_->GetViewEdges();
  // Each edge past the map blocks two directions, and the limits add up. Past edge 0, a step of
  // (-8, 8) becomes (0, 0), while (8, -8) passes unchanged.
  if (edge[0] >= world_->GetMapWidth()) dx = std::max(dx, 0), dy = std::min(dy, 0);
  if (edge[1] < 0) dx = std::min(dx, 0), dy = std::min(dy, 0);
  if (edge[2] < 0) dx = std::min(dx, 0), dy = std::max(dy, 0);
  if (edge[3] >= world_->GetMapHeight()) dx = std::max(dx, 0), dy = std::max(dy, 0);
  if (state.anchorX != kNoPoint && state.anchorY != kNoPoint) {
    state.anchorX += state.scrollDx;
    state.anchorY += state.scrollDy;
    state.dragX0 += state.scrollDx;
    state.dragY0 += state.scrollDy;
  }
  world_->ScrollView(dx, dy, 0, 0, 0);
  // The scroll redrew the uncovered strips around the old origin; the origin
  // moves by the step the scroll worked out.
  world_->ShiftViewOrigin(world_->GetScrollStepX(), world_->GetScrollStepY());
  world_->ResetScrollDelta();
  // Keyboard steps act once; steps held at a screen edge go on.
  if (!state.edgeHoldX) state.scrollDx = 0;
  if (!state.edgeHoldY) state.scrollDy = 0;
  state.scrolledThisPass = 1;
}

void CGameWnd::Blit() {
  if (!world_) return;
  if (!world_->IsWholeMapRevealed() && world_->GetClan(world_->LocalPlayerClan())) world_->DrawFog(0);
  CCursor* cursor = interface_ ? interface_->GetCursor() : nullptr;
  // The cursor stays locked while the picture is presented. The inner block ends the canvas before
  // the cursor is drawn over the result.
  if (cursor) cursor->Lock();
  {
    platform::WindowCanvas canvas = GetCanvas();
    world_->DrawScenarioMessage(0, static_cast<int>(platform::TickCount()));
    DrawChatLines();
    world_->PresentRect(&canvas);
  }
  if (cursor) {
    cursor->Draw();
    cursor->Unlock();
  }
}

void CGameWnd::RedrawView() {
  if (!world_) return;
  PresentLastFrame();
  world_->SyncMinimap();
  if (world_->TakeMinimapRecentre()) CentrePanelMinimap();
}

// The size is divided, then one tile is added, so even an exact multiple grows: 800 x 600 gives 17
// * 48 = 816 and 26 * 24 = 624, before the extra width.
void CGameWnd::SetViewRect(int left, int top, int right, int bottom) {
  if (!world_) return;
  const int areaLeft = interface_ ? interface_->MapAreaLeft() : 160;
  const int extra = interface_ ? interface_->MapAreaExtraWidth() : 0;
  // Whole 48 x 24 tile steps.
  world_->SetClipRect(left + areaLeft, top, (right / kTileStepX + 1) * kTileStepX + extra,
                      (bottom / kTileStepY + 1) * kTileStepY);
}

void CGameWnd::OnPaint() {
  if (CDisplayDevice* display = Shell().display; display && display->Primary()) {
    CDisplaySurface* primary = display->Primary();
    if (primary->IsLost()) {
      if (primary->Restore() != DD_OK) display->ClassifyError();
    }
  }
  // GameTick presents no frames during either pause, so the uncovered window must be refilled
  // here. In a running game the next frame does it.
  if (world_ && state_ && (state_->paused || state_->playerPause)) PresentLastFrame();
  DefaultProc(platform::msg::kPaint, 0, 0);
}

// Shows the picture again without stepping the world or redrawing fog, messages or chat. world_ is
// used unchecked, so callers must test it first.
void CGameWnd::PresentLastFrame() {
  CCursor* cursor = interface_ ? interface_->GetCursor() : nullptr;
  if (cursor) cursor->Lock();
  {
    platform::WindowCanvas canvas = GetCanvas();
    world_->PresentRect(&canvas);
  }
  if (cursor) {
    cursor->Draw();
    cursor->Unlock();
  }
}
