#pragma once
// Streamed music: a numbered play list of KSA tracks decoded, a block at a
// time, into one looping channel of the game's sound device (channel 0). A
// refill timer of 200 ms refills the blocks the play cursor has left. The
// Zic_ functions are the public side; the per-track machinery is in ZicTrack.h.

#include <cstdint>
#include <string>
#include <vector>

#include "media/SampleFile.h"
#include "platform/window/Messages.h"

class CSoundDevice;
namespace platform {
class Window;
}

// Positions of a play list: track entries and the loop mark after them.
inline constexpr int kZicMaxListe = 64;
inline constexpr int kZicBlocks = 8;
inline constexpr uint32_t kZicPeriodMs = 200;
// Music numbers 1..16 name a play list and its tracks.
inline constexpr int kZicMusics = 16;
// Posted to the window of Zic_Init when the refill timer met an error; the
// window calls Zic_ShowPendingError on its own thread.
inline constexpr uint32_t kZicErrorMessage = platform::msg::kUser + 113;

// The name of music `n` ("MUSIC", "M_02_", ...); "" outside 1..16.
const char* Zic_MusicName(int n);

// Takes the sound device (null: no music) and the window that hears of
// errors; builds the volume table. Must come before each Zic_Start. Gives 1.
int Zic_Init(platform::Window* window, CSoundDevice* device);
// Starts music `n` on channel 0. 1 when it plays; 0 when it cannot (no
// device, bad play list or tracks: the error has been shown).
int Zic_Start(int n);
// Lowers the volume in 32 steps over `seconds`, blocking the caller.
void Zic_FadeOut(int seconds);
// Stops and releases the music's channel and frees its tracks.
void Zic_Stop();
// Zic_Stop, and the refill timers end; Zic_Init must come again.
void Zic_Shutdown();
void Zic_StopTimers();

// Attenuation (hundredths of a decibel) of music volume 0..127.
int32_t Zic_ScaleVolume(int volume);
bool Zic_IsPlaying();
void Zic_ApplyVolume();
// Diagnostic lines of both tracks.
std::vector<std::string> Zic_DrawDebug();

// Where the track files come from: archive 0 unless told otherwise.
void Zic_SetTrackSource(SampleFileFactory source);

// Error boxes: captions are "Error :". With `exit` the application is asked
// to end (App_RequestExit) once the box is closed.
void Zic_ShowError(const char* caption, bool exit, const std::string& function, const std::string& text);
// The text Zic_ShowError shows for a function text and a formatted text.
std::string Zic_ErrorText(const std::string& function, const std::string& text);
// A refill error waiting for the main thread: shows it (ending the game)
// and gives true; false when there is none.
bool Zic_ShowPendingError();
// The waiting refill error as "function|text" (tests); empty when none.
std::string Zic_PendingError();

// Whole files into memory: 0 done, 2 cannot open, 3 empty, 6 no memory,
// 5 short read.
int TL_LoadFile(const std::string& path, std::vector<uint8_t>& out);
int TL_LoadArchiveFile(const SampleFileFactory& source, const std::string& name, std::vector<uint8_t>& out);
void TL_FreeBuffer(std::vector<uint8_t>& buffer);
