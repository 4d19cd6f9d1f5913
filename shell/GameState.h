#pragma once
// The per-game state block of the main window, handed to the game tick.
// Zero-filled when made and when a map ends, except the options.

#include <array>
#include <cstdint>
#include <string>

#include "shell/GameOptions.h"

class CGameMap;
class CGameObject;
class CGameWnd;
struct CObjectList;

constexpr int32_t kNoPoint = 50000;  // drag rectangle, anchors, drag end: none

struct CChatLine {
  std::string text;
  uint32_t colour = 0;
  uint32_t time = 0;
};

struct CGameState {
  CGameMap* world = nullptr;
  CGameWnd* owner = nullptr;
  int32_t paused = 0;
  CObjectList* selection = nullptr;
  int32_t dragX0 = kNoPoint, dragY0 = kNoPoint, dragX1 = kNoPoint, dragY1 = kNoPoint;
  int32_t zoom = 0;
  int32_t scrollDx = 0, scrollDy = 0;
  int32_t edgeHoldX = 0, edgeHoldY = 0;
  int32_t cursorCellX = 0, cursorCellY = 0;
  int32_t cursorX = 0, cursorY = 0;
  int32_t tickTaskId = 0;
  uint32_t lastFrameTime = 0;
  uint32_t lastScrollTime = 0;
  uint32_t framePeriod = 0;
  uint32_t scrollPeriod = 0;
  int32_t hoverTime = -1;
  CGameObject* hoverObject = nullptr;
  // target mode
  int32_t targetMode = 0, targetValid = 0, cursorShapeSet = 0, targetStep = 0, orderCode = 0;
  CGameObject* firstTarget = nullptr;
  CGameObject* secondTarget = nullptr;
  // placement (the ghost building lives outside the world's id table)
  CGameObject* placement = nullptr;
  int32_t siteValid = 0;
  int32_t placementType = 0;
  uint8_t placementClan = 0;
  int32_t spellType = 0;
  int32_t lockstepWait = 0;
  uint32_t frameCounter = 0;
  int32_t scrolledThisPass = 0;
  std::array<CChatLine, 7> chat{};
  int32_t chatLineHeight = 0;
  uint32_t scrollStartTime = 0;
  CGameOptions options;
  int32_t playerPause = 0;
  int32_t dragReady = 0;
  int32_t levelEndCode = 0;
  int32_t anchorX = kNoPoint, anchorY = kNoPoint;
  int32_t lastPage = 0;

  // Back to the start of a map, keeping the options.
  void ResetKeepingOptions() {
    const CGameOptions keep = options;
    *this = CGameState{};
    options = keep;
  }
};
