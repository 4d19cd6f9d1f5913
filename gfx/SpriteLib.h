#pragma once
// Binding of the sprite-blitter library (gfxdrv5 or gfxdrv6, picked by the
// processor class): loaded from the program's folder, its fifteen entries
// looked up by name, started with the processor's name and the display's
// pixel layout. Plain functions over one process-wide state; main thread.
#include <cstddef>
#include <cstdint>

#include "gfx/PixelFormat.h"
#include "gfxdrv/SprBlitParams.h"

// Error codes.
inline constexpr int kSprOk = 0;
inline constexpr int kSprNoLibrary = 1;
inline constexpr int kSprNoLabel = 2;
inline constexpr int kSprNoFile = 3;
inline constexpr int kSprNotSpr = 4;
inline constexpr int kSprDrawFailed = 5;

inline constexpr int kSprEntryCount = 15;
// Export name and kept label of entry i, in lookup order.
const char* SprDll_ExportName(int i);
const char* SprDll_Label(int i);
extern const char kProcessorNames[6][20];

int SprDll_Open(const SpriteLibDisplayConfig& config);
int SprDll_Load(const char* fileName);
void SprDll_Unload();
bool SprDll_IsBound();
int SprDll_GetProcessorClass();
// Tests replace the processor probe (family, features as CPUID gives them;
// family < 0: the probe of an i386 or an i486 without CPUID).
void SprDll_SetProcessorProbe(int (*probe)(bool* mmx));
// The class for a CPUID family and MMX flag; family 0: i386, -1: i486 without CPUID.
int SprDll_ClassOfFamily(int family, bool mmx);
// The library file chosen for a class.
const char* SprDll_FileForClass(int processorClass);
// Tests name other files for the two builds (null restores the usual names).
void SprDll_SetLibraryNames(const char* older, const char* newer);
// Entry i is bound.
bool SprDll_HasEntry(int i);
// The processor class found by the last SprDll_Open.
int SprDll_ProcessorClass();
void SprDll_GetErrorText(int code, char* buffer, size_t size);
int SprDll_LastResult();
const char* SprDll_KeptName();
// The display layout kept by the last SprDll_Open.
SpriteLibDisplayConfig SprDll_KeptConfig();

int Spr_Aff(SprBlitParams* p, int x, int y);
int Spr_Fog50(SprBlitParams* p, int x, int y);
int Spr_AffTrs(SprBlitParams* p, int x, int y);
int Spr_AffMsk(SprBlitParams* p, int x, int y);
int Spr_AffBro(SprBlitParams* p, int x, int y);
int Spr_AffCont(SprBlitParams* p, int x, int y);
int Spr_AffCurs(SprBlitParams* p, int x, int y);
int32_t Spr_ConvPal32(void* p);
int32_t Spr_ConvPal16(void* p);
int32_t Spr_GetNb(void* p);
int32_t Spr_Conv32_64(void* p);
int32_t Spr_Gett(void* a, int32_t b, int32_t c);
int32_t Spr_Getz(void* a, int32_t b, int32_t c, int32_t d);
int32_t Spr_ModOff(void* a, int32_t b, int32_t c, int32_t d);
// 0, 3 or 4; buffer must hold capacity bytes (the file's length at least).
int Spr_LoadFile(const char* path, uint8_t* buffer, size_t capacity);
