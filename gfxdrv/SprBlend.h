#pragma once
// The one rule for a translucent pixel, shared by the sprite-blitter library
// and the surface's own blitters so both draw a sprite alike: per channel,
// source + (31 - level)/31 of the target, saturating at the channel's top.
// Channels are taken at their full width (green has 6 bits on 5-6-5).

// The part of a target channel value that a blend at level 1..30 keeps.
inline constexpr int SprKeptPart(int target, int level) { return target * (31 - level) / 31; }

// A channel value at light level 0..31 (31 gives the value back).
inline constexpr int SprLitPart(int value, int level) { return value * level / 31; }

inline constexpr int SprBlendChannel(int source, int target, int level, int top) {
  const int v = source + SprKeptPart(target, level);
  return v > top ? top : v;
}
