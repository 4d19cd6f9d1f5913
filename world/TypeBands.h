#pragma once
// Type-id bands and the remainder rule the world's fight, boat and idle
// steps share.

// Boats (60-71) and buildings (106-314).
inline bool IsBoatType(int type) { return type >= 60 && type <= 71; }
inline bool IsBuildingType(int type) { return type >= 106 && type <= 314; }

// A remainder of a peek or draw; a divisor of 0 or less (a count or delay
// the data leaves at 0) gives none instead of dividing by zero.
inline int SafeMod(int value, int divisor) { return divisor > 0 ? value % divisor : 0; }
