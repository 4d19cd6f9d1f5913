// Writes a starting corpus for the decoder fuzzer: valid records of every
// block kind, each behind the setup byte of its picture height.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "tools/vx6/FrameRecordWriter.h"
#include "tools/vx6/MovieFrameEncoder.h"

namespace {

// Save puts this index in the setup byte while the encoder gets kHeight itself, so the two
// constants must change together or the records won't fit the height announced for them.
constexpr int kHeightIndex = 4;  // 16 rows: two rows of blocks
constexpr int kHeight = 16;

// The setup byte comes first and the record follows unchanged. Binary mode keeps bytes equal to a
// newline from being translated on Windows.
void Save(const std::filesystem::path& dir, const std::string& name, int format, const std::vector<uint8_t>& record) {
  std::vector<uint8_t> input{fuzzinput::Encode(kHeightIndex, format, true)};
  input.insert(input.end(), record.begin(), record.end());
  std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(input.data()), input.size());
}

// Fills both block rows with `row0` and `row1` codes, written by the callers.
template <typename F>
std::vector<uint8_t> Frame(int quality, F block) {
  vx6::CFrameRecordWriter w;
  // A 640 x 16 picture in 8 x 8 blocks has 80 blocks in each of 2 rows, hence 160 calls, with b
  // running along the first row and then the second.
  for (int b = 0; b < 160; ++b) block(w, b);
  return w.Finish(quality);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: vx6_fuzz_seeds <corpus folder>\n", stderr);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  for (int format : {16, 15}) {
    const std::string f = std::to_string(format);
    vx6::CMovieFrameEncoder encoder(kHeight, format, 80);
    std::vector<uint16_t> picture(640 * kHeight);
    // Forty vertical bars, each 16 pixels wide. The last has the value 39 * 1237 = 48243, which
    // still fits 16 bits.
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<uint16_t>((i % 640 / 16) * 1237);
    Save(dir, "intra-" + f, format, encoder.Intra(picture.data()));
    // Flips bits in every 97th pixel, 106 of 10240, after the intra record is made, so the inter
    // record is built from a picture that differs in scattered places.
    for (size_t i = 0; i < picture.size(); i += 97) picture[i] ^= 0x7BEF;
    Save(dir, "inter-" + f, format, encoder.Inter(picture.data()));
  }

  // The fixed seed and plain modulo draws give the same corpus on every run. A standard
  // distribution could give other values with another library.
  std::mt19937 rng(3);
  auto coeffs = [&](vx6::CFrameRecordWriter& w) {
    for (int comp = 0; comp < 3; ++comp) {
      int values[64] = {};
      values[0] = static_cast<int>(rng() % 256) - 128;
      // Up to six values from -20 to 20. Positions may repeat or hit 0, which replaces the first
      // value drawn above.
      for (int k = 0; k < 6; ++k) values[rng() % 64] = static_cast<int>(rng() % 41) - 20;
      vx6::WriteComponent(w, values);
    }
  };
  Save(dir, "inter-kinds", 16, Frame(60, [&](vx6::CFrameRecordWriter& w, int b) {
         // Each explicit case comes up 20 times in 160 blocks; the default takes remainders 6 and
         // 7, so 40 blocks.
         switch (b % 8) {
           case 0:
             w.Code("00"), w.Spiral(static_cast<uint16_t>(b % 4));
             break;
           case 1:
             w.Code("010"), w.Flags(b % 8, 3), w.Vector(0x4040);
             break;
           case 2:
             w.Code("011"), coeffs(w);
             break;
           case 3:
             w.Code("100 00 11"), w.Spiral(1);
             break;
           case 4:
             w.Code("101 01 011 10 100 00"), w.Vector(0x4040), w.Spiral(1);
             break;
           case 5:
             w.Code("1110 101 0 10 110 110 111 0 11 111 0 10 11 10 100");
             w.Spiral(1), w.Vector(2015), w.Spiral(1), w.Spiral(1), w.Vector(0x8000 | 831);
             break;
           default:
             w.Code("110");
             break;
         }
       }));
  Save(dir, "intra-kinds", 15, Frame(-40, [&](vx6::CFrameRecordWriter& w, int b) {
         // Five cases over 160 blocks give 32 blocks of each.
         switch (b % 5) {
           case 0:
             w.Code("110"), coeffs(w);
             break;
           case 1:
             // The shift binds tighter than the or: 136 << 7 is 0x4400, and with the top bit set
             // the word is 0xC400.
             w.Code("111 01"), w.Vector(static_cast<uint16_t>(0x8000 | 136 << 7));
             break;
           case 2:
             w.Code("00 1 00 0 00 00 11"), w.Vector(128 << 7 | 4), w.Vector(128 << 7 | 4);
             for (int i = 0; i < 4; ++i) w.Vector(831);
             break;
           case 3:
             w.Code("01 0 01 0 1 10 0 1 1 10"), w.Vector(839), w.Vector(831), w.Vector(831), w.Vector(839),
                 w.Vector(831), w.Vector(831), w.Vector(128 << 7 | 4);
             break;
           default:
             w.Code("10 00 01 01 0 0 10 0 0 11"), w.Vector(128 << 7 | 4);
             for (int i = 0; i < 8; ++i) w.Vector(831);
             break;
         }
       }));
  return 0;
}
