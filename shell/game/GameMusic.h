#pragma once
// The game's music: the front-end music while the start screens run, the
// CD tracks in maps, and the volume the "Music" option gives the CD.

namespace platform {
class Window;
}

// Starts music 1 when the sound manager exists (errors go to `window`).
void GameMusic_StartFrontEnd(platform::Window& window);
// Fades the front-end music out over a second, stops it and shuts it down.
void GameMusic_StopFrontEnd();
// A CD track ended (`flags` 1: played to its end): the next one.
void GameMusic_OnMciNotify(int flags);
// A refill error of the music waits: its box, then the game ends.
void GameMusic_OnError();
// The CD's volume from the option (0-255); 0 silences it.
void GameMusic_SetCdVolume(int music);
void GameMusic_StopCd();
void GameMusic_PlayRandomTrack();
