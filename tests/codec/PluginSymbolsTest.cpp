// The plug-in's dynamic symbol table: it exports its three entry points and
// nothing else, and needs nothing from outside but two C library functions
// (and, in the sanitizer build, the sanitizer runtime). The ELF table is read
// with the platform's byte reader, as any outside bytes are.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/ByteSpan.h"
#include "platform/File.h"

namespace {

// The few ELF64 numbers the walk needs.
constexpr uint32_t kDynamicSymbolSection = 11;
constexpr size_t kSymbolSize = 24;
constexpr int kGlobal = 1, kFunction = 2;

struct DynamicSymbols {
  std::set<std::string> exported;  // global functions defined here
  std::set<std::string> needed;    // strong undefined symbols
};

bool ReadDynamicSymbols(const std::vector<uint8_t>& file, DynamicSymbols& out) {
  platform::ByteReader elf(file);
  // 64-bit, little-endian.
  if (!elf.MatchAt(0,
                   "\x7f"
                   "ELF") ||
      elf.U8At(4) != 2 || elf.U8At(5) != 1)
    return false;
  const uint64_t sectionsAt = uint64_t(elf.U32At(0x28)) | uint64_t(elf.U32At(0x2C)) << 32;
  const uint16_t entrySize = elf.U16At(0x3A), count = elf.U16At(0x3C);
  auto section = [&](size_t i, uint32_t field) { return elf.U32At(sectionsAt + i * entrySize + field); };
  for (size_t i = 0; i < count; ++i) {
    if (section(i, 4) != kDynamicSymbolSection) continue;
    const uint32_t symbolsAt = section(i, 0x18), symbolsSize = section(i, 0x20);
    const uint32_t link = section(i, 0x28);
    const uint32_t namesAt = section(link, 0x18);
    for (uint64_t at = symbolsAt; at + kSymbolSize <= uint64_t(symbolsAt) + symbolsSize; at += kSymbolSize) {
      const uint64_t nameAt = uint64_t(namesAt) + elf.U32At(at);
      const size_t room = nameAt < file.size() ? std::min<size_t>(256, file.size() - nameAt) : 0;
      platform::ByteReader name(elf.BytesAt(nameAt, room));
      const std::string text = name.String(name.Size());
      const uint8_t info = elf.U8At(at + 4);
      const bool defined = elf.U16At(at + 6) != 0;
      if (text.empty() || info >> 4 != kGlobal) continue;
      if (!defined) out.needed.insert(text);
      if (defined && (info & 0xF) == kFunction) out.exported.insert(text);
    }
  }
  return elf.Ok();
}

TEST(CodecPlugin, ExportsThreeEntryPointsAndNeedsOnlyMemoryCopies) {
  const char* bin = std::getenv("ORLO_BIN_DIR");
  ASSERT_NE(bin, nullptr) << "run through ctest";
  std::vector<uint8_t> file;
  ASSERT_TRUE(platform::ReadWholeFile(std::filesystem::path(bin) / "VX6_640x16.so", file));
  DynamicSymbols symbols;
  ASSERT_TRUE(ReadDynamicSymbols(file, symbols));
  EXPECT_EQ(symbols.exported, (std::set<std::string>{"ZMVPI_Cleanup", "ZMVPI_DecodeFrame", "ZMVPI_Init"}));
  for (const std::string& name : symbols.needed) {
    // The test build adds sanitizer and fuzzer-coverage hooks; the plug-in's own needs stay two.
    const bool sanitizer = name.starts_with("__asan_") || name.starts_with("__ubsan_") ||
                           name.starts_with("__sanitizer_cov_") || name.starts_with("__sancov_") ||
                           name.starts_with("_ZTVN10__cxxabiv1");  // type info for UBSan's checks
    EXPECT_TRUE(sanitizer || name == "memcpy" || name == "memset") << name;
  }
}

}  // namespace
