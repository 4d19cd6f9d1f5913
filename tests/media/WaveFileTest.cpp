// The WAV reader against hand-made chunk layouts.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "media/SoundFiles.h"
#include "media/WaveFile.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The RIFF size stays 0 although chunks follow, so the cases also require a reader that goes by
// the bytes present and not by this field.
const Bytes kRiff = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
// 16-bit PCM mono at 8000 Hz.
const Bytes kFmt = {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0};
// Two little-endian samples: 0x1234, and 0xFFFE, which is -2 as a signed 16-bit value.
const Bytes kData = {'d', 'a', 't', 'a', 4, 0, 0, 0, 0x34, 0x12, 0xFE, 0xFF};
const Bytes kOddNoPad = {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c'};

TEST(WaveFile, OddChunksWithAndWithoutThePadByte) {
  struct Case {
    const char* what;
    Bytes file;
    // Position of the first sample byte, behind the data chunk's own header: 12 + 24 + 8 = 44
    // without other chunks. The LIST chunk adds 11, or 12 with its pad byte, and the unknown chunk
    // 8 more, so the last case gives 44 + 11 + 8 = 63.
    size_t dataOffset;
  };
  const Case cases[] = {
      {"even chunks only", Cat({kRiff, kFmt, kData}), 44},
      {"odd chunk, RIFF pad byte", Cat({kRiff, {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0}, kFmt, kData}), 56},
      {"odd chunk, no pad byte", Cat({kRiff, kOddNoPad, kFmt, kData}), 55},
      {"odd chunk last before data, no pad", Cat({kRiff, kFmt, kOddNoPad, kData}), 55},
      // A zero after an odd chunk that is not followed by a chunk id is the next
      // chunk's first byte, not a pad: here an unknown chunk whose id starts with 0.
      {"zero not followed by an id", Cat({kRiff, kFmt, kOddNoPad, {0, 1, 2, 3, 0, 0, 0, 0}, kData}), 63},
  };
  for (const Case& c : cases) {
    WaveLayout w;
    std::string error;
    ASSERT_TRUE(Wave_ReadLayout(c.file, w, error)) << c.what << ": " << error;
    EXPECT_EQ(w.dataOffset, c.dataOffset) << c.what;
    EXPECT_EQ(w.dataSize, 4u) << c.what;
    EXPECT_EQ(w.channels, 1) << c.what;
    EXPECT_EQ(w.rate, 8000u) << c.what;
    EXPECT_EQ(w.bits, 16) << c.what;
    PcmSound sound;
    ASSERT_TRUE(ParseWave(c.file, sound, error)) << c.what << ": " << error;
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{0x1234, -2})) << c.what;
  }
}

TEST(WaveFile, DamagedFilesAreRefused) {
  // The block size of 4 is two channels of 16 bits, so the four bytes of kData make one frame. The
  // last two bytes are the extension length, here 0.
  const Bytes fmt18 = {'f', 'm', 't', ' ', 18, 0, 0, 0, 1, 0, 2, 0, 0x40, 0x1F, 0, 0, 0, 0, 0, 0, 4, 0, 16, 0, 0, 0};
  struct Case {
    const char* what;
    Bytes file;
    bool layout;  // the layout is found (the data may still be cut short)
    // Stricter than the layout: with 9 bytes claimed and 2 present, Wave_ReadLayout succeeds but
    // ParseWave refuses. CSoundManager::LoadWave differs and keeps the data that is there.
    bool parse;
  };
  const Case cases[] = {
      {"not RIFF", Cat({{'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, kFmt, kData}), false, false},
      {"RIFF alone", kRiff, false, false},
      {"no data chunk", Cat({kRiff, kFmt}), false, false},
      {"data only ahead of the format", Cat({kRiff, kData, kFmt}), false, false},
      {"format chunk of 14 bytes",
       Cat({kRiff, {'f', 'm', 't', ' ', 14, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0, 0, 0, 0, 0, 2, 0}, kData}), false,
       false},
      {"format chunk past the end", Cat({kRiff, {'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0}}), false, false},
      {"chunk size leaps past the end", Cat({kRiff, {'J', 'U', 'N', 'K', 0xFF, 0xFF, 0xFF, 0xFF}, kFmt, kData}), false,
       false},
      {"data claims more than the file", Cat({kRiff, kFmt, {'d', 'a', 't', 'a', 9, 0, 0, 0, 1, 0}}), true, false},
      {"18-byte format chunk, stereo", Cat({kRiff, fmt18, kData}), true, true},
  };
  for (const Case& c : cases) {
    WaveLayout w;
    std::string error;
    EXPECT_EQ(Wave_ReadLayout(c.file, w, error), c.layout) << c.what;
    PcmSound sound;
    EXPECT_EQ(ParseWave(c.file, sound, error), c.parse) << c.what;
    // A refusal has to say why; after a success the string is not looked at.
    if (!c.parse) {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
}

}  // namespace
