/*
 * Binds the sprite library at run time and passes drawing and conversion calls on to it.
 * SprDll_Open finds the processor class, picks the file for it, has SprDll_Load fill the table of
 * entry addresses and then calls the library's start entry. The Spr_ functions call through that
 * table by fixed index and report failure or 0 while nothing is bound. Spr_LoadFile reads a sprite
 * file and runs the conversions its flags ask for, so SprDll_Open should come first. All of them
 * share g_spr, including the name that SprDll_GetErrorText puts into its messages.
 */
#include "gfx/SpriteLib.h"

#include <cstdio>
#include <cstring>

#include "platform/File.h"
#include "platform/Paths.h"
#include "platform/Plugin.h"
#include "platform/ProcessContext.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

// Indexed by the class from SprDll_ClassOfFamily; the chosen name is handed to the library's start
// entry.
const char kProcessorNames[6][20] = {"i386", "i486", "Pentium", "PentiumMMX", "PentiumPro", "PentiumII"};

namespace {

struct Entry {
  const char* exportName;
  const char* label;
};
// The position is the contract: Draw and Fn are called with literal indices 0 to 14, so a moved
// row would send calls to the wrong function with the wrong signature. The label is used only for
// messages.
constexpr Entry kEntries[kSprEntryCount] = {
    {"SprDll_Init", "SprDll_Init"},     {"AFF_SPR", "Spr_Aff"},         {"AFF_FOG50", "Spr_Fog50"},
    {"AFF_SPRTRS", "Spr_AffTrs"},       {"AFF_SPRMSK", "Spr_AffMsk"},   {"AFF_SPRBRO", "Spr_AffBro"},
    {"AFF_SPRCONT", "Spr_AffCont"},     {"AFF_SPRCURS", "Spr_AffCurs"}, {"SPR_CONVPAL32", "Spr_ConvPal32"},
    {"SPR_CONVPAL16", "Spr_ConvPal16"}, {"GET_SPRZ", "Spr_Getz"},       {"GET_SPRT", "Spr_Gett"},
    {"MOD_SPROFF", "Spr_ModOff"},       {"GET_NBSPR", "Spr_GetNb"},     {"CONV_SPR32_64", "Spr_Conv32_64"},
};

struct SprDllState {
  platform::Plugin library;
  // Either all set or all null after SprDll_Load, since a single missing export undoes the whole
  // load.
  void* entries[kSprEntryCount] = {};
  int processorClass = 0;
  bool mmx = false;
  // Bytes 0 to 6 are the display layout from SprDll_Open; bytes 7 and 8 are rewritten from the
  // flags of each file that Spr_LoadFile completes.
  uint8_t config[9] = {};
  char keptName[256] = {};
  int lastResult = 0;
  int32_t fileValues[4] = {};
};
SprDllState g_spr;

// The processor probe: CPUID family and MMX flag. Every processor this
// program runs on has CPUID; the two older steps stay for tests.
int CpuidProbe(bool* mmx) {
#if defined(__i386__) || defined(__x86_64__)
  unsigned a = 0, b = 0, c = 0, d = 0;
  // Leaf 1 reports MMX in bit 23 of EDX and the base family in bits 8 to 11 of EAX. The extended
  // family is not added.
  if (!__get_cpuid(1, &a, &b, &c, &d)) return -1;
  *mmx = (d >> 23) & 1;
  return int((a >> 8) & 0xF);
#else
  *mmx = false;
  return 6;  // no CPUID: treated as the newest class the library knows
#endif
}

void Keep(const char* name) { std::snprintf(g_spr.keptName, sizeof g_spr.keptName, "%s", name ? name : ""); }

template <typename F>
F Fn(int i) {
  // The cast is unchecked: F must match the export's real signature, and a null entry stays null
  // for the caller to test.
  return reinterpret_cast<F>(g_spr.entries[i]);
}

int Draw(int i, SprBlitParams* p, int x, int y) {
  auto f = Fn<SprDrawFn>(i);
  if (!f) return kSprDrawFailed;
  // The library returns non-zero for success, while the codes here use 0, so the result is turned
  // round.
  return f(p, x, y) != 0 ? kSprOk : kSprDrawFailed;
}

}  // namespace

const char* SprDll_ExportName(int i) { return (i >= 0 && i < kSprEntryCount) ? kEntries[i].exportName : ""; }
const char* SprDll_Label(int i) { return (i >= 0 && i < kSprEntryCount) ? kEntries[i].label : ""; }

void SprDll_SetProcessorProbe(int (*probe)(bool*)) { platform::EditHooks().processorProbe = probe; }

// Turns a family into an index for kProcessorNames: family 5 gives 2, or 3 with MMX; family 6
// gives 4, or 5 with MMX. Families not listed give -1.
int SprDll_ClassOfFamily(int family, bool mmx) {
  if (family == 0) return 0;
  if (family == -1 || family == 4) return 1;
  if (family == 5) return 2 + (mmx ? 1 : 0);
  if (family == 6) return 4 + (mmx ? 1 : 0);
  return -1;
}

int SprDll_GetProcessorClass() {
  bool mmx = false;
  const auto probe = platform::Hooks().processorProbe;
  const int family = probe ? probe(&mmx) : CpuidProbe(&mmx);
  g_spr.mmx = mmx;
  return SprDll_ClassOfFamily(family, mmx);
}

namespace {
// Only the pointers are kept, so the strings must outlive their use.
const char* g_olderName = nullptr;
const char* g_newerName = nullptr;
}  // namespace

void SprDll_SetLibraryNames(const char* older, const char* newer) {
  g_olderName = older;
  g_newerName = newer;
}

const char* SprDll_FileForClass(int processorClass) {
  if (processorClass >= 4) return g_newerName ? g_newerName : "gfxdrv6.dll";
  return g_olderName ? g_olderName : "gfxdrv5.dll";
}

bool SprDll_HasEntry(int i) { return i >= 0 && i < kSprEntryCount && g_spr.entries[i] != nullptr; }
int SprDll_ProcessorClass() { return g_spr.processorClass; }

void SprDll_Unload() {
  g_spr.library.Unload();
  // The addresses point into the unloaded library, so they must go with it.
  for (auto& e : g_spr.entries) e = nullptr;
}

bool SprDll_IsBound() { return g_spr.library.IsLoaded() && g_spr.entries[0] != nullptr; }

int SprDll_Load(const char* fileName) {
  // The old library goes first, so a failed load leaves nothing bound, even if one was working
  // before.
  SprDll_Unload();
  // The plug-in loader only looks in the program's own folder.
  if (!fileName || !g_spr.library.Load(fileName)) {
    Keep(fileName);
    return kSprNoLibrary;
  }
  for (int i = 0; i < kSprEntryCount; ++i) {
    g_spr.entries[i] = g_spr.library.Find(kEntries[i].exportName);
    if (!g_spr.entries[i]) {
      SprDll_Unload();
      // Keeps the label rather than the file name, because the message for this code names the
      // missing entry.
      Keep(kEntries[i].label);
      return kSprNoLabel;
    }
  }
  return kSprOk;
}

int SprDll_Open(const SpriteLibDisplayConfig& config) {
  static_assert(sizeof(SpriteLibDisplayConfig) == 7 && sizeof(SprDisplayConfig) == 7);
  std::memcpy(g_spr.config, &config, 7);
  int cls = SprDll_GetProcessorClass();
  g_spr.processorClass = cls;
  g_spr.lastResult = 0;
  g_spr.lastResult = SprDll_Load(SprDll_FileForClass(cls));
  // A class of -1 cannot index the name table, so the first name is sent instead;
  // g_spr.processorClass still holds -1. The file was already chosen from the unchanged class.
  if (cls < 0) cls = 0;
  if (g_spr.lastResult == kSprOk) {
    SprDisplayConfig c;
    std::memcpy(&c, &config, 7);
    // The start entry's own result becomes the result of the open. The library stays loaded
    // whatever it returns.
    g_spr.lastResult = Fn<SprInitFn>(0)(kProcessorNames[cls], &c);
  }
  return g_spr.lastResult;
}

// Codes 1 to 3 insert the name kept by the latest failure, so ask for the text before another load
// overwrites it. An unknown code leaves the buffer untouched. \xE9 is a single-byte accented e,
// not UTF-8.
void SprDll_GetErrorText(int code, char* buffer, size_t size) {
  if (!buffer || size == 0) return;
  switch (code) {
    case 0:
      std::snprintf(buffer, size, "%s", "Rien a signaler");
      break;
    case 1:
      std::snprintf(buffer, size, "DLL %s non trouv\xE9 ", g_spr.keptName);
      break;
    case 2:
      std::snprintf(buffer, size, "Label %s dans DLL non trouv\xE9 ", g_spr.keptName);
      break;
    case 3:
      std::snprintf(buffer, size, "%s non trouv\xE9 ", g_spr.keptName);
      break;
    case 4:
      std::snprintf(buffer, size, "%s", "Fichier non SPR");
      break;
    case 5:
      std::snprintf(buffer, size, "%s", "Type de sprite non g\xE9r\xE9");
      break;
    default:
      break;
  }
}

int SprDll_LastResult() { return g_spr.lastResult; }
const char* SprDll_KeptName() { return g_spr.keptName; }

void SprDll_InstallHook() {
  SpriteLibHooks hooks;
  hooks.open = [](const SpriteLibDisplayConfig& c) { return SprDll_Open(c); };
  SpriteLib_SetHooks(hooks);
}

// The index in each wrapper is the row of its export in kEntries.
int Spr_Aff(SprBlitParams* p, int x, int y) { return Draw(1, p, x, y); }
int Spr_Fog50(SprBlitParams* p, int x, int y) { return Draw(2, p, x, y); }
int Spr_AffTrs(SprBlitParams* p, int x, int y) { return Draw(3, p, x, y); }
int Spr_AffMsk(SprBlitParams* p, int x, int y) { return Draw(4, p, x, y); }
int Spr_AffBro(SprBlitParams* p, int x, int y) { return Draw(5, p, x, y); }
int Spr_AffCont(SprBlitParams* p, int x, int y) { return Draw(6, p, x, y); }
int Spr_AffCurs(SprBlitParams* p, int x, int y) { return Draw(7, p, x, y); }

// A result of 0 can come from the library or mean that the entry is not bound.
int32_t Spr_ConvPal32(void* p) { return Fn<SprOneFn>(8) ? Fn<SprOneFn>(8)(p) : 0; }
int32_t Spr_ConvPal16(void* p) { return Fn<SprOneFn>(9) ? Fn<SprOneFn>(9)(p) : 0; }
int32_t Spr_Getz(void* a, int32_t b, int32_t c, int32_t d) {
  return Fn<SprFourFn>(10) ? Fn<SprFourFn>(10)(a, b, c, d) : 0;
}
int32_t Spr_Gett(void* a, int32_t b, int32_t c) { return Fn<SprThreeFn>(11) ? Fn<SprThreeFn>(11)(a, b, c) : 0; }
int32_t Spr_ModOff(void* a, int32_t b, int32_t c, int32_t d) {
  return Fn<SprFourFn>(12) ? Fn<SprFourFn>(12)(a, b, c, d) : 0;
}
int32_t Spr_GetNb(void* p) { return Fn<SprOneFn>(13) ? Fn<SprOneFn>(13)(p) : 0; }
int32_t Spr_Conv32_64(void* p) { return Fn<SprOneFn>(14) ? Fn<SprOneFn>(14)(p) : 0; }

int Spr_LoadFile(const char* path, uint8_t* buffer, size_t capacity) {
  platform::File f;
  if (!path || !f.Open(platform::ResolveAnyPath(path), platform::FileMode::Read)) {
    Keep(path);
    return kSprNoFile;
  }
  const int64_t length = f.Length();
  char magic[8];
  // The shortest accepted file is the 8-byte mark plus the 4-byte flags. Bad marks, short reads
  // and a buffer that is too small all share this one code.
  if (length < 12 || f.Read(magic, 8) != 8 || std::memcmp(magic, "SPRZELT ", 8) != 0) return kSprNotSpr;
  // The buffer holds the flags word and the rest of the file.
  if (!buffer || capacity < size_t(length - 4)) return kSprNotSpr;
  uint8_t flagBytes[4];
  if (f.Read(flagBytes, 4) != 4) return kSprNotSpr;
  std::memcpy(buffer, flagBytes, 4);
  const size_t rest = size_t(length - 12);
  if (f.Read(buffer + 4, rest) != int64_t(rest)) return kSprNotSpr;
  const uint32_t flags = uint32_t(flagBytes[0]) | uint32_t(flagBytes[1]) << 8 | uint32_t(flagBytes[2]) << 16 |
                         uint32_t(flagBytes[3]) << 24;
  // Runs on the whole buffer before the palettes are converted, and depends on the layout byte set
  // by SprDll_Open.
  if ((flags & 0x80) && g_spr.config[0] == 0) Spr_Conv32_64(buffer);
  uint8_t* p = buffer;
  size_t left = size_t(length - 4);
  // Each palette present moves p past itself. With flags 0x0C, p ends at buffer + 1536 and the
  // value below comes from bytes 1540 to 1543.
  if ((flags & 0x04) && left >= 512) {
    Spr_ConvPal32(p);
    p += 512, left -= 512;
  }
  if ((flags & 0x08) && left >= 1024) {
    Spr_ConvPal16(p);
    p += 1024, left -= 1024;
  }
  if (left >= 8) g_spr.fileValues[0] = int32_t(p[4] | p[5] << 8 | p[6] << 16 | uint32_t(p[7]) << 24);
  // The highest of flag bits 1 to 3 decides: flags 0x0A give bits = 5 and so the value 3.
  const uint32_t bits = (flags >> 1) & 7;
  g_spr.fileValues[1] = bits >= 4 ? 3 : bits >= 2 ? 2 : bits >= 1 ? 1 : 0;
  g_spr.fileValues[2] = (flags >> 4) & 1;
  g_spr.fileValues[3] = (flags >> 5) & 1;
  g_spr.config[7] = uint8_t((flags >> 9) & 1);
  g_spr.config[8] = uint8_t((flags >> 7) & 3);
  return kSprOk;
}
