#pragma once
// Direction choice of wandering objects: turn at most one step per decision
// toward a wanted direction (directions 0 to 7).

// Closeness of a to b: 3 equal, 2 one step apart, 1 two steps, 0 otherwise
// (also when b is no direction).
int Dir_TurnToward(int a, int b);

// The next direction for a heading a that wants b; *score (may be null)
// gets the choice's closeness, less 1 when the choice is a turn.
int Dir_NextDirection(int a, int b, int* score);
