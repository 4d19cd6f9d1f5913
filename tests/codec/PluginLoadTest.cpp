// The plug-in as the movie player meets it: a shared library opened by name
// from the program's folder, with three C entry points and nothing else.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "codec/Vx6Plugin.h"
#include "tools/vx6/FrameRecordWriter.h"

namespace {

class Library {
 public:
  explicit Library(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  ~Library() {
    if (handle_) dlclose(handle_);
  }
  void* Symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
  bool Loaded() const { return handle_ != nullptr; }

 private:
  void* handle_;
};

// The program's folder: where ctest says, else where this test program lives.
std::string BinDir() {
  if (const char* bin = std::getenv("ORLO_BIN_DIR")) return bin;
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

std::string PluginPath() { return BinDir() + "/VX6_640x16.so"; }

TEST(CodecPlugin, LoadsByNameAndExportsItsThreeFunctions) {
  Library lib(PluginPath());
  ASSERT_TRUE(lib.Loaded()) << PluginPath() << ": " << dlerror();
  auto init = reinterpret_cast<ZmvpiInitFn>(lib.Symbol("ZMVPI_Init"));
  auto decode = reinterpret_cast<ZmvpiDecodeFrameFn>(lib.Symbol("ZMVPI_DecodeFrame"));
  auto cleanup = reinterpret_cast<ZmvpiCleanupFn>(lib.Symbol("ZMVPI_Cleanup"));
  ASSERT_TRUE(init && decode && cleanup);
  // Internals stay inside.
  EXPECT_EQ(lib.Symbol("_ZN5codec10TheDecoderEv"), nullptr);
  EXPECT_EQ(lib.Symbol("_ZN5codec17Codec_DecodeFrameERNS_12DecoderStateEPKhS3_Ph"), nullptr);

  // Freshly loaded: cleanup succeeds, and decoding before the first
  // successful init changes nothing.
  EXPECT_EQ(cleanup(), 1);
  vx6::CFrameRecordWriter w;
  for (int b = 0; b < 80; ++b) w.Code("110"), w.Symbols({0, 10, 0, 0, 0, 0, 0, 0, 0});
  const auto record = w.Finish(-50);
  std::vector<uint16_t> target(640 * 8, 0x3333);
  EXPECT_EQ(decode(record.data(), nullptr, target.data()), 1);
  EXPECT_EQ(target, std::vector<uint16_t>(640 * 8, 0x3333));

  const unsigned char header[64] = {'Z', 'M', 'V', '6'};
  EXPECT_EQ(init(16, 8, 512, header), 0);
  EXPECT_EQ(init(16, 8, 640, header), 1);
  EXPECT_EQ(decode(record.data(), nullptr, target.data()), 1);
  EXPECT_EQ(target, std::vector<uint16_t>(640 * 8, 0x94B2));
  EXPECT_EQ(cleanup(), 1);
}

TEST(CodecPlugin, NoLibraryForOtherWidths) {
  Library other(BinDir() + "/VX6_512x16.so");
  EXPECT_FALSE(other.Loaded());
}

}  // namespace
