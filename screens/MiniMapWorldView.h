/*
 * Passes each world drawing call on to a minimap window held by plain pointer, so the world code
 * depends only on IWorldView. The drawing calls do nothing when that pointer is null. RefreshPanel
 * takes a separate route through a callback and works with or without a minimap. The window is not
 * owned here, so it must outlive the calls made through this object.
 */
#pragma once
// The minimap as the world's view sink: the world's drawing calls go to the
// panel's minimap, the panel refresh to whoever the interface names.

#include <functional>

#include "screens/MiniMapWnd.h"
#include "world/WorldSeams.h"

class CMiniMapWorldView : public IWorldView {
 public:
  explicit CMiniMapWorldView(CMiniMapWnd* minimap, std::function<void(CGameObject*)> refreshPanel = {})
      : minimap_(minimap), refreshPanel_(std::move(refreshPanel)) {}

  void DrawCross(int x, int y, int size) override {
    if (minimap_) minimap_->DrawCross(x, y, size);
  }
  void DrawObject(CGameObject* object, int colour) override {
    if (minimap_) minimap_->DrawObject(object, colour);
  }
  void RestoreTerrain() override {
    if (minimap_) minimap_->RestoreTerrain();
  }
  void InvalidateMinimap() override {
    // Invalidating also needs a created window, while the drawing calls pass on whatever the
    // window's state.
    if (minimap_ && minimap_->IsCreated()) minimap_->Invalidate();
  }
  void RefreshPanel(CGameObject* object) override {
    // Calling an empty std::function throws, so the default callback has to be tested first.
    if (refreshPanel_) refreshPanel_(object);
  }
  void DrawViewFrame(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) override {
    if (minimap_) minimap_->DrawViewFrame(x0, y0, x1, y1, x2, y2, x3, y3);
  }
  void MarkShape(int cellX, int cellY, int shape) override {
    if (minimap_) minimap_->MarkShape(cellX, cellY, shape);
  }
  void RevealCell(int cellX, int cellY) override {
    if (minimap_) minimap_->RevealCell(cellX, cellY);
  }
  void ApplyFog(const ColumnGrid<uint32_t>& grid) override {
    if (minimap_) minimap_->ApplyFog(grid);
  }
  void SaveTerrain() override {
    if (minimap_) minimap_->SaveTerrain();
  }

 private:
  CMiniMapWnd* minimap_;
  std::function<void(CGameObject*)> refreshPanel_;
};
