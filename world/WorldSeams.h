#pragma once
// What the world asks of the layers above it. The shell installs the real
// ones; tests install fakes; null means "nobody listens".

#include <cstdint>

class CGameObject;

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
};

// The network session (null in single player).
class IWorldSession {
 public:
  virtual ~IWorldSession() = default;
  // Flags word of the player row of a clan (bit 0: played by the computer).
  virtual uint32_t PlayerFlags(int clan) const = 0;
  virtual int PlayerId(int clan) const = 0;
  virtual bool IsHost() const = 0;
  // Packs and sends an order (the arguments of SendOrder).
  virtual int SendOrder(int code, CGameObject* object, CGameObject* target, CGameObject* second, int x, int y, int item,
                        int byte, int mode, int x2, int y2, int extra) = 0;
};
