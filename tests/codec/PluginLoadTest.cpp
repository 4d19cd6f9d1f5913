// The plug-in as the movie player meets it: a shared library opened by name
// from the program's folder, with three C entry points and nothing else.
#include <gtest/gtest.h>

#include <vector>

#include "codec/Vx6Plugin.h"
#include "platform/Plugin.h"
#include "tools/vx6/FrameRecordWriter.h"

namespace {

TEST(CodecPlugin, LoadsByNameAndExportsItsThreeFunctions) {
  platform::Plugin lib;
  // The name the movie player builds from the movie's width.
  ASSERT_TRUE(lib.Load("VX6_640x16.DLL")) << lib.Error();
  EXPECT_EQ(lib.Path().filename(), "VX6_640x16.so");
  auto init = lib.FindFunction<int32_t(int32_t, int32_t, int32_t, const void*)>("ZMVPI_Init");
  auto decode = lib.FindFunction<int32_t(const void*, const void*, void*)>("ZMVPI_DecodeFrame");
  auto cleanup = lib.FindFunction<int32_t()>("ZMVPI_Cleanup");
  ASSERT_TRUE(init && decode && cleanup) << lib.Error();
  // Internals stay inside.
  EXPECT_EQ(lib.Find("_ZN5codec10TheDecoderEv"), nullptr);
  EXPECT_EQ(lib.Find("_ZN5codec17Codec_DecodeFrameERNS_12DecoderStateEPKhS3_Ph"), nullptr);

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
  platform::Plugin other;
  EXPECT_FALSE(other.Load("VX6_512x16.DLL"));
}

}  // namespace
