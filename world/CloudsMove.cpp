// Clouds over the view: scattering them over the cloud area, moving them
// along the ring's drift and wrapping those that leave the area.
#include "gfx/WskImage.h"
#include "world/CloudRing.h"
#include "world/GameMap.h"

void CGameMap::SeedDecoration() {
  if (decorSeeded_) return;
  // Per map, without advancing the synchronised generator.
  decorRandom_.Seed(random_.State() ^ (uint32_t(GetMapWidth()) * 2654435761u) ^ uint32_t(GetMapHeight()));
  decorSeeded_ = true;
}

int CGameMap::DecorPick(int span) {
  SeedDecoration();
  const int32_t r = decorRandom_.Draw();
  return span <= 0 ? 0 : r % span;
}

const CGameMap::CloudArea& CGameMap::GetCloudArea() {
  if (!cloudAreaSet_) {
    // Before the view is set up: a screen-aligned area around the whole map.
    const int w = GetMapWidth(), h = GetMapHeight();
    cloudArea_ = {w / 2, -w / 2, (2 * w + h) / 2, h / 2, w / 2, (w + 2 * h) / 2, -h / 2, h / 2};
  }
  return cloudArea_;
}

void CGameMap::ScatterClouds() {
  CCloudRing* ring = CloudRing();
  if (!ring) return;
  // A world scattering before its view was set up: the view's area anyway.
  if (!cloudAreaSet_) UpdateViewCorners();
  if (!ring->Reseeded()) {
    // Each map's ring (made anew with every map size) wanders its own way,
    // from this world's decoration generator.
    SeedDecoration();
    ring->Reseed(uint32_t(decorRandom_.Draw()) | 1u);
  }
  const CloudArea& a = GetCloudArea();
  const int left = 16 * (a.dx - 16);
  for (auto* n = ring->Head(); n; n = n->next) {
    CGameObject* o = CCloudRing::ObjectOf(n);
    const int r1 = DecorPick(3), r2 = DecorPick(8);
    const int m = left + DecorPick(16 * a.ax - left);
    o->pose = 0;
    o->type = int16_t(762 + r2);
    o->animFrame = uint16_t(r1);      // layer
    o->clan = uint8_t(20 - 10 * r1);  // level
    o->fineX = m + DecorPick(16 * a.cx - left);
    o->fineY = left + 16 * a.dy + o->fineX - 2 * m;
    o->x = int16_t(o->fineX >> 4);
    o->y = int16_t(o->fineY >> 4);
  }
}

void CGameMap::WrapCloud(CGameObject* o) {
  const CloudArea& a = GetCloudArea();
  const int p = o->fineX + o->fineY, q = o->fineY - o->fineX;
  const int top = 16 * (a.ay - a.ax - 16), bottom = 16 * (a.cy - a.cx + 16);
  const int right = 16 * (a.bx + a.by + 16), left = 16 * (a.dx + a.dy - 16);
  const int leftX = 16 * (a.dx - 16), rightX = 16 * (a.bx + 16);
  if (q < top) {
    o->fineX = leftX + DecorPick(16 * a.cx - leftX);
    o->fineY = o->fineX + bottom;
  } else if (p > right) {
    o->fineX = leftX + DecorPick(16 * a.ax - leftX);
    o->fineY = left - o->fineX;
  } else if (q > bottom) {
    o->fineX = 16 * a.ax + DecorPick(rightX - 16 * a.ax);
    o->fineY = o->fineX + top;
  } else if (p < left) {
    o->fineX = 16 * a.cx + DecorPick(rightX - 16 * a.cx);
    o->fineY = right - o->fineX;
  } else {
    return;
  }
  o->x = int16_t(o->fineX >> 4);
  o->y = int16_t(o->fineY >> 4);
}

int CGameMap::GestDeplNuages() {
  CCloudRing* ring = CloudRing();
  if (!ring) return 0;
  ring->Sort();
  const auto [vx, vy] = ring->Drift();
  const int speed = ring->Speed();
  for (auto* n = ring->Head(); n; n = n->next) {
    CGameObject* o = CCloudRing::ObjectOf(n);
    DrawCloud(o);
    o->fineX += vx * speed;
    o->fineY += vy * speed;
    o->x = int16_t(o->fineX >> 4);
    o->y = int16_t(o->fineY >> 4);
    WrapCloud(o);
  }
  return 1;
}

int CGameMap::DrawCloud(CGameObject* cloud) {
  if (!cloud) return 0;
  const int layer = cloud->animFrame > 2 ? 2 : cloud->animFrame;
  const int zoom = Z();
  if (zoom == 0 && layer != 0) return 0;
  const int previousZoom = zoomLevel;
  zoomLevel = zoom == 0 ? 0 : layer;
  int drawn = 0;
  if (CWskImage* image = ObjectSpriteFor(cloud)) {
    CWskImage* previous = GetWskImage();
    AttachWskImage(image, nullptr);
    GoToFrame(1);
    DrawSpriteAtPos(cloud->fineX, cloud->fineY, 31, 31, 0, 0);
    AttachWskImage(previous, nullptr);
    drawn = 1;
  }
  zoomLevel = previousZoom;
  return drawn;
}
