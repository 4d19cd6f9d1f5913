#pragma once
// What the world asks of the layers above it. The shell installs the real
// ones; tests install fakes; null means "nobody listens".

#include <cstdint>

class CGameMap;
class CGameObject;
template <typename T>
class ColumnGrid;

// Voices at a map position.
class IWorldSound {
 public:
  virtual ~IWorldSound() = default;
  virtual bool SoundOn() const = 0;
  // Plays unless *guard is non-zero; the guard stays non-zero while it plays.
  virtual void PlayAt(int mapX, int mapY, int number, uint8_t* guard, int priority) = 0;
  virtual int PickRandom(const int16_t* list, int count) = 0;
};

// The minimap and the interface-refresh sinks.
class IWorldView {
 public:
  virtual ~IWorldView() = default;
  virtual void DrawCross(int x, int y, int size) = 0;
  virtual void DrawObject(CGameObject* object, int colour) = 0;
  virtual void RestoreTerrain() = 0;
  virtual void InvalidateMinimap() = 0;
  virtual void RefreshPanel(CGameObject* object) = 0;
  // The rest of the minimap's operations; nothing by default. Coordinates
  // in map units, cells a quarter of them (map unit >> 2).
  virtual void DrawViewFrame(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
    (void)x0, (void)y0, (void)x1, (void)y1, (void)x2, (void)y2, (void)x3, (void)y3;
  }
  virtual void MarkShape(int cellX, int cellY, int shape) { (void)cellX, (void)cellY, (void)shape; }
  virtual void RevealCell(int cellX, int cellY) { (void)cellX, (void)cellY; }
  virtual void ApplyFog(const ColumnGrid<uint32_t>& grid) { (void)grid; }
  virtual void SaveTerrain() {}
};

// The network session (null in single player).
class IWorldSession {
 public:
  virtual ~IWorldSession() = default;
  // Flags word of the player row of a clan (the clan index is the row,
  // 0-31): bit 0 a computer slot, bit 2 a row a computer took over.
  virtual uint32_t PlayerFlags(int clan) const = 0;
  // Player id of the row (0 on the row this machine plays).
  virtual int PlayerId(int clan) const = 0;
  virtual bool IsHost() const = 0;
  // Packs and sends an order (the arguments of SendOrder); the order comes
  // back in a later frame's batch through ExecuteFrameOrders.
  virtual int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y, int item,
                        int byte, int mode, int x2, int y2, int extra) = 0;
  // Start of a world frame (frame counter as it stands): the seed the host
  // chose for the frame, the same on every peer; 0 lets the generator run on.
  virtual uint32_t FrameSeed(int32_t frame) const {
    (void)frame;
    return 0;
  }
  // Then the frame's batch: every order received for this frame is given to
  // the world again with routing 0x8002 (GiveOrder / GiveGroupOrder), in the
  // batch's order, which is the same on every peer.
  virtual void ExecuteFrameOrders(CGameMap& world, int32_t frame) {
    (void)world;
    (void)frame;
  }
};

// Whether this machine sends orders and marks for a clan: its own row
// (player id 0) unless a computer plays it, or, on the host, any row a
// computer plays. Clans without a player row (outside 0-31: animals, the
// world's own) are sent by the host alone, so each order arrives once.
inline bool IsPlayedHere(const IWorldSession& session, int clan) {
  if (clan < 0 || clan >= 32) return session.IsHost();
  const uint32_t flags = session.PlayerFlags(clan);
  const bool computer = (flags & 0x5u) != 0;
  return (session.PlayerId(clan) == 0 && !computer) || (session.IsHost() && computer);
}
