// The KSA codec: byte layout, edge cases, error codes and round-trip quality.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "media/Adpcm.h"

namespace {

class AdpcmTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(Adpcm_Init(kAdpcmLibraryVersion), 0); }
};

std::vector<uint8_t> Encode(const std::vector<int16_t>& pcm, bool stereo, uint32_t rate = 22050) {
  const uint32_t pcmSize = uint32_t(pcm.size() * 2);
  uint32_t size = 0;
  EXPECT_EQ(Adpcm_GetBufferSize(pcmSize, &size, stereo), 0);
  std::vector<uint8_t> out(size, 0xEE);
  EXPECT_EQ(Adpcm_Encode(pcm.data(), pcmSize, out.data(), size, rate, stereo), 0);
  return out;
}

std::vector<int16_t> Decode(const std::vector<uint8_t>& ksa) {
  uint32_t pcmSize = 0, rate = 0;
  int stereo = 0;
  EXPECT_EQ(Adpcm_ReadHeader(ksa.data(), uint32_t(ksa.size()), &pcmSize, &rate, &stereo), 0);
  std::vector<int16_t> pcm(pcmSize / 2);
  EXPECT_EQ(Adpcm_Decode(ksa.data(), uint32_t(ksa.size()), pcm.data()), 0);
  return pcm;
}

uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }

TEST_F(AdpcmTest, HeaderLayoutAndThreeMonoSamples) {
  const std::vector<int16_t> pcm = {-300, 1000, 2000};
  auto ksa = Encode(pcm, false, 11025);
  ASSERT_EQ(ksa.size(), 34u);  // 6 / 4 + 33, all of it used
  EXPECT_EQ(std::string(reinterpret_cast<char*>(ksa.data()), 12), "ZELT_KSA1.20");
  EXPECT_EQ(Le32(&ksa[12]), 3u);
  EXPECT_EQ(Le32(&ksa[16]), 11025u);
  EXPECT_EQ(int32_t(Le32(&ksa[20])), -300);
  EXPECT_EQ(Le32(&ksa[24]), 0u);
  EXPECT_EQ(Le32(&ksa[28]), 0u);
  // Sample 0 is a zero difference (code 0) in the high nibble; sample 2 fills
  // a last byte whose low nibble stays 0.
  EXPECT_EQ(ksa[32] >> 4, 0);
  EXPECT_EQ(ksa[32] & 0x0F, Adpcm_EncodeSample(7, 1300));
  EXPECT_EQ(ksa[33] & 0x0F, 0);
  EXPECT_NE(ksa[33] >> 4, 0);
}

// Hand-made bytes: the decoder against the byte layout and the step arithmetic.
TEST_F(AdpcmTest, DecodesHandMadeBytes) {
  std::vector<uint8_t> ksa = {'Z',  'E',  'L', 'T', '_', 'K', 'S', 'A', '1', '.', '2', '0',  // magic, version
                              3,    0,    0,   0,                                            // samples
                              0x40, 0x1F, 0,   0,                                            // 8000 Hz
                              100,  0,    0,   0,                                            // left predictor
                              0,    0,    0,   0,                                            // right predictor
                              0,    0,    0,   0,                                            // mono
                              0x7F, 0x80};
  uint32_t pcmSize = 0, rate = 0;
  int stereo = 1;
  ASSERT_EQ(Adpcm_ReadHeader(ksa.data(), uint32_t(ksa.size()), &pcmSize, &rate, &stereo), 0);
  EXPECT_EQ(pcmSize, 6u);
  EXPECT_EQ(rate, 8000u);
  EXPECT_EQ(stereo, 0);
  int16_t out[3] = {};
  ASSERT_EQ(Adpcm_Decode(ksa.data(), uint32_t(ksa.size()), out), 0);
  // 7 at step 7: +7+3+1+0; index 8 (step 16). 15: -(16+8+4+2); index 16 (step 34). 8: -(34/8).
  EXPECT_EQ(out[0], 111);
  EXPECT_EQ(out[1], 81);
  EXPECT_EQ(out[2], 77);
  // The same bytes as stereo: one frame, left 7 and right 15 from the right predictor.
  ksa[12] = 1;
  ksa[28] = 1;
  ksa[24] = 0xF6, ksa[25] = 0xFF, ksa[26] = 0xFF, ksa[27] = 0xFF;  // -10
  ASSERT_EQ(Adpcm_Decode(ksa.data(), uint32_t(ksa.size()), out), 0);
  EXPECT_EQ(out[0], 111);
  EXPECT_EQ(out[1], -10 - (7 + 3 + 1 + 0));
}

// The step index stays in 0..88 however the codes push it, and a hostile body
// that keeps adding the largest step wraps the predictor instead of overflowing.
TEST_F(AdpcmTest, StepIndexStaysInBoundsAndPredictorWraps) {
  std::vector<int16_t> seed(2, 0);
  auto ksa = Encode(seed, false);
  ksa.resize(32);
  ksa.insert(ksa.end(), 40000, 0x77);                           // 80000 codes of +7
  ksa.insert(ksa.end(), 100, 0x00);                             // then 200 codes of 0
  ksa[12] = 0x48, ksa[13] = 0x39, ksa[14] = 0x01, ksa[15] = 0;  // 80200 samples
  StreamDatas s;
  ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), uint32_t(ksa.size()), &s), 0);
  std::vector<int16_t> out(80200);
  int16_t* p = out.data();
  uint32_t left = 0;
  ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 80000, &left), 0);
  EXPECT_EQ(s.leftIndex, 88);
  EXPECT_EQ(s.leftStep, 32767);
  ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 200, &left), 0);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(s.leftIndex, 0);
  EXPECT_EQ(s.leftStep, 7);
}

// The standard 89-entry IMA step table, written out: encoder and decoder share
// the codec's copy, so a round trip cannot catch a wrong entry.
TEST_F(AdpcmTest, EveryStepOfTheStandardTable) {
  static constexpr int32_t kExpected[89] = {
      7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
      31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
      130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
      544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
      2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
      9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  // Codes 4 (index + 2) then 8 (index - 1): each byte moves the index up by
  // one; a last code 4 reaches the top (89 would be cut to 88 in a pair).
  std::vector<int16_t> seed(2, 0);
  auto ksa = Encode(seed, false);
  ksa.resize(32);
  ksa.insert(ksa.end(), 87, 0x48);
  ksa.push_back(0x40);
  ksa[12] = 175, ksa[13] = 0;
  StreamDatas s;
  ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), uint32_t(ksa.size()), &s), 0);
  EXPECT_EQ(s.leftStep, kExpected[0]);
  std::vector<int16_t> out(176);
  int16_t* p = out.data();
  uint32_t left = 0;
  for (int index = 1; index <= 88; ++index) {
    ASSERT_EQ(Adpcm_DecodeStream(&p, &s, index < 88 ? 2 : 1, &left), 0);
    ASSERT_EQ(s.leftIndex, index);
    EXPECT_EQ(s.leftStep, kExpected[index]) << "index " << index;
  }
}

TEST_F(AdpcmTest, StereoPutsLeftInHighNibbleAndRightInLow) {
  // At frame 1 the left channel jumps up and the right one down.
  const std::vector<int16_t> pcm = {0, 0, 1000, -1000, 1000, -1000};
  auto ksa = Encode(pcm, true);
  EXPECT_EQ(Le32(&ksa[12]), 3u);
  EXPECT_EQ(Le32(&ksa[28]), 1u);
  EXPECT_EQ(ksa[32], 0x00);
  EXPECT_EQ(ksa[33], 0x7F);  // +step +step/2 +step/4 left, the same negative right
}

TEST_F(AdpcmTest, FirstDecodedSampleOfEachChannelIsExact) {
  for (bool stereo : {false, true}) {
    std::vector<int16_t> pcm = {-12345, 23456, 100, -100, 5, 7};
    auto out = Decode(Encode(pcm, stereo));
    ASSERT_EQ(out.size(), pcm.size());
    EXPECT_EQ(out[0], pcm[0]);
    if (stereo) {
      EXPECT_EQ(out[1], pcm[1]);
    }
  }
}

TEST_F(AdpcmTest, SampleStepsFollowTheNibbleArithmetic) {
  EXPECT_EQ(Adpcm_DecodeSample(16, 0), 2);
  EXPECT_EQ(Adpcm_DecodeSample(16, 7), 16 + 8 + 4 + 2);
  EXPECT_EQ(Adpcm_DecodeSample(16, 15), -(16 + 8 + 4 + 2));
  EXPECT_EQ(Adpcm_DecodeSample(16, 8), -2);
  EXPECT_EQ(Adpcm_EncodeSample(16, 0), 0);
  EXPECT_EQ(Adpcm_EncodeSample(16, 100), 7);
  EXPECT_EQ(Adpcm_EncodeSample(16, -100), 15);
  EXPECT_EQ(Adpcm_EncodeSample(16, 8), 2);
  EXPECT_EQ(Adpcm_EncodeSample(16, -4), 9);
}

// The decoder does not clamp, so any value outside 16 bits would show as a
// wrap-around jump of the full scale.
TEST_F(AdpcmTest, FullScaleSquareWaveStaysInsideSixteenBits) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < 4000; ++i) pcm.push_back(i % 2 ? 32767 : -32768);
  for (bool stereo : {false, true}) {
    auto ksa = Encode(pcm, stereo);
    StreamDatas s;
    ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), uint32_t(ksa.size()), &s), 0);
    std::vector<int16_t> out(pcm.size());
    int16_t* p = out.data();
    uint32_t left = 0;
    ASSERT_EQ(Adpcm_DecodeStream(&p, &s, stereo ? 2000 : 4000, &left), 0);
    EXPECT_EQ(left, 0u);
    // The decoder's own 32-bit predictor is what would leave the range.
    EXPECT_GE(s.leftPredictor, -32768);
    EXPECT_LE(s.leftPredictor, 32767);
    for (size_t i = 2; i < out.size(); ++i) {
      ASSERT_LT(std::abs(int(out[i]) - int(out[i - 2])), 65536 - 1000) << i;
    }
  }
}

double RmsError(const std::vector<int16_t>& a, const std::vector<int16_t>& b) {
  double sum = 0;
  for (size_t i = 0; i < a.size(); ++i) sum += double(a[i] - b[i]) * (a[i] - b[i]);
  return std::sqrt(sum / double(a.size()));
}

TEST_F(AdpcmTest, SineAndNoiseRoundTripWithinAdpcmError) {
  std::vector<int16_t> sine, noise;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> dist(-4000, 4000);
  for (int i = 0; i < 22050; ++i) {
    sine.push_back(int16_t(std::lround(12000 * std::sin(2 * M_PI * 440 * i / 22050.0))));
    noise.push_back(int16_t(dist(rng)));
  }
  auto sineOut = Decode(Encode(sine, false));
  auto noiseOut = Decode(Encode(noise, false));
  // A 440 Hz tone is easy for ADPCM: a few percent of its amplitude at most.
  EXPECT_LT(RmsError(sine, sineOut), 12000 * 0.03);
  // White noise is the worst case; the step adapts to it and stays near its size.
  EXPECT_LT(RmsError(noise, noiseOut), 4000 * 0.35);
}

TEST_F(AdpcmTest, StreamDecodeInPiecesEqualsWholeDecode) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < 2 * 1001; ++i) pcm.push_back(int16_t(std::lround(9000 * std::sin(i * 0.031))));
  for (bool stereo : {false, true}) {
    auto ksa = Encode(pcm, stereo);
    auto whole = Decode(ksa);
    StreamDatas s;
    ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), uint32_t(ksa.size()), &s), 0);
    std::vector<int16_t> out(whole.size() + 64);
    int16_t* p = out.data();
    // Odd piece sizes stop a mono stream in the middle of a byte.
    for (uint32_t piece : {1u, 3u, 7u, 250u, 333u, 5u}) {
      uint32_t left = 99;
      ASSERT_EQ(Adpcm_DecodeStream(&p, &s, piece, &left), 0);
      EXPECT_EQ(left, 0u);
    }
    uint32_t left = 0;
    ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 5000, &left), 0);
    const uint32_t frames = stereo ? 1001 : 2002;
    EXPECT_EQ(left, 5000 - (frames - 599));
    out.resize(size_t(p - out.data()));
    EXPECT_EQ(out, whole);
  }
}

TEST_F(AdpcmTest, StreamEndsWithLeftover) {
  std::vector<int16_t> pcm(40, 1000);
  auto ksa = Encode(pcm, false);
  StreamDatas s;
  ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), uint32_t(ksa.size()), &s), 0);
  std::vector<int16_t> out(200);
  int16_t* p = out.data();
  uint32_t left = 0;
  ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 100, &left), 0);
  EXPECT_EQ(left, 60u);
  EXPECT_EQ(p - out.data(), 40);
  EXPECT_EQ(s.remainingFrames, 0u);
  ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 100, &left), 0);
  EXPECT_EQ(left, 100u);
  EXPECT_EQ(p - out.data(), 40);
}

TEST_F(AdpcmTest, StreamEncodeEqualsWholeEncode) {
  std::vector<int16_t> pcm;
  for (int i = 0; i < 777; ++i) pcm.push_back(int16_t(i * 37 % 20000 - 10000));
  auto whole = Encode(pcm, false);
  std::vector<uint8_t> streamed(whole.size(), 0xEE);
  StreamDatas s;
  ASSERT_EQ(Adpcm_InitEncodeStream(&s, pcm.data(), uint32_t(pcm.size() * 2), streamed.data(), 22050, 0), 0);
  ASSERT_EQ(Adpcm_EncodeStream(&s, pcm.data()), 0);
  EXPECT_EQ(streamed, whole);
}

TEST_F(AdpcmTest, ReadHeaderGivesPcmSizeByChannels) {
  std::vector<uint8_t> ksa = Encode(std::vector<int16_t>(2000, 0), true);
  uint32_t pcmSize = 0, rate = 0;
  int stereo = 0;
  ASSERT_EQ(Adpcm_ReadHeader(ksa.data(), uint32_t(ksa.size()), &pcmSize, &rate, &stereo), 0);
  EXPECT_EQ(pcmSize, 4000u);
  EXPECT_EQ(stereo, 1);
  EXPECT_EQ(rate, 22050u);
  ksa[28] = 0xFF;  // readers test bit 0 only
  ASSERT_EQ(Adpcm_ReadHeader(ksa.data(), uint32_t(ksa.size()), &pcmSize, &rate, &stereo), 0);
  EXPECT_EQ(stereo, 1);
}

TEST_F(AdpcmTest, MagicIsCheckedBeforeVersion) {
  auto ksa = Encode(std::vector<int16_t>(10, 0), false);
  uint32_t pcmSize, rate;
  int stereo;
  auto bad = ksa;
  bad[11] = '1';
  EXPECT_EQ(Adpcm_ReadHeader(bad.data(), uint32_t(bad.size()), &pcmSize, &rate, &stereo), 14);
  EXPECT_EQ(Adpcm_Decode(bad.data(), uint32_t(bad.size()), bad.data()), 14);
  bad[0] = 'X';
  EXPECT_EQ(Adpcm_ReadHeader(bad.data(), uint32_t(bad.size()), &pcmSize, &rate, &stereo), 13);
  StreamDatas s;
  EXPECT_EQ(Adpcm_InitDecodeStream(bad.data(), uint32_t(bad.size()), &s), 13);
}

// A header whose count promises more than the buffer holds decodes what is
// there; one shorter than the header is refused.
TEST_F(AdpcmTest, TruncatedBufferDecodesWhatItHolds) {
  std::vector<int16_t> pcm(100, 500);
  auto ksa = Encode(pcm, false);
  ksa.resize(32 + 10);
  uint32_t pcmSize = 0, rate;
  int stereo;
  ASSERT_EQ(Adpcm_ReadHeader(ksa.data(), uint32_t(ksa.size()), &pcmSize, &rate, &stereo), 0);
  EXPECT_EQ(pcmSize, 40u);  // 20 mono samples in 10 bytes
  std::vector<int16_t> out(20);
  ASSERT_EQ(Adpcm_Decode(ksa.data(), uint32_t(ksa.size()), out.data()), 0);
  EXPECT_EQ(out[0], 500);

  // A forged huge count is cut to the body as well.
  ksa[12] = ksa[13] = ksa[14] = ksa[15] = 0xFF;
  ASSERT_EQ(Adpcm_ReadHeader(ksa.data(), uint32_t(ksa.size()), &pcmSize, &rate, &stereo), 0);
  EXPECT_EQ(pcmSize, 40u);
  StreamDatas s;
  ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), uint32_t(ksa.size()), &s), 0);
  EXPECT_EQ(s.remainingFrames, 20u);

  for (uint32_t len : {0u, 7u, 12u, 31u}) {
    EXPECT_EQ(Adpcm_ReadHeader(ksa.data(), len, &pcmSize, &rate, &stereo), 13) << len;
    EXPECT_EQ(Adpcm_Decode(ksa.data(), len, out.data()), 13) << len;
  }
}

// A stream fed piece by piece stops where its input ends and resumes on the next piece.
TEST_F(AdpcmTest, StreamStopsAtTheEndOfItsInput) {
  std::vector<int16_t> pcm(64, 0);
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = int16_t(i * 300);
  auto ksa = Encode(pcm, false);
  auto whole = Decode(ksa);
  StreamDatas s;
  ASSERT_EQ(Adpcm_InitDecodeStream(ksa.data(), 32 + 5, &s), 0);
  s.remainingFrames = s.totalFrames = 64;  // as the header said before the cut
  std::vector<int16_t> out(64);
  int16_t* p = out.data();
  uint32_t left = 0;
  ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 64, &left), 0);
  EXPECT_EQ(left, 54u);
  s.inEnd = ksa.data() + ksa.size();
  ASSERT_EQ(Adpcm_DecodeStream(&p, &s, 54, &left), 0);
  EXPECT_EQ(left, 0u);
  EXPECT_EQ(out, whole);
}

TEST_F(AdpcmTest, ArgumentChecksRunInTheirOrder) {
  int16_t pcm[8] = {};
  uint8_t buf[64] = {};
  uint32_t u = 0;
  int i = 0;
  StreamDatas s;
  int16_t* p = pcm;
  struct Case {
    const char* what;
    int got;
    int want;
  } cases[] = {
      {"size: pcm 0 before null out", Adpcm_GetBufferSize(0, nullptr, 0), 4},
      {"size: stereo odd", Adpcm_GetBufferSize(6, nullptr, 1), 3},
      {"size: null out", Adpcm_GetBufferSize(8, nullptr, 1), 9},
      {"encode: pcm null first", Adpcm_Encode(nullptr, 0, nullptr, 0, 1, 0), 6},
      {"encode: pcm size 0", Adpcm_Encode(pcm, 0, nullptr, 0, 1, 0), 4},
      {"encode: adpcm null", Adpcm_Encode(pcm, 6, nullptr, 0, 1, 1), 10},
      {"encode: adpcm size 0", Adpcm_Encode(pcm, 6, buf, 0, 1, 1), 8},
      {"encode: adpcm size wrong", Adpcm_Encode(pcm, 6, buf, 35, 1, 1), 8},
      {"encode: stereo odd last", Adpcm_Encode(pcm, 6, buf, 34, 1, 1), 3},
      {"init encode: state null", Adpcm_InitEncodeStream(nullptr, nullptr, 0, nullptr, 1, 0), 12},
      {"init encode: pcm null", Adpcm_InitEncodeStream(&s, nullptr, 0, nullptr, 1, 0), 6},
      {"init encode: size 0", Adpcm_InitEncodeStream(&s, pcm, 0, nullptr, 1, 0), 4},
      {"init encode: adpcm null", Adpcm_InitEncodeStream(&s, pcm, 6, nullptr, 1, 1), 10},
      {"init encode: stereo odd", Adpcm_InitEncodeStream(&s, pcm, 6, buf, 1, 1), 3},
      {"encode stream: state null", Adpcm_EncodeStream(nullptr, nullptr), 12},
      {"encode stream: pcm null", Adpcm_EncodeStream(&s, nullptr), 6},
      {"header: buf null", Adpcm_ReadHeader(nullptr, 64, nullptr, nullptr, nullptr), 10},
      {"header: pcm size null", Adpcm_ReadHeader(buf, 64, nullptr, nullptr, nullptr), 5},
      {"header: rate null", Adpcm_ReadHeader(buf, 64, &u, nullptr, nullptr), 7},
      {"header: stereo null", Adpcm_ReadHeader(buf, 64, &u, &u, nullptr), 11},
      {"header: magic", Adpcm_ReadHeader(buf, 64, &u, &u, &i), 13},
      {"decode: buf null", Adpcm_Decode(nullptr, 64, nullptr), 10},
      {"decode: pcm null", Adpcm_Decode(buf, 64, nullptr), 6},
      {"init decode: buf null", Adpcm_InitDecodeStream(nullptr, 64, nullptr), 10},
      {"init decode: state null", Adpcm_InitDecodeStream(buf, 64, nullptr), 12},
      {"decode stream: out null", Adpcm_DecodeStream(nullptr, nullptr, 1, nullptr), 6},
      {"decode stream: state null", Adpcm_DecodeStream(&p, nullptr, 1, nullptr), 12},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST_F(AdpcmTest, ErrorTexts) {
  char text[kAdpcmErrorTextSize];
  std::strcpy(text, "untouched");
  EXPECT_EQ(Adpcm_GetErrorText(17, text), 15);
  EXPECT_EQ(Adpcm_GetErrorText(-1, text), 15);
  EXPECT_STREQ(text, "untouched");
  EXPECT_EQ(Adpcm_GetErrorText(3, nullptr), 16);
  ASSERT_EQ(Adpcm_GetErrorText(13, text), 0);
  EXPECT_STREQ(text, "Adpcm Error : File is not a valid KSA file.");
  ASSERT_EQ(Adpcm_GetErrorText(0, text), 0);
  EXPECT_STREQ(text, "Adpcm Error : The request completed successfully.");
  for (int code = 0; code <= 16; ++code) {
    ASSERT_EQ(Adpcm_GetErrorText(code, text), 0);
    EXPECT_GT(std::strlen(text), 14u) << code;
  }
}

// The initialised flag is process-wide and never cleared, so this runs in a
// child process that has not seen Adpcm_Init.
TEST(AdpcmInitDeathTest, EveryCallBeforeInitGivesTwo) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the flag is still clear
  auto body = [] {
    uint8_t buf[64] = {};
    uint32_t u;
    int i;
    StreamDatas s;
    int16_t* p = reinterpret_cast<int16_t*>(buf);
    char text[kAdpcmErrorTextSize];
    int codes[] = {Adpcm_GetBufferSize(8, &u, 0),
                   Adpcm_Encode(buf, 8, buf, 35, 1, 0),
                   Adpcm_InitEncodeStream(&s, buf, 8, buf, 1, 0),
                   Adpcm_EncodeStream(&s, buf),
                   Adpcm_ReadHeader(buf, 64, &u, &u, &i),
                   Adpcm_Decode(buf, 64, buf),
                   Adpcm_InitDecodeStream(buf, 64, &s),
                   Adpcm_DecodeStream(&p, &s, 1, &u),
                   Adpcm_GetErrorText(1, text),
                   Adpcm_Init(169),
                   Adpcm_GetErrorText(1, text)};
    int expect[] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 1, 2};
    std::exit(std::memcmp(codes, expect, sizeof codes) == 0 ? 3 : 4);
  };
  EXPECT_EXIT(body(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
